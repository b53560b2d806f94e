#include <gtest/gtest.h>

#include "foundation/paths.h"

TEST(Paths, EnsureTrailingSlashNeverDoubles) {
  EXPECT_EQ(EnsureTrailingSlash("a/b"), "a/b/");
  EXPECT_EQ(EnsureTrailingSlash("a/b/"), "a/b/");
  EXPECT_EQ(EnsureTrailingSlash("C:\\Users\\x\\"), "C:\\Users\\x\\");
  EXPECT_EQ(EnsureTrailingSlash(""), "/");
}
