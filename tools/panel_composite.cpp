/*
 * Gives the fill tools three ways to read a panel's composite: as one pixmap, tile by tile, or as
 * a single pixel. Each works only on a picture panel, and the cast also turns away a null panel.
 */
#include "tools/panel_composite.h"

#include "document/panel_tile.h"
#include "document/picture_panel.h"
#include "document/saved_bitmap.h"

TPixmapRef PanelCompositePixmap(TSuperPanel* panel, TPixmapBuffer* buffer, int32_t& x, int32_t& y,
                                int32_t flags) {
  auto* picture = dynamic_cast<TPicturePanel*>(panel);
  if (!picture) return nullptr;
  return picture->MakePixmapFromCompositeTiles(TBitmapTarget{buffer, nullptr}, x, y, flags);
}

bool PanelCompositeTiles(TSuperPanel* panel, TTileGridImage& image) {
  auto* picture = dynamic_cast<TPicturePanel*>(panel);
  if (!picture || picture->nTilesX <= 0 || picture->nTilesY <= 0) return false;
  image.columns = picture->nTilesX;
  image.rows = picture->nTilesY;
  image.size = pixmapTileSize;
  // The function holds a plain pointer to the panel, so the image must not outlive it. Each tile
  // is brought up to date when asked for.
  image.tile = [picture](int32_t i, int32_t j) -> const TPixmap* {
    return picture->UpToDateCompositeTile(i, j).Pixmap.get();
  };
  return true;
}

int32_t PanelCompositePixel(TSuperPanel* panel, int32_t x, int32_t y, bool activePanel) {
  auto* picture = dynamic_cast<TPicturePanel*>(panel);
  return picture ? picture->GetPixelRGBA(x, y, activePanel ? 1 : 0) : -1;
}
