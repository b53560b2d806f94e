// The panel mode and the panel resize engine through the logic step: the
// pointer and keys set as the event loop sets them, then one logic step at
// a time.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/application/panel_resize_engine.h"
#include "app/files/board_activation.h"
#include "app/loop/main_event_loop.h"
#include "app/windows/windows_manager.h"
#include "app_test_setup.h"
#include "document/active_elements.h"
#include "document/board.h"
#include "document/picture_panel.h"
#include "document/records/panel_transform_move_record.h"
#include "document/records/panel_transform_shape_record.h"
#include "document/records/undo_manager.h"
#include "document/view_state.h"
#include "foundation/foundation_hooks.h"
#include "foundation/input_state.h"
#include "panels/dialogs/board_setup.h"
#include "platform/gui_test_driver.h"
#include "raster/start_up_limits.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/shortcut_table.h"

namespace {

constexpr double PanelW = 200, PanelH = 150;

class PanelModeTest : public AppTest {
 protected:
  std::shared_ptr<TPicturePanel> panel;
  double x0 = 0, y0 = 0;

  void SetUp() override {
    AppTest::SetUp();
    if (ActiveBoard) CloseActiveBoard();
    NewBoard();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ActiveBoard);
    SnapEnabled = 0;
    TransformMode = "translate";
    PanelHandlePoint = 1;
    PanelTransformFrame = PanelTransformContent = 1;
    x0 = Canvas->Width() / 2 - 100;
    y0 = Canvas->Height() / 2 - 75;
    panel = ActiveBoard->AddPanel(x0, y0, PanelW, PanelH, 0);
    ASSERT_TRUE(panel);
    ChangeSelectedElementB(panel.get());
    ASSERT_EQ(SelectedElement.get(), panel.get());
    UndoManager->Reset();
    Mouse.b1 = 0;
  }
  void TearDown() override {
    KeyDownFlags.fill(0);
    Mouse.b1 = 0;
    ViewMirrorFactorX = ViewMirrorFactorY = 1;
    ViewFlippedHorizontally = ViewFlippedVertically = 0;
    AppTest::TearDown();
  }

  // One logic step with the pointer at (x, y) and button 1 as given.
  static void Step(double x, double y, bool down) {
    Mouse.xP = static_cast<float>(x);
    Mouse.yP = static_cast<float>(y);
    Mouse.b1 = down ? 1 : 0;
    RunLogicStep();
  }
  // Press at the start, each further point held, release at the last.
  static void Drag(const std::vector<std::pair<double, double>>& points) {
    for (const auto& [x, y] : points) Step(x, y, true);
    Step(points.back().first, points.back().second, false);
  }
  static void Key(int32_t code) {
    InputKeyDown(code);
    InputKeyUp(code);
  }
  // The panel the board holds now (an undone shape change replaces it).
  static TPicturePanel& BoardPanel() {
    return *std::dynamic_pointer_cast<TPicturePanel>(ActiveBoard->Panels->back());
  }
};

TEST_F(PanelModeTest, OnlyAPressInsideTheFrameStartsADrag) {
  struct Case {
    double dx, dy;
    bool drags;
  };
  for (const Case& c : std::vector<Case>{{1, 1, true},
                                         {PanelW / 2, PanelH / 2, true},
                                         {0, 20, false},  // on the left edge line
                                         {-1, 20, false},
                                         {20, PanelH, false},
                                         {PanelW + 1, 20, false}}) {
    Step(x0 + c.dx, y0 + c.dy, true);
    EXPECT_EQ(ModeOperation, c.drags ? 1 : 0) << c.dx << "," << c.dy;
    EXPECT_EQ(MouseOverPanel, c.drags ? 1 : 0);
    Step(x0 + c.dx, y0 + c.dy, false);
    EXPECT_EQ(ModeOperation, 0);
    EXPECT_DOUBLE_EQ(panel->x, x0);
  }
  // A press without motion leaves nothing to undo.
  EXPECT_EQ(UndoManager->LastState, nullptr);
}

TEST_F(PanelModeTest, MovesInEveryDirectionAreUndoable) {
  for (auto [dx, dy] : std::vector<std::pair<double, double>>{{30, 20}, {-25, -15}, {0, -7}}) {
    const double sx = panel->x, sy = panel->y;
    Drag({{sx + 50, sy + 50}, {sx + 50 + dx / 2, sy + 50 + dy / 2}, {sx + 50 + dx, sy + 50 + dy}});
    EXPECT_DOUBLE_EQ(panel->x, sx + dx) << dx;
    EXPECT_DOUBLE_EQ(panel->y, sy + dy) << dy;
    EXPECT_DOUBLE_EQ(panel->w, PanelW);
    ASSERT_TRUE(dynamic_cast<TUPanelTransformMove*>(UndoManager->LastState.get()));
    UndoManager->Undo();
    EXPECT_DOUBLE_EQ(panel->x, sx) << dx;
    EXPECT_DOUBLE_EQ(panel->y, sy) << dy;
    UndoManager->Redo();
    EXPECT_DOUBLE_EQ(panel->x, sx + dx);
  }
}

TEST_F(PanelModeTest, TheHandlePointSnapsExceptTheCentre) {
  // Another panel's left edge is the one snap line near the moved corner.
  SnapEnabled = 1;
  ShowBoardAreasFrames = ShowBoardGuidesForPanels = ShowPanelsOuterFrame = ShowGrid = 0;
  ShowPanelsGuides = 1;
  auto other = ActiveBoard->AddPanel(x0 + 40, y0 + 400, 100, 100, 0);
  ChangeSelectedElementB(panel.get());
  struct Case {
    int32_t handle;
    double expectedX;
  };
  // The pointer moves 38.5 to the right: 1.5 short of the line at x0 + 40.
  for (const Case& c : {Case{1, x0 + 40}, Case{5, x0 + 38}}) {
    PanelHandlePoint = c.handle;
    panel->CalculateFrame();
    Drag({{x0 + 100, y0 + 50}, {x0 + 138, y0 + 50}});
    EXPECT_DOUBLE_EQ(panel->x, c.expectedX) << c.handle;
    UndoManager->Undo();
    EXPECT_DOUBLE_EQ(panel->x, x0);
  }
  // Resting on the line, small motions keep the panel there.
  PanelHandlePoint = 1;
  panel->CalculateFrame();
  Drag({{x0 + 100, y0 + 50}, {x0 + 138, y0 + 50}, {x0 + 139, y0 + 50}, {x0 + 140, y0 + 51}});
  EXPECT_DOUBLE_EQ(panel->x, x0 + 40);
  EXPECT_DOUBLE_EQ(panel->y, y0 + 1);
  UndoManager->Undo();
  UndoManager->Undo();
  ASSERT_DOUBLE_EQ(panel->x, x0);

  // A scale from the top-left corner pulls the dragged corner onto the
  // line 0.59 beyond it; from the centre it does not.
  ChooseTransformMode("scale");
  PanelTransformContent = 0;
  auto line = ActiveBoard->AddPanel(x0 + PanelW + 30, y0 + 400, 100, 100, 0);
  ChangeSelectedElementB(panel.get());
  for (const Case& c : {Case{1, PanelW + 30}, Case{5, PanelW + std::sqrt(24.0 * 24 + 17 * 17)}}) {
    PanelHandlePoint = c.handle;
    panel->CalculateFrame();
    Drag({{x0 + 100, y0 + 50}, {x0 + 124, y0 + 67}});
    EXPECT_NEAR(panel->w, c.expectedX, 1e-9) << c.handle;
    UndoManager->Undo();  // puts a copy in the panel's place
    for (const auto& element : *ActiveBoard->Panels)
      if (auto restored = std::dynamic_pointer_cast<TPicturePanel>(element);
          restored && restored->w == PanelW)
        panel = restored;
    ChangeSelectedElementB(panel.get());
    ASSERT_DOUBLE_EQ(panel->x, x0);
  }
  line->hidden = 1;
  other->hidden = 1;
}

TEST_F(PanelModeTest, ArrowsNudgeWithTheNudgeRecord) {
  struct Case {
    int32_t key;
    bool ctrl;
    bool flipped;
    double dx, dy;
  };
  const double s = ActiveBoard->scale;
  for (const Case& c : std::vector<Case>{{37, false, false, -1, 0},
                                         {39, false, false, 1, 0},
                                         {38, false, false, 0, -1},
                                         {40, true, false, 0, 10},
                                         {39, false, true, -1, 0},
                                         {40, false, true, 0, -1}}) {
    UndoManager->Reset();
    ViewMirrorFactorX = ViewMirrorFactorY = c.flipped ? -1.0f : 1.0f;
    if (c.ctrl) InputKeyDown(162);
    const double sx = panel->x, sy = panel->y;
    Key(c.key);
    Step(x0 - 50, y0 - 50, false);
    InputKeyUp(162);
    EXPECT_NEAR(panel->x, sx + c.dx * s, 1e-9) << c.key;
    EXPECT_NEAR(panel->y, sy + c.dy * s, 1e-9) << c.key;
    // Before and after the first nudge.
    EXPECT_EQ(UndoManager->StoredStates.size(), 2u) << c.key;
  }
  ViewMirrorFactorX = ViewMirrorFactorY = 1;
  // A second nudge of the same panel adds only its after-record: the last
  // record already stands for the state before it.
  UndoManager->Reset();
  const double sx = panel->x;
  Key(39);
  Step(x0 - 50, y0 - 50, false);
  Key(39);
  Step(x0 - 50, y0 - 50, false);
  EXPECT_EQ(UndoManager->StoredStates.size(), 3u);
  EXPECT_NEAR(panel->x, sx + 2 * s, 1e-9);
  UndoManager->Undo();
  EXPECT_NEAR(panel->x, sx + s, 1e-9);
  UndoManager->Undo();
  EXPECT_NEAR(panel->x, sx, 1e-9);
}

TEST_F(PanelModeTest, ScaleFollowsTheDistanceAwayFromTheHandle) {
  ChooseTransformMode("scale");
  PanelTransformContent = 0;  // the frame alone: no pixel work
  struct Case {
    int32_t handle;
    double dx, dy;
    double dw;  // expected width change
  };
  for (const Case& c : std::vector<Case>{
           {1, 40, 30, 50},     // toward the lower right grows
           {3, 40, 30, -50},    // from the lower-right handle it shrinks
           {1, -40, -30, -50},  // back toward the handle shrinks
           {2, -40, 30, 50},    // the upper-right handle grows to the left
           {1, 0, 30, 0},       // a purely vertical motion has no sign
           {1, -180, 0, 0},     // narrower than 50: refused
       }) {
    PanelHandlePoint = c.handle;
    panel->CalculateFrame();
    const double w = panel->w, h = panel->h;
    const double px = x0 + PanelW / 2, py = y0 + PanelH / 2;
    Drag({{px, py}, {px + c.dx, py + c.dy}});
    EXPECT_NEAR(panel->w, w + c.dw, 1e-6) << c.handle << " " << c.dx << "," << c.dy;
    EXPECT_NEAR(panel->h / panel->w, h / w, 1e-9);
    if (c.dw != 0) {
      ASSERT_TRUE(UndoManager->SpecialOneStateUndo);
      UndoManager->Undo();
    }
    panel = std::dynamic_pointer_cast<TPicturePanel>(ActiveBoard->Panels->back());
    ChangeSelectedElementB(panel.get());
    EXPECT_NEAR(panel->w, PanelW, 1e-6);
  }
}

TEST_F(PanelModeTest, ASecondScaleKeepsTheFirstCopySoOneUndoReturnsBeforeBoth) {
  ChooseTransformMode("scale");
  PanelTransformContent = 0;
  const double px = x0 + 100, py = y0 + 75;
  Drag({{px, py}, {px + 40, py + 30}});
  const TUndoStateRef first = UndoManager->SpecialOneStateUndo;
  ASSERT_TRUE(first);
  Drag({{px, py}, {px + 40, py + 30}});
  EXPECT_EQ(UndoManager->SpecialOneStateUndo, first);
  EXPECT_NEAR(panel->w, PanelW + 100, 1e-6);
  // A rotation of the same panel keeps it too.
  ChooseTransformMode("rotate");
  Drag({{px, py}, {px + 36, py}});
  EXPECT_NEAR(panel->angle, 20, 1e-9);
  EXPECT_EQ(UndoManager->SpecialOneStateUndo, first);
  UndoManager->Undo();
  EXPECT_NEAR(BoardPanel().w, PanelW, 1e-6);
  EXPECT_NEAR(BoardPanel().angle, 0, 1e-9);
  EXPECT_FALSE(UndoManager->SpecialOneStateUndo);
  // The later drags' change flag ended with them: a drag that changes
  // nothing keeps no copy.
  panel = std::dynamic_pointer_cast<TPicturePanel>(ActiveBoard->Panels->back());
  ChangeSelectedElementB(panel.get());
  ChooseTransformMode("scale");
  Drag({{px, py}, {px, py + 30}});
  EXPECT_FALSE(UndoManager->SpecialOneStateUndo);
}

TEST_F(PanelModeTest, ContentTooBigForTheBufferIsRefused) {
  ChooseTransformMode("scale");
  const int32_t limit = PanelMaxSize;
  PanelMaxSize = std::max(panel->nTilesX, panel->nTilesY) * 64;
  const double px = x0 + 100, py = y0 + 75;
  Drag({{px, py}, {px + 40, py + 30}});
  PanelMaxSize = limit;
  EXPECT_NEAR(panel->w, PanelW, 1e-6);
  EXPECT_EQ(StatusTextLeft, "Transforming not possible - size too big!");
  EXPECT_DOUBLE_EQ(panel->trScale, 1);
  // Nothing changed: no copy is kept.
  EXPECT_FALSE(UndoManager->SpecialOneStateUndo);
}

TEST_F(PanelModeTest, TheSelectFromSceneKeyPicksAPanelAndHoldsDragsAndNudges) {
  auto other = ActiveBoard->AddPanel(x0 + 300, y0, 100, 100, 0);
  ChangeSelectedElementB(panel.get());
  const int32_t key = SelectFromSceneShortcut->keyCode;
  InputKeyDown(key);
  Key(39);
  // A press inside this panel starts no move; one on the other selects it.
  Step(x0 + 50, y0 + 50, true);
  Mouse.h1 = 0;
  Step(x0 + 80, y0 + 50, true);
  EXPECT_EQ(ModeOperation, 0);
  EXPECT_EQ(SelectFromSceneActive, 1);
  EXPECT_DOUBLE_EQ(panel->x, x0);
  Step(x0 + 80, y0 + 50, false);
  Mouse.h1 = 1;
  Step(x0 + 350, y0 + 50, true);
  EXPECT_EQ(ActivePanel, other);
  EXPECT_EQ(SelectedElement.get(), other.get());
  InputKeyUp(key);
  Step(x0 + 350, y0 + 50, false);
  EXPECT_EQ(SelectFromSceneActive, 0);
  EXPECT_DOUBLE_EQ(panel->x, x0);
  EXPECT_EQ(UndoManager->LastState, nullptr);
}

// ---- the resize engine ----

class PanelResizeTest : public PanelModeTest {
 protected:
  void SetUp() override {
    PanelModeTest::SetUp();
    ChooseTransformMode("pointer");
    PanelResizeEngine->state = TPanelResizeEngine::IDLE;
  }
};

TEST_F(PanelResizeTest, EdgesAreFoundWithinFivePixels) {
  struct Case {
    double x, y;
    int32_t direction;  // 0: none
  };
  using E = TPanelResizeEngine;
  for (const Case& c : std::vector<Case>{{x0 - 5, y0 + 50, E::LEFT},
                                         {x0 - 6, y0 + 50, 0},
                                         {x0 + 1, y0 + 1, E::LEFT},  // the corner: left first
                                         {x0 + PanelW + 5, y0 + 50, E::RIGHT},
                                         {x0 + 50, y0 - 5, E::TOP},
                                         {x0 + 50, y0 + PanelH + 4, E::BOTTOM},
                                         {x0 + 50, y0 + 50, 0}}) {
    Step(c.x, c.y, false);
    EXPECT_EQ(PanelResizeEngine->mouseOver, c.direction ? 1 : 0) << c.x << "," << c.y;
    if (c.direction) {
      EXPECT_EQ(PanelResizeEngine->direction, c.direction) << c.x << "," << c.y;
    }
    EXPECT_EQ(MouseOverPanel, 1);
  }
}

TEST_F(PanelResizeTest, ReleasingMovesTheGrabbedEdgeAndTheFrameKeepsFiftyPixels) {
  struct Case {
    double x, y;    // where the edge is grabbed
    double dx, dy;  // how far it is dragged
    double left, top, width, height;
  };
  const std::vector<Case> cases = {
      {x0 + 2, y0 + 50, -20, 0, x0 - 20, y0, PanelW + 20, PanelH},  // left edge outward
      {x0 + 2, y0 + 50, 20, 0, x0 + 20, y0, PanelW - 20, PanelH},   // and inward
      {x0 + PanelW, y0 + 50, 30, 0, x0, y0, PanelW + 30, PanelH},
      {x0 + 50, y0 + PanelH, 0, -40, x0, y0, PanelW, PanelH - 40},
      {x0 + 50, y0, 0, 10, x0, y0 + 10, PanelW, PanelH - 10},
      // Past the opposite edge: the frame stops at 50.
      {x0 + PanelW, y0 + 50, -400, 0, x0, y0, 50, PanelH},
      {x0 + 50, y0, 0, 300, x0, y0 + PanelH - 50, PanelW, 50},
  };
  for (const Case& c : cases) {
    Step(c.x, c.y, false);
    Step(c.x, c.y, true);
    ASSERT_EQ(PanelResizeEngine->state, TPanelResizeEngine::ACTIVE);
    Step(c.x + c.dx / 2, c.y + c.dy / 2, true);
    Step(c.x + c.dx, c.y + c.dy, true);
    EXPECT_DOUBLE_EQ(panel->w, PanelW);  // only the release resizes
    Step(c.x + c.dx, c.y + c.dy, false);
    EXPECT_EQ(PanelResizeEngine->state, TPanelResizeEngine::IDLE);
    TPicturePanel& now = BoardPanel();
    EXPECT_NEAR(now.x, c.left, 1e-9) << c.x << "," << c.y << " by " << c.dx << "," << c.dy;
    EXPECT_NEAR(now.y, c.top, 1e-9);
    EXPECT_NEAR(now.w, c.width, 1e-9);
    EXPECT_NEAR(now.h, c.height, 1e-9);
    ASSERT_TRUE(UndoManager->SpecialOneStateUndo);
    UndoManager->Undo();
    panel = std::dynamic_pointer_cast<TPicturePanel>(ActiveBoard->Panels->back());
    ChangeSelectedElementB(panel.get());
    EXPECT_NEAR(panel->w, PanelW, 1e-9);
    EXPECT_NEAR(panel->x, x0, 1e-9);
  }
}

TEST_F(PanelResizeTest, ADraggedEdgeLandsOnASnapLineWithinTwo) {
  SnapEnabled = 1;
  ShowBoardAreasFrames = ShowBoardGuidesForPanels = ShowPanelsOuterFrame = ShowGrid = 0;
  ShowPanelsGuides = 1;
  auto other = ActiveBoard->AddPanel(x0 + PanelW + 30, y0 + 400, 100, 100, 0);
  ChangeSelectedElementB(panel.get());
  Step(x0 + PanelW, y0 + 50, false);
  Step(x0 + PanelW, y0 + 50, true);
  Step(x0 + PanelW + 28.5, y0 + 50, true);
  EXPECT_DOUBLE_EQ(PanelResizeEngine->xMouse, x0 + PanelW + 30);
  Step(x0 + PanelW + 28.5, y0 + 50, false);
  EXPECT_NEAR(panel->w, PanelW + 30, 1e-9);
  other->hidden = 1;
}

TEST_F(PanelResizeTest, ChoosingAnotherTransformDropsTheHighlightButEndsAGrabbedEdge) {
  Step(x0 + 1, y0 + 50, false);
  ASSERT_EQ(PanelResizeEngine->mouseOver, 1);
  ChooseTransformMode("rotate");
  Step(x0 + 1, y0 + 50, false);
  EXPECT_EQ(PanelResizeEngine->mouseOver, 0);
  ChooseTransformMode("pointer");
  Step(x0 + 1, y0 + 50, true);
  ASSERT_EQ(PanelResizeEngine->state, TPanelResizeEngine::ACTIVE);
  ChooseTransformMode("translate");
  Step(x0 - 9, y0 + 50, true);
  EXPECT_DOUBLE_EQ(panel->x, x0);  // no move starts under a grabbed edge
  Step(x0 - 9, y0 + 50, false);
  EXPECT_EQ(PanelResizeEngine->state, TPanelResizeEngine::IDLE);
  EXPECT_NEAR(panel->w, PanelW + 10, 1e-9);
}

// Pixels of the canvas frame in the colour along a vertical line.
int32_t PixelsOfColor(const TPixmap& frame, int32_t x, int32_t y0, int32_t y1, uint32_t rgb) {
  int32_t count = 0;
  for (int32_t y = y0; y <= y1; y++)
    if ((frame.ReadPixel(x, y) & 0xFFFFFFu) == rgb) count++;
  return count;
}

TEST_F(PanelResizeTest, TheDraggedEdgeIsDrawnWithItsExtensionsUnlessTheSpaceBarIsHeld) {
  // The frame line colour stands out from the page and the workspace.
  auto* border = panel->BorderSplineLayer.get();
  ASSERT_TRUE(border);
  auto grab = [] {
    Canvas->Redraw();
    Pump();
    return GrabGadgetPixmap(Canvas.get());
  };
  Step(x0 + 2, y0 + 50, false);
  Step(x0 + 2, y0 + 50, true);
  Step(x0 - 38, y0 + 50, true);  // 40 outward
  const int32_t line = static_cast<int32_t>(x0 - 40);
  const TPixmapRef out = grab();
  ASSERT_TRUE(out);
  const uint32_t lineColor = out->ReadPixel(line, static_cast<int32_t>(y0 + 75)) & 0xFFFFFFu;
  // The moved edge is drawn from the top to the bottom of the frame...
  EXPECT_GE(PixelsOfColor(*out, line, static_cast<int32_t>(y0 + 5),
                          static_cast<int32_t>(y0 + PanelH - 5), lineColor),
            PanelH - 12);
  // ...and the top edge is extended to it.
  const int32_t mid = static_cast<int32_t>(x0 - 20);
  EXPECT_EQ(out->ReadPixel(mid, static_cast<int32_t>(y0)) & 0xFFFFFFu, lineColor);
  InputKeyDown(32);
  const TPixmapRef hidden = grab();
  InputKeyUp(32);
  ASSERT_TRUE(hidden);
  EXPECT_LT(PixelsOfColor(*hidden, line, static_cast<int32_t>(y0 + 5),
                          static_cast<int32_t>(y0 + PanelH - 5), lineColor),
            10);
  // Inward, the top edge is not extended.
  Step(x0 + 42, y0 + 50, true);
  const TPixmapRef in = grab();
  ASSERT_TRUE(in);
  EXPECT_NE(in->ReadPixel(mid, static_cast<int32_t>(y0)) & 0xFFFFFFu, lineColor);
  Step(x0 + 2, y0 + 50, false);
}

}  // namespace
