// The main loop's dispatch: pointer mapping into view space, the input state
// it keeps, the timers stopped while idle, events dropped while the tool
// engine is busy, suspend, the close
// boxes of the windows, files dropped on the main window and the completion
// of a pending transform before a command.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>

#include "app/files/board_activation.h"
#include "app/files/pending_file_operations.h"
#include "app/loop/loop_pacing.h"
#include "app/loop/main_event_loop.h"
#include "app/windows/dialog_windows.h"
#include "app/windows/windows_manager.h"
#include "app_test_setup.h"
#include "document/active_elements.h"
#include "document/board.h"
#include "document/layers_group.h"
#include "document/records/undo_manager.h"
#include "document/view_state.h"
#include "foundation/foundation_hooks.h"
#include "foundation/input_state.h"
#include "platform/canvas_painter.h"
#include "platform/system.h"
#include "tools/bitmap_transform_engine.h"
#include "tools/tool_engine.h"
#include "widgets/base/interface_globals.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/widgets_hooks.h"
#include "widgets/toolbar/canvas_pointer.h"
#include "widgets/toolbar/colors_window.h"
#include "widgets/toolbar/toolbar.h"
#include "widgets/toolboxes/bitmap_layer_toolbox.h"

namespace {

// An application whose logic step only counts.
class TCountingApplication : public TApplication {
 public:
  int32_t steps = 0;
  int32_t Logic() override {
    steps++;
    return 0;
  }
};

// Runs the test's body with a counting application in place of the real one.
class CountingAppTest : public AppTest {
 protected:
  // The base set-up runs first, so real takes the application it left in App. One counting object
  // then goes into both App and counting: the loop calls it through App, and a test reads steps
  // through counting without a cast.
  void SetUp() override {
    AppTest::SetUp();
    real = App;
    App = counting = std::make_shared<TCountingApplication>();
  }
  // App is put back before the base tear-down, which so runs with the same application the base
  // set-up left.
  void TearDown() override {
    App = real;
    AppTest::TearDown();
  }
  std::shared_ptr<TApplication> real;
  std::shared_ptr<TCountingApplication> counting;
};

// Sets the global view state the pointer mapping reads. The centre 400,300 and the draw origin
// -400,-300 cancel out, so with no rotation and no flip a pointer position maps to itself, and a
// flip mirrors it about the centre: x 100 becomes 700.
void SetView(int32_t rotation, int32_t flipH, int32_t flipV) {
  ViewRotation = rotation;
  ViewFlippedHorizontally = flipH;
  ViewFlippedVertically = flipV;
  ViewCenterX = 400;
  ViewCenterY = 300;
  SetGraphics(Canvas.get());
  SetDrawOrigin(-400, -300);
}

// A transform engine that only counts its completions, and the pointer shape
// they ran under.
class TCountingTransformEngine : public TBitmapTransformEngine {
 public:
  // The -1 stands for a Finish that has not run, since 0 is a real pointer shape the tests check
  // for.
  int32_t finished = 0, pointerDuringFinish = -1;
  int32_t Finish() override {
    finished++;
    pointerDuringFinish = CustomCursor->pointerType;
    // A pixmap in PixmapIN is what makes a transform pending in these tests. Clearing it ends the
    // transform, so one completion is counted and a later event finds nothing left to finish.
    PixmapIN = nullptr;
    return 0;
  }
};

// Runs the test's body with a counting transform engine, a bare board and
// layers group, and a gadget per button the drop presses.
class DropTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The table tests set up again for each case, also right after the
    // test's own set-up: only the real objects are kept to put back.
    if (!replaced) {
      // Saved before the lines below replace them. A second SetUp without a TearDown between would
      // otherwise save the counting engine and the bare buttons as the real ones.
      realEngine = BitmapTransformEngine;
      realTool = {ActiveTool, ActiveToolEngine};
      realButtons = {GGbitmapLayer->IBtransform, GGbitmapLayer->IBactiveTool,
                     GGbitmapLayer->GGtransform->TransformTools->IBmove};
      replaced = true;
    }
    // A new engine for each set-up, so finished starts at 0 in every case of a table. The engine
    // member is the same object as the global one, under its counting type.
    BitmapTransformEngine = engine = std::make_shared<TCountingTransformEngine>();
    ActiveBoard = std::make_shared<TBoard>();
    ActiveBoard->name = "Board 1";
    ActiveLayersGroup = std::make_shared<TLayersGroup>();
    ActiveLayersGroup->format = PF_RGBA8888;
    BoardModified = 0;
    // A folder no dropped path uses, so a case can tell a folder left alone from one that was
    // changed.
    lastAccessedDirectory = "/start/";
    // Bare buttons let a test recognise a press by the identity of its source. IBactiveTool is
    // left as it was, so it differs from the new IBtransform and the transform tool counts as not
    // chosen yet.
    GGbitmapLayer->IBtransform = std::make_shared<TGadget>(GADGET_BUTTON, 0);
    GGbitmapLayer->GGtransform->TransformTools->IBmove =
        std::make_shared<TGadget>(GADGET_BUTTON, 0);
    // Drops whatever the set-up queued, so that Presses and the queue counts see just what the
    // drop itself emits.
    FlushEvents();
  }
  // Also puts back what SetUp saved but did not replace, the active tool, its engine and
  // IBactiveTool, because a test or the code it runs may change them. The paths a drop leaves
  // behind are cleared, or a later logic step could act on them.
  void TearDown() override {
    BitmapTransformEngine = realEngine;
    ActiveTool = realTool.first;
    ActiveToolEngine = realTool.second;
    ActiveBoard = nullptr;
    ActiveLayersGroup = nullptr;
    BoardModified = 0;
    SavePath.clear();
    LoadPath.clear();
    DroppedImagePath.clear();
    GGbitmapLayer->IBtransform = realButtons[0];
    GGbitmapLayer->IBactiveTool = realButtons[1];
    GGbitmapLayer->GGtransform->TransformTools->IBmove = realButtons[2];
    // Lets the next SetUp save the real objects afresh.
    replaced = false;
    AppTest::TearDown();
  }
  // Dispatches the drop directly, past the queue, so anything found in the queue afterwards came
  // from handling it. The path travels as the event's last argument, its text.
  static void Drop(const std::string& path) {
    DispatchEvent(TEvent::Make(EVENT_WINDOW_ACCEPT, MainWindow, 0, 0, 0, 0, nullptr, path));
  }
  // The gadget actions the drop emitted: (source, extra) of each.
  static std::vector<std::pair<TObjectRef, TObjectRef>> Presses() {
    // Empties the whole queue and keeps the gadget actions in the order they were emitted; other
    // events are thrown away. A second call therefore returns nothing, so a test keeps the result
    // if it needs it twice.
    std::vector<std::pair<TObjectRef, TObjectRef>> presses;
    while (TEventRef event = PollEvent())
      if (event->id == EVENT_GADGET_ACTION) presses.emplace_back(event->source, event->extra);
    return presses;
  }
  std::shared_ptr<TBitmapTransformEngine> realEngine;
  std::shared_ptr<TCountingTransformEngine> engine;
  // In the order IBtransform, IBactiveTool, IBmove; TearDown puts them back by index.
  std::array<TGadgetRef, 3> realButtons;
  std::pair<std::shared_ptr<TTool>, std::shared_ptr<TToolEngine>> realTool;
  bool replaced = false;
};

}  // namespace

TEST_F(AppTest, PointerMapsThroughTheViewRotationAndFlips) {
  struct TCase {
    int32_t rotation, flipH, flipV, x, y;
    float xP, yP;
    int32_t mouseX, mouseY;
  };
  // The offset from the centre 400,300 is turned and mirrored. At 90 degrees 500,300 has the
  // offset 100,0, which turns to 0,100 and gives 400,400; with both flips it becomes 0,-100 and
  // gives 400,200. The last pair of each case is Mouse.x and Mouse.y: with no flip they keep the
  // raw pointer even when the view is turned, and with a flip they take the mapped position.
  const TCase cases[] = {
      {0, 0, 0, 500, 300, 500, 300, 500, 300},   {90, 0, 0, 500, 300, 400, 400, 500, 300},
      {180, 0, 0, 500, 350, 300, 250, 500, 350}, {0, 1, 0, 100, 50, 700, 50, 700, 50},
      {0, 0, 1, 100, 50, 100, 550, 100, 550},    {90, 1, 1, 500, 300, 400, 200, 400, 200},
  };
  for (const TCase& c : cases) {
    SetView(c.rotation, c.flipH, c.flipV);
    MapPointerToView(c.x, c.y);
    EXPECT_FLOAT_EQ(Mouse.xP, c.xP) << c.rotation << " " << c.flipH << c.flipV;
    EXPECT_FLOAT_EQ(Mouse.yP, c.yP) << c.rotation << " " << c.flipH << c.flipV;
    EXPECT_EQ(Mouse.x, c.mouseX) << c.rotation << " " << c.flipH << c.flipV;
    EXPECT_EQ(Mouse.y, c.mouseY) << c.rotation << " " << c.flipH << c.flipV;
  }
  // The view state is global, so the neutral view is put back for the tests that follow.
  SetView(0, 0, 0);
}

TEST_F(CountingAppTest, CanvasInputRunsALogicStepEach) {
  const TEventRef events[] = {
      TEvent::Make(EVENT_MOUSE_MOVE, Canvas, 0, 0, 10, 20),
      TEvent::Make(EVENT_MOUSE_DOWN, Canvas, 1, 0, 10, 20),
      TEvent::Make(EVENT_MOUSE_UP, Canvas, 1, 0, 10, 20),
      TEvent::Make(EVENT_KEY_DOWN, Canvas, 'A'),
      TEvent::Make(EVENT_KEY_UP, Canvas, 'A'),
      // Keys from elsewhere only update the key state.
      TEvent::Make(EVENT_KEY_DOWN, MainWindow, 'B'),
  };
  for (const TEventRef& e : events) DispatchEvent(e);
  // Six events but five steps: the key sent to MainWindow runs none. Its flag still reads 1 below,
  // as no release for it was sent.
  EXPECT_EQ(counting->steps, 5);
  EXPECT_EQ(KeyDownFlags['B'], 1);
  // A hit is seen by one step only.
  EXPECT_EQ(KeyHitCounts['A'], 0);
  EXPECT_EQ(Mouse.b1, 0);
}

TEST_F(CountingAppTest, SuspendedLoopIgnoresTheTimersAndForgetsHeldInput) {
  Timer60 = CreateTimer(60);
  Timer10 = CreateTimer(10);
  DispatchEvent(TEvent::Make(EVENT_MOUSE_DOWN, Canvas, 1));
  DispatchEvent(TEvent::Make(EVENT_KEY_DOWN, Canvas, 32));
  // Makes sure the button really was held, so that the 0 after the suspend shows it was cleared.
  ASSERT_EQ(Mouse.b1, 1);
  DispatchEvent(TEvent::Make(EVENT_APP_SUSPEND));
  EXPECT_EQ(LoopSuspended, 1);
  EXPECT_EQ(KeyDownFlags[32], 0);
  EXPECT_EQ(Mouse.b1, 0);
  // The mouse and key events above ran steps of their own, so the ticks are measured against the
  // count from here.
  const int32_t before = counting->steps;
  DispatchEvent(TEvent::Make(EVENT_TIMER_TICK, Timer60, 1));
  EXPECT_EQ(counting->steps, before);
  DispatchEvent(TEvent::Make(EVENT_APP_RESUME));
  EXPECT_EQ(LoopSuspended, 0);
  DispatchEvent(TEvent::Make(EVENT_TIMER_TICK, Timer60, 2));
  EXPECT_EQ(counting->steps, before + 1);
}

TEST_F(CountingAppTest, AnExitAskedInTheBackgroundIsCarriedOut) {
  Timer60 = CreateTimer(60);
  Timer10 = CreateTimer(10);
  DispatchEvent(TEvent::Make(EVENT_APP_SUSPEND));
  // A task bar's Close, with another program active.
  DispatchEvent(TEvent::Make(EVENT_WINDOW_CLOSE, MainWindow));
  // Closing the main window does not quit at once: it queues a command, and the quit request is
  // set when that command is dispatched.
  ASSERT_EQ(QueuedEventCount(), 1);
  DispatchEvent(PollEvent());
  ASSERT_EQ(QuitRequested, 1);
  // The loop is still suspended here. The quit request alone has to keep the timers going, since
  // it is a tick's logic step that carries the exit out.
  EXPECT_TRUE(LoopNeedsTimers());
  EXPECT_TRUE(Timer60->Running());
  const int32_t before = counting->steps;
  DispatchEvent(TEvent::Make(EVENT_TIMER_TICK, Timer60, 1));
  EXPECT_EQ(counting->steps, before + 1);
  // Cleared by hand, because the counting application's step does not act on it.
  QuitRequested = 0;
  // Nothing asked: the background loop rests again.
  EXPECT_FALSE(LoopNeedsTimers());
  DispatchEvent(TEvent::Make(EVENT_TIMER_TICK, Timer60, 2));
  EXPECT_EQ(counting->steps, before + 1);
  // LoopSuspended is global; without the resume the next test would start with a loop that ignores
  // its ticks.
  DispatchEvent(TEvent::Make(EVENT_APP_RESUME));
}

// The loop's timers, both made running, and nothing pending: no board, no
// status text to clear.
class IdleLoopTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    savedStatusTime = StatusTextTime;
    // Here -1 means no status text is waiting to be cleared. A text left by an earlier test would
    // keep the timers running and spoil the idle checks.
    StatusTextTime = -1;
    Timer60 = CreateTimer(60);
    Timer10 = CreateTimer(10);
  }
  void TearDown() override {
    StatusTextTime = savedStatusTime;
    AppTest::TearDown();
  }
  // Tells the state of both timers with one value, after checking that they agree: the loop is
  // expected to start and stop them together.
  static bool Running() {
    EXPECT_EQ(Timer60->Running(), Timer10->Running());
    return Timer60->Running();
  }
  static TEventRef Tick() { return TEvent::Make(EVENT_TIMER_TICK, Timer60, 1); }
  int64_t savedStatusTime = -1;
};

TEST_F(IdleLoopTest, TimersStopASecondAfterTheLastInputAndInputStartsThem) {
  ASSERT_TRUE(Running());
  const int64_t t = Millisecs();
  PaceLoopTimers(TEvent::Make(EVENT_MOUSE_MOVE, Canvas, 0, 0, 10, 20), t);
  // The limit itself still counts as active: at exactly LoopIdleAfterMs after the input the timers
  // run, and one millisecond later they stop.
  PaceLoopTimers(Tick(), t + LoopIdleAfterMs);
  EXPECT_TRUE(Running());
  // Repaints the loop asked for itself are no input.
  PaceLoopTimers(TEvent::Make(EVENT_GADGET_PAINT, Canvas), t + LoopIdleAfterMs + 1);
  EXPECT_FALSE(Running());
  // Ticks queued before the stop are dropped first, so a tick found after the toolkit has run
  // could come just from a timer that is still going.
  FlushEvents();
  ProcessToolkitEvents(60);
  while (TEventRef event = PollEvent()) EXPECT_NE(event->id, EVENT_TIMER_TICK);
  DispatchEvent(TEvent::Make(EVENT_MOUSE_MOVE, Canvas, 0, 0, 12, 20));
  EXPECT_TRUE(Running());
  // Running() tells the timer's own state; this waits until a tick really reaches the queue. The
  // flag keeps its value once set, since each call of the condition empties the queue.
  bool ticked = false;
  EXPECT_TRUE(ProcessToolkitEventsUntil([&] {
    while (TEventRef event = PollEvent()) ticked = ticked || event->source == Timer60;
    return ticked;
  }));
}

TEST_F(IdleLoopTest, WhatNeedsTheTimersKeepsThemRunning) {
  struct TCase {
    const char* what;
    std::function<void()> set, clear;
  };
  // Each case sets one reason to keep the timers and takes it away again, so that LoopNeedsTimers
  // must be true between the two and false after.
  const TCase cases[] = {
      {"button held", [] { Mouse.b1 = 1; }, [] { Mouse.b1 = 0; }},
      {"key held", [] { KeyDownFlags[32] = 1; }, [] { KeyDownFlags[32] = 0; }},
      {"status text", [] { StatusTextTime = Millisecs(); }, [] { StatusTextTime = -1; }},
      {"deferred load", [] { LoadPath = "/none.qlr"; }, [] { LoadPath.clear(); }},
      {"350 ms refresh", [] { DeferredRefreshElement = std::make_shared<TLayersGroup>(); },
       [] { DeferredRefreshElement = nullptr; }},
      {"dialog", [] { WindowsManager->SetState(TWindowsManager::BOARD_SETUP); },
       [] { WindowsManager->SetState(TWindowsManager::NORMAL); }},
      {"busy engine",
       [] {
         ActiveToolEngine = std::make_shared<TToolEngine>();
         ActiveToolEngine->ready = 0;
       },
       [] { ActiveToolEngine = nullptr; }},
  };
  // The busy engine case leaves ActiveToolEngine null, so the engine from before the table is put
  // back at the end.
  const auto savedEngine = ActiveToolEngine;
  for (const TCase& c : cases) {
    const int64_t t = Millisecs();
    // Input starts the timers again, which the case before left stopped, and sets the time the
    // idle wait counts from.
    PaceLoopTimers(TEvent::Make(EVENT_KEY_CHAR, Canvas, 'a'), t);
    c.set();
    EXPECT_TRUE(LoopNeedsTimers()) << c.what;
    // Ten times the idle limit after the input, so what was set is all that can still hold the
    // timers.
    PaceLoopTimers(Tick(), t + 10 * LoopIdleAfterMs);
    EXPECT_TRUE(Running()) << c.what;
    c.clear();
    EXPECT_FALSE(LoopNeedsTimers()) << c.what;
    // One millisecond more than the idle limit after the tick above. The timers must stop by then
    // even if that tick, with something still pending, began the wait anew.
    PaceLoopTimers(Tick(), t + 11 * LoopIdleAfterMs + 1);
    EXPECT_FALSE(Running()) << c.what;
  }
  ActiveToolEngine = savedEngine;
}

// A message box that takes three seconds to answer, as a long load takes
// on a loaded machine.
class TSlowDialogResponder : public TScriptedDialogResponder {
 public:
  // Moves the test clock instead of waiting. The three seconds are longer than the idle limit, so
  // a loop that counted them as idle time would stop its timers.
  void Notify(const std::string& title, const std::string& text, bool serious) override {
    FakeNow += 3000;
    TScriptedDialogResponder::Notify(title, text, serious);
  }
};

// The logic step that carries out a deferred load may take longer than
// the idle second: the timers run on, so the step after it (the title, the
// repaint of the board) comes.
TEST_F(IdleLoopTest, TheStepAfterALongDeferredLoadComes) {
  SetDialogResponder(std::make_shared<TSlowDialogResponder>());
  // The file does not exist, so the load ends in a message, and the slow responder makes that
  // message take its time.
  LoadPath = "/no/such/board.qlr";
  DispatchEvent(Tick());  // the announcement
  // Exactly the idle limit, so the timers are still running when the second tick arrives.
  FakeNow += LoopIdleAfterMs;
  DispatchEvent(Tick());  // the load, whose message takes three seconds
  SetDialogResponder(Responder);
  // The load is done and nothing is pending any more, yet the timers must run on: the time spent
  // inside the step is not idle time, and one more step is due.
  EXPECT_TRUE(LoadPath.empty());
  EXPECT_FALSE(LoopNeedsTimers());
  EXPECT_TRUE(Running());
  FakeNow += LoopIdleAfterMs + 1;
  PaceLoopTimers(Tick(), Millisecs());
  EXPECT_FALSE(Running());
}

TEST_F(IdleLoopTest, ASuspendedLoopStopsItsTimersUntilResumed) {
  DispatchEvent(TEvent::Make(EVENT_APP_SUSPEND));
  // Stopped at once, with no idle wait, and started again by the resume itself without any input.
  EXPECT_FALSE(Running());
  DispatchEvent(TEvent::Make(EVENT_APP_RESUME));
  EXPECT_TRUE(Running());
}

TEST_F(AppTest, CanvasLosingTheFocusForgetsHeldInput) {
  DispatchEvent(TEvent::Make(EVENT_MOUSE_DOWN, Canvas, 1));
  DispatchEvent(TEvent::Make(EVENT_KEY_DOWN, Canvas, 17));
  // Once the focus is elsewhere the releases may go there too, so the loop must not wait for them;
  // otherwise the key and the button would stay held.
  DispatchEvent(TEvent::Make(EVENT_GADGET_LOST_FOCUS, Canvas));
  EXPECT_EQ(KeyDownFlags[17], 0);
  EXPECT_EQ(Mouse.b1, 0);
}

TEST_F(AppTest, ABusyEngineDropsGuiMenuDropAndCloseEvents) {
  const auto previous = ActiveToolEngine;
  auto engine = std::make_shared<TToolEngine>();
  ActiveToolEngine = engine;
  engine->ready = 0;
  // The window is shown and its switch set, so that a close that got through would be seen in
  // both.
  ColorsWindow->Show();
  GGToolbar->GGcolor->showColorsWindow = 1;
  DispatchEvent(TEvent::Make(EVENT_MENU_ACTION, nullptr, 101));
  DispatchEvent(TEvent::Make(EVENT_WINDOW_CLOSE, ColorsWindow));
  DispatchEvent(TEvent::Make(EVENT_WINDOW_CLOSE, MainWindow));
  DispatchEvent(TEvent::Make(EVENT_APP_TERMINATE));
  DispatchEvent(TEvent::Make(EVENT_WINDOW_ACCEPT, MainWindow, 0, 0, 0, 0, nullptr, "a.png"));
  // The events are dropped and not put off: nothing waits in the queue to be carried out when the
  // engine is ready again.
  EXPECT_EQ(QueuedEventCount(), 0);
  EXPECT_EQ(WindowsManager->state, TWindowsManager::NORMAL);
  EXPECT_FALSE(ColorsWindow->Hidden());
  EXPECT_EQ(DroppedImagePath, "");
  // The same close and menu events now take effect, which shows that it was the busy engine that
  // held them back.
  engine->ready = 1;
  DispatchEvent(TEvent::Make(EVENT_WINDOW_CLOSE, ColorsWindow));
  EXPECT_TRUE(ColorsWindow->Hidden());
  EXPECT_EQ(GGToolbar->GGcolor->showColorsWindow, 0);
  DispatchEvent(TEvent::Make(EVENT_MENU_ACTION, nullptr, 101));
  EXPECT_EQ(WindowsManager->state, TWindowsManager::BOARD_SETUP);
  // Closed as the user closes it: the board it made for the setup goes.
  DispatchEvent(TEvent::Make(EVENT_WINDOW_CLOSE, BoardSetupWindow));
  EXPECT_EQ(WindowsManager->state, TWindowsManager::NORMAL);
  ActiveToolEngine = previous;
}

TEST_F(AppTest, ClosingTheMainWindowAsksForExit) {
  DispatchEvent(TEvent::Make(EVENT_WINDOW_CLOSE, MainWindow));
  ASSERT_EQ(QueuedEventCount(), 1);
  TEventRef exit = PollEvent();
  EXPECT_EQ(exit->id, EVENT_MENU_ACTION);
  // The command the close box queues. Dispatching it is what sets QuitRequested, so an exit by the
  // close box goes the way of a menu command.
  EXPECT_EQ(exit->data, 110);
  DispatchEvent(exit);
  EXPECT_EQ(QuitRequested, 1);
  QuitRequested = 0;
}

TEST_F(AppTest, ToolWindowsCloseBoxesHideThemAndClearTheirSwitch) {
  // Each window goes with the address of its toolbar switch, so the loop can set, check and put
  // back the switch itself. A close that hid the window but left the switch at 1 would make the
  // toolbar disagree with the screen.
  const std::pair<TGadgetRef, int32_t*> windows[] = {
      {TreeViewWindow, &GGToolbar->GGswitches->showLayersWindow},
      {ToolsWindow, &GGToolbar->GGswitches->showToolsWindow},
      {PresetsWindow, &GGToolbar->GGbrush->showBrushPresetsWindow},
      {ColorsWindow, &GGToolbar->GGcolor->showColorsWindow},
  };
  for (const auto& [window, shown] : windows) {
    const bool wasHidden = window->Hidden();
    const int32_t wasShown = *shown;
    window->Show();
    *shown = 1;
    DispatchEvent(TEvent::Make(EVENT_WINDOW_CLOSE, window));
    EXPECT_TRUE(window->Hidden()) << window->Text();
    EXPECT_EQ(*shown, 0) << window->Text();
    if (!wasHidden) window->Show();
    *shown = wasShown;
  }
}

TEST_F(AppTest, DialogCloseBoxesReturnToNormal) {
  WindowsManager->SetState(TWindowsManager::ABOUT);
  DispatchEvent(TEvent::Make(EVENT_WINDOW_CLOSE, AboutWindow));
  EXPECT_EQ(WindowsManager->state, TWindowsManager::NORMAL);
  // File > New opens Board Setup; its close box cancels the new board.
  DispatchEvent(TEvent::Make(EVENT_MENU_ACTION, nullptr, 101));
  ASSERT_EQ(WindowsManager->state, TWindowsManager::BOARD_SETUP);
  DispatchEvent(TEvent::Make(EVENT_WINDOW_CLOSE, BoardSetupWindow));
  EXPECT_EQ(WindowsManager->state, TWindowsManager::NORMAL);
  EXPECT_TRUE(BoardSetupWindow->Hidden());
  // The board made for the setup is gone and none takes its place.
  EXPECT_EQ(ActiveBoard, nullptr);
}

TEST_F(DropTest, ABoardFileIsLoadedAfterTheSaveFirstQuestion) {
  const std::string question =
      "The current image has been changed! Do you want to save it before loading a new one?";
  struct TCase {
    const char* name;
    bool board;
    int32_t modified;
    const char* boardPath;
    int32_t answer;      // to the question; unused when none is asked
    const char* named;   // the save requester's choice; "" cancels
    const char* save;    // SavePath afterwards
    const char* load;    // LoadPath afterwards
    const char* folder;  // lastAccessedDirectory afterwards
    bool asked;
  };
  // A drop does no file work itself; it leaves paths for the logic step. With a yes both SavePath
  // and LoadPath are set. A chosen name gets the board's extension, /named/new.png becoming
  // /named/new.qlr, and its folder is remembered instead of the dropped file's. Cancelling the
  // question or the naming leaves both paths empty, so the changed board stays.
  const TCase cases[] = {
      {"no board", false, 0, "", 0, "", "", "/in/a.qlr", "/in/", false},
      {"unchanged", true, 0, "", 0, "", "", "/in/a.qlr", "/in/", false},
      {"no", true, 1, "/b/cur.qlr", ANSWER_NO, "", "", "/in/a.qlr", "/in/", true},
      {"cancel", true, 1, "/b/cur.qlr", ANSWER_CANCEL, "", "", "", "/start/", true},
      {"yes, saved before", true, 1, "/b/cur.qlr", ANSWER_YES, "", "/b/cur.qlr", "/in/a.qlr",
       "/start/", true},
      {"yes, named now", true, 1, "", ANSWER_YES, "/named/new.png", "/named/new.qlr", "/in/a.qlr",
       "/named/", true},
      {"yes, naming cancelled", true, 1, "", ANSWER_YES, "", "", "", "/start/", true},
  };
  for (const TCase& c : cases) {
    // Every case starts from a new board, an empty queue and the folder /start/. For the first
    // case this is the second set-up in a row, which the replaced flag allows for.
    SetUp();
    if (!c.board) ActiveBoard = nullptr;
    BoardModified = c.modified;
    if (ActiveBoard) ActiveBoard->path = c.boardPath;
    Responder->answers = {c.answer};
    Responder->paths = {c.named};
    Drop("/in/a.qlr");
    EXPECT_EQ(SavePath, c.save) << c.name;
    EXPECT_EQ(LoadPath, c.load) << c.name;
    EXPECT_EQ(lastAccessedDirectory, c.folder) << c.name;
    // Stops the test on a mismatch, because the checks below index the records.
    ASSERT_EQ(Responder->records.empty(), !c.asked) << c.name;
    if (c.asked) {
      EXPECT_EQ(Responder->records[0].text, question) << c.name;
    }
    // A yes for a board without a path brings a second dialog, the save requester, also when it is
    // then cancelled. It proposes the last folder and the board's name: /start/ and Board 1.
    if (c.asked && c.answer == ANSWER_YES && c.boardPath[0] == 0) {
      ASSERT_EQ(Responder->records.size(), 2u) << c.name;
      EXPECT_EQ(Responder->records[1].title, "Save") << c.name;
      EXPECT_EQ(Responder->records[1].filter, "Quillora file:qlr") << c.name;
      EXPECT_EQ(Responder->records[1].path, "/start/Board 1") << c.name;
    }
    // Nothing of a drop waits in the queue; the logic step does the work.
    EXPECT_TRUE(Presses().empty()) << c.name;
    TearDown();
  }
  // The last case has torn down already; this set-up pairs with the tear-down gtest runs after the
  // test.
  SetUp();
}

TEST_F(DropTest, AnImageWaitsForTheTransformToolOnAColourLayersGroup) {
  struct TCase {
    const char* path;
    int32_t format;     // of the active layers group; 0: none
    bool transforming;  // a transform pending when it is dropped
    bool taken;
  };
  // The ending is compared with its case, so PICTURE.PNG is refused, and it must be the file's
  // own: in /p.png/a it belongs to the folder. A PNG is refused too when the active layers group
  // is PF_A8 or there is none.
  const TCase cases[] = {
      {"/p/a.png", PF_RGBA8888, false, true},  {"/p/a.jpg", PF_RGBA8888, false, true},
      {"/p/a.tga", PF_RGBA8888, false, true},  {"/p/a.bmp", PF_RGBA8888, false, true},
      {"/p/a.png", PF_RGBA8888, true, true},   {"/p/a.png", PF_A8, false, false},
      {"/p/a.png", 0, false, false},           {"/p/PICTURE.PNG", PF_RGBA8888, false, false},
      {"/p/a.psd", PF_RGBA8888, false, false}, {"/p/a.gif", PF_RGBA8888, false, false},
      {"/p.png/a", PF_RGBA8888, false, false},
  };
  for (const TCase& c : cases) {
    SetUp();
    if (c.format == 0)
      ActiveLayersGroup = nullptr;
    else
      ActiveLayersGroup->format = c.format;
    // Any pixmap will do, as the counting engine looks at nothing but whether one is there.
    if (c.transforming) engine->PixmapIN = TPixmap::Create(4, 4, PF_RGBA8888);
    Drop(c.path);
    // The pending transform is completed before the drop is looked at.
    EXPECT_EQ(engine->finished, c.transforming ? 1 : 0) << c.path;
    EXPECT_EQ(DroppedImagePath, c.taken ? c.path : "") << c.path;
    const auto presses = Presses();
    if (c.taken) {
      const auto& tools = GGbitmapLayer->GGtransform->TransformTools;
      // The order matters: the transform tool is chosen first, then its move button. Each press
      // carries as extra the group its button belongs to.
      ASSERT_EQ(presses.size(), 2u) << c.path;
      EXPECT_EQ(presses[0].first, GGbitmapLayer->IBtransform);
      EXPECT_EQ(presses[0].second, GGbitmapLayer);
      EXPECT_EQ(presses[1].first, tools->IBmove);
      EXPECT_EQ(presses[1].second, tools);
    } else {
      EXPECT_TRUE(presses.empty()) << c.path;
    }
    EXPECT_TRUE(LoadPath.empty()) << c.path;
    TearDown();
  }
  SetUp();
  // With the transform tool chosen already only its move is pressed; the
  // drop comes through the toolkit as a real one does.
  GGbitmapLayer->IBactiveTool = GGbitmapLayer->IBtransform;
  SimulateFileDrop(MainWindow.get(), "/p/b.png");
  ProcessToolkitEvents();
  // Guards the PollEvent below, which gives null on an empty queue.
  ASSERT_GT(QueuedEventCount(), 0);
  DispatchEvent(PollEvent());
  EXPECT_EQ(DroppedImagePath, "/p/b.png");
  const auto presses = Presses();
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].first, GGbitmapLayer->GGtransform->TransformTools->IBmove);
}

TEST_F(DropTest, APendingTransformIsCompletedBeforeMostCommands) {
  // Builds a button press as a toolbox would send it. The button's extra names its group, which is
  // how a press from the transform options is told from one elsewhere.
  auto from = [](const TObjectRef& group) {
    auto button = std::make_shared<TGadget>(GADGET_BUTTON, 0);
    button->extra = group;
    return TEvent::Make(EVENT_GADGET_ACTION, button);
  };
  auto menu = [](int32_t command) { return TEvent::Make(EVENT_MENU_ACTION, nullptr, command); };
  struct TCase {
    const char* name;
    TEventRef event;
    bool finishes;
  };
  // The menu cases sit at the edge of the exempt range: 700 completes the transform, 701 does not.
  // Undo and redo, 201 and 202, are exempt apart from that range. View changes and the transform's
  // own controls leave it pending so the user can go on with it.
  const TCase cases[] = {
      {"transform options", from(GGbitmapLayer->GGtransform), false},
      {"transform buttons", from(GGbitmapLayer->GGtransform->TransformTools), false},
      {"toolbar view", from(GGToolbar->GGview), false},
      {"toolbar switches", from(GGToolbar->GGswitches), false},
      {"select from the view",
       TEvent::Make(EVENT_GADGET_SELECT, nullptr, 0, 0, 0, 0, GGToolbar->GGview), false},
      {"undo", menu(201), false},
      {"redo", menu(202), false},
      {"view menu", menu(701), false},
      {"help menu", menu(805), false},
      {"other gadget", from(GGcolors), true},
      {"toolbar colour", from(GGToolbar->GGcolor), true},
      {"file menu", menu(101), true},
      {"last before the view menu", menu(700), true},
      {"window close", TEvent::Make(EVENT_WINDOW_CLOSE, ColorsWindow), true},
      {"drop", TEvent::Make(EVENT_WINDOW_ACCEPT, MainWindow, 0, 0, 0, 0, nullptr, "a.txt"), true},
      {"terminate", TEvent::Make(EVENT_APP_TERMINATE), true},
  };
  for (const TCase& c : cases) {
    engine->finished = 0;
    // Made pending anew for each case, since Finish clears it in the cases that complete.
    engine->PixmapIN = TPixmap::Create(4, 4, PF_RGBA8888);
    FilterGuiEvent(c.event);
    EXPECT_EQ(engine->finished, c.finishes ? 1 : 0) << c.name;
    if (c.finishes) {
      // Finish must run while the pointer has shape 3; the check after it sees shape 0 back. The
      // value is left from an earlier case when Finish did not run, so it is looked at just where
      // it did.
      EXPECT_EQ(engine->pointerDuringFinish, 3) << c.name;
    }
    EXPECT_EQ(CustomCursor->pointerType, 0) << c.name;
  }
  // Without a pending transform nothing happens.
  engine->finished = 0;
  engine->PixmapIN = nullptr;
  FilterGuiEvent(menu(101));
  EXPECT_EQ(engine->finished, 0);
}
