/*
 * Turns a click into a filled region on the working layer. Init supplies the settings and the
 * layer; Logic then rejects unusable clicks, builds a mask of the matching pixels and pastes it.
 * The mask comes either from the panel's composite tiles, read in place, or from a pixmap copied
 * from the chosen source. Both ways give the mask's offset in mx and my, and growing and
 * antialiasing happen on the mask before the paste.
 */
#include "tools/bucket_engine.h"

#include "brushes/other_tool_settings.h"
#include "brushes/painting_colors.h"
#include "document/base_bitmap_layer.h"
#include "foundation/input_state.h"
#include "foundation/run_log.h"
#include "raster/flood_fill.h"
#include "raster/pixmap_pools.h"
#include "tools/fill_source.h"
#include "tools/panel_composite.h"

std::shared_ptr<TBucketEngine> BucketEngine;

int32_t TBucketEngine::Init(const std::shared_ptr<TBucketTool>& tool,
                            const std::shared_ptr<TBaseBitmapLayer>& layer) {
  BucketTool = tool;
  WorkingLayer = layer;
  FlushKeysBuffered();
  return 0;
}

// The leading :: picks the free function of the same name; without it the call would find this
// method again.
int32_t TBucketEngine::ColorizePixmapOutsideSelection(const TPixmapRef& pixmap, uint32_t colour) {
  return WorkingLayer ? ::ColorizePixmapOutsideSelection(pixmap, colour, *WorkingLayer, 1) : 0;
}

int32_t TBucketEngine::Logic() {
  if (Mouse.h1 != 1 || !BucketTool || !WorkingLayer || !PrimaryColor) return 0;
  if (PrimaryColor->alpha == 0) return 0;
  TSuperPanel* panel = WorkingLayer->GetPanel();
  if (!panel || !PenInPanelPixels(xDigitazer, yDigitazer)) return 0;
  // Clicks on the outermost pixels do nothing: x must lie from 2 to the grid width minus 2, and y
  // likewise.
  if (xDigitazer <= 1 || xDigitazer >= panel->nTilesX * pixmapTileSize - 1 || yDigitazer <= 1 ||
      yDigitazer >= panel->nTilesY * pixmapTileSize - 1)
    return 0;
  DebugLine("Bucket fill 1");
  TBusyPointer busy;
  const uint32_t colour = uint32_t(PrimaryColor->RGBA);
  const int32_t expand = BucketTool->expandAreaInPixels;
  const float tolerance = float(BucketTool->colorTolerance);
  int32_t x0 = 0, y0 = 0, mx = 0, my = 0;
  TPixmapRef mask;
  // The mask is used at once; the transform arena goes back to where it was.
  const TArenaMark mark(TransformBuffer.get());
  TTileGridImage grid;
  if (BucketTool->contigous == 1 &&
      FillSourceIsWholeComposite(BucketTool->source, *WorkingLayer, *panel) &&
      PanelCompositeTiles(panel, grid)) {
    // Only the composite tiles the region reaches are read (and brought up
    // to date), in place.
    mask = FloodFillTileGrid(grid, colour, tolerance, xDigitazer, yDigitazer, TransformBuffer, mx,
                             my, expand);
  } else {
    TPixmapRef pixmap =
        FillSourcePixmap(BucketTool->source, *WorkingLayer, *panel, 0x31, 1, x0, y0);
    if (!pixmap || !pixmap->pixels) return 0;
    // The pixmap may begin at an offset, so the click is moved into its space and the offset is
    // added back at the paste. With x0 = 64 a click at 100 becomes 36, and a mask found at mx = 30
    // lands at 94. On the tile grid path x0 and y0 stay 0.
    const int32_t cx = xDigitazer - x0, cy = yDigitazer - y0;
    if (cx < 0 || cy < 0 || cx >= pixmap->width || cy >= pixmap->height) return 0;
    ColorizePixmapOutsideSelection(pixmap, colour);
    mask = BucketTool->contigous == 1 ? FloodFillPixmap(pixmap, colour, tolerance, cx, cy,
                                                        TransformBuffer, mx, my, expand, 0)
                                      : SelectionMaskViaColorValue(pixmap, tolerance, cx, cy,
                                                                   TransformBuffer, mx, my, expand);
  }
  mark.Rewind();
  if (mask) {
    // Growing comes first, so that the antialiasing works on the final edge.
    if (expand > 0) ExpandMaskShape(mask, expand);
    if (BucketTool->antialiasing == 1) AntialiasMask(mask);
    WorkingLayer->PastePixmapComplete(mask, x0 + mx, y0 + my, BucketTool->opacity, 1);
    DebugLine("Bucket fill 2");
  }
  DebugLine("Bucket fill 3");
  return 0;
}
