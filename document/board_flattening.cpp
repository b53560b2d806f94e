// TBoard: the page as one RGBA pixmap for export, at page resolution: the
// paper, every visible panel's colour and content, its border line and its
// texts, optionally scaled to another size. Nothing of page size is
// allocated: the page and its scaled copies come from the two shared arenas.
#include <algorithm>
#include <cstdlib>

#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/border_frame.h"
#include "document/layer_mask.h"
#include "document/panel_element_group.h"
#include "document/picture_panel.h"
#include "document/pixmap_tile.h"
#include "document/tile_compositing.h"
#include "foundation/foundation_hooks.h"
#include "foundation/function_trace.h"
#include "foundation/run_log.h"
#include "platform/pixmap.h"
#include "raster/application_buffers.h"
#include "raster/halving.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_transforms.h"
#include "raster/pixmap_utilities.h"
#include "raster/same_size_operations.h"
#include "raster/stroke_compositor.h"

void MakeFullSizeCompositeTilesCurrent(TPicturePanel& panel) {
  // Tiles left stale by a load or a zoomed-out view are made current at
  // 100 % first, with the panel's own colour.
  TTileList stale;
  for (const auto& position : panel.AllGridTiles) {
    const TPanelTile& tile = *panel.CompositeTiles100percent[static_cast<size_t>(position->xt)]
                                                            [static_cast<size_t>(position->yt)];
    if (tile.maxUpdatedMipmap != 100 || tile.minUpdatedMipmap != 12) stale.push_back(position);
  }
  if (!stale.empty())
    panel.UpdateCompositeTiles(&stale, COMPOSITE_BORDER_LINES | COMPOSITE_BYPASS_CACHE |
                                           COMPOSITE_NOW_ALL_LEVELS | COMPOSITE_KEEP_IMAGES |
                                           COMPOSITE_NO_BUSY_POINTER);
}

namespace {

// The pixmaps here are written whole right after they are taken, mostly
// over arena pages given back after the last export: mapped in at once they
// cost a fraction of a fault per page.
void MapInPixmapPages(const TPixmap& pixmap) {
  if (pixmap.pixels && pixmap.height > 0)
    PopulateMemoryPages(pixmap.pixels, static_cast<size_t>(pixmap.pitch) * pixmap.height);
}

// How many halvings (one or more) bring the page within a pixel of the size
// asked for on each side, or 0 when none does. heightNew below 1 asks for no
// height.
int32_t HalvingsWithinAPixel(int32_t width, int32_t height, int32_t widthNew, int32_t heightNew) {
  for (int32_t halvings = 1; width >= 2 && height >= 2 && width / 2 >= widthNew - 1; halvings++) {
    width /= 2;
    height /= 2;
    if (std::abs(width - widthNew) <= 1 && (heightNew < 1 || std::abs(height - heightNew) <= 1))
      return halvings;
  }
  return 0;
}

// The source's pixels at the destination's size: cut, or the last column and
// row repeated. A halving a pixel off the size asked for keeps its pixels
// this way; resampling it to that size would blur the whole page for the
// sake of one row.
TPixmapRef FitPixmapToSize(const TPixmapRef& source, const TPixmapRef& destination) {
  const int32_t width = std::min(source->width, destination->width);
  for (int32_t y = 0; y < destination->height; y++) {
    const auto* from =
        reinterpret_cast<const uint32_t*>(source->PixelPtr(0, std::min(y, source->height - 1)));
    auto* to = reinterpret_cast<uint32_t*>(destination->PixelPtr(0, y));
    std::copy(from, from + width, to);
    if (destination->width > width) std::fill(to + width, to + destination->width, from[width - 1]);
  }
  return destination;
}

}  // namespace

TPixmapRef TBoard::MakeFlattenedPixmap(const TPixmapRef& pixmap, int32_t transparent,
                                       int32_t widthNew, int32_t heightNew) {
  TAFdebugScope af("TBoard/MakeFlattenedPixmap");
  const uint32_t background = transparent == 1 ? 0 : static_cast<uint32_t>(PP->ColorPaper.RGBA);
  TPixmapRef result = pixmap;
  if (!result) {
    result = PanelBuffer->GetPixmap(PP->width, PP->height, PF_RGBA8888);
    PanelBuffer->ResetPosition();
    MapInPixmapPages(*result);
  }
  ClearRGBAPixmap(result, background);
  PointerShapeCallback(3);
  for (const auto& element : *Panels) {
    auto* panel = dynamic_cast<TPicturePanel*>(element.get());
    if (!panel || panel->hidden == 1) continue;
    MakeFullSizeCompositeTilesCurrent(*panel);
    const int32_t ox = static_cast<int32_t>((panel->xBitmapGrid - x) / scale);
    const int32_t oy = static_cast<int32_t>((panel->yBitmapGrid - y) / scale);
    auto place = [&](const TPixmapRef& top, const TPixmapTile& position) {
      return PixmapsWriter->SetPixmapOnPixmap(result, 0, 0, top, ox + position.xt * pixmapTileSize,
                                              oy + position.yt * pixmapTileSize);
    };
    // Tile by tile: the panel's colour where its composite (as the canvas
    // shows it) has cover, then the picture on transparency over it, then
    // the frame's line. The panel's own tiles are only read. Where the
    // composite onto the colour is the picture on transparency, it is taken
    // as it is. Under a picture opaque all over the colour would not show: a
    // full top pixel replaces the page's.
    const int32_t color = panel->Color ? panel->Color->RGBA : 0;
    const bool border = panel->BorderSplineLayer && panel->BorderSplineLayer->hidden == 0;
    for (const auto& position : panel->AllGridTiles) {
      const TPanelTile& tile = *panel->CompositeTiles100percent[static_cast<size_t>(position->xt)]
                                                               [static_cast<size_t>(position->yt)];
      const TPixmapRef picture =
          CompositeTileSameOnTransparency(panel, position->xt, position->yt,
                                          static_cast<uint32_t>(color))
              ? tile.Pixmap
              : CompositePanelTilePicture(*panel, position->xt, position->yt, pixmapTileSize, 0,
                                          BlendTransparentFunc, COMPOSITE_BYPASS_CACHE);
      if (transparent == 0 && !PixmapOpaque(*picture)) {
        place(tile.Pixmap, *position);
        PixmapsWriter->ColorizeBottomPixmapByTopPixmap(color);
      }
      place(picture, *position);
      PixmapsWriter->AlphaPaste();
      TileCompositeBuffer->ResetPosition();
      if (border && tile.PixmapBorderLine) {
        place(tile.PixmapBorderLine, *position);
        PixmapsWriter->AlphaPaste();
      }
    }
    for (const auto& groupElement : *panel->TextsGroups)
      if (auto* group = dynamic_cast<TPanelElementsGroup*>(groupElement.get());
          group && group->hidden == 0)
        group->PasteTexts(result, x, y, scale);
  }
  PointerShapeCallback(0);
  // Without a height (below 1) the page keeps its ratio at the new width.
  const bool sized = heightNew >= 1;
  if (widthNew != -1 && (widthNew != result->width || (sized && heightNew != result->height))) {
    DebugLine("RESCALE");
    double r = static_cast<double>(widthNew) / result->width;
    // Every pass stays on pages the flattening has mapped in. A halving, and
    // a halving with the bilinear pass after it, write over the start of
    // PanelBuffer, in place over their source there (their rows never
    // overtake the rows they read); a bilinear pass alone, one that enlarges
    // the half, or the cut of a halving to the size asked for, writes right
    // after its source in PanelBuffer when it fits there, else at the start
    // of TransformBuffer. Nothing is copied between passes.
    auto halved = [&](int32_t width, int32_t height) {
      TPixmapRef out = PanelBuffer->GetPixmap(width, height, PF_RGBA8888);
      PanelBuffer->ResetPosition();
      if (out->pixels != result->pixels) MapInPixmapPages(*out);  // else on the source's pages
      return out;
    };
    auto scaled = [&](int32_t width, int32_t height) {
      TPixmapBuffer& arena = *PanelBuffer;
      const int64_t source = static_cast<int64_t>(result->pitch) * result->height;
      TPixmapRef out;
      if (result->pixels == arena.buff &&
          source + arena.GetRequiredSize(width, height, PF_RGBA8888) <= arena.size) {
        arena.GetPixmap(result->width, result->height, PF_RGBA8888);
        out = arena.GetPixmap(width, height, PF_RGBA8888);
        arena.ResetPosition();
      } else {
        out = TransformBuffer->GetPixmap(width, height, PF_RGBA8888);
        TransformBuffer->ResetPosition();
      }
      MapInPixmapPages(*out);
      return out;
    };
    // Halvings that come within a pixel of the size asked for are the
    // result, cut or with the last column or row repeated to that size.
    if (const int32_t halvings =
            HalvingsWithinAPixel(result->width, result->height, widthNew, heightNew)) {
      for (int32_t k = 0; k < halvings; k++) {
        DebugLine("scale:", 0.5);
        result = HalveRGBAPixmapFunc(result, halved(result->width / 2, result->height / 2));
      }
      if (result->width != widthNew || (sized && result->height != heightNew))
        result = FitPixmapToSize(result, scaled(widthNew, sized ? heightNew : result->height));
      return result;
    }
    // Otherwise the last pass scales a width x height source by r on both
    // sides as long as that gives the size asked for; a side it would miss
    // by the rounding gets the scale that gives it exactly. The result is
    // then widthNew x heightNew, and a page whose size came out right keeps
    // its pixels.
    double scaleX = r, scaleY = r;
    auto lastScales = [&](int32_t width, int32_t height, double ratio) {
      RGBATransform->PrepareScale(width, height, ratio, ratio);
      scaleX =
          RGBATransform->widthOut == widthNew || width < 1 ? ratio : ScaleToSide(width, widthNew);
      scaleY = !sized || RGBATransform->heightOut == heightNew || height < 1
                   ? ratio
                   : ScaleToSide(height, heightNew);
      RGBATransform->PrepareScale(width, height, scaleX, scaleY);
    };
    for (;;) {
      if (r >= 0.5001f) {
        DebugLine("scale:", r);
        lastScales(result->width, result->height, r);
        result = BilinearScalePixmap(result, scaleX, scaleY,
                                     scaled(RGBATransform->widthOut, RGBATransform->heightOut));
        break;
      }
      DebugLine("scale:", 0.5);
      const int32_t width = result->width / 2, height = result->height / 2;
      const bool lastHalving = r > 0.4999f;
      if (lastHalving || r / 0.5 >= 0.5001f) {
        // The last halving feeds the bilinear pass row by row: the half is
        // never stored, and the result goes in place over the start of the
        // page.
        r = lastHalving ? 1.0 : r / 0.5;
        if (!lastHalving) DebugLine("scale:", r);
        lastScales(width, height, r);
        const int32_t widthOut = RGBATransform->widthOut, heightOut = RGBATransform->heightOut;
        result = HalveBilinearScalePixmap(
            result, scaleX, scaleY,
            scaleY <= 1 ? halved(widthOut, heightOut) : scaled(widthOut, heightOut));
        break;
      }
      result = HalveRGBAPixmapFunc(result, halved(width, height));
      r = r / 0.5;
    }
  }
  return result;
}

TPixmapRef TBoard::MakeFlattenedPixmapHires(const TPixmapRef& pixmap) {
  TAFdebugScope af("TBoard/MakeFlattenedPixmap");
  TPixmapRef result = pixmap;
  if (!result) {
    result = PanelBuffer->GetPixmap(2 * PP->width, 2 * PP->height, PF_A8);
    PanelBuffer->ResetPosition();
  }
  ClearPixmap(result, 0);
  constexpr int32_t side = pixmapTileSizeHires;
  for (const auto& element : *Panels) {
    auto* panel = dynamic_cast<TPicturePanel*>(element.get());
    if (!panel || panel->hidden == 1) continue;
    const int32_t ox = static_cast<int32_t>(2 * (panel->xBitmapGrid - x) / scale);
    const int32_t oy = static_cast<int32_t>(2 * (panel->yBitmapGrid - y) / scale);
    TBorderFrame* frame = panel->Border();
    auto paste = [&](const TPixmapRef& top, int32_t column, int32_t row) {
      PixmapsWriter->SetPixmapOnPixmap(result, 0, 0, top, ox + column * side, oy + row * side);
      PixmapsWriter->AlphaPaste();
    };
    for (const auto& groupElement : *panel->LayersGroups) {
      auto* group = dynamic_cast<TSuperLayersGroup*>(groupElement.get());
      if (!group || group->tileSize != pixmapTileSizeHires) continue;
      for (const auto& layerElement : *group->Layers) {
        auto* layer = dynamic_cast<TBitmapLayer*>(layerElement.get());
        if (!layer) continue;
        for (const auto& position : panel->AllGridTiles) {
          TPixmapTile* tile = layer->TileAt(position->xt, position->yt);
          if (!tile || !tile->Pixmap) continue;
          CopyPixmapPixels(tile->Pixmap, HiresLayerTileBuffer);
          if (layer->Mask)
            if (TPixmapTile* mask = layer->Mask->TileAt(position->xt, position->yt))
              SameSizePixmapsWriter->EraseWithAlphaPixels(HiresLayerTileBuffer, mask->Pixmap);
          if (frame)
            if (TPixmapRef outside =
                    frame->GetOutsideAreaTilePixmapAforComposite(position->xt, position->yt, 1))
              SameSizePixmapsWriter->EraseWithAlphaPixels(HiresLayerTileBuffer, outside);
          paste(HiresLayerTileBuffer, position->xt, position->yt);
        }
      }
    }
    if (frame && panel->BorderSplineLayer->hidden == 0)
      for (const auto& position : panel->AllGridTiles)
        if (TPixmapRef line =
                frame->GetLineTilePixmap(position->xt, position->yt, HiresAlphaTileBuffer))
          paste(line, position->xt, position->yt);
    for (const auto& groupElement : *panel->TextsGroups) {
      auto* group = dynamic_cast<TPanelElementsGroup*>(groupElement.get());
      if (!group || group->hidden == 1) continue;
      for (const auto& itemElement : *group->Items()) {
        auto* item = dynamic_cast<TPanelGroupItem*>(itemElement.get());
        if (!item || item->hidden == 1) continue;
        double tx = 0, ty = 0;
        TPixmapRef image = item->MakeExportImage(2.0, TransformBuffer.get(), tx, ty);
        TransformBuffer->ResetPosition();
        if (!image) continue;
        PixmapsWriter->SetPixmapOnPixmap(
            result, 0, 0, image, static_cast<int32_t>((tx - x) / scale * 2.0 - image->width / 2),
            static_cast<int32_t>((ty - y) / scale * 2.0 - image->height / 2));
        PixmapsWriter->AlphaPaste();
      }
    }
  }
  return result;
}
