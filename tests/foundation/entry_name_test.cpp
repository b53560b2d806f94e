/*
 * Checks which names are accepted as a single entry, and that an accepted name is its own file
 * name.
 */
#include "foundation/entry_name.h"

#include <gtest/gtest.h>

#include <string>

TEST(EntryName, ValidNamesAreOnePlainPrintableEntry) {
  struct Case {
    std::string name;
    bool valid;
  };
  // The length limit lies between 64 and 65 characters. Spaces and dots are fine inside a name,
  // but a leading dot or a space at either end is refused, as are both kinds of slash.
  const Case cases[] = {
      {"Soft round", true},
      {"a", true},
      {"x.y", true},
      {"Ink (2) - 50%", true},
      {std::string(64, 'n'), true},
      {"", false},
      {" ", false},
      {"..", false},
      {"../x", false},
      {"a/b", false},
      {"a\\b", false},
      {".x", false},
      {"x ", false},
      {" x", false},
      {"a\tb", false},
      {std::string(65, 'n'), false},
      {"\xc3\xa9", false},  // beyond ASCII
      {"a\x7f", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValidEntryName(c.name), c.valid) << "\"" << c.name << "\"";
    // What the user may name is used as its own file name.
    if (c.valid) {
      EXPECT_EQ(EntryFileName(c.name), c.name);
    }
  }
}
