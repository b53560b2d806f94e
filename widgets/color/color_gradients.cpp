/*
 * Fills RGBA pixmaps with colour gradients and draws the frame that goes round them. The strip and
 * square functions differ in the axes and fixed components they pass to Fill, which computes a
 * ramp per axis, splits the hue ahead of the pixel loops and lets WritePixel turn each pixel's
 * components into bytes. The Make functions for strips allocate through NewStrip; the Update
 * functions rewrite a pixmap the caller already holds, after Require has checked its format.
 */
#include "widgets/color/color_gradients.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/runtime_error.h"
#include "raster/color_conversions.h"

namespace {

// A hue cut as HSBtoRGB cuts it: the sector and the fraction within it, so a
// gradient cuts it once per column (or once) instead of per pixel.
struct THueSplit {
  int32_t sector = 0;
  float fraction = 0;
  bool inRange = true;
};

// Hue 90 gives sector 1 and fraction 0.5. Hue 360 gives sector 6 and fraction 0 and still counts
// as in range, which the right end of a hue strip needs; hue -30 floors to -1 and is out of range.
THueSplit SplitHue(float hue) {
  THueSplit s;
  const float h = hue / 60;
  const float i = std::floor(h);
  s.inRange = i >= 0 && i <= 6;
  s.sector = s.inRange ? static_cast<int32_t>(i) : 0;
  s.fraction = h - i;
  return s;
}

// HSBtoRGB with the hue already split, so the bytes equal HSBtoRGB's. The
// channels of a hue outside 0..360, which HSBtoRGB leaves untouched, stay 0.
inline void WritePixel(uint8_t* out, float hue, const THueSplit& split, float saturation,
                       float brightness) {
  int32_t r = 0, g = 0, b = 0;
  // Tested before the range, so a grey is written even for a hue that has no sector. The product
  // is truncated: brightness 0.5 gives 127.
  if (saturation == 0 || hue == -1)
    r = g = b = static_cast<int32_t>(brightness * 255);
  else if (split.inRange)
    HSBSectorToRGB(split.sector, split.fraction, saturation, brightness, r, g, b);
  out[0] = static_cast<uint8_t>(r);
  out[1] = static_cast<uint8_t>(g);
  out[2] = static_cast<uint8_t>(b);
  out[3] = 255;
}

// k / (n - 1) for k = 0..n-1; all 0 when n is 1.
std::vector<float> Ramp(int32_t n) {
  std::vector<float> t(static_cast<size_t>(std::max(n, 0)), 0.0f);
  if (n > 1)
    for (int32_t k = 0; k < n; k++) t[k] = static_cast<float>(k) / static_cast<float>(n - 1);
  return t;
}

// A null pixmap raises the same error as a wrong format.
void Require(const TPixmapRef& pixmap, const char* name) {
  if (!pixmap || pixmap->format != PF_RGBA8888)
    RuntimeError(std::string("F:") + name + " Pixmap.format<>PF_RGBA8888!");
}

// One component across (per column), one down (per row), the third fixed.
enum TAxis { HUE, SATURATION, BRIGHTNESS };

// Passing the same axis for across and down makes a strip: c[down] is then left alone and the rows
// are alike. The argument for a component that varies is ignored, so callers pass 0 for it. The
// order of TAxis has to match the order of c, which down indexes.
void Fill(const TPixmap& p, TAxis across, TAxis down, float hue, float saturation, float brightness,
          bool downFromTop) {
  if (!p.pixels) return;
  const std::vector<float> tx = Ramp(p.width), ty = Ramp(p.height);
  std::vector<float> hues(p.width, hue);
  std::vector<THueSplit> splits(p.width);
  if (across == HUE)
    for (int32_t x = 0; x < p.width; x++) hues[x] = 360 * tx[x];
  // Callers put the hue across or keep it fixed, so one split per column is enough; with a fixed
  // hue all splits are equal and splits[0] serves the whole row.
  for (int32_t x = 0; x < p.width; x++) splits[x] = SplitHue(hues[x]);
  for (int32_t y = 0; y < p.height; y++) {
    float c[3] = {hue, saturation, brightness};
    if (down != across) c[down] = downFromTop ? 1 - ty[y] : ty[y];
    uint8_t* row = p.pixels + static_cast<ptrdiff_t>(y) * p.pitch;
    if (across == HUE) {
      for (int32_t x = 0; x < p.width; x++) WritePixel(row + 4 * x, hues[x], splits[x], c[1], c[2]);
    } else if (across == SATURATION) {
      for (int32_t x = 0; x < p.width; x++) WritePixel(row + 4 * x, hue, splits[0], tx[x], c[2]);
    } else {
      for (int32_t x = 0; x < p.width; x++) WritePixel(row + 4 * x, hue, splits[0], c[1], tx[x]);
    }
  }
}

TPixmapRef NewStrip(int32_t width, int32_t height) {
  return TPixmap::Create(std::max(width, 1), std::max(height, 1), PF_RGBA8888);
}

}  // namespace

TPixmapRef MakeHuePixmap(int32_t width, int32_t height) {
  TPixmapRef p = NewStrip(width, height);
  Fill(*p, HUE, HUE, 0, 1, 1, false);
  return p;
}

TPixmapRef MakeSaturationPixmap(int32_t width, int32_t height) {
  TPixmapRef p = NewStrip(width, height);
  UpdateSaturationPixmap(p, 0, 1);
  return p;
}

TPixmapRef MakeBrightnessPixmap(int32_t width, int32_t height) {
  TPixmapRef p = NewStrip(width, height);
  UpdateBrightnessPixmap(p, 0, 1);
  return p;
}

void UpdateSaturationPixmap(const TPixmapRef& pixmap, float hue, float brightness) {
  Require(pixmap, "UpdateSaturationPixmap");
  Fill(*pixmap, SATURATION, SATURATION, hue, 0, brightness, false);
}

void UpdateBrightnessPixmap(const TPixmapRef& pixmap, float hue, float saturation) {
  Require(pixmap, "UpdateBrightnessPixmap");
  Fill(*pixmap, BRIGHTNESS, BRIGHTNESS, hue, saturation, 0, false);
}

void UpdateSBpixmap(const TPixmapRef& pixmap, float hue) {
  Require(pixmap, "UpdateSBpixmap");
  Fill(*pixmap, SATURATION, BRIGHTNESS, hue, 0, 0, true);
}

void UpdateHSpixmap(const TPixmapRef& pixmap, float brightness) {
  Require(pixmap, "UpdateSBpixmap");
  Fill(*pixmap, HUE, SATURATION, 0, 0, brightness, true);
}

void UpdateHBpixmap(const TPixmapRef& pixmap, float saturation) {
  Require(pixmap, "UpdateSBpixmap");
  Fill(*pixmap, HUE, BRIGHTNESS, 0, saturation, 0, true);
}

TPixmapRef MakeFramePixmap(const TPixmapRef& pixmap) {
  // A null pixmap counts as 0 x 0 and gives a 4 x 4 frame.
  const int32_t w = (pixmap ? pixmap->width : 0) + 4, h = (pixmap ? pixmap->height : 0) + 4;
  TPixmapRef frame = TPixmap::Create(w, h, PF_RGBA8888);
  if (!frame->pixels) return frame;
  frame->ClearPixels(0);
  const uint32_t shade = 0x81000000u, white = 0xFFFFFFFFu, black = 0xFF000000u;
  for (int32_t x = 0; x < w; x++) frame->WritePixel(x, 0, shade);
  for (int32_t y = 0; y < h; y++) frame->WritePixel(0, y, shade);
  for (int32_t x = 0; x < w; x++) frame->WritePixel(x, h - 1, white);
  for (int32_t y = 0; y < h; y++) frame->WritePixel(w - 1, y, white);
  for (int32_t x = 1; x < w - 1; x++)
    frame->WritePixel(x, 1, black), frame->WritePixel(x, h - 2, black);
  for (int32_t y = 1; y < h - 1; y++)
    frame->WritePixel(1, y, black), frame->WritePixel(w - 2, y, black);
  return frame;
}
