// The game object's loop: the event pump, pausing, focus loss, fast and slow
// motion, one logic step over the current screen with screen changes behind
// the fade, and drawing. A game calls Logic once per tick and Draw once per
// frame until Logic returns -1.
#include <chrono>
#include <thread>

#include "foundation/fatal_error.h"
#include "foundation/framework/game_common.h"
#include "foundation/framework/system_queries.h"
#include "foundation/input_state.h"
#include "platform/events.h"
#include "platform/gui_windows.h"

// Turns the suspendedEvent flag that DoPeekEvent records into the suspended state, and acts only
// when the two differ, so the priority and timing calls run once for each change. The result is 1
// in both states.
int32_t TGameCommon::CheckWindow() {
  if (suspendedEvent == 1 && suspended == 0) {
    // A pause set here outlasts the suspension: regaining focus leaves paused at 1, and the player
    // ends it through ManagePause.
    if (pauseOnLossOfFocus != 0 && paused == 0) paused = 1;
    SetProcessPriority(0, 0);
    suspended = 1;
  } else if (suspendedEvent == 0 && suspended == 1) {
    // A game still paused does not get its priority back here; ManagePause calls SetPriority when
    // the pause ends.
    if (paused == 0) SetPriority();
    FixedRateLogic.Init();
    suspended = 0;
    FlushInput();
  }
  // While suspended, each call gives up about a millisecond, so a loop that keeps calling Logic
  // does not spin at full load.
  if (suspended == 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return 1;
}

// The pause key toggles the pause, while mouse button 1 can only end one. Both blocking flags are
// tested first, so neither input is queried while one of them is 1.
void TGameCommon::ManagePause() {
  if (blockKeys == 1 || ignorePauseKey == 1) return;
  if (KeyHitBuffered(pauseKey) == 0 && !(paused != 0 && Mouse.GetMh(1) != 0)) return;
  paused = paused != 0 ? 0 : 1;
  if (paused != 0) {
    SetProcessPriority(0, 0);
  } else {
    SetPriority();
    FixedRateLogic.Init();
  }
  FlushInput();
}

void TGameCommon::FastOn() {
  Fast = 1;
  LastFlipSync = FlipSync;
  FlipSync = 0;
  FixedRateLogic.Init();
  FixedRateLogic.HistoryClear();
}

void TGameCommon::FastOff() {
  // Without a preceding FastOn there is no saved LastFlipSync, so restoring it would overwrite
  // FlipSync with a stale value.
  if (Fast != 1) return;
  Fast = 0;
  FlipSync = LastFlipSync;
  FixedRateLogic.Init();
  FixedRateLogic.HistoryClear();
}

void TGameCommon::SlowMotionOn() {
  SlowMotion = 1;
  CurrentSpeed = SlowMotionSpeed;
  // The rate comes from FramerateDefault and not from the current Framerate, so repeated calls do
  // not compound: a default of 60 at speed 0.5 gives 30 each time. CalcMS must follow the new
  // rate.
  FixedRateLogic.Framerate = CurrentSpeed * FixedRateLogic.FramerateDefault;
  FixedRateLogic.CalcMS();
  FixedRateLogic.Init();
}

void TGameCommon::SlowMotionOff() {
  SlowMotion = 0;
  CurrentSpeed = 1.0f;
  FixedRateLogic.Framerate = FixedRateLogic.FramerateDefault;
  FixedRateLogic.CalcMS();
  FixedRateLogic.Init();
}

// Drains the whole event queue in one call. Suspend, resume and terminate only set flags here;
// CheckWindow acts on the suspend flag later in the same tick.
void TGameCommon::DoPeekEvent() {
  while (const TEventRef event = PollEvent()) {
    switch (event->id) {
      case EVENT_APP_SUSPEND:
        suspendedEvent = 1;
        break;
      case EVENT_APP_RESUME:
        suspendedEvent = 0;
        break;
      case EVENT_APP_TERMINATE:
        terminatedEvent = 1;
        break;
      case EVENT_WINDOW_CLOSE:
        // Closing the game window asks the game to end, as the system would.
        if (WindowHandle && event->source == WindowHandle) terminatedEvent = 1;
        break;
      case EVENT_KEY_DOWN:
        InputKeyDown(event->data);
        break;
      case EVENT_KEY_UP:
        InputKeyUp(event->data);
        break;
      case EVENT_KEY_CHAR:
        InputCharacter(event->data);
        break;
      case EVENT_MOUSE_DOWN:
        InputMouseDown(event->data);
        break;
      case EVENT_MOUSE_UP:
        InputMouseUp(event->data);
        break;
      case EVENT_MOUSE_MOVE:
        // Drawing space is Manage's to work out.
        Mouse.x = event->x;
        Mouse.y = event->y;
        break;
      case EVENT_MOUSE_WHEEL:
        InputMouseWheel(event->data);
        break;
      default:
        break;
    }
  }
  // An active window overrides a recorded suspension, so the game wakes up even when no resume
  // event arrives. Requiring suspended to be 1 lets CheckWindow enter the suspension first.
  if (suspended == 1 && suspendedEvent == 1 && WindowHandle && WindowIsActive(WindowHandle.get())) {
    suspendedEvent = 0;
  }
}

int32_t TGameCommon::Logic() {
  Mouse.ClearMouseHit();
  // Manage runs before the event pump, so a position stored by DoPeekEvent in this tick is worked
  // out by the next call.
  Mouse.Manage();
  DoPeekEvent();
  ManagePause();
  CheckWindow();
  // ScreenChange sets exitGame further down, so the tick that reaches the exit screen still runs
  // that screen's Logic and returns 1; the next call returns -1.
  if (exitGame == 1) return -1;
  GameFade->Manage();
  // An active fade without AllowAnim holds back both the screen change and the screen's logic.
  if (GameFade->Active == 0 || GameFade->AllowAnim != 0) {
    ScreenChange();
    if (CurrentTScreen) CurrentTScreen->Logic();
  }
  return 1;
}

// Does its work only once an outward fade is done, and returns untouched otherwise. The old screen
// is killed first, then the destination is looked up, loaded, started and made current.
void TGameCommon::ScreenChange() {
  if (!CurrentTScreen) return;
  if (GameFade->GetDone() == 0 || GameFade->Out == 0) return;
  if (CurrentTScreen->noKill == 0) CurrentTScreen->Kill();
  // This reference points into the current screen, so it must be used before CurrentTScreen moves
  // on. It is read after Kill, so a destination changed there counts.
  const std::string& next = CurrentTScreen->destinationGameSegmentName;
  TScreenRef destination;
  if (GameSegments) {
    const auto it = GameSegments->find(next);
    if (it != GameSegments->end()) destination = it->second;
  }
  if (!destination) {
    FatalErrorReport(
        "Screen '" + CurrentTScreen->name + "' does not have a destination screen set!", 1);
  }
  DestinationTScreen = destination;
  destinationScreenName = next;
  LastTScreen = CurrentTScreen;
  lastScreenName = CurrentTScreen->name;
  if (destination == ExitScreen) {
    exitGame = 1;
    CurrentTScreen = ExitScreen;
    currentScreenName = ExitScreen->name;
  } else {
    FlushInput();
    Mouse.ClearButtons();
    // noLoadStart skips both calls, noLoad only Load. CurrentTScreen is still the old screen while
    // they run.
    if (destination->noLoad == 0 && destination->noLoadStart == 0) destination->Load();
    if (destination->noLoadStart == 0) destination->Start();
    CurrentTScreen = destination;
    currentScreenName = destination->name;
    // Comes after Load and Start, so the time they take lies before the restart of the timing.
    FixedRateLogic.Init();
  }
  FlushInput();
}

void TGameCommon::Draw() {
  if (CurrentTScreen) CurrentTScreen->Draw();
  // Drawn last, so the pointer lies over the screen.
  Mouse.Draw();
}
