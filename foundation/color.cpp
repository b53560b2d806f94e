/*
 * Converts colours between channels, packed words and HSV. TColor keeps its channels, float alpha
 * and packed word side by side; Set and SetRGBA update them together, so code that writes one
 * field directly leaves the others stale. TColorRGB and TColorHSV hold only floats: HSV reaches
 * and leaves ARGB words by way of RGB, and packing truncates to bytes. The ARGB word and TColor's
 * word hold red and blue in swapped places.
 */
#include "foundation/color.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas_painter.h"

namespace {

int32_t Pack(uint32_t b0, uint32_t b1, uint32_t b2, uint32_t b3) {
  return static_cast<int32_t>((b0 & 0xFFu) | (b1 & 0xFFu) << 8 | (b2 & 0xFFu) << 16 |
                              (b3 & 0xFFu) << 24);
}

uint32_t ByteOf(int32_t word, int index) {
  return (static_cast<uint32_t>(word) >> (8 * index)) & 0xFFu;
}

// trunc(x x 255) kept within a byte.
uint32_t UnitToByte(float x) {
  const float v = x * 255.0f;
  if (!(v > 0.0f)) return 0;  // also NaN
  if (v >= 255.0f) return 255;
  return static_cast<uint32_t>(v);
}

}  // namespace

TColor TColor::Create(int32_t r, int32_t g, int32_t b, float alphaIn) {
  TColor c;
  c.Set(r, g, b, alphaIn);
  return c;
}

TColor TColor::CreateFromRGBA(int32_t rgba) {
  TColor c;
  c.SetRGBA(rgba, 0);
  return c;
}

void TColor::Set(int32_t r, int32_t g, int32_t b, float alphaIn) {
  R = r;
  G = g;
  B = b;
  alpha = alphaIn;
  // Truncation, not rounding: 0.5 gives 127.
  A = static_cast<int32_t>(alpha * 255.0f);
  RGBA = MakeRGBA();
}

void TColor::SetRGBA(int32_t rgba, int32_t opaque) {
  RGBA = rgba;
  R = static_cast<int32_t>(ByteOf(rgba, 0));
  G = static_cast<int32_t>(ByteOf(rgba, 1));
  B = static_cast<int32_t>(ByteOf(rgba, 2));
  if (opaque == 0) {
    A = static_cast<int32_t>(ByteOf(rgba, 3));
    alpha = static_cast<float>(A / 255.0);
  } else {
    A = 255;
    alpha = 1.0f;
  }
}

void TColor::Get(int32_t& r, int32_t& g, int32_t& b) const {
  r = R;
  g = G;
  b = B;
}

void TColor::GetFull(int32_t& r, int32_t& g, int32_t& b, float& alphaOut) const {
  Get(r, g, b);
  alphaOut = alpha;
}

// Changes the painter's own state, which stays until something sets it again; Restore sets white
// at alpha 1, not the colour in use before Apply.
void TColor::Apply(float factor) const {
  SetDrawColor(R, G, B);
  SetDrawAlpha(alpha * factor);
}

void TColor::ApplyNoAlpha() const {
  SetDrawColor(R, G, B);
}

void TColor::Restore() const {
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(1.0f);
}

TColor TColor::Copy() const {
  TColor c = *this;
  // The number belongs to the registered original, so the copy starts unregistered.
  c.id = 0;
  return c;
}

int32_t TColor::MakeRGBA() const {
  // Channels are not clamped: callers keep them in range, and a stray value
  // spills into the neighbouring byte exactly as the shifted-or form would.
  const uint32_t a = static_cast<uint32_t>(static_cast<int32_t>(alpha * 255.0f));
  // For example, R 256 sets bit 8, which reads back as green 1.
  return static_cast<int32_t>(static_cast<uint32_t>(R) | static_cast<uint32_t>(G) << 8 |
                              static_cast<uint32_t>(B) << 16 | a << 24);
}

TColorHSV TColorRGB::toHSV() const {
  // Clamped first so that value and saturation stay within 0 to 1; alpha is passed through as it
  // is.
  const double rr = std::min(std::max(static_cast<double>(r), 0.0), 1.0);
  const double gg = std::min(std::max(static_cast<double>(g), 0.0), 1.0);
  const double bb = std::min(std::max(static_cast<double>(b), 0.0), 1.0);
  const double mx = std::max({rr, gg, bb});
  const double mn = std::min({rr, gg, bb});
  const double d = mx - mn;
  TColorHSV hsv;
  hsv.v = static_cast<float>(mx);
  double h = 0.0;
  if (mx == 0.0) {
    hsv.s = 0.0f;
  } else {
    hsv.s = static_cast<float>(d / mx);
    // A grey (d = 0) divides 0 by 0 here; the NaN fails the range test below
    // and the hue becomes 0.
    if (rr == mx) {
      h = (gg - bb) / d;
    } else if (gg == mx) {
      h = 2.0 + (bb - rr) / d;
    } else {
      h = 4.0 + (rr - gg) / d;
    }
    h *= 60.0;
    // Red 1, green 0, blue 0.5 gives -0.5 x 60 = -30, which wraps to 330.
    if (!(h >= 0.0)) h += 360.0;
  }
  if (!(h >= 0.0) || !(h <= 360.0)) h = 0.0;
  hsv.h = static_cast<float>(h);
  hsv.a = a;
  return hsv;
}

TColorRGB TColorRGB::fromARGB(int32_t argb, int32_t withAlpha) {
  TColorRGB c;
  c.r = static_cast<float>(ByteOf(argb, 2) / 255.0);
  c.g = static_cast<float>(ByteOf(argb, 1) / 255.0);
  c.b = static_cast<float>(ByteOf(argb, 0) / 255.0);
  c.a = withAlpha != 0 ? static_cast<float>(ByteOf(argb, 3) / 255.0) : 1.0f;
  return c;
}

TColorRGB TColorRGB::fromBGR(int32_t bgr) {
  TColorRGB c;
  c.r = static_cast<float>(ByteOf(bgr, 0) / 255.0);
  c.g = static_cast<float>(ByteOf(bgr, 1) / 255.0);
  c.b = static_cast<float>(ByteOf(bgr, 2) / 255.0);
  c.a = 1.0f;
  return c;
}

int32_t TColorRGB::toARGB() const {
  // Blue goes in the lowest byte: opaque red packs to 0xFFFF0000, while TColor's word for it is
  // 0xFF0000FF.
  return Pack(UnitToByte(b), UnitToByte(g), UnitToByte(r), UnitToByte(a));
}

TColorRGB TColorHSV::toRGB() const {
  double hh = h;
  const double ss = s;
  const double vv = v;
  // 360 is the same hue as 0, and folding it keeps the sextant below within 0 to 5.
  if (hh >= 360.0 || hh < 0.0) hh = 0.0;
  double r = vv, g = vv, b = vv;
  // Without saturation the hue does not matter and all three channels stay at v.
  if (ss != 0.0) {
    const double hs = hh / 60.0;
    // i is the 60 degree sextant and f the position inside it. Hue 90 with s and v at 1 gives i 1,
    // f 0.5, p 0 and q 0.5, so r 0.5, g 1, b 0.
    const double i = std::floor(hs);
    const double f = hs - i;
    const double p = vv * (1.0 - ss);
    const double q = vv * (1.0 - ss * f);
    const double t = vv * (1.0 - ss * (1.0 - f));
    switch (static_cast<int>(i)) {
      case 0:
        r = vv;
        g = t;
        b = p;
        break;
      case 1:
        r = q;
        g = vv;
        b = p;
        break;
      case 2:
        r = p;
        g = vv;
        b = t;
        break;
      case 3:
        r = p;
        g = q;
        b = vv;
        break;
      case 4:
        r = t;
        g = p;
        b = vv;
        break;
      // Sextant 5, hues from 300 up to but not including 360.
      default:
        r = vv;
        g = p;
        b = q;
        break;
    }
  }
  TColorRGB c;
  c.r = static_cast<float>(r);
  c.g = static_cast<float>(g);
  c.b = static_cast<float>(b);
  c.a = a;
  return c;
}

TColorHSV TColorHSV::fromARGB(int32_t argb) {
  return TColorRGB::fromARGB(argb, 1).toHSV();
}

int32_t TColorHSV::toARGB() const {
  return toRGB().toARGB();
}
