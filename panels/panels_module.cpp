/*
 * Initialises the modules beneath the panels before registering the panels' own hooks and
 * commands.
 */
#include "panels/panels_module.h"

#include "foundation/hook.h"
#include "panels/elements/elements_window.h"
#include "panels/panels_hooks.h"
#include "widgets/base/gui_base_module.h"
#include "widgets/toolbar/toolbar_module.h"
#include "widgets/toolboxes/toolboxes_module.h"

void InitPanelsModule() {
  static bool done = false;
  if (done) return;
  // Set first, so a re-entrant call returns at once.
  done = true;
  InitGuiBaseModule();
  InitToolboxesModule();
  InitToolbarModule();
  RegisterHookTable(&PanelsHooks);
  RegisterElementsCommands();
}
