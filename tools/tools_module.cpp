#include "tools/tools_module.h"

#include "tools/tool_settings.h"

void InitToolsModule() {
  static bool done = false;
  if (done) return;
  done = true;
  InitToolsAndPresets();
}
