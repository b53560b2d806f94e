#include "vector/text/composed_tiles.h"

#include <algorithm>
#include <cmath>

#include "raster/pixmap_pools.h"

namespace {

// Copies w x h pixels between RGBA and BGRA (the same swap both ways).
void CopySwapped(const uint8_t* from, int32_t fromPitch, uint8_t* to, int32_t toPitch, int32_t w,
                 int32_t h) {
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* s = from + static_cast<ptrdiff_t>(y) * fromPitch;
    uint8_t* d = to + static_cast<ptrdiff_t>(y) * toPitch;
    for (int32_t x = 0; x < w; ++x, s += 4, d += 4) {
      d[0] = s[2];
      d[1] = s[1];
      d[2] = s[0];
      d[3] = s[3];
    }
  }
}

void ReleaseTile(const TPixmapRef& tile) {
  if (auto* pooled = dynamic_cast<TBufferTilePixmap*>(tile.get())) pooled->RemoveInstance();
}

}  // namespace

std::shared_ptr<TComposedTiles> TComposedTiles::Make(const TPixmapRef& pixmap, int32_t format) {
  auto tiles = std::make_shared<TComposedTiles>();
  tiles->width = pixmap->width;
  tiles->height = pixmap->height;
  tiles->format = format;
  tiles->tileSize = format == PF_A8 ? pixmapTileSizeHires : pixmapTileSize;
  const int32_t ts = tiles->tileSize;
  const int32_t columns = (tiles->width + ts - 1) / ts, rows = (tiles->height + ts - 1) / ts;
  tiles->Pixmaps.assign(rows, std::vector<TPixmapRef>(columns));
  tiles->Images.assign(rows, std::vector<TImageRef>(columns));
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < columns; ++c) {
      TPixmapRef tile = GetBufferTilePixmap(ts, PF_BGRA8888);
      tile->ClearPixels(0);
      const int32_t w = std::min(ts, tiles->width - c * ts),
                    h = std::min(ts, tiles->height - r * ts);
      CopySwapped(pixmap->PixelPtr(c * ts, r * ts), pixmap->pitch, tile->pixels, tile->pitch, w, h);
      tiles->Pixmaps[r][c] = tile;
      tiles->Images[r][c] = TImage::Create(tile);
    }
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
      const int32_t w = std::min(ts, width - x), h = std::min(ts, height - y);
      const TPixmapRef& tile = Pixmaps[r][c];
      CopySwapped(tile->pixels, tile->pitch, pixmap->PixelPtr(x, y), pixmap->pitch, w, h);
    }
  return pixmap;
}

void TComposedTiles::Draw(float x, float y) const {
  float sx, sy;
  GetDrawScale(sx, sy);
  SetDrawScale(1, 1);
  const double ts = tileSize;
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
  Pixmaps.clear();
  Images.clear();
}
