// The colour of one pixel, for tests that compare what was drawn: equality
// and printing so a failed EXPECT_EQ shows the colours.
#pragma once

#include <ostream>

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}
