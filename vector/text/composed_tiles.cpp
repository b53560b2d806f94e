/*
 * Cuts an RGBA image into BGRA pool tiles with one drawable image each, and puts them together
 * again. Both Make forms run through the line callback version, which fills the tiles before
 * creating images from them. ConvertToPixmap reads the tiles and swaps the colours back, while
 * Draw uses the images. The tiles are borrowed from a shared pool, so the owner must call
 * DeleteData when done.
 */
#include "vector/text/composed_tiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "raster/pixel_math.h"
#include "raster/pixmap_pools.h"

namespace {

// Copies n pixels between RGBA and BGRA (the same swap both ways). Whole
// pixels as words, so the loop runs several pixels a step.
void CopySwappedLine(const uint8_t* s, uint8_t* d, int32_t n) {
  for (const uint8_t* end = s + static_cast<ptrdiff_t>(n) * 4; s < end; s += 4, d += 4) {
    uint32_t pixel;
    std::memcpy(&pixel, s, 4);
    pixel = SwapRedBlue(pixel);
    std::memcpy(d, &pixel, 4);
  }
}

void ReleaseTile(const TPixmapRef& tile) {
  if (auto* pooled = dynamic_cast<TBufferTilePixmap*>(tile.get())) pooled->RemoveInstance();
}

}  // namespace

std::shared_ptr<TComposedTiles> TComposedTiles::Make(const TPixmapRef& pixmap, int32_t format) {
  return Make(pixmap->width, pixmap->height, format, [&pixmap](int32_t y) {
    return TImageLine{pixmap->PixelPtr(0, y), 0, pixmap->width};
  });
}

std::shared_ptr<TComposedTiles> TComposedTiles::Make(int32_t width, int32_t height, int32_t format,
                                                     const TImageLines& lines) {
  auto tiles = std::make_shared<TComposedTiles>();
  tiles->width = width;
  tiles->height = height;
  tiles->format = format;
  tiles->tileSize = format == PF_A8 ? pixmapTileSizeHires : pixmapTileSize;
  const int32_t ts = tiles->tileSize;
  // Rounds up: a width of 130 with tiles of 64 gives (130 + 63) / 64 = 3 columns.
  const int32_t columns = (width + ts - 1) / ts, rows = (height + ts - 1) / ts;
  tiles->Pixmaps.assign(rows, std::vector<TPixmapRef>(columns));
  tiles->Images.assign(rows, std::vector<TImageRef>(columns));
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < columns; ++c)
      tiles->Pixmaps[r][c] = GetBufferTilePixmap(ts, PF_BGRA8888);
  // Line by line across the tiles, so the source is read in order. A pool
  // tile holds what its last user left, and an edge tile is drawn whole, so
  // every byte of every tile is written: the line's pixels, clear elsewhere.
  const size_t tileLine = static_cast<size_t>(ts) * 4;
  for (int32_t y = 0; y < rows * ts; ++y) {
    const TImageLine line = y < height ? lines(y) : TImageLine();
    // The line is clipped to the image. With left -5, from is 0 and the copy starts 5 pixels into
    // the source.
    const int32_t from = line.pixels ? std::clamp(line.left, 0, width) : 0;
    const int32_t to = line.pixels ? std::clamp(line.left + line.width, from, width) : 0;
    for (int32_t c = 0; c < columns; ++c) {
      TPixmap& tile = *tiles->Pixmaps[y / ts][c];
      uint8_t* d = tile.PixelPtr(0, y % ts);
      const int32_t x0 = c * ts;
      // The span from a up to b is the part of the line in this tile. For pixels 50 to 99 and
      // tiles of 64, tile 0 gets a 50, b 64 and tile 1 gets a 0, b 36, read from 64 + 0 - 50 = 14
      // pixels into the source.
      const int32_t a = std::clamp(from - x0, 0, ts), b = std::clamp(to - x0, a, ts);
      std::memset(d, 0, static_cast<size_t>(a) * 4);
      if (b > a)
        CopySwappedLine(line.pixels + static_cast<ptrdiff_t>(x0 + a - line.left) * 4,
                        d + static_cast<ptrdiff_t>(a) * 4, b - a);
      std::memset(d + static_cast<size_t>(b) * 4, 0, tileLine - static_cast<size_t>(b) * 4);
    }
  }
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < columns; ++c)
      tiles->Images[r][c] = TImage::Create(tiles->Pixmaps[r][c]);
  return tiles;
}

TPixmapRef TComposedTiles::ConvertToPixmap(TPixmapBuffer* buffer) const {
  TPixmapRef pixmap = buffer ? buffer->GetPixmap(width, height, PF_RGBA8888)
                             : CreatePixmapSafe(width, height, PF_RGBA8888, "ConvertToPixmap");
  if (!pixmap || !pixmap->pixels) return pixmap;
  pixmap->ClearPixels(0);
  const int32_t ts = tileSize;
  for (size_t r = 0; r < Pixmaps.size(); ++r)
    for (size_t c = 0; c < Pixmaps[r].size(); ++c) {
      const int32_t x = static_cast<int32_t>(c) * ts, y = static_cast<int32_t>(r) * ts;
      // Edge tiles can reach past the image, so just the covered part is copied: at width 130 the
      // third column has min(64, 130 - 128) = 2 pixels.
      const int32_t w = std::min(ts, width - x), h = std::min(ts, height - y);
      const TPixmapRef& tile = Pixmaps[r][c];
      for (int32_t line = 0; line < h; ++line)
        CopySwappedLine(tile->PixelPtr(0, line), pixmap->PixelPtr(x, y + line), w);
    }
  return pixmap;
}

void TComposedTiles::Draw(float x, float y) const {
  float sx, sy;
  GetDrawScale(sx, sy);
  // With the scale at 1 the edges can be rounded in final pixels; the caller's scale is put back
  // at the end.
  SetDrawScale(1, 1);
  const double ts = tileSize;
  // Neighbours round the same edge value. Tiles of 64 at scale 0.7 from 0 have edges at 44.8, 89.6
  // and 134.4, drawn at 45, 90 and 134, so their widths are 45, 45 and 44.
  auto edge = [](double v) { return static_cast<float>(std::floor(v + 0.5)); };
  for (size_t r = 0; r < Images.size(); ++r)
    for (size_t c = 0; c < Images[r].size(); ++c) {
      const float left = edge(x + c * ts * sx), right = edge(x + (c + 1) * ts * sx);
      const float top = edge(y + r * ts * sy), bottom = edge(y + (r + 1) * ts * sy);
      DrawImageRect(Images[r][c], left, top, right - left, bottom - top);
    }
  SetDrawScale(sx, sy);
}

void TComposedTiles::DeleteData() {
  for (auto& row : Pixmaps)
    for (auto& tile : row) ReleaseTile(tile);
  // With both lists empty, a second call releases nothing twice and Draw paints nothing.
  Pixmaps.clear();
  Images.clear();
}
