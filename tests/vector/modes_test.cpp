// The canvas modes of poses, texts and perspective guides, and paper
// navigation, driven step by step on an injected clock.
#include <cmath>

#include "document/records/undo_manager.h"
#include "platform/system.h"
#include "vector/modes/paper_navigation.h"
#include "vector/modes/perspective_mode.h"
#include "vector/modes/pose_mode.h"
#include "vector/modes/text_mode.h"
#include "vector/perspective/perspective.h"
#include "vector/poses/pose.h"
#include "vector/poses/poses_group.h"
#include "vector/text/text.h"
#include "vector/text/texts_group.h"
#include "vector_test_setup.h"

namespace {

// Each row of joints holds x, y, id and parentID. The offsets are relative to the parent, so once
// linked, joint 1 lies at (0, -40) and joint 2, used as the hand below, at (30, -40).
std::shared_ptr<TPose> Figure() {
  auto pose = std::make_shared<TPose>();
  pose->Make();
  pose->name = "Figure";
  const int32_t joints[][4] = {{0, 0, 0, -1}, {0, -40, 1, 0}, {30, 0, 2, 1}};
  for (const auto& j : joints) {
    TJoint* joint = pose->AddJoint(j[0], j[1], 10, 0);
    joint->id = j[2];
    joint->parentID = j[3];
  }
  // Parents are found by id, so linking has to wait until every joint has been added and given its
  // ids.
  pose->SetJointsLinks(0);
  return pose;
}

}  // namespace

class ModeTest : public VectorTest {
 protected:
  void SetUp() override {
    VectorTest::SetUp();
    ModeOperation = 0;
    panel = board->AddPanel(100, 100, 300, 200, 0);
    // The injected clock reads the fixture's own counter, so time moves only when a test changes
    // now.
    SetMillisecondClock([this] { return now; });
  }
  void TearDown() override {
    // The clock function holds a pointer to this fixture, so it is taken out before the fixture is
    // destroyed.
    SetMillisecondClock(nullptr);
    ModeOperation = 0;
    ViewToolMode = "none";
    VectorTest::TearDown();
  }
  // One logic step with the pointer at (x, y) and the left button held or
  // not; a press is a hit in the step it starts.
  void Step(double x, double y, bool down, const std::function<void()>& logic) {
    // The hit flag needs the button state of the previous step, so it is set before b1 is
    // overwritten. Steps down, down, up give h1 = 1, 0, 0.
    Mouse.h1 = down && Mouse.b1 == 0 ? 1 : 0;
    Mouse.b1 = down ? 1 : 0;
    Mouse.xP = static_cast<float>(x);
    Mouse.yP = static_cast<float>(y);
    logic();
    ClearKeyHitsBuffered();
  }
  int64_t now = 1000;
  std::shared_ptr<TPicturePanel> panel;
};

class PoseModeTest : public ModeTest {
 protected:
  void SetUp() override {
    ModeTest::SetUp();
    // The preset has to be set first, because AddPose builds the new pose from it and makes that
    // pose active.
    CurrentPosePreset = Figure();
    group = std::dynamic_pointer_cast<TPosesGroup>(panel->AddPosesGroup(0));
    group->AddPose(0);
    pose = std::dynamic_pointer_cast<TPose>(ActivePose);
    // The history starts empty, so the record counts in the tests cover only what the mode stores.
    UndoManager->Reset();
  }
  void Run(const std::string& tool, double x, double y, bool down) {
    Step(x, y, down, [&] { mode.Logic(tool); });
  }
  TPoseMode mode;
  std::shared_ptr<TPosesGroup> group;
  std::shared_ptr<TPose> pose;
};

TEST_F(PoseModeTest, DragsInAnyDirectionAreUndoable) {
  for (const auto& tool : {"translate", "rotate", "scale"}) {
    for (double d : {-20.0, 20.0}) {
      SCOPED_TRACE(std::string(tool) + " " + std::to_string(d));
      UndoManager->Reset();
      // The hand is watched instead of the pose position because it lies away from the centre
      // joint, so turning or scaling shows up there too.
      const double hand = pose->Joints[2]->x, handY = pose->Joints[2]->y;
      Run(tool, 300, 300, true);
      Run(tool, 300 + d, 300 + d, true);
      Run(tool, 300 + d, 300 + d, false);
      EXPECT_EQ(ModeOperation, 0);
      // One drag leaves two records, the figure before it and the figure after it. Undo then puts
      // the hand back, so the next tool and direction start from the same figure.
      EXPECT_EQ(UndoManager->StoredStates.size(), 2u);
      EXPECT_FALSE(std::fabs(pose->Joints[2]->x - hand) < 1e-9 &&
                   std::fabs(pose->Joints[2]->y - handY) < 1e-9);
      UndoManager->Undo();
      EXPECT_NEAR(pose->Joints[2]->x, hand, 1e-9);
      EXPECT_NEAR(pose->Joints[2]->y, handY, 1e-9);
    }
  }
}

TEST_F(PoseModeTest, AJointMovedLessThanAPixelStoresNothing) {
  // A drag of 0.5 in x and y stays below the one-pixel limit and stores nothing, while exactly 1.0
  // already counts as a move and stores two records.
  for (double d : {0.5, 1.0}) {
    SCOPED_TRACE(d);
    UndoManager->Reset();
    const double x = pose->CenterJoint->x, y = pose->CenterJoint->y;
    Run("pointer", x, y, true);
    ASSERT_EQ(ModeOperation, 4);
    Run("pointer", x + d, y + d, true);
    Run("pointer", x + d, y + d, false);
    EXPECT_EQ(ModeOperation, 0);
    EXPECT_FALSE(group->SelectedJoint);
    EXPECT_EQ(UndoManager->StoredStates.size(), d < 1 ? 0u : 2u);
    // The pose follows the pointer in both cases; only the record is withheld. The tolerance is
    // wider here because pointer positions pass through float.
    EXPECT_NEAR(pose->x, x + d, 1e-5);
  }
}

TEST_F(PoseModeTest, ArrowNudgesStoreOneRecordEachAfterTheFirstAndCtrlGoesTen) {
  const double x = pose->x;
  InputKeyDown(39);
  Run("translate", 0, 0, false);
  InputKeyUp(39);
  EXPECT_NEAR(pose->x, x + 1, 1e-9);
  // The first nudge finds an empty history and stores the states before and after it. The later
  // nudge adds only its result, which makes three.
  EXPECT_EQ(UndoManager->StoredStates.size(), 2u);
  InputKeyDown(162);
  InputKeyDown(37);
  Run("translate", 0, 0, false);
  InputKeyUp(37);
  InputKeyUp(162);
  // One step right and ten steps left: x + 1 - 10 = x - 9.
  EXPECT_NEAR(pose->x, x - 9, 1e-9);
  EXPECT_EQ(UndoManager->StoredStates.size(), 3u);
}

TEST_F(PoseModeTest, PickingFromTheSceneWithMoveClearsThePickedJoint) {
  group->AddPose(0);
  auto other = std::dynamic_pointer_cast<TPose>(ActivePose);
  // The second pose is shifted by 100 so that a press on its centre joint cannot hit the first
  // pose.
  other->Transform(0, 0, 100, 0, 0, 0, 1);
  ChangeSelectedElementHook(pose.get());
  int32_t selected = 0;
  mode.PoseSelected = [&](TLayerElement*) { ++selected; };
  mode.SelectFromSceneHeld = [] { return true; };
  Run("translate", other->CenterJoint->x, other->CenterJoint->y, true);
  EXPECT_EQ(ActivePose, other);
  EXPECT_EQ(selected, 1);
  // The joint found by the pick must not stay selected, and the same press must not begin a
  // translation.
  EXPECT_FALSE(group->SelectedJoint);
  EXPECT_EQ(ModeOperation, 0);
  mode.SelectFromSceneHeld = [] { return false; };
  Run("translate", 0, 0, false);
}

class TextModeTest : public ModeTest {
 protected:
  void SetUp() override {
    ModeTest::SetUp();
    CurrentTextFont = AddFont(QBoxesFont, "qboxes.ttf");
    CurrentFontSize = 16;
    group = std::dynamic_pointer_cast<TTextsGroup>(panel->AddTextsGroup(0));
    first = group->AddNewText(0);
    second = group->AddNewText(0);
    // The second text is moved 200 to the right, which gives each text a click point of its own.
    second->x += 200;
    second->UpdatePositionInsidePanel();
    ChangeSelectedElementHook(first.get());
    mode.OpenTextWindow = [this] { ++opened; };
    UndoManager->Reset();
  }
  void Run(double x, double y, bool down, int32_t enter = 0) {
    Step(x, y, down, [&] { mode.Logic(enter); });
  }
  TTextMode mode;
  int32_t opened = 0;
  std::shared_ptr<TTextsGroup> group;
  std::shared_ptr<TText> first, second;
};

TEST_F(TextModeTest, ClicksWithin350MsOrEnterOpenTheTextWindow) {
  struct TCase {
    int64_t gap;
    int32_t opened;
  };
  // The limit is exclusive: a second click 349 ms after the first opens the window, one after 350
  // ms does not.
  for (const TCase& c : {TCase{349, 1}, TCase{350, 0}}) {
    SCOPED_TRACE(c.gap);
    opened = 0;
    // Ten seconds pass so that the first click cannot pair up with a click of the previous case.
    now += 10000;
    Run(first->x, first->y, true);
    Run(first->x, first->y, false);
    now += c.gap;
    Run(first->x, first->y, true);
    Run(first->x, first->y, false);
    EXPECT_EQ(opened, c.opened);
  }
  opened = 0;
  now += 10000;
  Run(first->x, first->y, false, 1);
  EXPECT_EQ(opened, 1);
  // Enter over a text that is not active only selects it, so the counter stays at 1. Over empty
  // paper it changes nothing.
  Run(second->x, second->y, false, 1);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(ActiveText, second);
  Run(first->x + 1000, first->y, false, 1);
  EXPECT_EQ(ActiveText, second);
  EXPECT_EQ(UndoManager->StoredStates.size(), 0u);
}

TEST_F(TextModeTest, OnlyTheSelectedTextMovesAndAMoveIsUndoneFromAnEmptyHistory) {
  const double x1 = first->x, x2 = second->x;
  // A drag starting on the other text selects it without moving it.
  Run(x2, second->y, true);
  Run(x2 + 30, second->y, true);
  Run(x2 + 30, second->y, false);
  EXPECT_EQ(ActiveText, second);
  EXPECT_EQ(first->x, x1);
  // Pressed and released in place: nothing stored.
  Run(second->x, second->y, true);
  Run(second->x, second->y, false);
  EXPECT_EQ(UndoManager->StoredStates.size(), 0u);
  const double x = second->x;
  // Without this pause the press would follow the click above at the same clock time and count as
  // a double click.
  now += 1000;
  Run(x, second->y, true);
  Run(x + 25, second->y + 5, true);
  Run(x + 25, second->y, false);
  EXPECT_NEAR(second->x, x + 25, 1e-9);
  EXPECT_EQ(UndoManager->StoredStates.size(), 2u);
  UndoManager->Undo();
  EXPECT_NEAR(second->x, x, 1e-9);
}

TEST_F(ModeTest, PaperNavigationFollowsThePointerWhileWanted) {
  TPaperNavigation navigation;
  auto run = [&](double x, bool down) { Step(x, 100, down, [&] { navigation.Logic(); }); };
  InputKeyDown(32);
  run(100, false);
  EXPECT_EQ(navigation.PaperNavigationActive, 1);
  const double x = board->x;
  run(100, true);
  run(101, true);
  EXPECT_DOUBLE_EQ(board->x, x + 1);
  InputKeyDown(65);
  InputKeyUp(32);
  // The key is up while the button is still held, so the jump from 101 to 150 ends navigation and
  // must not drag the paper along.
  run(150, true);
  EXPECT_EQ(navigation.PaperNavigationActive, 0);
  EXPECT_EQ(KeyDownBuffered(65), 0);
  EXPECT_DOUBLE_EQ(board->x, x + 1);
  ViewToolMode = "pan";
  // The button was still held, so a step with it released is needed before the next press can
  // count as a hit.
  run(150, false);
  run(150, true);
  run(140, true);
  // The board was at x + 1, and the drag from 150 to 140 takes off 10, giving x - 9.
  EXPECT_DOUBLE_EQ(board->x, x - 9);
}

TEST_F(ModeTest, AHandMadeGuideStoresNothing) {
  // The guide is made active directly without being added to a panel. Dragging and nudging it with
  // each tool must finish with no operation pending and no record.
  auto guide = std::make_shared<TPerspective>();
  guide->wStatic = guide->hStatic = 200;
  ActivePerspective = guide;
  TPerspectiveMode mode;
  for (const char* tool :
       {"translate", "rotate", "translate perspective frame", "scale perspective frame"}) {
    Step(10, 10, true, [&] { mode.Logic(tool); });
    Step(40, 30, true, [&] { mode.Logic(tool); });
    InputKeyDown(37);
    Step(40, 30, false, [&] { mode.Logic(tool); });
    Step(40, 30, false, [&] { mode.Logic(tool); });
    InputKeyUp(37);
    EXPECT_EQ(ModeOperation, 0) << tool;
  }
  EXPECT_EQ(UndoManager->StoredStates.size(), 0u);
  // The active guide is a global, so it is cleared here to keep it out of later tests.
  ActivePerspective = nullptr;
}
