/*
 * Brings up the shared parts of the interface in order of dependence, once per process.
 */
#include "widgets/base/gui_base_module.h"

#include "brushes/painting_colors.h"
#include "document/document_module.h"
#include "foundation/hook.h"
#include "platform/events.h"
#include "platform/gui_application.h"
#include "widgets/base/interface_globals.h"
#include "widgets/base/interface_images.h"
#include "widgets/base/status_text.h"
#include "widgets/base/ui_colors.h"
#include "widgets/base/widgets_hooks.h"

void InitGuiBaseModule() {
  static bool done = false;
  if (done) return;
  // Set before the work, so a nested call returns at once instead of starting over.
  done = true;
  InitDocumentModule();
  EnsureGuiApplication();
  // These two calls stay in this order, since ids are handed out in sequence.
  EventRunLogic = AllocUserEventId("event run logic");
  EventColorChanged = AllocUserEventId("event color changed");
  SmallGuiFont = LookupGuiFont(GUIFONT_SYSTEM, 11);
  InitPaintingColors();
  InitUiColors();
  LoadInterfaceImages();
  InstallStatusTextHook();
  RegisterHookTable(&WidgetsHooks);
}
