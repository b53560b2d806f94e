/*
 * Turns one click into a mask and applies it to the selection. Logic gets the source pixmap from
 * FillSourcePixmap, lets a flood fill or a colour comparison build the mask in TransformBuffer,
 * and then sets, adds or subtracts it. Positions pass from panel pixels to pixmap pixels for the
 * search and back again for the selection.
 */
#include "tools/magic_wand_engine.h"

#include "brushes/other_tool_settings.h"
#include "brushes/painting_colors.h"
#include "document/base_bitmap_layer.h"
#include "document/selection.h"
#include "document/view_state.h"
#include "foundation/input_state.h"
#include "foundation/run_log.h"
#include "foundation/shortcuts.h"
#include "raster/flood_fill.h"
#include "raster/pixmap_pools.h"
#include "tools/fill_source.h"

std::shared_ptr<TMagicWandEngine> MagicWandEngine;

int32_t TMagicWandEngine::Init(const std::shared_ptr<TMagicWandTool>& tool,
                               const std::shared_ptr<TBaseBitmapLayer>& layer, int32_t flushKeys) {
  MagicWandTool = tool;
  WorkingLayer = layer;
  if (flushKeys == 1) FlushKeysBuffered();
  return 0;
}

int32_t TMagicWandEngine::ColorizePixmapOutsideSelection(const TPixmapRef& pixmap,
                                                         uint32_t colour) {
  // The leading :: reaches the shared function, which this method's own name would otherwise hide.
  return WorkingLayer ? ::ColorizePixmapOutsideSelection(pixmap, colour, *WorkingLayer, 0) : 0;
}

int32_t TMagicWandEngine::Logic() {
  if (Mouse.h1 != 1 || !MagicWandTool || !WorkingLayer || !Selection) return 0;
  TSuperPanel* panel = WorkingLayer->GetPanel();
  if (!panel || !PenInPanelPixels(xDigitazer, yDigitazer)) return 0;
  // The click must lie inside the outermost pixels: on a panel 1000 pixels wide x = 2 and 998
  // pass, 1 and 999 do not.
  if (xDigitazer <= 1 || xDigitazer >= panel->nTilesX * pixmapTileSize - 1 || yDigitazer <= 1 ||
      yDigitazer >= panel->nTilesY * pixmapTileSize - 1)
    return 0;
  TBusyPointer busy;
  int32_t x0 = 0, y0 = 0;
  TPixmapRef pixmap =
      FillSourcePixmap(MagicWandTool->source, *WorkingLayer, *panel, 0x30, 0, x0, y0);
  if (!pixmap || !pixmap->pixels) return 0;
  const int32_t expand = MagicWandTool->expandAreaInPixels;
  const float tolerance = float(MagicWandTool->colorTolerance);
  const uint32_t colour = PrimaryColor ? uint32_t(PrimaryColor->RGBA) : 0;
  int32_t mx = 0, my = 0;
  TPixmapRef mask =
      MagicWandTool->contigous == 1
          ? FloodFillPixmap(pixmap, colour, tolerance, xDigitazer - x0, yDigitazer - y0,
                            TransformBuffer, mx, my, expand, 1)
          : SelectionMaskViaColorValue(pixmap, tolerance, xDigitazer - x0, yDigitazer - y0,
                                       TransformBuffer, mx, my, expand);
  // Without a mask the old selection stays.
  if (!mask) return 0;
  if (expand > 0) ExpandMaskShape(mask, expand);
  // The mask's offset inside the pixmap is added to the pixmap's place on the panel: 256 and 40
  // give 296.
  const int32_t x = x0 + mx, y = y0 + my, antialias = MagicWandTool->antialiasing;
  if (AddToSelectionShortcut && AddToSelectionShortcut->IsDown()) {
    DebugLine("111");
    // Adding to nothing becomes a plain set, while subtracting from nothing below has no effect.
    // With both keys down, adding wins.
    if (Selection->MPixmap)
      Selection->Add(mask, x, y, panel, antialias);
    else
      Selection->Set(mask, x, y, panel, antialias, 1);
  } else if (SubtractFromSelectionShortcut && SubtractFromSelectionShortcut->IsDown()) {
    if (Selection->MPixmap) Selection->Subtract(mask, x, y, panel, antialias);
  } else {
    DebugLine("222");
    Selection->Set(mask, x, y, panel, antialias, 1);
  }
  ShowSelectionLine = 1;
  return 0;
}
