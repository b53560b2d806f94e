/*
 * Checks that folder names come back with one closing slash, that the XDG variables decide the
 * special folders, and that existence is answered with 1 or 0.
 */
#include "foundation/paths.h"

#include <gtest/gtest.h>

#include "support/scoped_env.h"

TEST(Paths, EnsureTrailingSlashNeverDoubles) {
  EXPECT_EQ(EnsureTrailingSlash("a/b"), "a/b/");
  EXPECT_EQ(EnsureTrailingSlash("a/b/"), "a/b/");
  // A closing backslash counts as a separator too.
  EXPECT_EQ(EnsureTrailingSlash("C:\\Users\\x\\"), "C:\\Users\\x\\");
  EXPECT_EQ(EnsureTrailingSlash(""), "/");
}

TEST(Paths, SpecialFoldersAndExistence) {
  {
    const TScopedEnv dataHome("XDG_DATA_HOME", "/tmp");
    EXPECT_EQ(GetSpecialFolder(CSIDL_APPDATA), "/tmp/");
    // The shared folder: the first absolute entry of XDG_DATA_DIRS.
    {
      const TScopedEnv dataDirs("XDG_DATA_DIRS", "relative/share:/opt/share/:/usr/share");
      EXPECT_EQ(GetSpecialFolder(CSIDL_COMMON_APPDATA), "/opt/share/");
    }
    // The override above ended with its block. Unset, the variable gives way to the built-in
    // folder.
    const TScopedEnv noDataDirs("XDG_DATA_DIRS", nullptr);
    EXPECT_EQ(GetSpecialFolder(CSIDL_COMMON_APPDATA), "/usr/local/share/");
    // An unknown folder number gives an empty text, without a slash.
    EXPECT_EQ(GetSpecialFolder(5), "");
  }
  EXPECT_EQ(PathExists("/tmp"), 1);
  EXPECT_EQ(PathExists("/no/such/path/here"), 0);
  EXPECT_EQ(GraphicsPath, "data/graphics/");
}
