// TLayersGroup::MergeLayerDown: bakes a layer into the one below it. The
// caller takes the merged layer out and records the undo.
#include "document/bitmap_layer.h"
#include "document/board_texture.h"
#include "document/layers_group.h"
#include "foundation/function_trace.h"
#include "foundation/list_item.h"
#include "raster/application_buffers.h"
#include "raster/blend_entry_points.h"
#include "raster/pixmap_utilities.h"
#include "raster/same_size_operations.h"

std::shared_ptr<TBitmapLayer> TLayersGroup::MergeLayerDown(TBitmapLayer* layer) {
  TAFdebugScope af("TLayersGroup/MergeLayerDown");
  auto link = ListFindLink(*Layers, layer);
  // The bottom layer has nothing to merge into. The refusals all come before the first write, so
  // they leave both layers unchanged.
  if (!layer || link == Layers->end() || link == Layers->begin()) return nullptr;
  auto below = std::dynamic_pointer_cast<TBitmapLayer>(*std::prev(link));
  if (!below || below->HoldsSplines()) return nullptr;
  TSuperBitmapLayer* base = below->ClippingLayer.lock().get();
  // When the layer below is itself clipped, it accepts only a layer clipped to the same base.
  if (base && base != layer->ClippingLayer.lock().get()) return nullptr;
  // Clipped to the layer below: the merge keeps its alpha, so its opacity
  // goes into all its tiles first and the blend is the opaque one.
  const bool clippedToBelow = layer->ClippingLayer.lock().get() == below.get();
  // Without a BoardTexture the strength is 0; an intensity of 0.5 with a textureIntensity of 40
  // gives 0.2.
  const double strength =
      (BoardTexture ? BoardTexture->intensity : 0.0) * layer->textureIntensity / 100.0f;
  for (int32_t i = 0; i < below->Columns(); i++) {
    for (int32_t j = 0; j < below->Rows(); j++) {
      TPixmapTileRef& cell = below->Cell(i, j);
      TPixmapTile* top = layer->TileAt(i, j);
      // There is nothing to blend here, yet the lower layer's opacity still has to go into its
      // tile, because that layer ends at 1.0.
      if (!top || !top->Pixmap) {
        if (!cell || !cell->Pixmap) continue;
        // The opacity is written in place, so a shared one-colour pixmap is converted first;
        // otherwise its other users would fade too.
        if (cell->sharedOneColorPixmap == 1) cell->ConvertFromSharedOneColorPixmap();
        PixmapApplyOpacity(cell->Pixmap, below->opacity);
        continue;
      }
      below->WritableTile(i, j);
      if (kind == 1) {
        SameSizePixmapsWriter->AlphaPasteGreyscaleWithOpacity(cell->Pixmap, below->opacity,
                                                              top->Pixmap, layer->opacity,
                                                              layer->GetMaskTilePixmap(i, j));
      } else if (clippedToBelow) {
        // The opacity is now in the pixels, so the blend gets 1.0; applying 0.5 twice would leave
        // 0.25.
        PixmapApplyOpacity(cell->Pixmap, below->opacity);
        BlendOpaqueFunc(BlendScratchTile, cell->Pixmap, 1.0, top->Pixmap, layer->opacity,
                        layer->GetMaskTilePixmap(i, j), layer->GetTextureTilePixmap(i, j), strength,
                        layer->blend);
      } else {
        BlendTransparentFunc(BlendScratchTile, cell->Pixmap, below->opacity, top->Pixmap,
                             layer->opacity, layer->GetMaskTilePixmap(i, j),
                             layer->GetTextureTilePixmap(i, j), strength, layer->blend);
      }
    }
  }
  // Reset only after the loop, since the tiles above are scaled by the old value.
  below->opacity = 1.0;
  return below;
}
