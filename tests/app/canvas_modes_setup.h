// What the shell tests of the pose, perspective and text modes share: a
// board opened without fitting it to the canvas (scale 1, so view points
// are board pixels), the pointer put on view points through the canvas's
// own events, and logic steps on the test clock.
#pragma once

#include <cmath>
#include <cstdint>

#include "app/files/board_activation.h"
#include "app/loop/main_event_loop.h"
#include "app/windows/windows_manager.h"
#include "app_test_setup.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/picture_panel.h"
#include "document/records/undo_manager.h"
#include "document/view_state.h"
#include "foundation/input_state.h"
#include "panels/dialogs/text_dialog.h"
#include "platform/canvas_painter.h"
#include "platform/gui_test_driver.h"
#include "widgets/base/interface_windows.h"

inline constexpr int32_t LeftControlKey = 162;

class CanvasModesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    if (ActiveBoard) CloseActiveBoard();
    TransformMode = "translate";
  }
  void TearDown() override {
    InputKeyUp(LeftControlKey);
    if (Mouse.b1 == 1) Release();
    // The Text window is left as its close box leaves it, so that no
    // pending edit outlives the test.
    if (WindowsManager->state == TWindowsManager::ENTER_TEXT) GGenterText->Ok();
    if (WindowsManager->state != TWindowsManager::NORMAL)
      WindowsManager->SetState(TWindowsManager::NORMAL);
    if (ActiveBoard) CloseActiveBoard();
    TransformMode = "translate";
    AppTest::TearDown();
  }

  // A new open board of the page size at scale 1, its top-left at (0, 0)
  // of the view.
  static void OpenBoard(int32_t width, int32_t height) {
    const int32_t canvasWidth = CanvasWidth, canvasHeight = CanvasHeight;
    CanvasWidth = CanvasHeight = 0;  // nothing to fit into
    auto parameters = std::make_shared<TBoardParameters>();
    parameters->MakeForSize(width, height);
    auto board = std::make_shared<TBoard>();
    ActiveBoard = board;
    board->Make(parameters);
    OpenActiveBoard();
    CanvasWidth = canvasWidth;
    CanvasHeight = canvasHeight;
    UndoManager->Reset();
  }
  // Such a board of 600 x 400 with one panel over the whole page.
  static std::shared_ptr<TPicturePanel> OpenBoardWithPanel() {
    OpenBoard(600, 400);
    return ActiveBoard->AddPanel(ActiveBoard->x, ActiveBoard->y, 600, 400, 0);
  }

  // The canvas pixel nearest to view point (x, y) (the view neither turned
  // nor flipped), the pointer moved there. Every pointer event carries the
  // modifiers held, as the window system reports them.
  static void PointAt(double x, double y) {
    float ox = 0, oy = 0;
    if (TGraphicsRef graphics = CanvasGraphics(Canvas.get())) {
      ox = graphics->state.xOrigin;
      oy = graphics->state.yOrigin;
    }
    SimulateMouseMove(Canvas.get(), static_cast<int32_t>(std::lround(x + ox + ViewCenterX)),
                      static_cast<int32_t>(std::lround(y + oy + ViewCenterY)), HeldModifiers());
    Pump();
  }
  static void Press() {
    SimulateMousePress(Canvas.get(), 1, Mouse.x, Mouse.y, HeldModifiers());
    Pump();
  }
  static void Release() {
    SimulateMouseRelease(Canvas.get(), 1, Mouse.x, Mouse.y, HeldModifiers());
    Pump();
  }
  static void Steps(int32_t count = 1) {
    for (int32_t i = 0; i < count; ++i) {
      FakeNow += 16;
      RunLogicStep();
    }
  }
  // Press at (x, y), move by (dx, dy) in four steps, release; a step after
  // each.
  static void Drag(double x, double y, double dx, double dy) {
    PointAt(x, y);
    Press();
    Steps();
    for (int32_t i = 1; i <= 4; ++i) {
      PointAt(x + dx * i / 4, y + dy * i / 4);
      Steps();
    }
    Release();
    Steps();
  }
  // A key hit in one logic step.
  static void HitKey(int32_t key) {
    InputKeyDown(key);
    Steps();
    InputKeyUp(key);
    Steps();
  }
};
