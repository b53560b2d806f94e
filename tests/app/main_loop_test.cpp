// The main loop's dispatch: pointer mapping into view space, the input state
// it keeps, events dropped while the tool engine is busy, suspend, and the
// close boxes of the windows.
#include <gtest/gtest.h>

#include "app/dialog_windows.h"
#include "app/main_event_loop.h"
#include "app/pending_file_operations.h"
#include "app/windows_manager.h"
#include "app_test_setup.h"
#include "document/view_state.h"
#include "foundation/input_state.h"
#include "platform/canvas_painter.h"
#include "tools/tool_engine.h"
#include "widgets/base/interface_windows.h"
#include "widgets/toolbar/toolbar.h"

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
  void SetUp() override {
    AppTest::SetUp();
    real = App;
    App = counting = std::make_shared<TCountingApplication>();
  }
  void TearDown() override {
    App = real;
    AppTest::TearDown();
  }
  std::shared_ptr<TApplication> real;
  std::shared_ptr<TCountingApplication> counting;
};

void SetView(int32_t rotation, int32_t flipH, int32_t flipV) {
  ViewRotation = rotation;
  ViewFlippedHorizontally = flipH;
  ViewFlippedVertically = flipV;
  ViewCenterX = 400;
  ViewCenterY = 300;
  SetGraphics(Canvas.get());
  SetDrawOrigin(-400, -300);
}

}  // namespace

TEST_F(AppTest, PointerMapsThroughTheViewRotationAndFlips) {
  struct TCase {
    int32_t rotation, flipH, flipV, x, y;
    float xP, yP;
    int32_t mouseX, mouseY;
  };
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
  ASSERT_EQ(Mouse.b1, 1);
  DispatchEvent(TEvent::Make(EVENT_APP_SUSPEND));
  EXPECT_EQ(LoopSuspended, 1);
  EXPECT_EQ(KeyDownFlags[32], 0);
  EXPECT_EQ(Mouse.b1, 0);
  const int32_t before = counting->steps;
  DispatchEvent(TEvent::Make(EVENT_TIMER_TICK, Timer60, 1));
  EXPECT_EQ(counting->steps, before);
  DispatchEvent(TEvent::Make(EVENT_APP_RESUME));
  EXPECT_EQ(LoopSuspended, 0);
  DispatchEvent(TEvent::Make(EVENT_TIMER_TICK, Timer60, 2));
  EXPECT_EQ(counting->steps, before + 1);
}

TEST_F(AppTest, CanvasLosingTheFocusForgetsHeldInput) {
  DispatchEvent(TEvent::Make(EVENT_MOUSE_DOWN, Canvas, 1));
  DispatchEvent(TEvent::Make(EVENT_KEY_DOWN, Canvas, 17));
  DispatchEvent(TEvent::Make(EVENT_GADGET_LOST_FOCUS, Canvas));
  EXPECT_EQ(KeyDownFlags[17], 0);
  EXPECT_EQ(Mouse.b1, 0);
}

TEST_F(AppTest, ABusyEngineDropsGuiMenuDropAndCloseEvents) {
  auto engine = std::make_shared<TToolEngine>();
  ActiveToolEngine = engine;
  engine->ready = 0;
  ColorsWindow->Show();
  GGToolbar->GGcolor->showColorsWindow = 1;
  DispatchEvent(TEvent::Make(EVENT_MENU_ACTION, nullptr, 101));
  DispatchEvent(TEvent::Make(EVENT_WINDOW_CLOSE, ColorsWindow));
  DispatchEvent(TEvent::Make(EVENT_WINDOW_CLOSE, MainWindow));
  DispatchEvent(TEvent::Make(EVENT_APP_TERMINATE));
  DispatchEvent(TEvent::Make(EVENT_WINDOW_ACCEPT, MainWindow, 0, 0, 0, 0, nullptr, "a.png"));
  EXPECT_EQ(QueuedEventCount(), 0);
  EXPECT_EQ(WindowsManager->state, TWindowsManager::NORMAL);
  EXPECT_FALSE(ColorsWindow->Hidden());
  EXPECT_EQ(DroppedImagePath, "");
  engine->ready = 1;
  DispatchEvent(TEvent::Make(EVENT_WINDOW_CLOSE, ColorsWindow));
  EXPECT_TRUE(ColorsWindow->Hidden());
  EXPECT_EQ(GGToolbar->GGcolor->showColorsWindow, 0);
  DispatchEvent(TEvent::Make(EVENT_MENU_ACTION, nullptr, 101));
  EXPECT_EQ(WindowsManager->state, TWindowsManager::BOARD_SETUP);
  WindowsManager->SetState(TWindowsManager::NORMAL);
  ActiveToolEngine = nullptr;
}

TEST_F(AppTest, ClosingTheMainWindowAsksForExit) {
  DispatchEvent(TEvent::Make(EVENT_WINDOW_CLOSE, MainWindow));
  ASSERT_EQ(QueuedEventCount(), 1);
  TEventRef exit = PollEvent();
  EXPECT_EQ(exit->id, EVENT_MENU_ACTION);
  EXPECT_EQ(exit->data, 110);
  DispatchEvent(exit);
  EXPECT_EQ(QuitRequested, 1);
  QuitRequested = 0;
}

TEST_F(AppTest, ToolWindowsCloseBoxesHideThemAndClearTheirSwitch) {
  const std::pair<TGadgetRef, int32_t*> windows[] = {
      {TreeViewWindow, &GGToolbar->GGswitches->showLayersWindow},
      {ToolsWindow, &GGToolbar->GGswitches->showToolsWindow},
      {PresetsWindow, &GGToolbar->GGbrush->showBrushPresetsWindow},
      {ColorsWindow, &GGToolbar->GGcolor->showColorsWindow},
  };
  for (const auto& [window, shown] : windows) {
    window->Show();
    *shown = 1;
    DispatchEvent(TEvent::Make(EVENT_WINDOW_CLOSE, window));
    EXPECT_TRUE(window->Hidden()) << window->Text();
    EXPECT_EQ(*shown, 0) << window->Text();
  }
}

TEST_F(AppTest, DialogCloseBoxesReturnToNormal) {
  WindowsManager->SetState(TWindowsManager::ABOUT);
  DispatchEvent(TEvent::Make(EVENT_WINDOW_CLOSE, AboutWindow));
  EXPECT_EQ(WindowsManager->state, TWindowsManager::NORMAL);
  WindowsManager->SetState(TWindowsManager::BOARD_SETUP);
  DispatchEvent(TEvent::Make(EVENT_WINDOW_CLOSE, BoardSetupWindow));
  EXPECT_EQ(WindowsManager->state, TWindowsManager::NORMAL);
  EXPECT_TRUE(BoardSetupWindow->Hidden());
}
