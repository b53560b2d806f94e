// Poses: linking the skeleton, joint drags (bones never stretch, mirror
// partners follow), the transforms, re-placing after a zoom, rotation reset
// and mirror with their undo records, the poses group and its chunks.
#include <cmath>
#include <cstring>

#include "document/records/undo_manager.h"
#include "platform/runtime_error.h"
#include "vector/poses/pose.h"
#include "vector/poses/pose_transform_record.h"
#include "vector/poses/poses_group.h"
#include "vector_test_setup.h"

namespace {

// The parent and opposing fields hold joint ids, with -1 for none. A joint's x and y are offsets
// from its parent, or the position itself for the root.
struct TJointSpec {
  int32_t x, y, r, id, parent, opposing;
};

// Root (100, 100); neck 40 above; shoulders 30 to each side of the neck
// (mirror partners); a hand 30 beyond the right shoulder.
const std::vector<TJointSpec> kFigure = {
    {100, 100, 20, 0, -1, -1}, {0, -40, 10, 1, 0, -1}, {30, 0, 10, 2, 1, 4},
    {30, 0, 8, 3, 2, -1},      {-30, 0, 10, 4, 1, 2},
};

// Links the joints only after all ids are filled in, since parents and mirror partners are looked
// up by id. Bad parent ids therefore raise from here.
std::shared_ptr<TPose> MakeFigure(const std::vector<TJointSpec>& joints = kFigure) {
  auto pose = std::make_shared<TPose>();
  pose->Make();
  pose->name = "Figure";
  for (const TJointSpec& j : joints) {
    TJoint* joint = pose->AddJoint(j.x, j.y, j.r, 0);
    joint->id = j.id;
    joint->parentID = j.parent;
    joint->opposingID = j.opposing;
  }
  pose->SetJointsLinks(0);
  return pose;
}

// Takes the index in the joint list, not the id. In kFigure the two are equal.
TJoint& J(TPose& pose, size_t i) {
  return *pose.Joints[i];
}

}  // namespace

class PoseTest : public VectorTest {
 protected:
  void SetUp() override {
    VectorTest::SetUp();
    panel = board->AddPanel(100, 100, 300, 200, 0);
    group = std::dynamic_pointer_cast<TPosesGroup>(panel->AddPosesGroup(0));
    // AddPose copies this preset, so a test that wants another skeleton replaces it before calling
    // AddPose.
    CurrentPosePreset = MakeFigure();
  }
  // A pose of the group, selected: the preset copied to the panel's focus.
  std::shared_ptr<TPose> AddPose() {
    group->AddPose(1);
    return std::dynamic_pointer_cast<TPose>(ActivePose);
  }
  void Press(float x, float y) {
    Mouse.xP = x;
    Mouse.yP = y;
    Mouse.h1 = 1;
    Mouse.b1 = 1;
  }
  // Clears only the hit flag and leaves the button held, so a move after Press reads as a drag.
  void MoveTo(float x, float y) {
    Mouse.xP = x;
    Mouse.yP = y;
    Mouse.h1 = 0;
  }
  std::shared_ptr<TPicturePanel> panel;
  std::shared_ptr<TPosesGroup> group;
};

TEST_F(PoseTest, LinksMakeOffsetsPositionsAndTheBonesTheirLengths) {
  auto pose = MakeFigure();
  EXPECT_EQ(pose->CenterJoint, &J(*pose, 0));
  // Offsets add up along the chain: 100 + 0 + 30 + 30 = 160 across and 100 - 40 = 60 down.
  EXPECT_EQ(J(*pose, 3).x, 160);
  EXPECT_EQ(J(*pose, 3).y, 60);
  EXPECT_EQ(J(*pose, 4).x, 70);
  EXPECT_DOUBLE_EQ(J(*pose, 1).distParentMax, 40);
  EXPECT_EQ(J(*pose, 2).OpposingJoint, &J(*pose, 4));
  EXPECT_EQ(J(*pose, 4).OpposingJoint, &J(*pose, 2));
  // HasChild looks through the whole branch: the hand hangs from the right shoulder, which hangs
  // from the neck. The left shoulder has no such link to it.
  EXPECT_EQ(J(*pose, 1).HasChild(&J(*pose, 3)), 1);
  EXPECT_EQ(J(*pose, 4).HasChild(&J(*pose, 3)), 0);
  EXPECT_EQ(pose->Color, PoseColor);
  pose->DeleteData();
}

TEST_F(PoseTest, TwoRootsOrAMissingParentRaise) {
  struct TCase {
    std::vector<TJointSpec> joints;
    const char* message;
  };
  // The first case has a second joint without a parent, the other names a parent id that no joint
  // has. Each gives its own message.
  const TCase cases[] = {
      {{{0, 0, 10, 0, -1, -1}, {5, 5, 10, 1, -1, -1}},
       "F:JointsSetParents -  A parentName error:-1 for joint:1"},
      {{{0, 0, 10, 0, -1, -1}, {5, 5, 10, 1, 7, -1}},
       "F:JointsSetParents - B parentName error:7 for joint:1"},
  };
  for (const TCase& c : cases) {
    try {
      MakeFigure(c.joints);
      // Reached only when linking did not raise, so a missing exception fails the test.
      ADD_FAILURE() << c.message;
    } catch (const TRuntimeError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST_F(PoseTest, AJointDragNeverStretchesABoneAndTheMirrorPartnerFollows) {
  auto pose = AddPose();
  // The figure sits at the panel's focus: root at (250 + 100, 200 + 100).
  const double rx = J(*pose, 0).x, ry = J(*pose, 0).y;
  ASSERT_DOUBLE_EQ(rx, panel->xFocus + 100);
  // Positions are measured from where the root stood before any drag, so moving the root itself
  // shows up as (10, 5).
  auto at = [&](size_t i) { return std::pair(J(*pose, i).x - rx, J(*pose, i).y - ry); };
  struct TCase {
    const char* what;
    size_t joint;
    float dx, dy;  // pointer movement from the joint
    bool ctrl;
    std::pair<double, double> moved, hand, otherShoulder;
  };
  // A bone may get shorter but not longer. Pulled by (40, 30), the hand aims at (70, 30) from its
  // shoulder, 76.16 away; cut back to 30 that is (27.57, 11.82), so it ends at (57.57, -28.18). A
  // shoulder moved by -10 takes its hand along, and the other shoulder moves by +10 unless Ctrl is
  // held.
  const TCase cases[] = {
      {"hand pulled beyond the arm", 3, 100, 0, false, {60, -40}, {60, -40}, {-30, -40}},
      {"hand pushed toward the shoulder", 3, -20, 0, false, {40, -40}, {40, -40}, {-30, -40}},
      // Past the bone's length off the horizontal: on the 30-pixel circle about
      // the shoulder (30, -40), toward the pointer.
      {"hand pulled diagonally",
       3,
       40,
       30,
       false,
       {57.5744, -28.1824},
       {57.5744, -28.1824},
       {-30, -40}},
      {"hand pulled upward",
       3,
       0,
       -60,
       false,
       {43.4164, -66.8328},
       {43.4164, -66.8328},
       {-30, -40}},
      {"shoulder toward the neck", 2, -10, 0, false, {20, -40}, {50, -40}, {-20, -40}},
      {"shoulder with Ctrl", 2, -10, 0, true, {20, -40}, {50, -40}, {-30, -40}},
      {"root moves everything", 0, 10, 5, false, {10, 5}, {70, -35}, {-20, -35}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs the unmoved figure, as the expected values are measured from it. A shoulder
    // left at 20 by one case would otherwise be the start of the next.
    auto figure = CurrentPosePreset->Copy(group.get(), pose.get());
    figure->Transform(panel->xFocus, panel->yFocus, panel->xFocus, panel->yFocus, 0, 0, 1);
    TJoint& joint = J(*pose, c.joint);
    KeyDownFlags[162] = c.ctrl ? 1 : 0;
    Press(static_cast<float>(joint.x), static_cast<float>(joint.y));
    // The pick uses the pointer position, so the press has to be set before it.
    group->GetSelectedJoint(0);
    ASSERT_EQ(group->SelectedJoint, &joint);
    MoveTo(static_cast<float>(joint.x) + c.dx, static_cast<float>(joint.y) + c.dy);
    joint.Move();
    // No mode runs here to end the drag, so the selection is cleared by hand before the next case
    // picks.
    group->SelectedJoint = nullptr;
    EXPECT_NEAR(at(c.joint).first, c.moved.first, 1e-3);
    EXPECT_NEAR(at(c.joint).second, c.moved.second, 1e-3);
    if (c.joint == 0) {
      EXPECT_NEAR(J(*pose, 0).x - rx, 10, 1e-3);
      continue;
    }
    EXPECT_NEAR(at(3).first, c.hand.first, 1e-3);
    EXPECT_NEAR(at(4).first, c.otherShoulder.first, 1e-3);
    EXPECT_NEAR(at(4).second, c.otherShoulder.second, 1e-3);
  }
  // The key flags are global, so Ctrl must not stay down for later tests.
  KeyDownFlags[162] = 0;
}

TEST_F(PoseTest, TheSmallerOfTwoOverlappingJointsIsPickedAndLockedPosesNot) {
  CurrentPosePreset = MakeFigure({{0, 0, 20, 0, -1, -1}, {2, 0, 8, 1, 0, -1}});
  auto pose = AddPose();
  // One pixel right of the root lies inside both circles: 1 from the centre of the radius 20 joint
  // and 1 from that of the radius 8 joint.
  const float x = static_cast<float>(J(*pose, 0).x) + 1, y = static_cast<float>(J(*pose, 0).y);
  Press(x, y);
  group->GetSelectedJoint(0);
  EXPECT_EQ(group->SelectedJoint, &J(*pose, 1));
  EXPECT_EQ(J(*pose, 1).mouseOver, 1);
  group->SelectedJoint = nullptr;
  pose->locked = 1;
  group->GetSelectedJoint(1);
  EXPECT_EQ(group->SelectedJoint, nullptr);
}

TEST_F(PoseTest, TransformsScaleBonesAndKeepAFloorOfScale) {
  auto pose = MakeFigure();
  // The scale argument is added to the scale, here 1 + 1 = 2. About the pivot (100, 100) the hand
  // goes from 160 to 100 + 2 * 60 = 220.
  pose->Transform(100, 100, 0, 0, 0, 1, 0);
  EXPECT_DOUBLE_EQ(pose->scale, 2);
  EXPECT_NEAR(J(*pose, 1).distParentMax, 80, 1e-9);
  EXPECT_NEAR(J(*pose, 3).x, 220, 1e-9);
  // A step below the floor is dropped; the move of the same call happens.
  pose->Transform(100, 100, 5, 0, 0, -1.999, 0);
  EXPECT_DOUBLE_EQ(pose->scale, 2);
  EXPECT_NEAR(pose->x, 105, 1e-9);
  // 2 - 1.99 lands on the floor of 0.01 and is accepted, while the step above would have given
  // 0.001. The pivot follows the pose, which now stands at 105.
  pose->Transform(105, 100, 0, 0, 0, -1.99, 0);
  EXPECT_NEAR(pose->scale, 0.01, 1e-12);
  pose->DeleteData();
}

TEST_F(PoseTest, ResetRotationTurnsToTheNearestRightAngleWithUndo) {
  struct TCase {
    double angle;
    int32_t hidden;
    double turn;
    size_t records;
  };
  // 50 turns on to 90, and the tie at 45 goes back to 0. An angle that is already right, or a
  // hidden pose, is left alone and stores nothing.
  const TCase cases[] = {{50, 0, 40, 2}, {45, 0, -45, 2}, {0, 0, 0, 0}, {50, 1, 0, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.angle);
    auto pose = AddPose();
    UndoManager->Reset();
    pose->angle = c.angle;
    pose->hidden = c.hidden;
    // The direction of the hand is measured as well as the angle field, so the test fails if only
    // the number changes and the joints stay put.
    const double hand = std::atan2(J(*pose, 3).y - pose->y, J(*pose, 3).x - pose->x);
    pose->ResetRotation();
    EXPECT_NEAR(pose->angle, c.angle + c.turn, 1e-9);
    EXPECT_EQ(UndoManager->StoredStates.size(), c.records);
    const double turned = std::atan2(J(*pose, 3).y - pose->y, J(*pose, 3).x - pose->x) - hand;
    EXPECT_NEAR(std::fabs(turned) * 180 / M_PI, std::fabs(c.turn), 1e-6);
  }
}

TEST_F(PoseTest, MirroringTwiceRestoresTheAngleAndUndoRestoresTheFigure) {
  auto pose = AddPose();
  pose->angle = 30;
  const double hand = J(*pose, 3).x;
  pose->Mirror(1, 1);
  // Mirroring left to right turns the angle into 180 - 30 = 150 and reflects the joints about the
  // pose's own x.
  EXPECT_DOUBLE_EQ(pose->angle, 150);
  EXPECT_NEAR(J(*pose, 3).x, 2 * pose->x - hand, 1e-9);
  pose->Mirror(1, 1);
  EXPECT_DOUBLE_EQ(pose->angle, 30);
  EXPECT_NEAR(J(*pose, 3).x, hand, 1e-9);
  // Undo takes back only the second mirroring, so the hand is on the reflected side again.
  UndoManager->Undo();
  EXPECT_NEAR(J(*pose, 3).x, 2 * pose->x - hand, 1e-9);
}

TEST_F(PoseTest, AtTwiceTheStoredBoardScaleThePoseDoublesAboutThePanel) {
  auto pose = AddPose();
  const double dx = pose->x - panel->x, dy = pose->y - panel->y;
  const double bone = J(*pose, 1).distParentMax;
  // Pretends that the pose was stored at half the board's present scale. Re-placing it doubles the
  // distance from the panel's corner, the scale and the bones, so the neck goes from 40 to 80
  // above the root.
  pose->scaleBoard = 0.5;
  pose->TransformToStoredPanelPosition();
  EXPECT_NEAR(pose->x - panel->x, 2 * dx, 1e-9);
  EXPECT_NEAR(pose->y - panel->y, 2 * dy, 1e-9);
  EXPECT_NEAR(pose->scale, 2, 1e-9);
  EXPECT_NEAR(J(*pose, 1).distParentMax, 2 * bone, 1e-9);
  EXPECT_NEAR(J(*pose, 1).y - J(*pose, 0).y, -80, 1e-9);
}

TEST_F(PoseTest, UndoingADragRestoresTheFigureAtTheCurrentZoom) {
  auto pose = AddPose();
  UndoManager->Reset();
  // A record is taken on each side of the move; undo needs the earlier one to return to.
  UndoManager->AddStoredState(TUPoseTransform::Make(*pose));
  const double dx = pose->x - panel->x;
  pose->Transform(pose->x, pose->y, 40, 0, 0, 0, 1);
  UndoManager->AddStoredState(TUPoseTransform::Make(*pose));
  board->TransformCamera(0, 0, 0, 0, 0, 1);  // zoom to 200 % about the origin
  UndoManager->Undo();
  // The offset dx was taken before the zoom. Undo must drop the move of 40 and still give the
  // place and scale that fit 200 %, not the raw stored numbers.
  EXPECT_NEAR(pose->x - panel->x, 2 * dx, 1e-9);
  EXPECT_NEAR(pose->scale, 2, 1e-9);
}

TEST_F(PoseTest, AddedPosesGoAfterTheActiveOneAndPastesAreNamedOnce) {
  auto first = AddPose();
  EXPECT_EQ(first->name, "Figure 1");
  // With nothing active, the next pose goes to the end of the list. Further down the first pose is
  // active again, so the paste lands right behind it, in second place.
  ClearActiveElements();
  auto second = AddPose();
  EXPECT_EQ(group->Poses->back(), second);
  ChangeSelectedElementHook(first.get());
  first->name = "Arm copy";
  first->MakeCPelement();
  auto pasted = std::dynamic_pointer_cast<TPose>(group->CPpaste(1));
  ASSERT_TRUE(pasted);
  // A name that already ends in "copy" is kept and does not get the word a second time.
  EXPECT_EQ(pasted->name, "Arm copy");
  EXPECT_EQ(*std::next(group->Poses->begin()), pasted);
  EXPECT_NEAR(pasted->x, panel->xFocus, 1e-9);
  UndoManager->Undo();
  EXPECT_EQ(group->Poses->size(), 2u);
}

TEST_F(PoseTest, AnEmptyGroupIsItsVariablesAndAnEmptyList) {
  const std::string bytes = SavedChunk(*group);
  // The expected bytes are built by hand, so a change in the order or width of a saved field shows
  // up here.
  TBytes expected;
  expected.Chunk("pogr", TBytes()
                             .Chunk("cvar", TBytes().String("Poses").Byte(0).Byte(0).Double(1.0))
                             .Chunk("pose", TBytes().Int(0)));
  EXPECT_EQ(bytes, expected.data);
  auto loaded = std::make_shared<TPosesGroup>();
  TStreamRef stream = StreamOfBytes(bytes);
  TChunkReader reader(*stream, "Load panel");
  EXPECT_EQ(loaded->Load(reader), 1);
  EXPECT_TRUE(loaded->Poses->empty());
}

TEST_F(PoseTest, PosesReadBackToSinglePrecisionAndSkipNewerVariables) {
  auto pose = AddPose();
  pose->Transform(pose->x, pose->y, 0.3, 0, 17, 0.25, 1);
  std::string bytes = SavedChunk(*group);
  // A newer version's extra variable after scaleBoard.
  const size_t cvar = bytes.find("cvar", bytes.find("pose", bytes.find("pose") + 1));
  int32_t size;
  std::memcpy(&size, bytes.data() + cvar + 4, 4);
  // A chunk has a four-byte tag and a four-byte size before its data, so cvar + 8 + size is the
  // end of the variables.
  bytes.insert(cvar + 8 + size, "XYZW");
  auto bump = [&](size_t at) {
    int32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    v += 4;
    std::memcpy(bytes.data() + at, &v, 4);
  };
  // The four added bytes lie inside four nested chunks, and each size has to grow by 4: the
  // variables, the pose, the list and the group. All these headers come before the insertion, so
  // their offsets still hold.
  bump(cvar + 4);
  bump(bytes.find("pose", bytes.find("pose") + 1) + 4);
  bump(bytes.find("pose") + 4);
  bump(4);
  auto loaded = std::make_shared<TPosesGroup>();
  loaded->Make(panel.get());
  TStreamRef stream = StreamOfBytes(bytes);
  TChunkReader reader(*stream, "Load panel");
  ASSERT_EQ(loaded->Load(reader), 1) << LoadErrorMessage;
  ASSERT_EQ(loaded->Poses->size(), 1u);
  auto& read = dynamic_cast<TPose&>(*loaded->Poses->front());
  // Values are saved as float, so the loaded ones equal the originals narrowed to float and not
  // the doubles themselves.
  EXPECT_EQ(read.x, static_cast<float>(pose->x));
  EXPECT_EQ(read.scale, static_cast<float>(pose->scale));
  EXPECT_EQ(read.angle, static_cast<float>(pose->angle));
  ASSERT_EQ(read.Joints.size(), pose->Joints.size());
  EXPECT_EQ(J(read, 3).x, static_cast<float>(J(*pose, 3).x));
  EXPECT_EQ(J(read, 3).distParentMax, static_cast<float>(J(*pose, 3).distParentMax));
  EXPECT_EQ(read.CenterJoint, &J(read, 0));
  EXPECT_EQ(J(read, 2).OpposingJoint, &J(read, 4));
  loaded->DeleteData();
}

TEST_F(PoseTest, LimbCirclesKeepTheirSpacingWithinThirtyTimesTheScale) {
  struct TCase {
    double bone, scale;
    int32_t count;
  };
  // The count is the bone length divided by 30 times the scale, rounded up, at least 1 and at most
  // 4096. For 60 at scale 0.5 that is 60 / 15 = 4, and for 90 at scale 2 it is 90 / 60, rounded up
  // to 2.
  const TCase cases[] = {{0, 1, 1},  {30, 1, 1},   {30.5, 1, 2}, {60, 1, 2},
                         {61, 1, 3}, {60, 0.5, 4}, {90, 2, 2},   {1e7, 0.004, 4096}};
  for (const TCase& c : cases)
    EXPECT_EQ(LimbCircleCount(c.bone, c.scale), c.count) << c.bone << " at " << c.scale;
}
