#include "platform/window_placing.h"

#include <cstdlib>

#include "platform/x_window_system.h"

namespace {

// Whether `now` is `was` or `want`, give or take `slack`.
bool EitherOf(int32_t now, int32_t was, int32_t want, int32_t slack) {
  return std::abs(now - was) <= slack || std::abs(now - want) <= slack;
}

}  // namespace

TScreenOffset NextAskOffset(const TScreenOffset& offset, const TScreenRect& asked,
                            const TScreenRect& answer, const TScreenOffset& corner,
                            const TScreenOffset& sides, int32_t slack) {
  const TScreenOffset miss{asked.x - answer.x, asked.y - answer.y};
  if (std::abs(miss.x) > sides.x + slack || std::abs(miss.y) > sides.y + slack) return offset;
  const bool byCorner = std::abs(miss.x - corner.x) + std::abs(miss.y - corner.y) <= 2 * slack;
  if (byCorner && offset == TScreenOffset{}) return offset;
  return {offset.x + miss.x, offset.y + miss.y};
}

bool TWindowPlacing::Near(const TScreenRect& a, const TScreenRect& b) const {
  const int32_t off = Slack();
  return std::abs(a.x - b.x) <= off && std::abs(a.y - b.y) <= off &&
         std::abs(a.w - b.w) <= 2 * off && std::abs(a.h - b.h) <= 2 * off;
}

bool TWindowPlacing::AnswersEarlier(const TScreenRect& shape) const {
  const auto cornerOf = [&](const TScreenRect& r) { return Near({shape.x, shape.y, r.w, r.h}, r); };
  return earlierAsked && cornerOf(earlier) && !cornerOf(asked);
}

void TWindowPlacing::Ask(const TScreenRect& shape, uint32_t m, const TScreenRect* now) {
  // A shape the user left has no request on its way.
  earlierAsked = state != HIDDEN && !usersShape && !(shape == asked);
  earlier = asked;
  usersShape = false;
  asked = shape;
  asks = 0;
  failed = false;
  Requested(m, now);
}

void TWindowPlacing::Requested(uint32_t m, const TScreenRect* now) {
  // Hidden, it is placed when shown.
  if (state == HIDDEN) return;
  // Being shown, the request is answered after the show.
  if (state == WAITING_FOR_SHOW) {
    requestMark = m;
    requestAfterShow = true;
    return;
  }
  // A request made while an earlier one awaits its answer: a busy window
  // manager answers both, in turn, after the mark.
  if (state == WAITING) backlog = true;
  mark = m;
  state = now && Near(*now, asked) ? PLACED : WAITING;
  if (state == PLACED) backlog = false;
}

void TWindowPlacing::Show(uint32_t m) {
  mark = m;
  asks = 0;
  failed = false;
  requestAfterShow = false;
  backlog = false;
  state = WAITING_FOR_SHOW;
}

void TWindowPlacing::Hide() {
  state = HIDDEN;
}

void TWindowPlacing::Answered(const TScreenRect& shape, bool shown) {
  answeredByShow = shown;
  if (Near(shape, asked)) {
    state = PLACED;
    backlog = false;
    return;
  }
  answer = shape;
  state = ELSEWHERE;
}

void TWindowPlacing::Tell(uint32_t sequence, const TScreenRect& shape, bool shown, bool unfitted) {
  switch (state) {
    case HIDDEN:
      return;
    case WAITING_FOR_SHOW:
      // Until it stands on the screen, the window manager takes it there.
      if (!shown || !AtOrAfter(sequence, mark)) return;
      // A request made meanwhile is answered after: that answer counts.
      if (requestAfterShow) {
        requestAfterShow = false;
        mark = requestMark;
        state = WAITING;
        return;
      }
      Answered(shape, true);
      return;
    case WAITING:
      // News older than the request answers an older one; so does news of
      // the window where the request before put it.
      if (AtOrAfter(sequence, mark) && !AnswersEarlier(shape)) Answered(shape, false);
      return;
    case ELSEWHERE:
    case PLACED: {
      if (AnswersEarlier(shape)) return;
      // After the answer (or, the asks spent, where the window manager left
      // it), a move is someone else's: the user's. A window manager may
      // answer in steps, moving its frame and the window in it one after
      // the other: the corner asked with any size, or each coordinate and
      // side as the last step left it or as asked, is still its answer. (A
      // user moves a window elsewhere at its size, or sizes it to a size of
      // the user's own.) So is any step of a window sized for another frame
      // than the one it came to stand in: the window manager keeps such a
      // window on the screen as it sees fit until the program fits it.
      const bool elsewhere = state == ELSEWHERE || failed;
      const bool cornerAsked = Near({shape.x, shape.y, asked.w, asked.h}, asked);
      const int32_t slack = Slack();
      const bool towardAsked = EitherOf(shape.x, answer.x, asked.x, slack) &&
                               EitherOf(shape.y, answer.y, asked.y, slack) &&
                               EitherOf(shape.w, answer.w, asked.w, 2 * slack) &&
                               EitherOf(shape.h, answer.h, asked.h, 2 * slack);
      if (state == ELSEWHERE && Near(shape, asked)) {
        state = PLACED;
        backlog = false;
      } else if (state == ELSEWHERE && (cornerAsked || towardAsked || backlog || unfitted)) {
        // Working through requests made one after another, or keeping a
        // window not yet fitted on the screen, a window manager moves the
        // window through places of its own.
        answer = shape;
      } else if (unfitted && !Near(shape, asked)) {
        // Placed, the window came to stand sized for another frame again: a
        // late step of the window manager's (no user sizes a window to the
        // size it had before its frame came), and the window is to be
        // fitted to its frame once more.
        answer = shape;
        answeredByShow = false;
        state = ELSEWHERE;
      } else if (!Near(shape, elsewhere ? answer : asked)) {
        asked = shape;
        usersShape = true;
        earlierAsked = false;
        failed = false;
        state = PLACED;
      }
      return;
    }
  }
}

bool TWindowPlacing::AskAgain() {
  if (state != ELSEWHERE) return false;
  if (asks >= MaxAsks) {
    failed = true;
    state = PLACED;
    return false;
  }
  ++asks;
  return true;
}

void TWindowPlacing::AskedAgain(uint32_t m, const TScreenRect* now) {
  Requested(m, now);
}

void TWindowPlacing::Reached(const TScreenRect& now) {
  if (Waiting() && Near(now, asked)) state = PLACED;
}

void TWindowPlacing::GiveUp(const TScreenRect& now) {
  if (!Waiting()) return;
  answer = now;
  failed = !Near(now, asked);
  state = PLACED;
}

void TWindowPlacing::Release() {
  if (state == HIDDEN) return;
  failed = false;
  state = PLACED;
}
