#include "panels/panels_module.h"

#include "foundation/hook.h"
#include "panels/panels_hooks.h"
#include "widgets/base/gui_base_module.h"

void InitPanelsModule() {
  static bool done = false;
  if (done) return;
  done = true;
  InitGuiBaseModule();
  RegisterHookTable(&PanelsHooks);
}
