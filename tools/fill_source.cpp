/*
 * Picks the pixels that a fill or a wand click is measured on, and paints one colour over what
 * lies outside the selection. FillSourcePixmap reads a layer or the panel's composite through
 * PanelBuffer and reports where the pixmap sits; ColorizePixmapOutsideSelection then works through
 * such a pixmap tile by tile. The two small classes at the end hold a pointer shape and a buffer
 * position for the length of a caller's work.
 */
#include "tools/fill_source.h"

#include "document/base_bitmap_layer.h"
#include "document/layer_mask.h"
#include "document/saved_bitmap.h"
#include "document/selection.h"
#include "foundation/foundation_hooks.h"
#include "foundation/function_trace.h"
#include "raster/application_buffers.h"
#include "raster/pixmap_pools.h"
#include "raster/stroke_compositor.h"
#include "tools/panel_composite.h"

TPixmapRef FillSourcePixmap(int32_t source, TBaseBitmapLayer& layer, TSuperPanel& panel,
                            int32_t layerFlags, int32_t compositeFlags, int32_t& x, int32_t& y) {
  auto sourceLayer = std::dynamic_pointer_cast<TBaseBitmapLayer>(panel.SelectionSourceLayer.lock());
  const bool mask = dynamic_cast<TMask*>(&layer) != nullptr;
  // A mask layer overrides the setting. Source 1 also ends up here once the weak reference to the
  // panel's source layer has expired.
  if (source == 0 || (source == 1 && !sourceLayer) || mask)
    return layer.MakePixmapFromTiles(TBitmapTarget{PanelBuffer.get(), nullptr}, x, y, layerFlags);
  if (source == 1)
    return sourceLayer->MakePixmapFromTiles(TBitmapTarget{PanelBuffer.get(), nullptr}, x, y,
                                            layerFlags);
  if (source == 3) return PanelCompositePixmap(&panel, PanelBuffer.get(), x, y, compositeFlags);
  return nullptr;
}

bool FillSourceIsWholeComposite(int32_t source, TBaseBitmapLayer& layer, TSuperPanel& panel) {
  if (source != 3 || dynamic_cast<TMask*>(&layer)) return false;
  // A selection on another panel counts as none, which is the same test that makes
  // ColorizePixmapOutsideSelection return early.
  return !Selection || Selection->Tiles.empty() || Selection->GetPanel() != &panel;
}

int32_t ColorizePixmapOutsideSelection(const TPixmapRef& pixmap, uint32_t colour,
                                       const TBaseBitmapLayer& layer, int32_t forceNormalSize) {
  TSuperPanel* panel = layer.GetPanel();
  if (!pixmap || !Selection || Selection->Tiles.empty() || Selection->GetPanel() != panel) return 0;
  const TSelection& s = *Selection;
  // Both tile ends are inclusive, so tiles 2 to 4 need a pixmap three tiles wide.
  if (pixmap->width != (s.tileXend - s.tileXstart + 1) * pixmapTileSize ||
      pixmap->height != (s.tileYend - s.tileYstart + 1) * pixmapTileSize)
    return 0;
  TAFdebugScope af("TBucketEngine/ColorizePixmapOutsideSelection");
  for (int32_t i = s.tileXstart; i <= s.tileXend; i++) {
    for (int32_t j = s.tileYstart; j <= s.tileYend; j++) {
      PixmapsWriter->SetPixmapOnPixmap(pixmap, s.tileXstart * pixmapTileSize,
                                       s.tileYstart * pixmapTileSize, FullAlphaTile,
                                       i * pixmapTileSize, j * pixmapTileSize);
      PixmapsWriter->ColorizeOutsideSelection(
          pixmap, int32_t(colour),
          GetSelectionTileMask(i, j, panel, layer.tileSize, forceNormalSize));
    }
  }
  return 0;
}

TBusyPointer::TBusyPointer() {
  PointerShapeCallback(3);
}

TBusyPointer::~TBusyPointer() {
  PointerShapeCallback(0);
}

TArenaMark::TArenaMark(TPixmapBuffer* a) : arena(a), used(a ? a->used : 0) {}

void TArenaMark::Rewind() const {
  // Only the position goes back, the pixels are not cleared. A null arena is ignored.
  if (arena) arena->used = used;
}
