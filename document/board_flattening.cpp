// TBoard: the page as one RGBA pixmap for export, at page resolution: the
// paper, every visible panel's colour and content, its border line and its
// texts, optionally scaled to another width. Nothing of page size is
// allocated: the page and its scaled copies come from the starts of the two
// shared arenas.
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/panel_element_group.h"
#include "document/picture_panel.h"
#include "document/pixmap_tile.h"
#include "foundation/function_trace.h"
#include "foundation/run_log.h"
#include "raster/halving.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_transforms.h"
#include "raster/pixmap_utilities.h"
#include "raster/stroke_compositor.h"

TPixmapRef TBoard::MakeFlattenedPixmap(const TPixmapRef& pixmap, int32_t transparent,
                                       int32_t widthNew, int32_t) {
  TAFdebugScope af("TBoard/MakeFlattenedPixmap");
  const uint32_t background = transparent == 1 ? 0 : static_cast<uint32_t>(PP->ColorPaper.RGBA);
  TPixmapRef result = pixmap;
  if (!result) {
    result = PanelBuffer->GetPixmap(PP->width, PP->height, PF_RGBA8888);
    PanelBuffer->ResetPosition();
  }
  ClearRGBAPixmap(result, background);
  for (const auto& element : *Panels) {
    auto* panel = dynamic_cast<TPicturePanel*>(element.get());
    if (!panel || panel->hidden == 1) continue;
    // Tiles left stale by a load or a zoomed-out view are made current at
    // 100 % first, with the panel's own colour.
    TTileList stale;
    for (const auto& position : panel->AllGridTiles) {
      const TPanelTile& tile = *panel->CompositeTiles100percent[static_cast<size_t>(position->xt)]
                                                               [static_cast<size_t>(position->yt)];
      if (tile.maxUpdatedMipmap != 100 || tile.minUpdatedMipmap != 12) stale.push_back(position);
    }
    if (!stale.empty())
      panel->UpdateCompositeTiles(&stale, COMPOSITE_BORDER_LINES | COMPOSITE_BYPASS_CACHE |
                                              COMPOSITE_NOW_ALL_LEVELS | COMPOSITE_KEEP_IMAGES |
                                              COMPOSITE_NO_BUSY_POINTER);
    const int32_t ox = static_cast<int32_t>((panel->xBitmapGrid - x) / scale);
    const int32_t oy = static_cast<int32_t>((panel->yBitmapGrid - y) / scale);
    auto place = [&](const TPixmapRef& top, const TPixmapTile& position) {
      return PixmapsWriter->SetPixmapOnPixmap(result, 0, 0, top, ox + position.xt * pixmapTileSize,
                                              oy + position.yt * pixmapTileSize);
    };
    auto tileAt = [&](const TPixmapTile& position) -> TPanelTile& {
      return *panel->CompositeTiles100percent[static_cast<size_t>(position.xt)]
                                             [static_cast<size_t>(position.yt)];
    };
    if (transparent == 0) {
      const int32_t color = panel->Color ? panel->Color->RGBA : 0;
      for (const auto& position : panel->AllGridTiles) {
        place(tileAt(*position).Pixmap, *position);
        PixmapsWriter->ColorizeBottomPixmapByTopPixmap(color);
      }
    }
    panel->UpdateCompositeTiles(nullptr, COMPOSITE_KEEP_IMAGES | COMPOSITE_BYPASS_CACHE |
                                             COMPOSITE_NOW_FULL_SIZE | COMPOSITE_NO_BORDER);
    const bool border = panel->BorderSplineLayer && panel->BorderSplineLayer->hidden == 0;
    for (const auto& position : panel->AllGridTiles) {
      TPanelTile& tile = tileAt(*position);
      place(tile.Pixmap, *position);
      PixmapsWriter->AlphaPaste();
      if (border && tile.PixmapBorderLine) {
        place(tile.PixmapBorderLine, *position);
        PixmapsWriter->AlphaPaste();
      }
    }
    panel->UpdateCompositeTiles(nullptr, COMPOSITE_KEEP_IMAGES | COMPOSITE_NOW_ALL_LEVELS |
                                             COMPOSITE_BYPASS_CACHE | COMPOSITE_NO_BORDER);
    for (const auto& groupElement : *panel->TextsGroups)
      if (auto* group = dynamic_cast<TPanelElementsGroup*>(groupElement.get());
          group && group->hidden == 0)
        group->PasteTexts(result, x, y, scale);
  }
  if (widthNew != -1 && widthNew != result->width) {
    DebugLine("RESCALE");
    double r = static_cast<double>(widthNew) / result->width;
    for (;;) {
      if (r >= 0.5001f) {
        DebugLine("scale:", r);
        RGBATransform->PrepareScale(result->width, result->height, r, r);
        TPixmapRef scaled = TransformBuffer->GetPixmap(RGBATransform->widthOut,
                                                       RGBATransform->heightOut, PF_RGBA8888);
        TransformBuffer->ResetPosition();
        result = BilinearScalePixmap(result, r, r, scaled);
        break;
      }
      DebugLine("scale:", 0.5);
      TPixmapRef half =
          TransformBuffer->GetPixmap(result->width / 2, result->height / 2, PF_RGBA8888);
      TransformBuffer->ResetPosition();
      result = HalveRGBAPixmapFunc(result, half);
      if (r > 0.4999f) break;
      // The next pass reads from the start of PanelBuffer again.
      TPixmapRef copy = PanelBuffer->GetPixmap(half->width, half->height, PF_RGBA8888);
      PanelBuffer->ResetPosition();
      CopyPixmapPixels(half, copy);
      result = copy;
      r = r / 0.5;
    }
  }
  return result;
}
