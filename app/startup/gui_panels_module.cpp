/*
 * Brings up the tools and panels modules before making the windows manager; later calls return at
 * once.
 */
#include "app/startup/gui_panels_module.h"

#include "app/windows/windows_manager.h"
#include "panels/panels_module.h"
#include "tools/tools_module.h"

void InitGuiPanelsModule() {
  static bool done = false;
  if (done) return;
  done = true;
  InitToolsModule();
  InitPanelsModule();
  WindowsManager = std::make_shared<TWindowsManager>();
}
