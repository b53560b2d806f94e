#include "foundation/foundation_module.h"

#include "foundation/foundation_hooks.h"
#include "foundation/framework/frame_timing.h"
#include "foundation/framework/game_common.h"
#include "foundation/framework/screen_matrix.h"
#include "foundation/function_trace.h"
#include "foundation/input_state.h"
#include "foundation/resources.h"
#include "foundation/run_log.h"
#include "foundation/shortcuts.h"
#include "foundation/tick_timer.h"

void InitFoundationModule() {
  static bool done = false;
  if (done) return;
  done = true;
  ActiveFunctionsDebug.ActiveFunctions.clear();
  Mouse = TMousePointer();
  FlushKeysBuffered();
  // Code that logs before the start-up has made the real run log writes to
  // a muted one without a file.
  if (!RunDebugLog) RunDebugLog = std::make_shared<TBasicDebug>();
  InitResourceLoaders();
  InitFrameworkHelpers();
  InitFrameTiming();
  InitScreenMatrix();
  InitGameFramework();
  InitToolShortcuts();
  RegisterHookTable(&FoundationHooks);
}
