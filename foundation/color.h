// Colour values passed around the whole program. TColor keeps one colour as
// channels (for code that edits it) and as a packed word whose bytes in
// memory are R, G, B, A - the pixel layout of an RGBA pixmap - for code that
// writes pixels. TColorRGB and TColorHSV are float colours with HSV/RGB and
// ARGB-word conversions.
#pragma once

#include <cstdint>
#include <memory>

class TColor {
 public:
  int32_t id = 0;  // number given by the list that registers it, else 0
  int32_t R = 0;
  int32_t G = 0;
  int32_t B = 0;
  float alpha = 1.0f;
  int32_t A = 0;
  // Red in bits 0-7, green 8-15, blue 16-23, opacity 24-31.
  int32_t RGBA = 0;

  static TColor Create(int32_t r, int32_t g, int32_t b, float alpha);
  static TColor CreateFromRGBA(int32_t rgba);

  // A = trunc(alpha x 255); RGBA rebuilt from the channels.
  void Set(int32_t r, int32_t g, int32_t b, float alpha);
  // With opaque set, A and alpha become fully opaque while RGBA keeps the
  // word as given (its top byte is not rewritten).
  void SetRGBA(int32_t rgba, int32_t opaque);
  // Same as CreateFromRGBA; the receiver is not changed.
  TColor MakeFromRGBA(int32_t rgba) const { return CreateFromRGBA(rgba); }
  void Get(int32_t& r, int32_t& g, int32_t& b) const;
  void GetFull(int32_t& r, int32_t& g, int32_t& b, float& alphaOut) const;
  // Makes this the canvas painter's drawing colour, at alpha x factor.
  void Apply(float factor) const;
  // Only the drawing colour; the drawing alpha stays as it is.
  void ApplyNoAlpha() const;
  // A copy with id 0.
  TColor Copy() const;
  // Packed from the channels and the float opacity (not from A).
  int32_t MakeRGBA() const;
  // Back to drawing in white at alpha 1; this colour plays no part.
  void Restore() const;
};

// Colours held by reference: painting colours and element colours that
// several owners see change together.
using TColorRef = std::shared_ptr<TColor>;

class TColorHSV;

class TColorRGB {
 public:
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  TColorHSV toHSV() const;
  // ARGB word: opacity 24-31, red 16-23, green 8-15, blue 0-7.
  static TColorRGB fromARGB(int32_t argb, int32_t withAlpha);
  // BGR word: red 0-7, green 8-15, blue 16-23; top byte ignored.
  static TColorRGB fromBGR(int32_t bgr);
  int32_t toARGB() const;
};

class TColorHSV {
 public:
  float h = 0.0f;  // degrees 0..360
  float s = 0.0f;
  float v = 0.0f;
  float a = 1.0f;

  TColorRGB toRGB() const;
  static TColorHSV fromARGB(int32_t argb);
  int32_t toARGB() const;
};
