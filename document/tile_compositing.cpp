#include "document/tile_compositing.h"

#include <vector>

#include "document/base_bitmap_layer.h"
#include "document/board_texture.h"
#include "document/layers_group.h"
#include "foundation/function_trace.h"
#include "platform/runtime_error.h"
#include "raster/application_buffers.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_utilities.h"

namespace {

// The destination-sized scratch of one call, cut from TileCompositeBuffer.
struct TCompositeScratch {
  TPixmapRef layer, base, clipped;     // RGBA
  TPixmapRef coverage, mask, texture;  // A8

  explicit TCompositeScratch(int32_t side) {
    TPixmapBuffer& arena = *TileCompositeBuffer;
    layer = arena.GetPixmap(side, side, PF_RGBA8888);
    base = arena.GetPixmap(side, side, PF_RGBA8888);
    clipped = arena.GetPixmap(side, side, PF_RGBA8888);
    coverage = arena.GetPixmap(side, side, PF_A8);
    mask = arena.GetPixmap(side, side, PF_A8);
    texture = arena.GetPixmap(side, side, PF_A8);
    if (!texture || !texture->pixels)
      RuntimeError("F:CompositeTile TileCompositeBuffer Pixmap=null");
  }
};

// What one layer brings to a blend call besides its tile.
struct TLayerBlend {
  double opacity;
  TPixmapRef mask, texture;
  double textureStrength;
  int32_t mode;
};

TLayerBlend BlendArguments(TBaseBitmapLayer& layer, double groupOpacity, int32_t column,
                           int32_t row, TCompositeScratch& scratch) {
  TLayerBlend b;
  b.opacity = layer.opacity * groupOpacity;
  b.mode = layer.blend;
  b.textureStrength =
      (BoardTexture ? BoardTexture->intensity : 0.0) * layer.textureIntensity / 100.0f;
  if (TPixmapRef mask = layer.GetMaskTilePixmapForComposite(column, row, MaskTileBuffer))
    b.mask = ScalePixmapTile(mask, scratch.mask);
  if (TPixmapRef texture = layer.GetTextureTilePixmap(column, row))
    b.texture = ScalePixmapTile(texture, scratch.texture);
  return b;
}

void Blend(TBlendFunc blend, TCompositeScratch& scratch, const TPixmapRef& destination,
           const TPixmapRef& source, const TLayerBlend& b) {
  blend(scratch.coverage, destination, 1.0, source, b.opacity, b.mask, b.texture, b.textureStrength,
        b.mode);
}

}  // namespace

int32_t CompositeTile(TSuperPanel* panel, int32_t column, int32_t row,
                      const TPixmapRef& destination, uint32_t clearColor, TBlendFunc blend,
                      int32_t) {
  TAFdebugScope af("F:CompositeTile");
  TCompositeScratch scratch(destination->width);
  af->pos = 10;
  ClearPixmap(destination, clearColor);
  if (!panel) return 0;
  std::vector<TBaseBitmapLayer*> layers;
  for (const auto& groupElement : *panel->LayersGroups) {
    auto* group = dynamic_cast<TSuperLayersGroup*>(groupElement.get());
    if (!group || group->hidden == 1) continue;
    auto* layersGroup = dynamic_cast<TLayersGroup*>(group);
    const double groupOpacity = layersGroup ? layersGroup->opacity : 1.0;
    layers.clear();
    for (const auto& element : *group->Layers)
      if (auto* layer = dynamic_cast<TBaseBitmapLayer*>(element.get())) layers.push_back(layer);
    af->pos = 11;
    for (size_t k = 0; k < layers.size(); k++) {
      TBaseBitmapLayer& layer = *layers[k];
      // A clipped layer is drawn with its base, or not at all.
      if (!layer.ClippingLayer.expired()) continue;
      TPixmapRef tile = layer.GetTilePixmapForComposite(column, row, LayerTileBuffer);
      if (layer.hidden == 1 || !tile) continue;
      auto clippedToThis = [&](size_t m) {
        return m < layers.size() && layers[m]->ClippingLayer.lock().get() == &layer;
      };
      if (!clippedToThis(k + 1)) {
        af->pos = 12;
        TPixmapRef reduced = ScalePixmapTile(tile, scratch.layer);
        Blend(blend, scratch, destination, reduced,
              BlendArguments(layer, groupOpacity, column, row, scratch));
        continue;
      }
      af->pos = 13;
      CopyPixmapPixels(tile, ClippingTileBuffer);
      TPixmapRef base = ScalePixmapTile(ClippingTileBuffer, scratch.base);
      for (; clippedToThis(k + 1); k++) {
        TBaseBitmapLayer& clipped = *layers[k + 1];
        if (clipped.hidden == 1) continue;
        TPixmapRef clippedTile =
            clipped.GetTilePixmapForComposite(column, row, ClippedLayerTileBuffer);
        if (!clippedTile) continue;
        af->pos = 14;
        TPixmapRef reduced = ScalePixmapTile(clippedTile, scratch.clipped);
        Blend(BlendOpaqueFunc, scratch, base, reduced,
              BlendArguments(clipped, groupOpacity, column, row, scratch));
      }
      af->pos = 15;
      Blend(blend, scratch, destination, base,
            BlendArguments(layer, groupOpacity, column, row, scratch));
    }
    af->pos = 16;
  }
  af->pos = 20;
  return 0;
}
