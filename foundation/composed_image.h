// An image composed of several image parts drawn as one: the tiled loader
// builds big pictures from parts of at most 512 x 512.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas_painter.h"

// The interpolation factor of TComposedImage::Draw (stays 0).
extern double RenderTween;

class TImagePart {
 public:
  int32_t id = 0;
  std::string name = "none";
  int32_t kind = 0;
  float x = 0, y = 0;  // offset in the composed image
  TImageRef image;

  static std::shared_ptr<TImagePart> Create(const TImageRef& image, const std::string& name,
                                            int32_t kind, int32_t x, int32_t y);
};
using TImagePartRef = std::shared_ptr<TImagePart>;

class TComposedImage {
 public:
  std::string name;
  int32_t width = 0, height = 0;
  std::vector<TImagePartRef> ImagePart;
  float x = 0, y = 0;
  float xo = 0, yo = 0;  // position at the last Capture
  float alpha = 1.0f;
  float scaleX = 1.0f, scaleY = 1.0f;
  float scaleXo = 0, scaleYo = 0;  // scale at the last Capture

  virtual ~TComposedImage() = default;
  virtual void AddImagePart(const TImageRef& image, int32_t x, int32_t y);
  virtual void Capture();
  // At (x, y) with its own alpha and scale, moved on by RenderTween of the
  // change since Capture; the drawing state's alpha and scale come back.
  virtual void Draw();
  // At the given place with the current alpha and scale.
  virtual void DrawFixed(float x, float y);
};
using TComposedImageRef = std::shared_ptr<TComposedImage>;
