/*
 * Fixes the exact results of cutting text into lines, wrapping it to a measured width and
 * splitting it at a separator.
 */
#include "foundation/text_lines.h"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;

TEST(TextLines, SplitLines) {
  EXPECT_EQ(SplitLines("a\r\nb\n"), (Lines{"a", "b"}));
  EXPECT_EQ(SplitLines("\n\nx"), (Lines{"", "", "x"}));
  EXPECT_TRUE(SplitLines("").empty());
  EXPECT_EQ(SplitLines("one"), Lines{"one"});
}

TEST(TextLines, WordWrapBySingleSpaces) {
  // One unit per character.
  const auto width = [](const std::string& s) { return static_cast<int>(s.size()); };
  EXPECT_EQ(WordWrapLines({"aa bb cc dd"}, 5, width), (Lines{"aa bb", "cc dd"}));
  // A word wider than the limit stays whole on its own line, and an empty input line is kept.
  EXPECT_EQ(WordWrapLines({"", "toolongword x"}, 5, width), (Lines{"", "toolongword", "x"}));
  // Two spaces in a row no longer cut the rest of the line off.
  EXPECT_EQ(WordWrapLines({"aa  bb cc"}, 5, width), (Lines{"aa bb", "cc"}));
}

TEST(TextLines, LeftRightAndSplitOff) {
  EXPECT_EQ(RightOf("k=v=x", "="), "v=x");
  EXPECT_EQ(LeftOf("k=v=x", "="), "k");
  EXPECT_EQ(LeftOf("plain", "="), "plain");
  EXPECT_EQ(RightOf("plain", "="), "");
  std::string text = "a,b";
  // SplitOff shortens its argument: the first call leaves "b", and with no separator left the next
  // takes everything.
  EXPECT_EQ(SplitOff(text, ","), "a");
  EXPECT_EQ(text, "b");
  EXPECT_EQ(SplitOff(text, ","), "b");
  EXPECT_EQ(text, "");
}
