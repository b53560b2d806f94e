/*
 * Checks the platform queries and file helpers against fixed tables and real folders. The version
 * tests feed made-up numbers to the pure naming functions, then ask the running system. The key
 * file and folder tests work under the fixture's root folder; both suite names are aliases of one
 * fixture class. Several steps build on files or permissions left by earlier lines of the same
 * test, so their order matters.
 */
#include "foundation/framework/system_queries.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/foundation_fixture.h"
#include "foundation/framework/game_common.h"
#include "platform/folder_access.h"
#include "platform/runtime_error.h"
#include "support/scoped_env.h"

TEST(SystemQueries, WindowsVersionNames) {
  // Names depend on platform, major and minor together. Both 5.1 and 5.2 are Windows XP, while
  // platform 2 versions outside the known pairs, such as 6.2 and 10.0, fall back to "Windows NT".
  const struct {
    int32_t platform, major, minor;
    const char* name;
  } cases[] = {
      {0, 3, 1, "Win32s"},
      {1, 4, 0, "Windows 95"},
      {1, 4, 10, "Windows 98"},
      {1, 4, 90, "Windows ME"},
      {1, 4, 5, ""},
      {2, 5, 0, "Windows 2000"},
      {2, 5, 1, "Windows XP"},
      {2, 5, 2, "Windows XP"},
      {2, 6, 0, "Windows Vista"},
      {2, 6, 1, "Windows 7"},
      {2, 6, 2, "Windows NT"},
      {2, 10, 0, "Windows NT"},
      {3, 1, 0, ""},
  };
  for (const auto& c : cases) {
    TOSVersionInfoEx v;
    v.dwPlatformId = c.platform, v.dwVerMajor = c.major, v.dwVerMinor = c.minor;
    EXPECT_EQ(OSVersionName(v), c.name) << c.platform << " " << c.major << "." << c.minor;
  }
  EXPECT_EQ(GetOSVersionName(), "Linux");
}

TEST(SystemQueries, DirectXVersionNames) {
  // The version parts are not padded alike: 4.09.0000.0902 and 4.09.00.0904 must both be
  // recognised, as 9.0b and 9.0c.
  const struct {
    const char* registry;
    const char* name;
    int32_t sevenOrHigher;
  } cases[] = {
      {"4.02.0095", "1.0", 0},     {"4.04.0069", "3.0", 0},    {"4.06.02.0436", "6.0", 0},
      {"4.07.00.0716", "7.0a", 1}, {"4.08.01.0810", "8.1", 1}, {"4.09.0000.0902", "9.0b", 1},
      {"4.09.00.0904", "9.0c", 1}, {"4.10.00.0001", "", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DirectXVersionName(c.registry), c.name) << c.registry;
    EXPECT_EQ(DirectXNameIs7OrHigher(c.name), c.sevenOrHigher) << c.registry;
  }
  EXPECT_EQ(GetDirectXVersion(), "");
  EXPECT_EQ(DirectX7OrHigher(), 0);
}

TEST(SystemQueries, MemoryAndPriority) {
  const TMemoryStatus status = GetMemoryStatus();
  EXPECT_EQ(status.dwLength, 32);
  EXPECT_GT(status.dwTotalPhys, 0);
  EXPECT_LE(status.dwAvailPhys, status.dwTotalPhys);
  EXPECT_GE(status.dwMemoryLoad, 0);
  EXPECT_LE(status.dwMemoryLoad, 100);
  EXPECT_GT(status.dwAvailVirtual, 0);
  EXPECT_TRUE(SetProcessPriority(0, 5));  // back to the start is always allowed
  // Raising the priority takes root rights, so the expected result depends on who runs the test.
  // The call after it goes back to the start value, so that later tests do not run at a raised
  // priority.
  const bool raised = SetProcessPriority(1, 0);
  EXPECT_EQ(raised, geteuid() == 0);
  EXPECT_TRUE(SetProcessPriority(0, 0));
  EXPECT_EQ(NewPoint().x, 0);
}

using KeyFiles = FoundationFolders;

TEST_F(KeyFiles, ReadAndReplaceKeys) {
  const std::string file = root + "/keys.txt";
  // The line ends are mixed on purpose, and the last value contains an equals sign. Keys match
  // without regard to case, and the value starts after the first equals sign, so "name=a=b" reads
  // as "a=b".
  ASSERT_TRUE(SaveFileAtomically(
      file, [](TStream& s) { return s.WriteChars("first=1\nVOLUME=7\r\nname=a=b\n"); }));
  EXPECT_EQ(ReadKeyFromFile(file, "volume"), "7");
  EXPECT_EQ(ReadKeyFromFile(file, "NAME"), "a=b");
  EXPECT_EQ(ReadKeyFromFile(file, "missing"), "");
  EXPECT_EQ(ReadKeyFromFile(root + "/none.txt", "volume"), "");

  EXPECT_EQ(ReplaceKeyInFile(file, file, "volume", "9"), 1);  // source and target one file
  // Rewriting gives every line a carriage return and line feed, including the first, which had
  // only a line feed. Lines with other keys keep their text and their place.
  EXPECT_EQ(ReadAll(file), "first=1\r\nVOLUME=9\r\nname=a=b\r\n");
  EXPECT_EQ(ReplaceKeyInFile(file, root + "/copy.txt", "First", "x"), 1);
  // The replaced key is written in capitals whatever its case in the file or the call, while the
  // untouched "name" stays in small letters.
  EXPECT_EQ(ReadAll(root + "/copy.txt"), "FIRST=x\r\nVOLUME=9\r\nname=a=b\r\n");
  EXPECT_EQ(ReplaceKeyInFile(root + "/none.txt", file, "a", "b"), 0);
  chmod((root + "/copy.txt").c_str(), 0444);
  // A read-only target makes the call return 0, and the next check shows that the old content
  // survives.
  EXPECT_EQ(ReplaceKeyInFile(file, root + "/copy.txt", "First", "y"), 0);
  EXPECT_EQ(ReadAll(root + "/copy.txt"), "FIRST=x\r\nVOLUME=9\r\nname=a=b\r\n");
}

using FolderGrant = FoundationFolders;

TEST_F(FolderGrant, UsersShareTheGroupEveryoneOnlyReads) {
  const std::string folder = root + "/shared";
  EXPECT_FALSE(grantFolderAccess(folder, "S-1-5-32-545"));  // missing
  EXPECT_FALSE(grantUsersFolderAccess(folder));
  ASSERT_TRUE(CreateFolder(folder));
  chmod(folder.c_str(), 0702);                            // world-writable to begin with
  EXPECT_FALSE(grantFolderAccess(folder, "S-1-5-21-1"));  // an identifier we do not know
  EXPECT_TRUE(grantUsersFolderAccess(folder));
  struct stat info;
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  // The mask drops the file type bits. 0702 becomes 02775: the group gains full access, others
  // lose writing but may read and enter, and the set-group-ID bit makes new entries inherit the
  // folder's group.
  EXPECT_EQ(info.st_mode & 07777, static_cast<mode_t>(02775));
  EXPECT_TRUE(grantUsersFolderAccess(folder));  // again: no error
  EXPECT_EQ(GrantSharedFolderAccess(folder), 1);

  // Only folders themselves, never a file or what a link points to.
  ASSERT_EQ(symlink(folder.c_str(), (root + "/link").c_str()), 0);
  EXPECT_FALSE(grantFolderAccess(root + "/link", "S-1-1-0"));
  ASSERT_TRUE(SaveFileAtomically(root + "/file", [](TStream& s) { return s.WriteChars("x"); }));
  EXPECT_FALSE(grantFolderAccess(root + "/file", "S-1-1-0"));
}

TEST_F(FolderGrant, BaseSetPathsMakesTheSharedFolder) {
  // The variable holds a colon-separated list, and the shared folder is made under its first
  // entry.
  const TScopedEnv dataDirs("XDG_DATA_DIRS", (root + "/machine:/usr/share").c_str());
  TGameCommon game;
  EXPECT_EQ(game.SetPaths("Studio/Game"), 0);
  const std::string base = root + "/machine/Studio/Game/";
  EXPECT_EQ(game.subPath, base);
  EXPECT_EQ(game.profilePath, base + "profiles/");
  EXPECT_EQ(UserDataPath, base);
  EXPECT_EQ(FileType(base + "profiles"), FILETYPE_FOLDER);
  struct stat info;
  ASSERT_EQ(stat(base.c_str(), &info), 0);
  // The folder must be writable for the group but not for everyone.
  EXPECT_EQ(info.st_mode & S_IWOTH, 0u);
  EXPECT_NE(info.st_mode & S_IWGRP, 0u);
  EXPECT_EQ(ProgressMarker, "TGame/Init 30");

  // Where no folder can be made the start fails with its own message.
  const TScopedEnv noSuchDirs("XDG_DATA_DIRS", "/proc/no-such");
  TGameCommon refused;
  try {
    // The kernel provides /proc and ordinary folders cannot be made there, even by root, so the
    // failure does not depend on the user running the test.
    refused.SetPaths("Game");
    ADD_FAILURE() << "made a folder under /proc";
  } catch (const TRuntimeError& e) {
    EXPECT_STREQ(e.what(), "Cannot create shared data folder /proc/no-such/Game/");
  }
}
