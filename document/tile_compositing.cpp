/*
 * Builds finished tiles out of a panel's stacked layers. CompositeTile clears a destination and
 * blends the visible groups into it in order, unless a single opaque layer can simply be copied.
 * The group functions fill the panel's grid slots instead, either in colour through the same
 * blending or as 8-bit hi-res tiles by pasting. Intermediate pixels live in shared tile buffers
 * and in scratch cut from TileCompositeBuffer, so a pixmap obtained for one layer must be used
 * before the next layer reuses its buffer.
 */
#include "document/tile_compositing.h"

#include <vector>

#include "document/base_bitmap_layer.h"
#include "document/bitmap_layer.h"
#include "document/board_texture.h"
#include "document/border_frame.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "foundation/function_trace.h"
#include "platform/runtime_error.h"
#include "raster/application_buffers.h"
#include "raster/blend_modes.h"
#include "raster/opacity_byte.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_utilities.h"
#include "raster/same_size_operations.h"

namespace {

// The destination-sized scratch of one call, cut from TileCompositeBuffer.
struct TCompositeScratch {
  TPixmapRef layer, base, clipped;     // RGBA
  TPixmapRef coverage, mask, texture;  // A8

  // The six pixmaps take 15 bytes for each pixel of the side x side square: three of 4 bytes and
  // three of 1. They are arena memory and must not be used once the arena is rewound below them.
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
  // Null where the layer has no mask or texture for this tile.
  TPixmapRef mask, texture;
  double textureStrength;
  int32_t mode;
};

// The mask and texture returned may lie in the scratch, which the next call overwrites, so each
// result has to be blended before the arguments of another layer are made.
TLayerBlend BlendArguments(TBaseBitmapLayer& layer, double groupOpacity, int32_t column,
                           int32_t row, TCompositeScratch& scratch) {
  TLayerBlend b;
  // A layer at 0.5 in a group at 0.8 is blended at 0.4.
  b.opacity = layer.opacity * groupOpacity;
  b.mode = layer.blend;
  // Without a board texture the strength is 0. Otherwise textureIntensity counts as a percentage:
  // an intensity of 0.6 and a layer value of 50 give 0.3.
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

// Composites the visible layers of one group onto the destination, bottom
// to top, a clipping group (a base and the layers clipped to it) at a time.
void CompositeGroupLayers(TSuperLayersGroup& group, int32_t column, int32_t row,
                          const TPixmapRef& destination, TBlendFunc blend,
                          TCompositeScratch& scratch, TAFdebugScope& af) {
  auto* layersGroup = dynamic_cast<TLayersGroup*>(&group);
  const double groupOpacity = layersGroup ? layersGroup->opacity : 1.0;
  // Elements of other types are left out here, so one lying between a base and its clipped layers
  // does not break the run of neighbours tested below.
  std::vector<TBaseBitmapLayer*> layers;
  for (const auto& element : *group.Layers)
    if (auto* layer = dynamic_cast<TBaseBitmapLayer*>(element.get())) layers.push_back(layer);
  af->pos = 11;
  for (size_t k = 0; k < layers.size(); k++) {
    TBaseBitmapLayer& layer = *layers[k];
    // A clipped layer is drawn with its base, or not at all.
    if (!layer.ClippingLayer.expired()) continue;
    TPixmapRef tile = layer.GetTilePixmapForComposite(column, row, LayerTileBuffer);
    // When a base is skipped here, its clipped layers fall to the test above on their own turns,
    // so they vanish with it.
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
    // Clipped layers are blended into the base below, so it is copied first and the tile the layer
    // handed out stays unchanged.
    CopyPixmapPixels(tile, ClippingTileBuffer);
    TPixmapRef base = ScalePixmapTile(ClippingTileBuffer, scratch.base);
    // This loop advances the outer k past the clipped layers, hidden ones included. With a base at
    // 0, layers 1 and 2 clipped to it and another base at 3, k ends at 2 and the outer step goes
    // on to 3.
    for (; clippedToThis(k + 1); k++) {
      TBaseBitmapLayer& clipped = *layers[k + 1];
      if (clipped.hidden == 1) continue;
      TPixmapRef clippedTile =
          clipped.GetTilePixmapForComposite(column, row, ClippedLayerTileBuffer);
      if (!clippedTile) continue;
      af->pos = 14;
      TPixmapRef reduced = ScalePixmapTile(clippedTile, scratch.clipped);
      // The opaque blend keeps the base's alpha, so a clipped layer colours the base without
      // spreading beyond its shape.
      Blend(BlendOpaqueFunc, scratch, base, reduced,
            BlendArguments(clipped, groupOpacity, column, row, scratch));
    }
    af->pos = 15;
    // The base's own opacity, mask and mode act here on the whole clipping group. Its arguments
    // are made only now because the clipped layers used the same scratch mask and texture.
    Blend(blend, scratch, destination, base,
          BlendArguments(layer, groupOpacity, column, row, scratch));
  }
  af->pos = 16;
}

// The panel's frame, when it cuts an outside area.
TBorderFrame* FrameOf(TSuperPanel* panel) {
  auto* picture = dynamic_cast<TPicturePanel*>(panel);
  return picture ? picture->Border() : nullptr;
}

// Calls fill(tile slot, column, row) for every grid tile of the group's
// panel; the slot's pixmap comes from the arena.
template <class Fill>
int32_t ForEachGridTile(TSuperLayersGroup* group, Fill fill) {
  // A missing group, or one whose panel is not a picture panel, fills nothing and still returns 0.
  auto* panel = group ? dynamic_cast<TPicturePanel*>(group->GetPanel()) : nullptr;
  if (!panel) return 0;
  for (const auto& position : panel->AllGridTiles) fill(*position, position->xt, position->yt);
  return 0;
}

// The group's opacity (1 for a group without one).
double GroupOpacity(TSuperLayersGroup& group) {
  auto* layersGroup = dynamic_cast<TLayersGroup*>(&group);
  return layersGroup ? layersGroup->opacity : 1.0;
}

// Hi-res tiles: every visible layer's surface (taken by `surface`) pasted
// with its opacity x the group's and its mask; the frame's outside erased.
template <class Surface>
int32_t CompositeHiresTiles(TSuperLayersGroup* group, TPixmapBuffer& buffer, Surface surface) {
  TBorderFrame* frame = group ? FrameOf(group->GetPanel()) : nullptr;
  return ForEachGridTile(group, [&](TPixmapTile& slot, int32_t column, int32_t row) {
    slot.Pixmap = buffer.GetPixmap(pixmapTileSizeHires, pixmapTileSizeHires, PF_A8);
    ClearPixmap(slot.Pixmap, 0);
    const double groupOpacity = GroupOpacity(*group);
    // Clipping is not consulted here: a clipped layer is pasted like any other, limited by its own
    // mask alone.
    for (const auto& element : *group->Layers) {
      auto* layer = dynamic_cast<TBitmapLayer*>(element.get());
      if (!layer || layer->hidden == 1) continue;
      // The pixels come from the chosen surface, but hiding, opacity and mask are still those of
      // the layer itself.
      TBaseBitmapLayer* source = surface(*layer);
      TPixmapTile* tile = source ? source->TileAt(column, row) : nullptr;
      if (!tile || !tile->Pixmap) continue;
      SameSizePixmapsWriter->AlphaPasteGreyscaleWithOpacity(slot.Pixmap, 1, tile->Pixmap,
                                                            layer->opacity * groupOpacity,
                                                            layer->GetMaskTilePixmap(column, row));
    }
    // Erasing comes after the last layer, so that nothing pasted remains outside the frame.
    if (frame)
      if (TPixmapRef outside = frame->GetOutsideAreaTilePixmapAforComposite(column, row, 1))
        SameSizePixmapsWriter->EraseWithAlphaPixels(slot.Pixmap, outside);
  });
}

// The pixels of the panel's only visible layer where they alone make the
// tile: a normal layer at full strength without mask or texture, opaque
// over the whole tile, draws exactly itself.
TPixmapRef SoleOpaqueLayerTile(TSuperPanel& panel, int32_t column, int32_t row,
                               const TPixmap& destination) {
  TBaseBitmapLayer* sole = nullptr;
  double groupOpacity = 1.0;
  for (const auto& groupElement : *panel.LayersGroups) {
    auto* group = dynamic_cast<TSuperLayersGroup*>(groupElement.get());
    if (!group || group->hidden == 1) continue;
    for (const auto& element : *group->Layers) {
      auto* layer = dynamic_cast<TBaseBitmapLayer*>(element.get());
      if (!layer || layer->hidden == 1) continue;
      // A second visible layer ends the search even if it has no tile at this position, as tiles
      // are not fetched until one candidate is left.
      if (sole) return nullptr;
      sole = layer;
      groupOpacity = GroupOpacity(*group);
    }
  }
  // A clipped layer is refused because without its visible base it is not drawn at all.
  if (!sole || !sole->ClippingLayer.expired() || sole->blend != BLEND_NORMAL ||
      sole->opacity * groupOpacity != 1.0)
    return nullptr;
  // The tile will be copied without scaling, so format and size must match the destination.
  // PixmapOpaque stands last, to be reached only when the other tests pass.
  TPixmapRef tile = sole->GetTilePixmapForComposite(column, row, LayerTileBuffer);
  if (!tile || tile->format != destination.format || tile->width != destination.width ||
      tile->height != destination.height || sole->GetTextureTilePixmap(column, row) ||
      sole->GetMaskTilePixmapForComposite(column, row, MaskTileBuffer) || !PixmapOpaque(*tile))
    return nullptr;
  // These pixels may lie in LayerTileBuffer, so they must be copied before another layer's tile is
  // fetched.
  return tile;
}

}  // namespace

// The scratch takes its side from the destination's width, so destinations are expected to be
// square. The scratch is not given back here, unlike in CompositeTilesForLayersGroup. A null panel
// yields a tile of plain clearColor.
int32_t CompositeTile(TSuperPanel* panel, int32_t column, int32_t row,
                      const TPixmapRef& destination, uint32_t clearColor, TBlendFunc blend,
                      int32_t) {
  TAFdebugScope af("F:CompositeTile");
  // The transparent blend puts an opaque pixel as it is; others keep the
  // destination's alpha, which only an opaque clear colour makes the same.
  if (panel && (blend == BlendTransparentFunc || (clearColor >> 24) == 255))
    if (TPixmapRef sole = SoleOpaqueLayerTile(*panel, column, row, *destination)) {
      CopyPixmapPixels(sole, destination);
      return 0;
    }
  TCompositeScratch scratch(destination->width);
  af->pos = 10;
  ClearPixmap(destination, clearColor);
  if (!panel) return 0;
  for (const auto& groupElement : *panel->LayersGroups) {
    auto* group = dynamic_cast<TSuperLayersGroup*>(groupElement.get());
    if (!group || group->hidden == 1) continue;
    CompositeGroupLayers(*group, column, row, destination, blend, scratch, af);
  }
  af->pos = 20;
  return 0;
}

// True when the first layer drawn hides clearColor at every pixel and no visible layer has a blend
// mode that treats an opaque destination differently. Nothing is composited; tiles are only
// fetched and examined.
bool CompositeTileSameOnTransparency(TSuperPanel* panel, int32_t column, int32_t row,
                                     uint32_t clearColor) {
  if (!panel || (clearColor >> 24) != 255) return false;
  bool covered = false;
  std::vector<TBaseBitmapLayer*> layers;
  for (const auto& groupElement : *panel->LayersGroups) {
    auto* group = dynamic_cast<TSuperLayersGroup*>(groupElement.get());
    if (!group || group->hidden == 1) continue;
    const double groupOpacity = GroupOpacity(*group);
    layers.clear();
    for (const auto& element : *group->Layers)
      if (auto* layer = dynamic_cast<TBaseBitmapLayer*>(element.get())) layers.push_back(layer);
    for (size_t k = 0; k < layers.size(); k++) {
      TBaseBitmapLayer& layer = *layers[k];
      if (layer.hidden == 1) continue;
      // Colour and hue mix an opaque destination in their own rounding.
      if (layer.blend == BLEND_COLOR || layer.blend == BLEND_HUE) return false;
      // Once the tile is covered, the layers above need to pass only the blend mode test, so the
      // loops go on instead of returning true.
      if (covered || !layer.ClippingLayer.expired()) continue;
      TPixmapRef tile = layer.GetTilePixmapForComposite(column, row, LayerTileBuffer);
      if (!tile) continue;
      // The first layer drawn here: it must cover every pixel at full strength.
      const bool clippedTo =
          k + 1 < layers.size() && layers[k + 1]->ClippingLayer.lock().get() == &layer;
      // Strength is compared as the byte used for blending, while SoleOpaqueLayerTile wants the
      // product to be exactly 1. A base with clipped layers is refused without looking at them.
      if (layer.blend != BLEND_NORMAL || OpacityByte(layer.opacity * groupOpacity) != 255 ||
          clippedTo || layer.GetMaskTilePixmapForComposite(column, row, MaskTileBuffer) ||
          layer.GetTextureTilePixmap(column, row) || tile->width != pixmapTileSize ||
          !PixmapOpaque(*tile))
        return false;
      covered = true;
    }
  }
  // Still false when no layer had a tile here, since clearColor then shows.
  return covered;
}

int32_t CompositeTilesForLayersGroup(TSuperLayersGroup* group, TPixmapBuffer& buffer) {
  TAFdebugScope af("F:CompositeTilesForLayersGroup");
  TBorderFrame* frame = group ? FrameOf(group->GetPanel()) : nullptr;
  return ForEachGridTile(group, [&](TPixmapTile& slot, int32_t column, int32_t row) {
    slot.Pixmap = buffer.GetPixmap(pixmapTileSize, pixmapTileSize, PF_RGBA8888);
    ClearPixmap(slot.Pixmap, 0);
    // The scratch is cut from the tile arena and given back after each tile.
    const int64_t mark = TileCompositeBuffer->used;
    {
      TCompositeScratch scratch(pixmapTileSize);
      // The group's opacity is already worked into these pixels, so applying it again when the
      // tile is drawn would count it twice.
      CompositeGroupLayers(*group, column, row, slot.Pixmap, BlendTransparentFunc, scratch, af);
    }
    // Without this each grid tile would use up another scratch. The mark was taken after
    // slot.Pixmap was cut, so the rewind would keep that pixmap even if buffer were this same
    // arena.
    TileCompositeBuffer->used = mark;
    if (frame)
      if (TPixmapRef outside = frame->GetOutsideAreaTilePixmapAforComposite(column, row, 0))
        SameSizePixmapsWriter->EraseWithAlphaPixels(slot.Pixmap, outside);
  });
}

int32_t CompositeTilesForLayersGroupHires(TSuperLayersGroup* group, TPixmapBuffer& buffer) {
  TAFdebugScope af("F:CompositeTilesForLayersGroup");
  return CompositeHiresTiles(group, buffer,
                             [](TBitmapLayer& layer) -> TBaseBitmapLayer* { return &layer; });
}

int32_t CompositeSplineFillTilesForLayersGroupHires(TSuperLayersGroup* group,
                                                    TPixmapBuffer& buffer) {
  TAFdebugScope af("F:CompositeTilesForLayersGroup");
  // A layer whose GetFillLayer gives null adds nothing to the tile.
  return CompositeHiresTiles(group, buffer,
                             [](TBitmapLayer& layer) { return layer.GetFillLayer(); });
}
