// Hostile poses groups, texts groups and pose presets: each fails with its
// message (the presets are skipped) and nothing is read past its end.
#include "vector/poses/pose.h"
#include "vector/poses/poses_group.h"
#include "vector/text/texts_group.h"
#include "vector_test_setup.h"

namespace {

// One case: a fixture file, whose extension picks the kind of group, and the exact message its
// load must leave.
struct THostileFile {
  const char* file;
  const char* message;
};

const THostileFile kGroups[] = {
    {"two_roots.pogr", "Load Pose error! Wrong joints"},
    {"parent_after_child.pogr", "Load Pose error! Wrong joints"},
    {"self_parent.pogr", "Load Pose error! Wrong joints"},
    {"no_joints.pogr", "Load Pose error! Wrong joints"},
    {"huge_joint_count.pogr", "Load Pose error! Wrong chunkSize for signature:jont"},
    {"nan_scale.pogr", "Load Pose error! Wrong variables"},
    {"zero_scale_board.pogr", "Load Pose error! Wrong variables"},
    {"huge_character_count.txgr", "Load Text error! Wrong chunkSize for signature:sdcp"},
    {"size_zero.txgr", "Load Text error! Wrong characters"},
    {"value_70000.txgr", "Load Text error! Wrong characters"},
    {"nan_dy_factor.txgr", "Load Text error! Wrong variables"},
    {"unknown_chunk_past_end.txgr", "Load Text error! ChunkSize error for unknown signature:XTRA"},
    {"wrong_signature.txgr", "Load TextsGroup error! Wrong start signature:txgx"},
};

// The fixtures folder comes from the build as a macro, so the tests do not depend on the working
// directory.
std::string Fixture(const std::string& file) {
  return std::string(QUILLORA_FIXTURES_DIR) + "/vector/bad/" + file;
}

}  // namespace

class HostileGroupTest : public VectorTest, public ::testing::WithParamInterface<THostileFile> {};

TEST_P(HostileGroupTest, FailsWithItsMessage) {
  AddFont(QBoxesFont, "qboxes.ttf");
  auto panel = board->AddPanel(100, 100, 300, 200, 0);
  const std::string file = GetParam().file;
  std::shared_ptr<TPanelElementsGroup> group;
  // The loader follows the extension: .pogr is read as a poses group and anything else as a texts
  // group.
  if (file.ends_with(".pogr"))
    group = std::make_shared<TPosesGroup>();
  else
    group = std::make_shared<TTextsGroup>();
  group->Make(panel.get());
  TStreamRef stream = OpenReadStream(Fixture(file));
  ASSERT_TRUE(stream) << file;
  TChunkReader reader(*stream, "Load board");
  // Cleared first, so the message checked below can only come from this load.
  LoadErrorMessage.clear();
  EXPECT_EQ(group->Load(reader), -1);
  EXPECT_EQ(LoadErrorMessage, GetParam().message);
  // A failed load must leave no items behind, not even those read before the error.
  EXPECT_TRUE(group->Items()->empty());
  group->DeleteData();
}

// Runs the test once for each row of kGroups, so a new fixture needs only a new row.
INSTANTIATE_TEST_SUITE_P(Fixtures, HostileGroupTest, ::testing::ValuesIn(kGroups));

TEST_F(VectorTest, BadPosePresetsAreSkipped) {
  for (const char* file : {"format_1002.pos", "cut_short.pos", "two_roots.pos", "huge_count.pos"}) {
    // The copy is asserted because a file that never arrived could also make LoadPosePreset fail,
    // and the check would then prove nothing.
    ASSERT_TRUE(CopyFile(Fixture(file), GameCustom->pathPoses + file));
    EXPECT_FALSE(LoadPosePreset(GameCustom->pathPoses + file)) << file;
  }
  // Scanning the folder with the four bad files loads none and leaves no current preset.
  EXPECT_EQ(LoadPosePresets(), 0);
  EXPECT_FALSE(CurrentPosePreset);
}
