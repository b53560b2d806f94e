// The start-up and quit remove the program's own temporary files, and only
// those; every save removes what saves of the same file killed before their
// rename left beside it.
#include "app/files/temporary_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "app/files/board_activation.h"
#include "app/files/file_manager.h"
#include "app/files/recent_files.h"
#include "app/settings/shortcuts_file.h"
#include "app/settings/user_configuration.h"
#include "app_test_setup.h"
#include "document/board.h"
#include "platform/files.h"
#include "platform/stream.h"

namespace {

// A file of the given bytes: a signature, then an optional int32.
void Write(const std::string& path, const std::string& signature, bool withVersion,
           int32_t version) {
  SaveFileAtomically(path, [&](TStream& s) {
    s.WriteBytes(signature.data(), static_cast<int64_t>(signature.size()));
    if (withVersion) s.WriteInt(version);
    return !s.Failed();
  });
}

}  // namespace

TEST(TemporaryFiles, OnlyOurSignedFilesGo) {
  PrepareTestProgram();
  const std::string folder = GameCustom->pathTemporaryFiles;
  struct TCase {
    std::string name, signature;
    bool withVersion;
    int32_t version;
    bool deleted;
  };
  const TCase cases[] = {
      {"12.qlw", "qlwp", true, 3750914, true},  {"cp.qlw", "qlwp", true, 3750914, true},
      {"13.qlw", "qlwp", true, 3750915, false}, {"14.qlw", "qlwq", true, 3750914, false},
      {"15.qlw", "qlw", false, 0, false},       {"a.QLW", "qlwp", true, 3750914, false},
      {"b.tmp", "qlwp", true, 3750914, false},  {"page.qlw", "qlwp", true, 3750914, false},
      {"1x.qlw", "qlwp", true, 3750914, false}, {".qlw", "qlwp", true, 3750914, false},
  };
  for (const TCase& c : cases) Write(folder + c.name, c.signature, c.withVersion, c.version);
  CreateFolder(folder + "d.qlw");
  DeleteTemporaryFiles();
  for (const TCase& c : cases)
    EXPECT_EQ(FileType(folder + c.name), c.deleted ? FILETYPE_NONE : FILETYPE_FILE) << c.name;
  EXPECT_EQ(FileType(folder + "d.qlw"), FILETYPE_FOLDER);
}

TEST_F(AppTest, EverySaveRemovesWhatKilledSavesOfItsFileLeft) {
  NewBoard();
  const std::string folder = MakeTestFolder("quillora-stale");
  const std::string board = folder + "/page.qlr";
  auto saveAll = [&] {
    EXPECT_EQ(FileManager->SaveFile(board), 1);
    SaveCurrentValues();
    RecentFiles->Save();
    SaveWindowsShapes();
    SaveSettings();
    SaveShortcuts();
  };
  saveAll();
  // The pid of a process that has ended, as a killed save's is.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  std::vector<std::string> stale;
  for (const std::string& base : {folder + "/", UserDataPath}) {
    for (const std::string& name : ListFolder(base)) {
      // The run log is appended to, never saved whole; crash reports (left
      // by earlier tests in this process) are not saved by these saves.
      if (FileType(base + name) != FILETYPE_FILE || name == "RunDebug.txt" ||
          name.rfind("CrashDebug", 0) == 0)
        continue;
      stale.push_back(base + name + "." + std::to_string(child) + "-0.tmp");
      Write(stale.back(), "half", false, 0);
    }
  }
  // The board and at least settings, current values, shortcuts and the
  // window shapes.
  ASSERT_GE(stale.size(), 5u);
  saveAll();
  for (const std::string& path : stale) EXPECT_EQ(FileType(path), FILETYPE_NONE) << path;
  CloseActiveBoard();
  DeleteFolder(folder, true);
}
