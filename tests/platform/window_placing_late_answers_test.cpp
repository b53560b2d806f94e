// A busy window manager answers the program's requests late, each in turn:
// after the mark of a later request it may still put the window where an
// earlier one asked. Such news answers the earlier request: it is neither the
// answer to the last one (the window is not asked again, nor is an amount
// learned from it) nor a move of the user's.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/window_placing.h"

static void PrintTo(const TScreenRect& r, std::ostream* os) {
  *os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}

namespace {

// The default arrangement for the main window as made, then for it
// maximised; the frame's sides are 1, 22, 1, 5.
constexpr TScreenRect Made{1286, 70, 250, 489}, Maximised{1670, 70, 250, 592};

struct TLateCase {
  const char* name;
  // News after the program asked for Maximised, each read on its own.
  std::vector<TScreenRect> news;
  bool pending;
  TScreenRect kept;
};

void PrintTo(const TLateCase& c, std::ostream* os) {
  *os << c.name;
}

class WindowPlacingLateAnswers : public ::testing::TestWithParam<TLateCase> {};

TEST_P(WindowPlacingLateAnswers, AnswerTheRequestTheyWereMadeFor) {
  TWindowPlacing placing;
  uint32_t mark = 10;
  placing.Ask(Made, mark);
  placing.Show(mark += 10);
  placing.Tell(mark + 1, Made, true);
  ASSERT_FALSE(placing.Pending());
  placing.Ask(Maximised, mark += 10);
  int asks = 0;
  for (const TScreenRect& shape : GetParam().news) {
    placing.Tell(mark + 1, shape);
    if (placing.AskAgain()) {
      ++asks;
      placing.AskedAgain(mark += 10);
    }
  }
  EXPECT_EQ(asks, 0);
  EXPECT_EQ(placing.Pending(), GetParam().pending);
  EXPECT_EQ(placing.Asked(), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WindowPlacingLateAnswers,
    ::testing::Values(
        // The earlier request's answer, in steps, then the last one's.
        TLateCase{"before_the_last_answer",
                  {{Made.x, Made.y, 252, 516}, Made, Maximised},
                  false,
                  Maximised},
        TLateCase{"still_to_come", {{Made.x, Made.y, 252, 516}, Made}, true, Maximised},
        // The window stood where asked; a step of the earlier answer comes
        // after (the window manager puts it back later).
        TLateCase{
            "after_the_last_answer", {Maximised, {Made.x, Made.y, 250, 592}}, false, Maximised}),
    [](const ::testing::TestParamInfo<TLateCase>& info) { return info.param.name; });

// A shape the user left has no request on its way: the user may move the
// window back there after the program asked for another shape.
TEST(WindowPlacingLateAnswers, TheUsersShapeIsNoEarlierRequest) {
  TWindowPlacing placing;
  const TScreenRect user{400, 200, 250, 489};
  placing.Ask(Made, 10);
  placing.Show(20);
  placing.Tell(21, Made, true);
  placing.Tell(22, user);
  ASSERT_EQ(placing.Asked(), user);
  placing.Ask(Maximised, 30);
  placing.Tell(31, Maximised);
  placing.Tell(32, user);
  EXPECT_FALSE(placing.Pending());
  EXPECT_EQ(placing.Asked(), user);
}

}  // namespace
