// TPicturePanel: the pixel content of a panel transform. While the user
// drags, preview images made from the 50 % composite tiles stand in for the
// panel; when the transform is finished every layer is re-rendered once: a
// bitmap layer is exported as one pixmap, transformed and pasted back
// centred on the panel, a splines layer moves its control points.
#include <algorithm>

#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/border_frame.h"
#include "document/document_hooks.h"
#include "document/layer_cache.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/saved_bitmap.h"
#include "document/selection.h"
#include "document/view_state.h"
#include "foundation/foundation_hooks.h"
#include "foundation/function_trace.h"
#include "foundation/run_log.h"
#include "platform/system.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_transforms.h"
#include "raster/pixmap_utilities.h"
#include "raster/stroke_compositor.h"

// Reduces a large preview, pads it and makes a drawable image. The reduction is written only if
// the preview was too large, so the caller has to pass in 1 beforehand.
void TPicturePanel::SetTransformingImage(const TPixmapRef& pixmap, TPixmapBuffer& arena,
                                         TImageRef& image, double& reduction) {
  TPixmapRef p = pixmap;
  const int32_t width = p->width, height = p->height;
  if (width > 1024 || height > 1024) {
    // The longer side ends 5 percent below 1024, which leaves room for rounding. A 4096 x 2048
    // preview gets 0.2375, about 973 x 486.
    reduction = 0.95 * 1024 / std::max(width, height);
    // Preparing the transform works out widthOut and heightOut, which the destination's size on
    // the next lines is read from.
    RGBATransform->PrepareScale(width, height, reduction, reduction);
    TPixmapRef reduced =
        arena.GetPixmap(RGBATransform->widthOut, RGBATransform->heightOut, PF_RGBA8888);
    p = RGBATransformFP->FastScale(p, reduction, reduction, reduced);
  }
  p = PadPixmapToPowerOfTwo(p, arena);
  arena.ResetPosition();
  image = TImage::Create(p);
  // The arena's next user overwrites the pixels: the drawable copy is made
  // now.
  if (image) image->PrepareFrame(0);
}

// Starts a drag: records which transform runs and builds preview images for the frame, the content
// or both. Draw shows these in place of the tiles until ResetTransformParameters drops them.
int32_t TPicturePanel::InitBitmapTransform(const std::string& transformName) {
  TAFdebugScope af("TPicturePanel/InitBitmapTransform");
  performedTransform = transformName;
  // Moving frame and content together changes no pixels, so there is no preview;
  // TransformBitmapContent has the matching early return.
  if (transformName == "translate" && PanelTransformFrame == 1 && PanelTransformContent == 1)
    return 0;
  if (Selection && !Selection->Tiles.empty()) Selection->Reset();
  // Half a tile per column, as the source is the 50 percent grid. Five columns give a preview 2.5
  // tiles wide, although the three 50 percent tiles that hold them span 3.
  const int32_t width = pixmapTileSize / 2 * nTilesX, height = pixmapTileSize / 2 * nTilesY;
  double reduction = 1;
  // The member pointer selects which pixmap of a tile is copied, so border lines and picture share
  // one loop.
  auto copyTiles = [&](const TPixmapRef& target, TPixmapRef TPanelTile::*pixmap) {
    for (size_t i = 0; i < CompositeTiles50percent.size(); i++)
      for (size_t j = 0; j < CompositeTiles50percent[i].size(); j++) {
        const TPixmapRef& tile = (*CompositeTiles50percent[i][j]).*pixmap;
        if (!tile) continue;
        PixmapsWriter->SetPixmapOnPixmap(target, 0, 0, tile,
                                         static_cast<int32_t>(i) * pixmapTileSize,
                                         static_cast<int32_t>(j) * pixmapTileSize);
        PixmapsWriter->CoverPaste();
      }
  };
  if (PanelTransformFrame == 1) {
    // A preview from an earlier call in the same drag is kept, together with the scale worked out
    // for it.
    if (TransformingImageBorder) return 0;
    TPixmapRef preview = PanelBuffer->GetPixmap(width, height, PF_RGBA8888);
    // Tiles without a line are skipped by the copy, so what the arena held before would show
    // through if it were not cleared.
    preview->ClearPixels(0);
    copyTiles(preview, &TPanelTile::PixmapBorderLine);
    SetTransformingImage(preview, *PanelBuffer, TransformingImageBorder, reduction);
  }
  if (PanelTransformContent == 1) {
    if (TransformingImageContent) return 0;
    TPixmapRef preview = TransformBuffer->GetPixmap(width, height, PF_RGBA8888);
    copyTiles(preview, &TPanelTile::Pixmap);
    SetTransformingImage(preview, *TransformBuffer, TransformingImageContent, reduction);
  }
  // Undoes both reductions: 2 for the 50 percent source and 1 / reduction for the shrinking. With
  // 0.2375 the result is about 8.42. One value serves both previews because they have the same
  // size and hence the same reduction.
  scaleTransformingImage = (1 / reduction) * 2.0;
  DebugLine("scaleTransformingImage:", scaleTransformingImage);
  return 0;
}

// Applies the finished transform to the real content: first the grid and the frame, then each
// layer, then the composites. The transform fields are read throughout and reset only at the end.
int32_t TPicturePanel::TransformBitmapContent(int32_t refresh) {
  TAFdebugScope af("TPicturePanel/TransformBitmapContent");
  DebugLine("TPicturePanel/TransformBitmapContent 0");
  // With neutral values there is nothing to render again, but the previews still have to be
  // dropped, or Draw would go on showing them.
  if (trDX == 0 && trDY == 0 && trScale == 1 && trScaleX == 1 && trScaleY == 1 && trAngle == 0 &&
      trMirror == 0 && resizeFrm == 0) {
    ResetTransformParameters();
    return 0;
  }
  if (performedTransform == "translate" && PanelTransformFrame == 1 && PanelTransformContent == 1) {
    ResetTransformParameters();
    return 0;
  }
  // Taken before the grids are rebuilt: TransformSplineLayer needs the old size for the old centre
  // and reads the new one from nTilesX and nTilesY.
  const int32_t oldWidth = nTilesX * pixmapTileSize, oldHeight = nTilesY * pixmapTileSize;
  const int64_t started = Millisecs();
  PointerShapeCallback(3);
  if (Selection && !Selection->Tiles.empty()) Selection->Reset();
  DebugLine("TPicturePanel/TransformBitmapContent 2");
  if (PanelTransformFrame == 1) {
    MakeBitmapGrids(-1, -1);
    if (BorderSplineLayer) {
      // A resized frame starts again from default control points on the new grid, and only its
      // mask is carried over. For other transforms the existing points are moved.
      if (resizeFrm == 1) {
        BorderSplineLayer->MakeGrid(0);
        Border()->SetDefaultControlPoints();
        if (BorderSplineLayer->Mask) TransformBaseBitmapLayer(BorderSplineLayer->Mask.get());
        BorderSplineLayer->UpdatePixmapTiles(nullptr, 0);
      } else {
        TransformSplineLayer(BorderSplineLayer.get(), oldWidth, oldHeight);
      }
    }
  }
  DebugLine("TPicturePanel/TransformBitmapContent 3");
  if (PanelTransformContent == 1)
    for (const auto& groupElement : *LayersGroups)
      if (auto* group = dynamic_cast<TLayersGroup*>(groupElement.get()))
        for (const auto& element : *group->Layers)
          if (auto* layer = dynamic_cast<TBitmapLayer*>(element.get())) {
            // Splines are transformed as points and rendered again, which avoids resampling
            // pixels; other layers have only their pixels to work from.
            if (layer->HoldsSplines()) {
              TransformSplineLayer(layer, oldWidth, oldHeight);
            } else {
              TransformBaseBitmapLayer(layer);
            }
          }
  DebugLine("TPicturePanel/TransformBitmapContent 4");
  if (CacheLayer && CacheLayer->Panel.lock().get() == this) CacheLayer->Reset();
  // Must run before the reset below: UpdateCompositeTiles looks at performedTransform and trMirror
  // to decide whether the border lines are remade. The null list and the flag bring every tile up
  // to date at all levels, in view or not.
  UpdateCompositeTiles(nullptr, COMPOSITE_BYPASS_CACHE | COMPOSITE_NOW_ALL_LEVELS);
  ResetTransformParameters();
  if (refresh == 1) RefreshSideWindowsHook();
  PointerShapeCallback(0);
  DebugLine("TransformBitmaps time:", Millisecs() - started);
  // The whole-layer pixmaps touched many pages of both arenas.
  PanelBuffer->ReleaseMemory();
  // Both arenas are released only here, after the last layer, since each layer in turn uses them
  // for its source and result.
  TransformBuffer->ReleaseMemory();
  return 0;
}

// Exports the layer as one pixmap, transforms it, empties the grid and pastes the result back. The
// export has to come before MakeGrid, which makes room for the paste onto empty tiles.
int32_t TPicturePanel::TransformBaseBitmapLayer(TBaseBitmapLayer* layer) {
  TAFdebugScope af("TPicturePanel/TransformBitmapLayer");
  if (!layer) return 0;
  TSuperLayersGroup* group = layer->GetLayersGroup();
  DebugLine("A TransformBaseBitmapLayer: ", name, "/", group ? group->name : "", "/", layer->name);
  auto* owner = dynamic_cast<TBitmapLayer*>(layer);
  // A mask follows its layer, whatever the layer holds.
  auto transformMask = [&] {
    // For an element that is not a TBitmapLayer owner is null, and the recursion ends there.
    if (owner && owner->Mask) TransformBaseBitmapLayer(owner->Mask.get());
  };
  // An empty layer has no pixels to move but still needs a grid that fits the panel, and its mask
  // may hold content of its own.
  if (layer->IsEmpty() == 1) {
    layer->MakeGrid(0);
    DebugLine("Empty:", layer->name);
    transformMask();
    return 0;
  }
  TSuperBoard* board = GetBoard();
  const double s = board ? board->scale : 1.0;
  const double boardX = board ? board->x : 0, boardY = board ? board->y : 0;
  const double f = layer->tileSizeFactor;
  TBitmapTarget arena;
  arena.buffer = PanelBuffer.get();
  int32_t sx = 0, sy = 0;
  // The source lies in PanelBuffer and the result in TransformBuffer; with a single arena, writing
  // one could overwrite the other.
  TPixmapRef source = layer->MakePixmapFromTiles(arena, sx, sy, 0);
  TPixmapRef result = source;
  auto destination = [&](int32_t width, int32_t height) {
    return TransformBuffer->GetPixmap(width, height, source->format);
  };
  // One transform is applied per call, the first that matches. A move or a frame resize keeps the
  // pixels as they are and affects only where they are pasted.
  if (trDX != 0 || trDY != 0 || resizeFrm == 1) {
    result = source;
  } else if (trScale != 1) {
    RGBATransform->PrepareScale(source->width, source->height, trScale, trScale);
    result = BilinearScalePixmap(source, trScale, trScale,
                                 destination(RGBATransform->widthOut, RGBATransform->heightOut));
  } else if (trAngle != 0) {
    RGBATransform->PrepareRotateScale(source->width, source->height, -trAngle, 1);
    result = BilinearRotateScalePixmap(
        source, -trAngle, 1, destination(RGBATransform->widthOut, RGBATransform->heightOut));
  } else if (trMirror == 2) {
    result = YFlipPixmap(source, destination(source->width, source->height));
  } else if (trMirror == 1) {
    result = XFlipPixmap(source, destination(source->width, source->height));
  }
  // Frees the arena's position, not the pixels: the result is still read by the paste below, so
  // nothing may take from TransformBuffer in between.
  TransformBuffer->ResetPosition();
  layer->MakeGrid(0);
  // Places the result's middle on the panel's focus, in layer pixels. With s 0.5, f 1, board x 0,
  // grid at 100, focus at 300 and width 400 this gives 200 + 400 - 200 = 400. A drag of 50 screen
  // pixels adds 100. The cast cuts only the first part, so the drag keeps its fraction.
  const double px = static_cast<int32_t>(boardX + (xBitmapGrid - boardX) / s +
                                         (xFocus - xBitmapGrid) / (s / f) - (result->width / 2)) +
                    trDX / (s / f);
  const double py = static_cast<int32_t>(boardY + (yBitmapGrid - boardY) / s +
                                         (yFocus - yBitmapGrid) / (s / f) - (result->height / 2)) +
                    trDY / (s / f);
  layer->CoverPastePixmapOnEmptyTiles(result, px, py);
  layer->SetOneColorPixmapsAndDeleteEmptyTiles();
  layer->GetMemoryUsage();
  DebugLine("B TransformBaseBitmapLayer: ", name, "/", group ? group->name : "", "/", layer->name);
  // Comes last because the mask's own transform takes from the same two arenas and would overwrite
  // this layer's result before it was pasted.
  transformMask();
  return 0;
}

// Describes the transform in layer units, lets the layer move its control points from the old
// centre to the new, and renders the tiles again. The panel's grid must already have its new size.
int32_t TPicturePanel::TransformSplineLayer(TBitmapLayer* layer, int32_t oldWidth,
                                            int32_t oldHeight) {
  TAFdebugScope af("TPicturePanel/TransformSplineLayer");
  if (!layer) return 0;
  TSuperLayersGroup* group = layer->GetLayersGroup();
  DebugLine("A TransformSplineLayer:", name, "/", group ? group->name : "", "/", layer->name);
  auto transformMask = [&] {
    if (layer->Mask) TransformBaseBitmapLayer(layer->Mask.get());
  };
  if (layer->CountSplines() == 0) {
    layer->MakeGrid(0);
    DebugLine("Empty:", layer->name);
    transformMask();
    return 0;
  }
  TSuperBoard* board = GetBoard();
  const double s = board ? board->scale : 1.0;
  const double f = layer->tileSizeFactor;
  const bool frame = layer == BorderSplineLayer.get();
  TSplinesTransform t;
  t.xOldCentre = (oldWidth / 2) * f;
  t.yOldCentre = (oldHeight / 2) * f;
  // A resize without a drag is a translation by 0: only the change from old to new centre moves
  // the points.
  if (trDX != 0 || trDY != 0 || resizeFrm == 1) {
    t.kind = TSplinesTransform::TRANSLATE;
    // Screen distance into layer units: 30 pixels at scale 0.5 with factor 1 become 60.
    t.dx = trDX / (s / f);
    t.dy = trDY / (s / f);
  } else if (trScale != 1 || (frame && (trScaleX != 1 || trScaleY != 1))) {
    // The frame follows the frame's change per axis, also when a resize kept
    // the diagonal (trScale 1); other layers scale uniformly.
    t.kind = TSplinesTransform::SCALE;
    t.scale = trScale;
    t.scaleX = frame ? trScaleX : trScale;
    t.scaleY = frame ? trScaleY : trScale;
    t.boardResizing = frame ? BoardResizing : 0;
  } else if (trAngle != 0) {
    t.kind = TSplinesTransform::ROTATE;
    // Passed with its own sign, whereas the bitmap path hands -trAngle to the pixel rotation.
    t.angle = trAngle;
  } else if (trMirror == 1 || trMirror == 2) {
    t.kind = TSplinesTransform::MIRROR;
    t.mirror = trMirror;
  }
  layer->MakeGrid(0);
  t.xNewCentre = (nTilesX * pixmapTileSize / 2) * f;
  t.yNewCentre = (nTilesY * pixmapTileSize / 2) * f;
  layer->TransformSplines(t);
  DebugLine("B TransformSplineLayer:", name, "/", group ? group->name : "", "/", layer->name);
  transformMask();
  // Rendering follows the move of the points, and the folding of one-colour tiles follows the
  // rendering, as each step works on what the previous one left.
  layer->UpdatePixmapTiles(nullptr, 0);
  layer->SetOneColorPixmapsAndDeleteEmptyTiles();
  layer->GetMemoryUsage();
  return 0;
}

// Sets the neutral values that TransformBitmapContent tests for. Clearing the images sends Draw
// back to the tiles and lets the next InitBitmapTransform build new previews. resizeFrm is not
// among the fields reset.
int32_t TPicturePanel::ResetTransformParameters() {
  TransformingImageContent = nullptr;
  TransformingImageBorder = nullptr;
  trDX = trDY = 0;
  trScale = trScaleX = trScaleY = 1;
  trAngle = 0;
  trMirror = 0;
  performedTransform = "none";
  return 0;
}
