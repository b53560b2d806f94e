// The start-up: the second instance runs the built program; the rest runs
// in this process with a scripted responder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/files/temporary_files.h"
#include "app/startup/graphics_driver.h"
#include "app/startup/start_up_defaults.h"
#include "app_test_setup.h"
#include "platform/files.h"
#include "platform/stream.h"
#include "platform/system.h"
#include "support/read_file.h"
#include "support/runtime_error_text.h"
#include "support/scoped_env.h"

namespace {

// Sets an environment variable for one scope and puts it back at its end.
// Runs the start-up again at the end of a scope that pointed it at another
// user folder (declared before that scope's variables, so it runs after they
// are put back): the tests after it find the program as they expect.
struct TPrepareAgainAtEnd {
  // Locals are destroyed in reverse order, so an object declared first in a scope ends last. The
  // messages of this extra start-up are cleared so that they don't count in the next test.
  ~TPrepareAgainAtEnd() {
    EXPECT_TRUE(PrepareProgram());
    Responder->records.clear();
  }
};

// Makes folders unwritable for this account and writable again at the end.
// Permission bits do not stop the super-user; the immutable attribute does
// (where the file system and the account's capabilities allow setting it).
class TReadOnlyFolders {
 public:
  // The paths are copied, because the destructor needs the same list to undo the change.
  explicit TReadOnlyFolders(const std::vector<std::string>& paths) : folders(paths) {
    for (const std::string& folder : folders) Set(folder, true);
  }
  // Undoing it in the destructor also covers a test that returns early; folders left read-only
  // could not be deleted afterwards.
  ~TReadOnlyFolders() {
    for (const std::string& folder : folders) Set(folder, false);
  }

 private:
  static void Set(const std::string& folder, bool readOnly) {
    // For an ordinary account the mode bits are enough: 0555 still allows listing and entering but
    // not creating files. The way back is a fixed 0755, not the mode the folder had before.
    if (getuid() != 0) {
      chmod(folder.c_str(), readOnly ? 0555 : 0755);
      return;
    }
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // Failures here and in the ioctl calls are passed over silently, so a caller has to find out
    // for itself whether the folder really became read-only, as the test below does with
    // FolderIsWritable.
    if (fd < 0) return;
    int flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      // Only the immutable bit is changed; the other attributes are read first and written back as
      // they were.
      flags = readOnly ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
      ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    close(fd);
  }
  std::vector<std::string> folders;
};

}  // namespace

TEST(StartProgramRun, SecondInstanceEndsSilentlyWithCodeZero) {
  const std::string root = MakeTestFolder("quillora-start");
  const std::string program = ExecutableFolder() + "/quillora";
  ASSERT_EQ(FileType(program), FILETYPE_FILE) << "build the quillora target first";
  // This must be set before the lock path is asked for, so that this process and the started
  // program, which gets the same value in its command, meet at the same lock.
  const TScopedEnv runtimeDir("XDG_RUNTIME_DIR", root.c_str());
  // This process plays the first instance: it holds the lock while the program runs, which makes
  // the program the second one.
  ASSERT_EQ(TakeSingleInstanceLock(SingleInstanceLockPath("PVRTemplate")), INSTANCE_LOCK_TAKEN);
  // The data folder named here does not exist yet, so its absence afterwards shows that the
  // program made nothing, and the error output goes to a file that can be checked for being empty.
  const std::string command = "XDG_DATA_HOME='" + root + "/data' XDG_RUNTIME_DIR='" + root + "' '" +
                              program + "' 2>'" + root + "/stderr.txt'";
  const int status = std::system(command.c_str());
  // A status that is not a normal exit becomes -1, so it can't pass for the expected 0.
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
  // It ended before touching the user folder or opening a window, silently.
  EXPECT_EQ(FileType(root + "/data"), FILETYPE_NONE);
  EXPECT_EQ(ReadAll(root + "/stderr.txt"), "");
  DeleteFolder(root, true);
}

TEST(StartProgram, FreshStartMakesTheFoldersTheRunLogAndTheDefaultContent) {
  PrepareTestProgram();
  const std::string base = UserDataPath;
  for (const char* sub : {"poses", "brush_images", "presets", "presets/tools", "fonts",
                          "presets/swatches", "presets/boards", "tmp", "board_textures"})
    EXPECT_EQ(FileType(base + sub), FILETYPE_FOLDER) << sub;
  const std::string log = ReadAll(base + "RunDebug.txt");
  EXPECT_EQ(log.rfind("Run Debug file  - created in: ", 0), 0u) << log;
  // The first line break is also the last character, so the log holds exactly one line. An empty
  // log is caught by the prefix check above.
  EXPECT_EQ(log.find('\n'), log.size() - 1) << log;
  EXPECT_EQ(FileType(base + "poses/figure.pos"), FILETYPE_FILE);
  EXPECT_EQ(FileType(base + "brush_images/common_QRK/_bran_round hardness 100"), FILETYPE_FOLDER);
  EXPECT_EQ(GameCustom->pathTemporaryFiles, base + "tmp/");
  EXPECT_EQ(GameCustom->pathTemporaryFilesNew, base + "tmp/");
  EXPECT_EQ(ApplicationTitle, "Quillora 1.081 ");
  EXPECT_EQ(DialogTitle, "Quillora 1.081 ");
}

TEST(StartProgram, FolderThatCannotBeMadeShowsItsMessageAndFails) {
  PrepareTestProgram();
  const std::string root = MakeTestFolder("quillora-start");
  // A plain file stands where the data folder should be, so no folder can be made below it,
  // whatever rights the account has.
  ASSERT_TRUE(SaveFileAtomically(root + "/data", [](TStream& s) { return s.WriteLine("x"); }));
  {
    TPrepareAgainAtEnd prepareAgain;
    const TScopedEnv home("XDG_DATA_HOME", (root + "/data").c_str());
    Responder->records.clear();
    // The same text is expected twice: as the runtime error that ends the start-up and as the one
    // message shown to the user.
    EXPECT_EQ(RuntimeErrorText([] { PrepareProgram(); }),
              "Cannot create shared data folder " + root + "/data/Brantek/Quillora/");
    // This is an ASSERT because the lines below read the first record, which must exist.
    ASSERT_EQ(Responder->Texts().size(), 1u);
    EXPECT_EQ(Responder->Texts()[0],
              "Cannot create shared data folder " + root + "/data/Brantek/Quillora/");
    EXPECT_EQ(Responder->records[0].title, "Quillora 1.081 ");
  }
  DeleteFolder(root, true);
}

TEST(StartProgram, UserFolderThatCannotBeWrittenIsSaidOnceAndTheStartGoesOn) {
  PrepareTestProgram();
  const std::string root = MakeTestFolder("quillora-read-only");
  // It lives outside the inner scope because the skip is decided at the very end, after everything
  // has been put back and deleted.
  bool readOnlyHere = false;
  {
    TPrepareAgainAtEnd prepareAgain;
    const TScopedEnv home("XDG_DATA_HOME", (root + "/data").c_str());
    // The replacement folder for undo data is expected under TMPDIR, so this keeps it inside the
    // test's own folder.
    const TScopedEnv temporary("TMPDIR", root.c_str());
    ASSERT_TRUE(PrepareProgram());  // a first start makes the folders
    const std::string base = UserDataPath;
    std::vector<std::string> folders;
    // The list is complete before anything is locked. Symbolic links are left out so that folders
    // outside this tree are not touched, and the base is added by hand because the iterator yields
    // only what is inside it.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base))
      if (entry.is_directory() && !entry.is_symlink()) folders.push_back(entry.path().string());
    folders.push_back(base);
    // Being declared last, it is destroyed first: the folders are writable again before the
    // start-up is repeated and before the root is deleted.
    TReadOnlyFolders readOnly(folders);
    readOnlyHere = !FolderIsWritable(base);
    if (readOnlyHere) {
      Responder->records.clear();
      EXPECT_TRUE(PrepareProgram());
      // Comparing the whole list also proves that the message comes once, though many folders are
      // locked.
      EXPECT_EQ(Responder->Texts(),
                std::vector<std::string>{"The user folder can not be written: " + base +
                                         "\nSettings and presets will not be saved."});
      if (!Responder->records.empty()) {
        EXPECT_EQ(Responder->records[0].title, "Quillora 1.081 ");
      }
      EXPECT_EQ(UserDataPath, base);
      // Undo data goes to a folder of the account's own instead.
      EXPECT_EQ(GameCustom->pathTemporaryFiles,
                root + "/quillora-" + std::to_string(getuid()) + "/");
      EXPECT_TRUE(FolderIsWritable(GameCustom->pathTemporaryFiles));
    }
  }
  DeleteFolder(root, true);
  if (!readOnlyHere) GTEST_SKIP() << "no way to make a folder read-only for this account here";
}

TEST(StartProgram, NoGraphicsDriverShowsTheErrorAndFails) {
  PrepareTestProgram();
  {
    TPrepareAgainAtEnd prepareAgain;
    // The check for a driver is a replaceable function; answering false for every name makes all
    // choices fail.
    GraphicsDriverAvailable = [](const std::string&) { return false; };
    Responder->records.clear();
    EXPECT_FALSE(PrepareProgram());
    EXPECT_EQ(Responder->Texts(), std::vector<std::string>{"Graphics driver error!"});
    // It must answer true again before the scope ends, because prepareAgain then runs the start-up
    // and expects it to succeed.
    GraphicsDriverAvailable = [](const std::string&) { return true; };
  }
}

TEST(GraphicsDriver, TriesTheSettingThenItsFallback) {
  struct TCase {
    std::string setting, available, chosen;
    int32_t result;
  };
  // `available` lists the drivers that open ("7", "9", "G" for OpenGL).
  const TCase cases[] = {
      {"DX9", "9G", "DX9", 1},   {"DX9", "G", "OPENGL", 1},    {"DX9", "7", "DX9", 0},
      {"DX7", "7", "DX7", 1},    {"DX7", "G", "OPENGL", 1},    {"OPENGL", "G7", "OPENGL", 1},
      {"OPENGL", "7", "DX7", 1}, {"OPENGL", "9", "OPENGL", 0}, {"dx9", "79G", "dx9", 0},
      {"", "79G", "", 0},
  };
  const std::string setting = GfxDriverSetting;
  for (const TCase& c : cases) {
    GfxDriverSetting = c.setting;
    // The lambda refers to the current case, so it is replaced in each round and once more after
    // the loop, before the table goes out of scope.
    GraphicsDriverAvailable = [&](const std::string& driver) {
      const char key = driver == "DX7" ? '7' : driver == "DX9" ? '9' : 'G';
      return c.available.find(key) != std::string::npos;
    };
    EXPECT_EQ(ChooseGraphicsDriver(), c.result) << c.setting << " with " << c.available;
    EXPECT_EQ(GfxDriverSetting, c.chosen) << c.setting << " with " << c.available;
  }
  GfxDriverSetting = setting;
  GraphicsDriverAvailable = [](const std::string&) { return true; };
}

TEST(StartProgram, TemporaryFolderIsTheProgramsOwnInAWritableFolder) {
  PrepareTestProgram();
  // This is the folder expected whenever a setting can't be used.
  const std::string own = GameCustom->subPath + "tmp/";
  const std::string root = MakeTestFolder("quillora-tmp");
  const std::string dedicated = root + "/quillora-tmp/";
  ASSERT_TRUE(SaveFileAtomically(root + "/file", [](TStream& s) { return s.WriteLine("x"); }));
  CreateFolder(root + "/locked");
  // Mode 0500 allows reading and entering but no new entries, so a dedicated folder can't be made
  // inside.
  chmod((root + "/locked").c_str(), 0500);
  std::string windows = root;
  for (char& c : windows)
    if (c == '/') c = '\\';
  struct TCase {
    std::string setting, used;
  };
  // A usable folder gets a quillora-tmp folder inside it, whether it is written with a trailing
  // slash or with backslashes, and a setting that already names that folder is not nested again.
  // Files, missing folders, the root, relative or overlong paths and /proc fall back to the
  // program's own folder.
  const TCase cases[] = {
      {root, dedicated},
      {root + "/", dedicated},
      {windows, dedicated},
      {dedicated, dedicated},
      {own, own},
      {root + "/file", own},
      {root + "/missing/", own},
      {"", own},
      {"/", own},
      {"//", own},
      {"..", own},
      {"C:\\Temp\\x", own},
      {"/proc", own},
      {std::string(10000, 'a'), own},
      {"/" + std::string(10000, 'a'), own},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(CheckedTemporaryFolder(c.setting), c.used) << c.setting.substr(0, 40);
  // An account that may write to the root could have made this folder for "/" or "//", so the
  // result string alone would not show it.
  EXPECT_EQ(FileType("/quillora-tmp"), FILETYPE_NONE);
  // The super-user is not stopped by mode bits, so this case holds only for other accounts.
  if (getuid() != 0) {
    EXPECT_EQ(CheckedTemporaryFolder(root + "/locked"), own);
  }

  // A file of ours beside the dedicated folder is not the program's to
  // delete: start-up and quit clean only the folder in use.
  SaveFileAtomically(root + "/12.qlw", [](TStream& s) {
    s.WriteBytes("qlwp", 4);
    s.WriteInt(3750914);
    return !s.Failed();
  });
  const std::string storedTmp = GameCustom->pathTemporaryFiles;
  GameCustom->pathTemporaryFiles = CheckedTemporaryFolder(root);
  // Two calls stand for the start-up and the quit; the second also meets a folder that has already
  // been cleaned.
  DeleteTemporaryFiles();
  DeleteTemporaryFiles();
  GameCustom->pathTemporaryFiles = storedTmp;
  EXPECT_EQ(FileType(root + "/12.qlw"), FILETYPE_FILE);
  // The owner gets full rights back before the tree is deleted.
  chmod((root + "/locked").c_str(), 0700);
  DeleteFolder(root, true);
}

TEST(FilesBesideTheProgram, AreTheSourceFilesAsTheyAreNow) {
  const std::filesystem::path source = QUILLORA_SOURCE_DIR;
  const std::filesystem::path beside = ExecutableFolder();
  // The count guards against empty source folders, with which the loops would compare nothing and
  // the test would still pass.
  int compared = 0;
  for (const char* folder : {"data", "stored"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source / folder)) {
      if (!entry.is_regular_file()) continue;
      const auto name = std::filesystem::relative(entry.path(), source);
      // EXPECT_TRUE on the comparison prints only the name when it fails; EXPECT_EQ would print
      // the contents of both files.
      EXPECT_TRUE(ReadAll(entry.path().string()) == ReadAll((beside / name).string())) << name;
      compared++;
    }
  }
  EXPECT_GT(compared, 0);
}
