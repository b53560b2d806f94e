/*
 * Writes default values into the start-up globals; the update check starts enabled only when
 * UpdateCheckUrl holds an address.
 */
#include "app/startup/start_up_defaults.h"

#include "app/windows/gui_menus.h"
#include "panels/elements/elements_window.h"
#include "raster/start_up_limits.h"

int32_t UpdateCheckEnabled = 0;

void SetStartUpDefaults() {
  GfxDriverSetting = "DX9";
  PanelMaxSize = 6400;
  BrushMaxSize = 1000;
  DabSizeThreshold = 80;
  BrushSpacingMinFactor = 25;
  UseBrushSpacingMinFactor = 1;
  SaveDeletedElementData = 1;
  UpdateCheckEnabled = UpdateCheckUrl.empty() ? 0 : 1;
}
