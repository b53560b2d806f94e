// The pose and perspective modes through the shell's logic step: a new pose
// is selected and stepped; move, rotate and scale drags and arrow nudges
// with undo; joint drags with the mirror partner following unless Ctrl is
// held; the perspective mode stepping a guide that stores nothing.
#include <string>
#include <utility>
#include <vector>

#include "canvas_modes_setup.h"
#include "document/active_elements.h"
#include "document/picture_panel.h"
#include "vector/perspective/perspective.h"
#include "vector/poses/pose.h"
#include "vector/poses/pose_presets.h"
#include "vector/poses/poses_group.h"

namespace {

using TPoints = std::vector<std::pair<double, double>>;

TPoints JointPoints(const TPose& pose) {
  TPoints points;
  for (const auto& joint : pose.Joints) points.emplace_back(joint->x, joint->y);
  return points;
}

void ExpectPointsNear(const TPoints& got, const TPoints& expected, const char* what) {
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].first, expected[i].first, 1e-3) << what << ", joint " << i;
    EXPECT_NEAR(got[i].second, expected[i].second, 1e-3) << what << ", joint " << i;
  }
}

// Joints of the standing figure (the default preset).
constexpr size_t LeftShoulder = 4, LeftElbow = 6, RightElbow = 7, LeftHand = 8, RightHand = 9;

}  // namespace

class PoseModeTest : public CanvasModesTest {
 protected:
  void SetUp() override {
    CanvasModesTest::SetUp();
    auto group = std::dynamic_pointer_cast<TPosesGroup>(OpenBoardWithPanel()->AddPosesGroup(0));
    ASSERT_TRUE(group);
    ASSERT_TRUE(CurrentPosePreset);
    group->AddPose(0);
    pose = std::dynamic_pointer_cast<TPose>(ActivePose);
    ASSERT_TRUE(pose);
    ASSERT_EQ(pose->Joints.size(), 16u);
    UndoManager->Reset();
  }
  TPoints Points() const { return JointPoints(*pose); }
  std::shared_ptr<TPose> pose;
};

TEST_F(PoseModeTest, ANewPoseIsSelectedAndItsModeRunsInTheStep) {
  EXPECT_EQ(SelectedElement, ActivePose);
  EXPECT_TRUE(ActivePosesGroup);
  PointAt(pose->CenterJoint->x, pose->CenterJoint->y);
  Press();
  Steps();
  EXPECT_EQ(ModeOperation, 1);  // a move drag began
  Release();
  Steps();
  EXPECT_EQ(ModeOperation, 0);
  EXPECT_EQ(MouseOverPanel, 1);
  EXPECT_TRUE(UndoManager->StoredStates.empty());  // nothing moved, nothing stored
}

TEST_F(PoseModeTest, MoveRotateAndScaleDragsAreUndoneOneByOne) {
  const struct {
    const char* mode;
    double dx, dy;
  } drags[] = {{"translate", -40, 24}, {"rotate", 36, 0}, {"scale", 50, 0}};
  std::vector<TPoints> before;
  for (const auto& drag : drags) {
    ChooseTransformMode(drag.mode);
    before.push_back(Points());
    const double cx = pose->CenterJoint->x, cy = pose->CenterJoint->y;
    Drag(cx, cy, drag.dx, drag.dy);
    EXPECT_EQ(ModeOperation, 0) << drag.mode;
    EXPECT_NE(Points(), before.back()) << drag.mode;
  }
  // Moved by the pointer; turned 36 x 200 / 360 = 20 degrees; scaled by
  // 1 + 50 / 100.
  EXPECT_NEAR(pose->angle, 20, 1e-6);
  EXPECT_NEAR(pose->scale, 1.5, 1e-6);
  for (size_t i = std::size(drags); i-- > 0;) {
    UndoManager->Undo();
    ExpectPointsNear(Points(), before[i], drags[i].mode);
  }
}

TEST_F(PoseModeTest, ArrowsNudgeThePoseCtrlTenfoldWithOneRecordEach) {
  const TPoints start = Points();
  const double x = pose->CenterJoint->x, y = pose->CenterJoint->y;
  HitKey(39);  // right
  EXPECT_NEAR(pose->CenterJoint->x, x + 1, 1e-9);
  EXPECT_EQ(UndoManager->StoredStates.size(), 2u);  // the start and the nudge
  InputKeyDown(LeftControlKey);
  HitKey(38);  // up
  InputKeyUp(LeftControlKey);
  EXPECT_NEAR(pose->CenterJoint->y, y - 10, 1e-9);
  EXPECT_EQ(UndoManager->StoredStates.size(), 3u);  // the last record was this pose's
  UndoManager->Undo();
  UndoManager->Undo();
  ExpectPointsNear(Points(), start, "undone");
}

TEST_F(PoseModeTest, AJointDragMovesTheMirrorPartnerUnlessCtrlIsHeld) {
  ChooseTransformMode("pointer");
  for (const bool ctrl : {false, true}) {
    SCOPED_TRACE(ctrl ? "Ctrl held" : "no Ctrl");
    const TPoints start = Points();
    UndoManager->Reset();
    if (ctrl) InputKeyDown(LeftControlKey);
    // Toward the shoulder: the bone shortens, nothing holds the joint back.
    const TJoint& elbow = *pose->Joints[LeftElbow];
    Drag(elbow.x, elbow.y, 0, -10);
    InputKeyUp(LeftControlKey);
    const TPoints now = Points();
    EXPECT_NEAR(now[LeftElbow].second, start[LeftElbow].second - 10, 1e-3);
    EXPECT_NEAR(now[LeftHand].second, start[LeftHand].second - 10, 1e-3);  // its child follows
    const double partner = ctrl ? 0 : 10;
    EXPECT_NEAR(now[RightElbow].second, start[RightElbow].second + partner, 1e-3);
    EXPECT_NEAR(now[RightHand].second, start[RightHand].second + partner, 1e-3);
    EXPECT_NEAR(now[LeftShoulder].second, start[LeftShoulder].second, 1e-9);
    EXPECT_EQ(UndoManager->StoredStates.size(), 2u);  // before and after
    UndoManager->Undo();
    ExpectPointsNear(Points(), start, "undone");
  }
}

TEST_F(PoseModeTest, AJointDraggedAwayKeepsItsBoneLength) {
  ChooseTransformMode("pointer");
  const TJoint& hand = *pose->Joints[LeftHand];
  const TJoint& elbow = *pose->Joints[LeftElbow];
  const double bone = std::hypot(hand.x - elbow.x, hand.y - elbow.y);
  Drag(hand.x, hand.y, -30, 150);
  EXPECT_NEAR(std::hypot(hand.x - elbow.x, hand.y - elbow.y), bone, 1e-3);
  // Dragging a joint by less than a pixel stores nothing.
  const size_t stored = UndoManager->StoredStates.size();
  PointAt(hand.x, hand.y);
  Press();
  Steps(3);
  Release();
  Steps();
  EXPECT_EQ(UndoManager->StoredStates.size(), stored);
}

TEST_F(PoseModeTest, TheSelectFromSceneKeyPicksAnotherPose) {
  auto* group = dynamic_cast<TPosesGroup*>(ActivePosesGroup.get());
  group->AddPose(0);
  auto other = std::dynamic_pointer_cast<TPose>(ActivePose);
  ASSERT_NE(other, pose);
  other->Transform(other->CenterJoint->x, other->CenterJoint->y, 150, 0, 0, 0, 1);
  ChangeSelectedElementB(pose.get());
  ASSERT_EQ(ActivePose, pose);
  const TJoint& chest = *other->Joints[1];
  // With the Move transform the pick selects the pose and drags nothing;
  // with the Pointer it drags the picked joint.
  for (const char* mode : {"translate", "pointer"}) {
    SCOPED_TRACE(mode);
    ChooseTransformMode(mode);
    ChangeSelectedElementB(pose.get());
    InputKeyDown('S');
    PointAt(chest.x, chest.y);
    Press();
    Steps();
    EXPECT_EQ(ActivePose, other);
    EXPECT_EQ(SelectedElement, other);
    EXPECT_EQ(SelectFromSceneActive, 1);
    EXPECT_EQ(ModeOperation, std::string(mode) == "pointer" ? 4 : 0);
    InputKeyUp('S');
    Release();
    Steps();
    EXPECT_EQ(ModeOperation, 0);
    EXPECT_EQ(SelectFromSceneActive, 0);
  }
}

// No guide is ever made; one made by hand is stepped by the perspective
// mode with the transform the shell hands over, and stores nothing.
class PerspectiveModeTest : public CanvasModesTest {};

TEST_F(PerspectiveModeTest, AGuideIsSteppedAndStoresNothing) {
  OpenBoard(600, 400);
  auto guide = std::make_shared<TPerspective>();
  guide->wStatic = guide->hStatic = 200;
  ActivePerspective = guide;
  SelectedElement = guide;
  const struct {
    const char* mode;
    int32_t operation;
  } tools[] = {{"translate", 1},
               {"rotate", 2},
               {"translate perspective frame", 6},
               {"scale perspective frame", 7}};
  for (const auto& tool : tools) {
    ChooseTransformMode(tool.mode);
    PointAt(200, 200);
    Press();
    Steps();
    EXPECT_EQ(ModeOperation, tool.operation) << tool.mode;
    PointAt(230, 180);
    Steps();
    Release();
    Steps();
    EXPECT_EQ(ModeOperation, 0) << tool.mode;
    HitKey(37);
  }
  EXPECT_TRUE(UndoManager->StoredStates.empty());
  SelectedElement = nullptr;
  ActivePerspective = nullptr;
}

TEST_F(PerspectiveModeTest, NoGuideIsMadeAndTheModeWithoutOneDoesNothing) {
  EXPECT_FALSE(OpenBoardWithPanel()->AddPerspectivesGroup(0));
  ASSERT_FALSE(ActivePerspective);
  ModeOperation = 0;
  Mouse.b1 = Mouse.h1 = 1;  // a press that nothing else sees
  for (const char* mode :
       {"translate", "rotate", "translate perspective frame", "scale perspective frame"}) {
    TransformMode = mode;
    App->Logic_mode_PERSPECTIVE();
    EXPECT_EQ(ModeOperation, 0) << mode;
  }
  Mouse = TMousePointer();
  EXPECT_TRUE(UndoManager->StoredStates.empty());
}
