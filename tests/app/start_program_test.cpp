// Starts the built program in a fresh per-user data folder and checks what
// the start-up leaves behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/stream.h"
#include "platform/system.h"
#include "support/read_file.h"

namespace {

class StartProgramRun : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quillora-start-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    root = made;
    program = ExecutableFolder() + "/quillora";
    ASSERT_EQ(FileType(program), FILETYPE_FILE) << "build the quillora target first";
  }
  void TearDown() override {
    if (!root.empty()) DeleteFolder(root, true);
  }

  // Exit code of the program run with its data and lock folders below root.
  int Run(const std::string& dataHome) {
    const std::string command = "XDG_DATA_HOME='" + dataHome + "' XDG_RUNTIME_DIR='" + root +
                                "' '" + program + "' 2>'" + root + "/stderr.txt'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string root;
  std::string program;
};

}  // namespace

TEST_F(StartProgramRun, FreshStartMakesTheFoldersAndAOneLineRunLog) {
  for (int start = 0; start < 2; ++start) {
    ASSERT_EQ(Run(root + "/data"), 0);
    const std::string base = root + "/data/Brantek/Quillora/";
    for (const char* sub : {"poses", "brush_images", "presets", "presets/tools", "fonts",
                            "presets/swatches", "presets/boards", "tmp", "board_textures"}) {
      EXPECT_EQ(FileType(base + sub), FILETYPE_FOLDER) << sub;
    }
    const std::string log = ReadAll(base + "RunDebug.txt");
    EXPECT_EQ(log.rfind("Run Debug file  - created in: ", 0), 0u) << log;
    EXPECT_EQ(log.find('\n'), log.size() - 1) << log;
  }
}

TEST_F(StartProgramRun, SecondInstanceEndsSilentlyWithCodeZero) {
  setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
  ASSERT_EQ(TakeSingleInstanceLock(SingleInstanceLockPath("PVRTemplate")), INSTANCE_LOCK_TAKEN);
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(Run(root + "/data"), 0);
  // It ended before touching the user folder, and said nothing.
  EXPECT_EQ(FileType(root + "/data"), FILETYPE_NONE);
  EXPECT_EQ(ReadAll(root + "/stderr.txt"), "");
}

TEST_F(StartProgramRun, FolderThatCannotBeMadeEndsWithCodeOneAndTheMessage) {
  ASSERT_TRUE(SaveFileAtomically(root + "/data", [](TStream& s) { return s.WriteLine("x"); }));
  EXPECT_EQ(Run(root + "/data"), 1);
  EXPECT_NE(ReadAll(root + "/stderr.txt")
                .find("Quillora 1.081 : Cannot create shared data folder " + root +
                      "/data/Brantek/Quillora/"),
            std::string::npos);
}

TEST(FilesBesideTheProgram, AreTheSourceFilesAsTheyAreNow) {
  const std::filesystem::path source = QUILLORA_SOURCE_DIR;
  const std::filesystem::path beside = ExecutableFolder();
  int compared = 0;
  for (const char* folder : {"data", "stored"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source / folder)) {
      if (!entry.is_regular_file()) continue;
      const auto name = std::filesystem::relative(entry.path(), source);
      EXPECT_TRUE(ReadAll(entry.path().string()) == ReadAll((beside / name).string())) << name;
      compared++;
    }
  }
  EXPECT_GT(compared, 0);
}
