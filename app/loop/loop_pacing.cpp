#include "app/loop/loop_pacing.h"

#include <algorithm>

#include "app/application/application.h"
#include "app/application/panel_resize_engine.h"
#include "app/files/pending_file_operations.h"
#include "app/loop/main_event_loop.h"
#include "app/loop/memory_status.h"
#include "app/windows/windows_manager.h"
#include "document/selection.h"
#include "document/view_state.h"
#include "foundation/foundation_hooks.h"
#include "foundation/input_state.h"
#include "tools/bitmap_transform_engine.h"
#include "tools/brush_engine.h"
#include "tools/gradient_engine.h"
#include "tools/lasso_engine.h"
#include "tools/tool_engine.h"
#include "vector/engines/modify_splines_engine.h"
#include "vector/engines/transform_splines_engine.h"
#include "widgets/base/interface_globals.h"

namespace {

int64_t LastNeedTime = 0;

bool InputHeld() {
  if (Mouse.b1 || Mouse.b2 || Mouse.b3) return true;
  return std::any_of(KeyDownFlags.begin(), KeyDownFlags.end(), [](int32_t down) { return down; });
}

// A tool in the middle of something: rendering, a stroke or line, a lasso,
// a gradient's direction, a pending transform or a spline being edited.
bool ToolRunning() {
  if (ActiveToolEngine && ActiveToolEngine->ready == 0) return true;
  if (BrushEngine && BrushEngine->state != TBrushEngine::IDLE) return true;
  if (LassoEngine && LassoEngine->state != TLassoEngine::IDLE) return true;
  if (GradientEngine && GradientEngine->state != TGradientEngine::IDLE) return true;
  if (BitmapTransformEngine && (BitmapTransformEngine->PixmapIN ||
                                BitmapTransformEngine->state != TBitmapTransformEngine::IDLE))
    return true;
  if (ModifySplinesEngine && ModifySplinesEngine->state != TModifySplinesEngine::NORMAL)
    return true;
  if (TransformSplinesEngine && TransformSplinesEngine->state != TTransformSplinesEngine::IDLE)
    return true;
  return false;
}

// The lines whose colour pulses while shown: the selection outline and the
// frame edge under the pointer or being dragged.
bool LinePulsing() {
  if (Selection && ShowSelectionLine != 0 && !Selection->Tiles.empty()) return true;
  return PanelResizeEngine && (PanelResizeEngine->mouseOver == 1 ||
                               PanelResizeEngine->state != TPanelResizeEngine::IDLE);
}

bool DeferredStepPending() {
  if (AskedWorkPending()) return true;
  // The 350 ms refresh after a parameter change and the status text's
  // clearing after a second.
  return DeferredRefreshElement != nullptr || StatusTextTime != -1;
}

bool DialogLogicRunning() {
  return WindowsManager && WindowsManager->state != TWindowsManager::NORMAL;
}

void Switch(const TTimerRef& timer, bool run) {
  if (!timer || timer->Running() == run) return;
  if (run)
    timer->Start();
  else
    timer->Stop();
}

}  // namespace

void StartLoopTimers(int64_t now) {
  Timer60 = CreateTimer(60);
  Timer10 = CreateTimer(10);
  LastNeedTime = now;
}

bool AskedWorkPending() {
  return DeferredFileOperationPending() || !DroppedImagePath.empty() || QuitRequested == 1 ||
         (App && App->timeFileOperation != -1);
}

bool LoopNeedsTimers() {
  if (LoopSuspended == 1) return AskedWorkPending();
  return InputHeld() || ToolRunning() || LinePulsing() || DeferredStepPending() ||
         DialogLogicRunning();
}

void PaceLoopTimers(const TEventRef& event, int64_t now, bool needed) {
  if (!Timer60 && !Timer10) return;
  const bool input = event->id != EVENT_TIMER_TICK && event->id != EVENT_GADGET_PAINT;
  if (input || needed || LoopNeedsTimers()) LastNeedTime = now;
  const bool run =
      (LoopSuspended == 0 || AskedWorkPending()) && now - LastNeedTime <= LoopIdleAfterMs;
  const bool wasRunning = (Timer60 && Timer60->Running()) || (Timer10 && Timer10->Running());
  Switch(Timer60, run);
  Switch(Timer10, run);
  // The status bar's memory figure, otherwise renewed every few seconds,
  // stays as it is while idle: renew it once now.
  if (wasRunning && !run) UpdateMemoryStatus();
}
