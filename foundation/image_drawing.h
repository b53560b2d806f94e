// Small drawing routines on the canvas painter and the image forms of the
// whole-image colour helpers (the pixmap forms are in image_helpers.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas_painter.h"

// DrawRectOutline, then a second one from (x+1, y+1) to (x+w-1, y+h-1).
void DrawDoubleRectOutline(int32_t x, int32_t y, int32_t w, int32_t h);
// Mode 0: a size x size square centred on (x, y) with its diagonals; mode 1:
// the same with its top-left at (x, y); other modes draw nothing.
void DrawBoxWithCross(float x, float y, float size, int32_t mode);
// An L of thickness t at each corner, arms min(w / 4, 10) long on both axes.
void DrawCornerMarks(int32_t x, int32_t y, int32_t w, int32_t h, int32_t t);
void DrawTextAt(const std::string& text, float x, float y, int32_t shadowed, int32_t snap);
// The w x h part of the frame from (sourceX, sourceY), unscaled, its
// top-left at (x, y).
void DrawImagePart(const TImageRef& image, float x, float y, float sourceX, float sourceY, float w,
                   float h, int32_t frame);
void ClearScreen(int32_t r, int32_t g, int32_t b);
void ClearScreenAndFlip(int32_t r, int32_t g, int32_t b);
void SetImageAlignment(int32_t code, const TImageRef& image);
void PreloadImageFrames(const TImageRef& image);

// Null for a null image; work on the image's first frame.
TImageRef TintImageFast(const TImageRef& image, int32_t r, int32_t g, int32_t b, int32_t flags);
TImageRef TintImage(const TImageRef& image, int32_t r, int32_t g, int32_t b, int32_t flags);
TImageRef ShiftHueSaturationImage(const TImageRef& image, int32_t hue, int32_t saturation);
TImageRef MergeImages(const std::vector<TImageRef>& images);
// Later images over earlier ones where they overlap; "null!" for an empty list.
TImageRef FlattenImages(const std::vector<TImageRef>& images);
