#include "foundation/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(Paths, EnsureTrailingSlashNeverDoubles) {
  EXPECT_EQ(EnsureTrailingSlash("a/b"), "a/b/");
  EXPECT_EQ(EnsureTrailingSlash("a/b/"), "a/b/");
  EXPECT_EQ(EnsureTrailingSlash("C:\\Users\\x\\"), "C:\\Users\\x\\");
  EXPECT_EQ(EnsureTrailingSlash(""), "/");
}

TEST(Paths, SpecialFoldersAndExistence) {
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string saved = old ? old : "";
  const char* oldDirs = std::getenv("XDG_DATA_DIRS");
  const std::string savedDirs = oldDirs ? oldDirs : "";
  setenv("XDG_DATA_HOME", "/tmp", 1);
  EXPECT_EQ(GetSpecialFolder(CSIDL_APPDATA), "/tmp/");
  // The shared folder: the first absolute entry of XDG_DATA_DIRS.
  setenv("XDG_DATA_DIRS", "relative/share:/opt/share/:/usr/share", 1);
  EXPECT_EQ(GetSpecialFolder(CSIDL_COMMON_APPDATA), "/opt/share/");
  unsetenv("XDG_DATA_DIRS");
  EXPECT_EQ(GetSpecialFolder(CSIDL_COMMON_APPDATA), "/usr/local/share/");
  EXPECT_EQ(GetSpecialFolder(5), "");
  if (old) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  if (oldDirs) setenv("XDG_DATA_DIRS", savedDirs.c_str(), 1);
  EXPECT_EQ(PathExists("/tmp"), 1);
  EXPECT_EQ(PathExists("/no/such/path/here"), 0);
  EXPECT_EQ(GraphicsPath, "data/graphics/");
}
