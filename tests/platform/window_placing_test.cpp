// A window comes to stand where the program asks, whatever a window manager
// answers and whenever; a move made by someone else after the answer is the
// user's and is kept. Each row plays the news a window manager and the user
// make, as the window system's watch reads it.
#include "platform/window_placing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

// Found by the argument's namespace, the global one.
static void PrintTo(const TScreenRect& r, std::ostream* os) {
  *os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}

namespace {

// The shape asked, a second one, where the window manager puts the window
// of its own accord, and where the user moves it.
constexpr TScreenRect P{100, 100, 250, 300}, P2{500, 60, 250, 400}, Q{0, 0, 250, 300},
    U{400, 200, 250, 300};

struct TStep {
  enum TKind {
    SHOW,       // the program shows the window, which is to stand at P
    ASK,        // the program sets the shape `shape` on the window
    ASK_THERE,  // ... where the window already stands
    NEWS,       // the window system tells where the window stands
    OLD_NEWS,   // ... in news made before the program's last request
    UNFITTED,   // ... with the window sized for another frame than its own
    SHOWN,      // ... as it comes to stand on the screen
    DECIDE,     // the news read together: the program asks again if it must
    HIDE,
    REACHED,  // a check finds the window standing at `shape`
    GIVE_UP,  // no answer came for long; the window stands at `shape`
  } kind;
  TScreenRect shape{};
};

struct TPlacingCase {
  const char* name;
  std::vector<TStep> steps;
  bool pending;
  TScreenRect kept;
  int asks;
  double scale = 1;
};

void PrintTo(const TPlacingCase& c, std::ostream* os) {
  *os << c.name;
}

class WindowPlacingRows : public ::testing::TestWithParam<TPlacingCase> {};

TEST_P(WindowPlacingRows, KeepTheShapeAskedOrTheUsers) {
  TWindowPlacing placing(GetParam().scale);
  // The first shape set while the window is hidden, as windows are made.
  uint32_t mark = 10;
  placing.Ask(P, mark);
  int asks = 0;
  for (const TStep& step : GetParam().steps) {
    switch (step.kind) {
      case TStep::SHOW:
        placing.Show(mark += 10);
        break;
      case TStep::ASK:
        placing.Ask(step.shape, mark += 10);
        break;
      case TStep::ASK_THERE:
        placing.Ask(step.shape, mark += 10, &step.shape);
        break;
      case TStep::NEWS:
        placing.Tell(mark + 1, step.shape);
        break;
      case TStep::OLD_NEWS:
        placing.Tell(mark - 1, step.shape);
        break;
      case TStep::UNFITTED:
        placing.Tell(mark + 1, step.shape, false, true);
        break;
      case TStep::SHOWN:
        placing.Tell(mark + 1, step.shape, true);
        break;
      case TStep::DECIDE:
        if (placing.AskAgain()) {
          ++asks;
          placing.AskedAgain(mark += 10);
        }
        break;
      case TStep::HIDE:
        placing.Hide();
        break;
      case TStep::REACHED:
        placing.Reached(step.shape);
        break;
      case TStep::GIVE_UP:
        placing.GiveUp(step.shape);
        break;
    }
  }
  EXPECT_EQ(placing.Pending(), GetParam().pending);
  EXPECT_EQ(placing.Asked(), GetParam().kept);
  EXPECT_EQ(asks, GetParam().asks);
  EXPECT_LE(asks, TWindowPlacing::MaxAsks);
}

using S = TStep;

// The window manager answers elsewhere after every ask: asked again up to
// the limit, then left there, and the shape asked is kept.
std::vector<TStep> ElsewhereEveryTime() {
  std::vector<TStep> steps = {{S::SHOW}, {S::SHOWN, Q}};
  for (int i = 0; i < TWindowPlacing::MaxAsks + 2; ++i) {
    steps.push_back({S::DECIDE});
    steps.push_back({S::NEWS, Q});
  }
  return steps;
}

std::vector<TStep> ThenTheUserMovesIt() {
  std::vector<TStep> steps = ElsewhereEveryTime();
  steps.push_back({S::NEWS, U});
  return steps;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WindowPlacingRows,
    ::testing::Values(
        TPlacingCase{"shown_where_asked", {{S::SHOW}, {S::SHOWN, P}, {S::DECIDE}}, false, P, 0},
        TPlacingCase{"news_before_it_stands_on_the_screen_is_the_window_managers",
                     {{S::SHOW}, {S::NEWS, Q}, {S::NEWS, U}, {S::SHOWN, P}, {S::DECIDE}},
                     false,
                     P,
                     0},
        // A shape set (or a frame fitted) while the window is being shown
        // is answered after it comes on the screen, and the show's place is
        // no answer to it.
        TPlacingCase{"a_request_while_being_shown_is_answered_after",
                     {{S::SHOW}, {S::ASK, P2}, {S::SHOWN, P}, {S::NEWS, P2}, {S::DECIDE}},
                     false,
                     P2,
                     0},
        TPlacingCase{"shown_elsewhere_is_asked_again",
                     {{S::SHOW}, {S::SHOWN, Q}, {S::DECIDE}, {S::NEWS, P}, {S::DECIDE}},
                     false,
                     P,
                     1},
        TPlacingCase{
            "elsewhere_again_after_the_first_ask",
            {{S::SHOW}, {S::SHOWN, Q}, {S::DECIDE}, {S::NEWS, Q}, {S::DECIDE}, {S::NEWS, P}},
            false,
            P,
            2},
        // A window manager that answers in steps: where the window stood,
        // then the corner asked with the old size; the size comes later.
        TPlacingCase{"an_answer_in_steps_is_no_move_of_the_users",
                     {{S::SHOW},
                      {S::SHOWN, Q},
                      {S::DECIDE},
                      {S::NEWS, Q},
                      {S::NEWS, {P.x, P.y, P.w, P.h + 35}},
                      {S::DECIDE}},
                     true,
                     P,
                     2},
        // A window manager that moves its frame and the window in it one
        // after the other: the frame's corner where the window was asked
        // for, then the frame's size, the window to its place in the
        // frame; its height is still to come.
        TPlacingCase{"an_answer_side_by_side_is_no_move_of_the_users",
                     {{S::SHOW},
                      {S::SHOWN, Q},
                      {S::DECIDE},
                      {S::NEWS, {P.x - 1, P.y - 20, P.w + 2, P.h + 25}},
                      {S::NEWS, {P.x - 1, P.y - 20, P.w, P.h + 25}},
                      {S::NEWS, {P.x, P.y, P.w, P.h + 25}}},
                     true,
                     P,
                     1},
        // A shape set while the window manager was still to frame the
        // window: it frames it, moves it to the corner asked and, the window
        // sized for no frame being too tall for the screen, pushes it up and
        // gives it the height asked. The program asks again, fitting it to
        // its frame.
        TPlacingCase{"steps_of_a_window_sized_for_another_frame_are_no_move_of_the_users",
                     {{S::SHOW},
                      {S::SHOWN, P},
                      {S::ASK, P2},
                      {S::UNFITTED, {P.x, P.y, P.w, P.h + 35}},
                      {S::UNFITTED, {P2.x, P2.y, P2.w, P2.h - 28}},
                      {S::UNFITTED, {P2.x, P2.y - 13, P2.w, P2.h - 28}},
                      {S::UNFITTED, {P2.x, P2.y - 13, P2.w, P2.h + 35}},
                      {S::DECIDE}},
                     true,
                     P2,
                     1},
        // Fitted and placed, the window is brought back to the size it had
        // before its frame came (a window manager started after the window
        // showed, re-applying the size it knew): asked again, to fit it.
        TPlacingCase{
            "placed_then_sized_for_another_frame_again_is_fitted_again",
            {{S::SHOW}, {S::SHOWN, P}, {S::UNFITTED, {P.x, P.y, P.w, P.h + 27}}, {S::DECIDE}},
            true,
            P,
            1},
        TPlacingCase{"an_answer_sized_as_asked_where_it_stands_is_no_move_of_the_users",
                     {{S::SHOW},
                      {S::SHOWN, Q},
                      {S::DECIDE},
                      {S::NEWS, {Q.x, Q.y, P.w, P.h - 40}},
                      {S::NEWS, {Q.x, Q.y, P.w, P.h}},
                      {S::DECIDE}},
                     true,
                     P,
                     2},
        // Shapes set one after another while the window manager is busy:
        // it answers each in turn after the last mark, and the places it
        // goes through on the way are none of the user's.
        TPlacingCase{"shapes_set_before_the_window_manager_answered",
                     {{S::SHOW},
                      {S::SHOWN, P},
                      {S::ASK, U},
                      {S::ASK, Q},
                      {S::ASK, P2},
                      {S::NEWS, U},
                      {S::NEWS, Q},
                      {S::NEWS, P2},
                      {S::DECIDE}},
                     false,
                     P2,
                     0},
        TPlacingCase{"elsewhere_after_every_ask", ElsewhereEveryTime(), true, P,
                     TWindowPlacing::MaxAsks},
        TPlacingCase{"elsewhere_after_every_ask_then_moved_by_the_user", ThenTheUserMovesIt(),
                     false, U, TWindowPlacing::MaxAsks},
        TPlacingCase{"a_move_after_the_answer_is_the_users",
                     {{S::SHOW}, {S::SHOWN, P}, {S::NEWS, U}, {S::DECIDE}},
                     false,
                     U,
                     0},
        TPlacingCase{"a_move_after_an_answer_elsewhere_read_with_it_is_the_users",
                     {{S::SHOW}, {S::SHOWN, Q}, {S::NEWS, U}, {S::DECIDE}},
                     false,
                     U,
                     0},
        TPlacingCase{"news_older_than_a_request_answers_none",
                     {{S::SHOW},
                      {S::SHOWN, P},
                      {S::ASK, P2},
                      {S::OLD_NEWS, U},
                      {S::DECIDE},
                      {S::NEWS, P2},
                      {S::DECIDE}},
                     false,
                     P2,
                     0},
        TPlacingCase{"a_shape_set_while_shown_is_awaited",
                     {{S::SHOW}, {S::SHOWN, P}, {S::ASK, P2}, {S::DECIDE}},
                     true,
                     P2,
                     0},
        TPlacingCase{"a_shape_set_while_shown_answered_elsewhere_then_moved_by_the_user",
                     {{S::SHOW},
                      {S::SHOWN, P},
                      {S::ASK, P2},
                      {S::NEWS, Q},
                      {S::DECIDE},
                      {S::NEWS, P2},
                      {S::DECIDE},
                      {S::NEWS, U},
                      {S::DECIDE}},
                     false,
                     U,
                     1},
        TPlacingCase{"a_request_that_changes_nothing_needs_no_answer",
                     {{S::SHOW}, {S::SHOWN, P}, {S::ASK_THERE, P2}, {S::NEWS, U}},
                     false,
                     U,
                     0},
        TPlacingCase{"shown_again_where_the_user_left_it",
                     {{S::SHOW},
                      {S::SHOWN, P},
                      {S::NEWS, U},
                      {S::HIDE},
                      {S::SHOW},
                      {S::SHOWN, U},
                      {S::DECIDE}},
                     false,
                     U,
                     0},
        // Before it comes on the screen the window manager takes the window
        // into its frame where Qt put it, which is where it was asked: news of
        // it answers nothing. Where it shows is the answer (metacity's own
        // place), and the window is asked to its place again.
        TPlacingCase{"news_where_asked_before_it_shows_is_no_answer",
                     {{S::SHOW}, {S::NEWS, P}, {S::SHOWN, Q}, {S::DECIDE}},
                     true,
                     P,
                     1},
        TPlacingCase{"hidden_before_it_stood_on_the_screen_keeps_the_shape_asked",
                     {{S::SHOW}, {S::NEWS, Q}, {S::HIDE}},
                     true,
                     P,
                     0},
        TPlacingCase{"a_check_that_finds_it_where_asked",
                     {{S::SHOW}, {S::SHOWN, P}, {S::ASK, P2}, {S::REACHED, P2}, {S::NEWS, U}},
                     false,
                     U,
                     0},
        // A check finds the window where it stood before: the answer is on
        // its way, and one elsewhere is asked again. So too while it shows.
        TPlacingCase{
            "a_check_that_finds_it_elsewhere_waits_on",
            {{S::SHOW}, {S::SHOWN, P}, {S::ASK, P2}, {S::REACHED, P}, {S::NEWS, Q}, {S::DECIDE}},
            true,
            P2,
            1},
        TPlacingCase{"a_check_that_finds_it_elsewhere_as_it_shows_waits_on",
                     {{S::SHOW}, {S::REACHED, Q}, {S::SHOWN, Q}, {S::DECIDE}},
                     true,
                     P,
                     1},
        TPlacingCase{"no_answer_for_long",
                     {{S::SHOW}, {S::SHOWN, P}, {S::ASK, P2}, {S::GIVE_UP, P}, {S::NEWS, P}},
                     true,
                     P2,
                     0},
        TPlacingCase{"no_answer_for_long_then_moved_by_the_user",
                     {{S::SHOW}, {S::SHOWN, P}, {S::ASK, P2}, {S::GIVE_UP, P}, {S::NEWS, U}},
                     false,
                     U,
                     0},
        // At 200 % a frame side of an odd number of device pixels is half an
        // interface pixel: the window stands a pixel off, and that is where
        // it was asked.
        TPlacingCase{"odd_device_pixels_at_200",
                     {{S::SHOW}, {S::SHOWN, {101, 99, 252, 298}}, {S::DECIDE}},
                     false,
                     P,
                     0,
                     2},
        TPlacingCase{"a_pixel_off_at_100",
                     {{S::SHOW}, {S::SHOWN, {101, 99, 252, 298}}, {S::DECIDE}, {S::NEWS, P}},
                     false,
                     P,
                     1,
                     1}),
    [](const ::testing::TestParamInfo<TPlacingCase>& info) { return info.param.name; });

// A window manager that puts the window off each time it is asked is asked
// the other way, and the window comes to stand where asked before the asks
// run out: each row says how far off the window manager puts the window's
// own area on each answer (the last again after).
struct TOffsetCase {
  const char* name;
  std::vector<TScreenOffset> off;
  int asks;
};

TEST(WindowPlacingOffsets, AWindowManagersHabitIsAskedAround) {
  const TScreenOffset corner{1, 20}, sides{2, 21};
  const TOffsetCase cases[] = {
      {"standing_where_asked", {{0, 0}}, 1},
      // Counting the window's border beside the area asked.
      {"a_border_off_each_time", {{1, 1}}, 2},
      // The window's own area where its frame was asked, before the frame
      // came around it.
      {"a_step_before_the_frame", {{-1, -20}, {0, 0}}, 2},
      // The frame where the window's own area was asked, once: the amount
      // learned from it is shown wrong by the next answer.
      {"the_frame_where_the_window_was_asked_once", {{1, 20}, {0, 0}}, 3},
      // At the screen's corner once, as a window manager that stops leaves
      // it: nothing of a habit.
      {"at_the_screens_corner_once", {{-400, -300}, {0, 0}}, 2},
  };
  const TScreenRect asked{400, 300, 250, 400};
  for (const TOffsetCase& c : cases) {
    TScreenOffset offset;
    int asks = 0;
    bool placed = false;
    while (!placed && asks < TWindowPlacing::MaxAsks) {
      const TScreenOffset off = c.off[std::min<size_t>(asks, c.off.size() - 1)];
      ++asks;
      // Where the answer puts the window's frame: as asked, moved by the
      // amount asked around and by the window manager's own habit.
      const TScreenRect answer{asked.x + offset.x + off.x, asked.y + offset.y + off.y, asked.w,
                               asked.h};
      placed = answer == asked;
      if (!placed) offset = NextAskOffset(offset, asked, answer, corner, sides, 0);
    }
    EXPECT_TRUE(placed) << c.name;
    EXPECT_EQ(asks, c.asks) << c.name;
  }
}

// Only an answer to the one request on its way tells how far off the window
// manager puts a window: not the show's, nor one that came while requests
// waited in turn (a busy window manager answering an older one after the
// mark of the last, off by the frame's corner as it framed the window).
TEST(WindowPlacingOffsets, OnlyAnAnswerToTheOneRequestTellsTheAmount) {
  struct TAnswerCase {
    const char* name;
    std::vector<TScreenRect> asks;
    bool byShow;
    bool tells;
  };
  const TAnswerCase cases[] = {
      {"one_request", {P2}, false, true},
      {"the_show", {}, true, false},
      {"requests_one_after_another", {P2, U}, false, false},
  };
  for (const TAnswerCase& c : cases) {
    TWindowPlacing placing;
    placing.Ask(P, 10);
    placing.Show(20);
    uint32_t mark = 20;
    if (!c.byShow) placing.Tell(mark + 1, P, true);
    for (const TScreenRect& shape : c.asks) placing.Ask(shape, mark += 10);
    placing.Tell(mark + 1, Q, c.byShow);
    ASSERT_TRUE(placing.Elsewhere()) << c.name;
    EXPECT_EQ(placing.AnswerTellsOffset(), c.tells) << c.name;
  }
}

}  // namespace
