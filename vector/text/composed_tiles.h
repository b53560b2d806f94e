// TComposedTiles: a rendered text cut into tiles of the shared tile pool
// (BGRA, 64 pixels; 128 for 8-bit alpha), each with a drawable image. Only
// these tiles outlive a text's render; flattening reads them back whole.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/canvas_painter.h"
#include "platform/pixmap.h"

class TPixmapBuffer;

class TComposedTiles {
 public:
  std::vector<std::vector<TPixmapRef>> Pixmaps;  // rows of columns
  std::vector<std::vector<TImageRef>> Images;
  int32_t width = 0, height = 0;
  int32_t format = 0;
  int32_t tileSize = 0;

  static std::shared_ptr<TComposedTiles> Make(const TPixmapRef& pixmap, int32_t format);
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
