// Pose presets: whole-number offsets in the file, renumbering of equal list
// orders (resaving what changed), failed saves and renames.
#include <cmath>

#include "platform/stream.h"
#include "vector/poses/pose.h"
#include "vector_test_setup.h"

namespace {

// Builds a two-joint preset with the root at (50, 60) and a child 40 above it. Nothing is written
// until the caller saves it.
std::shared_ptr<TPose> MakePreset(const std::string& name, int32_t order) {
  auto pose = std::make_shared<TPose>();
  pose->Make();
  pose->name = name;
  pose->listOrder = order;
  TJoint* root = pose->AddJoint(50, 60, 20, 0);
  root->id = 0;
  TJoint* child = pose->AddJoint(0, -40, 10, 0);
  child->id = 1;
  child->parentID = 0;
  pose->SetJointsLinks(0);
  return pose;
}

// The list order is the second integer of the file, so the first one is read only to step over it.
int32_t StoredOrder(const std::string& path) {
  TStreamRef stream = OpenReadStream(path);
  stream->ReadInt();
  return stream->ReadInt();
}

}  // namespace

TEST_F(VectorTest, PresetsKeepWholeNumberOffsets) {
  auto preset = MakePreset("Walker", 0);
  preset->Joints[1]->xR = 12.7;
  preset->Joints[1]->yR = -3.2;
  preset->pathImage = "";
  ASSERT_EQ(SavePosePreset(*preset), 1);
  auto loaded = LoadPosePreset(GameCustom->pathPoses + "Walker.pos");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->name, "Walker");
  // Fractions are cut toward zero: 12.7 becomes 12 and -3.2 becomes -3, not -4. The child's
  // position follows from the whole offsets, 50 + 12 = 62 and 60 - 3 = 57.
  EXPECT_EQ(loaded->Joints[1]->xR, 12);
  EXPECT_EQ(loaded->Joints[1]->yR, -3);
  EXPECT_EQ(loaded->Joints[1]->x, 62);
  EXPECT_EQ(loaded->Joints[1]->y, 57);
  // The bone length is worked out anew from the loaded offsets, so the length of 40 from before
  // the edit does not survive.
  EXPECT_DOUBLE_EQ(loaded->Joints[1]->distParentMax, std::hypot(12, -3));
  EXPECT_EQ(loaded->Joints[1]->colorChange, 0);
}

TEST_F(VectorTest, EqualOrdersAreRenumberedAndTheMovedOneResaved) {
  for (const char* name : {"A", "B"}) ASSERT_EQ(SavePosePreset(*MakePreset(name, 3)), 1);
  ASSERT_EQ(SavePosePreset(*MakePreset("C", 9)), 1);
  EXPECT_EQ(LoadPosePresets(), 3);
  std::vector<int32_t> orders;
  for (const auto& pose : PosePresets) orders.push_back(pose->listOrder);
  // The orders 3, 3 and 9 become consecutive from the lowest one. C moves as well, from 9 to 5,
  // and the files read below show that the new numbers were saved.
  EXPECT_EQ(orders, (std::vector<int32_t>{3, 4, 5}));
  EXPECT_EQ(CurrentPosePreset, PosePresets.front());
  EXPECT_EQ(StoredOrder(GameCustom->pathPoses + "A.pos"), 3);
  EXPECT_EQ(StoredOrder(GameCustom->pathPoses + "B.pos"), 4);
  EXPECT_EQ(StoredOrder(GameCustom->pathPoses + "C.pos"), 5);
}

TEST_F(VectorTest, FailedSavesAndRenamesChangeNothing) {
  auto a = MakePreset("A", 0), b = MakePreset("B", 1);
  ASSERT_EQ(SavePosePreset(*a), 1);
  ASSERT_EQ(SavePosePreset(*b), 1);
  // B already exists as a preset, so the rename is refused and the name stays. The free name D is
  // accepted and its file appears.
  EXPECT_EQ(a->Rename("B"), -1);
  EXPECT_EQ(a->name, "A");
  EXPECT_EQ(a->Rename("D"), 1);
  EXPECT_EQ(a->name, "D");
  EXPECT_EQ(FileType(GameCustom->pathPoses + "D.pos"), FILETYPE_FILE);
  // Pointing the preset path at a folder that does not exist forces the write to fail.
  GameCustom->pathPoses = folder + "missing/";
  EXPECT_EQ(a->SaveParameters(nullptr), -1);
}
