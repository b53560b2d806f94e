// TComposedTiles: a rendered text cut into tiles of the shared tile pool
// (BGRA, 64 pixels; 128 for 8-bit alpha), each with a drawable image. Only
// these tiles outlive a text's render; flattening reads them back whole.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/canvas_painter.h"
#include "platform/pixmap.h"

class TPixmapBuffer;

// One line of an image being cut: `width` RGBA pixels from `pixels` cover
// columns left .. left + width - 1 and the rest of the line is clear (all of
// it when pixels is null).
struct TImageLine {
  const uint8_t* pixels = nullptr;
  int32_t left = 0, width = 0;
};
using TImageLines = std::function<TImageLine(int32_t y)>;

class TComposedTiles {
 public:
  std::vector<std::vector<TPixmapRef>> Pixmaps;  // rows of columns
  std::vector<std::vector<TImageRef>> Images;
  int32_t width = 0, height = 0;
  int32_t format = 0;
  int32_t tileSize = 0;

  static std::shared_ptr<TComposedTiles> Make(const TPixmapRef& pixmap, int32_t format);
  // The same from an image given line by line (top to bottom, each line
  // asked once), for an image that is never put together whole.
  static std::shared_ptr<TComposedTiles> Make(int32_t width, int32_t height, int32_t format,
                                              const TImageLines& lines);
  // A cleared RGBA pixmap of the whole image (from the buffer) with every
  // tile copied back.
  TPixmapRef ConvertToPixmap(TPixmapBuffer* buffer) const;
  // Tile (row, column) at (x + column x tileSize x sx, y + row x tileSize x
  // sy) for the current drawing scale; tile edges land on whole pixels so
  // neighbours meet without seams at any scale.
  void Draw(float x, float y) const;
  // Every tile back to the pool; the owner calls it before letting go (a
  // destructor could run after the pool is gone at exit).
  void DeleteData();
};
