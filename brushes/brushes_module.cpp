/*
 * Runs the four initialisers in a fixed order, a single time.
 */
#include "brushes/brushes_module.h"

#include "brushes/painting_colors.h"
#include "brushes/tablet_calls.h"
#include "brushes/tool_settings.h"
#include "raster/raster_module.h"

void InitBrushesModule() {
  static bool done = false;
  if (done) return;
  // Set before the calls, so a nested call returns at once.
  done = true;
  InitRasterModule();
  InitTabletModule();
  InitToolsAndPresets();
  InitPaintingColors();
}
