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
  setenv("XDG_DATA_HOME", "/tmp", 1);
  EXPECT_EQ(GetSpecialFolder(CSIDL_APPDATA), "/tmp/");
  EXPECT_EQ(GetSpecialFolder(CSIDL_COMMON_APPDATA), "");
  if (old) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  EXPECT_EQ(PathExists("/tmp"), 1);
  EXPECT_EQ(PathExists("/no/such/path/here"), 0);
  EXPECT_EQ(GraphicsPath, "data/graphics/");
}
