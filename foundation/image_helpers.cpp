/*
 * Recolours and layers pixmaps one pixel at a time, and works out image handles from alignment
 * codes. Apart from the fast tint, the pixmap operations read a pixel into a common ARGB value,
 * change it and write it back in the target's byte order, so they need no code per format. Tints,
 * shifts and flattening write to a new pixmap and leave their sources as they were. A result
 * without pixel memory is returned as it is, before any pixel is touched.
 */
#include "foundation/image_helpers.h"

#include <algorithm>
#include <cmath>

#include "foundation/color.h"
#include "platform/runtime_error.h"

uint32_t ReadPixelARGB(const TPixmap& pixmap, int32_t x, int32_t y) {
  const uint8_t* p = pixmap.PixelPtr(x, y);
  switch (pixmap.format) {
    case PF_RGBA8888:
      return PackARGB(p[0], p[1], p[2], p[3]);
    case PF_BGRA8888:
      return PackARGB(p[2], p[1], p[0], p[3]);
    case PF_RGB888:
      return PackARGB(p[0], p[1], p[2], 255);
    case PF_BGR888:
      return PackARGB(p[2], p[1], p[0], 255);
    case PF_A8:
      return PackARGB(255, 255, 255, p[0]);
    default:
      // Any other format is read as one grey byte, opaque.
      return PackARGB(p[0], p[0], p[0], 255);
  }
}

void WritePixelARGB(TPixmap& pixmap, int32_t x, int32_t y, uint32_t argb) {
  int32_t r, g, b, a;
  // What the format cannot hold is dropped below: the 3-byte formats lose the alpha, A8 loses the
  // colour.
  SplitARGB(argb, r, g, b, a);
  uint8_t* p = pixmap.PixelPtr(x, y);
  switch (pixmap.format) {
    case PF_RGBA8888:
      p[0] = r;
      p[1] = g;
      p[2] = b;
      p[3] = a;
      break;
    case PF_BGRA8888:
      p[0] = b;
      p[1] = g;
      p[2] = r;
      p[3] = a;
      break;
    case PF_RGB888:
      p[0] = r;
      p[1] = g;
      p[2] = b;
      break;
    case PF_BGR888:
      p[0] = b;
      p[1] = g;
      p[2] = r;
      break;
    case PF_A8:
      p[0] = a;
      break;
    default:
      // Grey is the plain average, truncated: (10 + 20 + 40) / 3 gives 23.
      p[0] = static_cast<uint8_t>((r + g + b) / 3);
      break;
  }
}

TPixmapRef TintPixmapFast(const TPixmap& pixmap, int32_t r, int32_t g, int32_t b) {
  if (BytesPerPixel(pixmap.format) != 4)
    RuntimeError("F:TintPixmapFast Pixmap.format is not 4 bytes!");
  TPixmapRef out = TPixmap::Create(pixmap.width, pixmap.height, PF_RGBA8888);
  if (!out->pixels) return out;
  // Rows are taken by pitch: a window into a wider pixmap has gaps between them.
  for (int32_t y = 0; y < pixmap.height; ++y) {
    const uint8_t* s = pixmap.PixelPtr(0, y);
    uint8_t* d = out->PixelPtr(0, y);
    for (int32_t x = 0; x < pixmap.width; ++x, s += 4, d += 4) {
      d[0] = static_cast<uint8_t>(r);
      d[1] = static_cast<uint8_t>(g);
      d[2] = static_cast<uint8_t>(b);
      // Alpha is the fourth byte in RGBA and BGRA alike, so the source's colour order does not
      // matter.
      d[3] = s[3];
    }
  }
  return out;
}

TPixmapRef TintPixmap(const TPixmap& pixmap, int32_t r, int32_t g, int32_t b) {
  TPixmapRef out = TPixmap::Create(pixmap.width, pixmap.height, pixmap.format);
  if (!out->pixels || !pixmap.pixels) return out;
  for (int32_t y = 0; y < pixmap.height; ++y) {
    for (int32_t x = 0; x < pixmap.width; ++x) {
      // Only the alpha survives from the source. A 3-byte format reads as 255 and becomes a solid
      // block of the colour, while an A8 pixmap comes out unchanged because its format stores no
      // colour.
      const uint32_t a = ReadPixelARGB(pixmap, x, y) >> 24;
      WritePixelARGB(*out, x, y, PackARGB(r, g, b, static_cast<int32_t>(a)));
    }
  }
  return out;
}

TPixmapRef ShiftHueSaturation(const TPixmap& pixmap, float hue, float saturation) {
  TPixmapRef out = pixmap.Copy();
  if (!out->pixels || !pixmap.pixels) return out;
  for (int32_t y = 0; y < pixmap.height; ++y) {
    for (int32_t x = 0; x < pixmap.width; ++x) {
      TColorHSV hsv = TColorHSV::fromARGB(static_cast<int32_t>(ReadPixelARGB(pixmap, x, y)));
      // Wrapped and clamped here: the colour conversion maps a hue of 360 or
      // more to red and does not expect a saturation outside 0..1.
      float h = std::fmod(hsv.h + hue, 360.0f);
      // fmod keeps the sign of its first argument: hue 30 shifted by -50 gives -20, which becomes
      // 340 here.
      if (h < 0.0f) h += 360.0f;
      // Adding 360 to a tiny negative hue can round to exactly 360 in a float, so that case is
      // folded back to 0.
      if (h >= 360.0f) h = 0.0f;
      hsv.h = h;
      // The shift is in percent points: 0.9 with a saturation of 30 would be 1.2 and is held at 1.
      hsv.s = std::fmin(1.0f, std::fmax(0.0f, hsv.s + saturation / 100.0f));
      WritePixelARGB(*out, x, y, static_cast<uint32_t>(hsv.toARGB()));
    }
  }
  return out;
}

TPixmapRef FlattenPixmaps(const std::vector<TPixmapRef>& pixmaps) {
  if (pixmaps.empty() || !pixmaps.front()) RuntimeError("null!");
  // The first pixmap sets the size of the result; working on a copy keeps the caller's pixmap
  // unchanged.
  TPixmapRef result = pixmaps.front()->Copy();
  if (!result->pixels) return result;
  for (size_t i = 1; i < pixmaps.size(); ++i) {
    const TPixmapRef& top = pixmaps[i];
    if (!top || !top->pixels) continue;
    // Only the overlap: a smaller or larger image must not be read or
    // written outside its own pixels.
    const int32_t w = std::min(result->width, top->width);
    const int32_t h = std::min(result->height, top->height);
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        int32_t br, bg, bb, ba, tr, tg, tb, ta;
        SplitARGB(ReadPixelARGB(*result, x, y), br, bg, bb, ba);
        SplitARGB(ReadPixelARGB(*top, x, y), tr, tg, tb, ta);
        // Two fully transparent pixels would make the denominator 65025 - 65025 = 0, so they must
        // be skipped before the division.
        if (ta == 0 && ba == 0) continue;
        // The over formula evaluated exactly and truncated: in floats a
        // whole-number result sometimes lands a hair below and loses one.
        const int64_t denominator = 65025 - static_cast<int64_t>(255 - ta) * (255 - ba);
        auto channel = [&](int32_t top, int32_t bottom) {
          return static_cast<int32_t>((static_cast<int64_t>(top) * ta * 255 +
                                       static_cast<int64_t>(bottom) * ba * (255 - ta)) /
                                      denominator);
        };
        // Written into the running result, so the next pixmap is blended over everything laid down
        // so far.
        WritePixelARGB(*result, x, y,
                       PackARGB(channel(tr, br), channel(tg, bg), channel(tb, bb),
                                static_cast<int32_t>(denominator / 255)));
      }
    }
  }
  return result;
}

TPixmapRef MergePixmaps(const std::vector<TPixmapRef>& pixmaps) {
  std::vector<TPixmapRef> present;
  for (const auto& p : pixmaps) {
    if (p) present.push_back(p);
  }
  if (present.empty()) return nullptr;
  // The one pixmap is shared with the caller, not copied; two or more give a new pixmap.
  if (present.size() == 1) return present.front();
  return FlattenPixmaps(present);
}

void SplitARGB(uint32_t pixel, int32_t& r, int32_t& g, int32_t& b, int32_t& a) {
  a = static_cast<int32_t>(pixel >> 24);
  r = static_cast<int32_t>((pixel >> 16) & 0xFF);
  g = static_cast<int32_t>((pixel >> 8) & 0xFF);
  b = static_cast<int32_t>(pixel & 0xFF);
}

uint32_t PackARGB(int32_t r, int32_t g, int32_t b, int32_t a) {
  // Each channel is masked, not clamped, so a value out of range wraps instead of spilling into
  // its neighbour: 256 becomes 0 and -1 becomes 255.
  return static_cast<uint32_t>(a & 0xFF) << 24 | static_cast<uint32_t>(r & 0xFF) << 16 |
         static_cast<uint32_t>(g & 0xFF) << 8 | static_cast<uint32_t>(b & 0xFF);
}

// The combined alpha of two layers, left unrounded: 128 and 128 give 255 - 16129 / 255 = 191.75.
float AlphaUnion(int32_t a, int32_t b) {
  return 255.0f - static_cast<float>((255 - a) * (255 - b)) / 255.0f;
}

// One channel of the same over formula in floats, with outAlpha as AlphaUnion gives it. It must
// not be 0, so a caller has to leave out pixels where both alphas are 0. For 200 over 100 at
// alphas of 128, 133.5 + 33.2 is truncated to 166.
int32_t BlendChannelOver(int32_t top, int32_t topAlpha, int32_t bottom, int32_t bottomAlpha,
                         float outAlpha) {
  return static_cast<int32_t>(static_cast<float>(top * topAlpha) / outAlpha +
                              static_cast<float>(bottom * bottomAlpha * (255 - topAlpha)) /
                                  outAlpha / 255.0f);
}

void ImageAlignmentHandle(int32_t code, int32_t w, int32_t h, float& hx, float& hy) {
  // Integer halves keep the handle on a whole pixel: a width of 5 gives 2.
  const int32_t hw = w / 2, hh = h / 2;
  switch (code) {
    case -1:
      // Leaves hx and hy as the caller set them, so they must hold valid values beforehand.
      return;
    case 0:
      hx = hw;
      hy = h;
      break;
    case 1:
      hx = hw;
      hy = hh;
      break;
    case 2:
    case 6:
      hx = hw;
      hy = 0;
      break;
    case 3:
      hx = w;
      hy = 0;
      break;
    case 4:
      hx = w;
      hy = hh;
      break;
    case 5:
      hx = w;
      hy = h;
      break;
    case 7:
      hx = 0;
      hy = h;
      break;
    case 8:
      hx = 0;
      hy = hh;
      break;
    default:
      hx = 0;
      hy = 0;
      break;
  }
}
