/*
 * Brings up the modules below the application, then makes the two singletons and registers the
 * menu and shortcut commands last. The flag is set before the first call, so a nested call returns
 * at once.
 */
#include "app/startup/application_module.h"

#include "app/application/panel_resize_engine.h"
#include "app/application/shortcut_dispatch.h"
#include "app/files/file_manager.h"
#include "app/startup/gui_panels_module.h"
#include "app/windows/gui_menus.h"
#include "document/document_module.h"
#include "tools/tools_module.h"
#include "widgets/base/gui_base_module.h"

void InitApplicationModule() {
  static bool done = false;
  if (done) return;
  done = true;
  InitGuiBaseModule();
  InitDocumentModule();
  InitToolsModule();
  InitGuiPanelsModule();
  PanelResizeEngine = std::make_shared<TPanelResizeEngine>();
  FileManager = std::make_shared<TFileManager>();
  RegisterMenuCommands();
  RegisterShortcutCommands();
}
