// How a window comes to stand where the program asks, and when it stands
// where the user left it. A window manager answers each request of the
// program's for a window's place (and each show) in its own time: it may
// put the window elsewhere, frame it late, or follow another client's
// request (the user's, dragging it or through another program) meanwhile.
// So the program asks again only where the window manager answered its own
// request elsewhere; a move after that answer, made by someone else, is the
// user's, and the window's shape is then the user's to keep.
//
// Shapes are a window's frame corner and outer size (as the program sets
// them), in interface pixels. Marks and sequences count the window system's
// news: news at or after a request's mark came after the request (see
// TXWindowWatch::Mark); news before it answers an older one.
#pragma once

#include <cstdint>

#include "platform/gui_windows.h"

// How far off a request puts a window's corner, in interface pixels.
struct TScreenOffset {
  int32_t x = 0, y = 0;
  bool operator==(const TScreenOffset&) const = default;
};

// The amount a window manager that puts a window off by the same amount
// each time it is asked (one counting the window's border beside the area
// asked) is asked the other way next: `offset`, the amount the last request
// was made with, and how far its answer `answer` missed `asked`. A window off
// by its frame's corner (`corner`), standing where its frame was asked,
// tells no amount while none was asked with: that is a step on the window
// manager's way before it put the frame around the window. Asked with an
// amount, it tells the amount was wrong. A habit is the frame's doing, so a
// miss larger than the frame's sides (`sides`: left and right, top and
// bottom) tells none: such is a step of a window manager leaving, or a place
// the window system gave a window no window manager framed.
TScreenOffset NextAskOffset(const TScreenOffset& offset, const TScreenRect& asked,
                            const TScreenRect& answer, const TScreenOffset& corner,
                            const TScreenOffset& sides, int32_t slack);

class TWindowPlacing {
 public:
  // How many times a window is asked to its place again.
  static constexpr int MaxAsks = 5;

  // `scale`: device pixels per interface pixel. At 200 % a frame's side of an
  // odd number of device pixels is half an interface pixel, which shapes
  // round: such a window stands where asked a pixel off.
  explicit TWindowPlacing(double scale = 1) : scale(scale) {}
  void SetScale(double s) { scale = s; }

  // The program asked for `shape` after `mark`. `now` is where the shown
  // window stands as the news so far tells (null while hidden or unknown):
  // a window already standing there is placed, since no news may answer a
  // request that changes nothing.
  void Ask(const TScreenRect& shape, uint32_t mark, const TScreenRect* now = nullptr);
  // The program showed the window after `mark`: it is to stand at the
  // shape asked (where it stood when hidden, or was asked since).
  void Show(uint32_t mark);
  void Hide();
  // News: the window stands at `shape` (as the news of `sequence` tells);
  // `shown`, when it came to stand on the screen with this news. `unfitted`:
  // the window is sized for another frame than the one it stands in, so the
  // program is yet to fit it, or to fit it again (see AskAgain).
  void Tell(uint32_t sequence, const TScreenRect& shape, bool shown = false, bool unfitted = false);
  // After the news read at once: true when the window is to be asked again
  // for Asked(); the program then asks and calls AskedAgain.
  bool AskAgain();
  void AskedAgain(uint32_t mark, const TScreenRect* now = nullptr);
  // A new shape to ask for without starting the asks anew: a window's frame
  // fitted onto the screen once the frame is known.
  void Refit(const TScreenRect& shape) { asked = shape; }
  // A check while waiting: the shown window stands at `now`. Standing where
  // asked, it is placed; elsewhere, the answer may still be on its way.
  void Reached(const TScreenRect& now);
  // No answer came for long: where the shown window stands (`now`) is the
  // window manager's, and the asks are spent.
  void GiveUp(const TScreenRect& now);
  // The window manager took the window's place over (maximised, full
  // screen, minimised): nothing is asked of it.
  void Release();

  // The shape the window is to have: as the program asked it last, or as
  // the user left it.
  const TScreenRect& Asked() const { return asked; }
  // Where the window manager's last answer put the window.
  const TScreenRect& Answer() const { return answer; }
  // Whether that answer may tell how far off the window manager puts a
  // window it is asked for (see NextAskOffset): not the window's coming on
  // the screen (where the window manager puts a window by its own rules),
  // nor one that came while requests waited one after another, which may
  // answer any of them (one made before the window manager framed the
  // window, off by the frame's corner, among them).
  bool AnswerTellsOffset() const { return !answeredByShow && !backlog; }
  // Whether the window system has yet to put the window at Asked(), or
  // would not after every ask: a place the window stands at meanwhile is
  // none the user chose.
  bool Pending() const { return state != PLACED || failed; }
  // Whether the program waits for the window manager's answer (or for the
  // window to come to stand on the screen).
  bool Waiting() const { return state == WAITING || state == WAITING_FOR_SHOW; }
  bool WaitingForShow() const { return state == WAITING_FOR_SHOW; }
  // Whether the window manager's answer put the window elsewhere (AskAgain
  // then asks again, unless the asks are spent).
  bool Elsewhere() const { return state == ELSEWHERE; }
  bool Hidden() const { return state == HIDDEN; }
  // Whether the shape asked is where the user left the window: moved or
  // resized after the answer, no shape asked since.
  bool UsersShape() const { return usersShape; }

  // Whether two shapes match as far as the interface scale lets them: a
  // corner's coordinate Slack() pixels off, a side twice that.
  bool Near(const TScreenRect& a, const TScreenRect& b) const;
  int32_t Slack() const { return scale > 1 ? 1 : 0; }

 private:
  enum TState : uint8_t { HIDDEN, WAITING_FOR_SHOW, WAITING, ELSEWHERE, PLACED };
  void Answered(const TScreenRect& shape, bool shown);
  void Requested(uint32_t mark, const TScreenRect* now);

  double scale;
  TState state = HIDDEN;
  TScreenRect asked;
  // Where the window manager's answer put the window.
  TScreenRect answer;
  uint32_t mark = 0;
  int asks = 0;
  bool failed = false;
  bool answeredByShow = false;
  // A request made while the window was being shown, after `requestMark`.
  bool requestAfterShow = false;
  uint32_t requestMark = 0;
  // Whether requests were made before the window manager answered the one
  // before: its answers then come one after another, each after the mark.
  bool backlog = false;
  // The shape asked before the last one while the window was shown: a busy
  // window manager may answer that request after the mark of the last.
  TScreenRect earlier;
  bool earlierAsked = false;
  // Whether the shape asked is where the user left the window.
  bool usersShape = false;
  // Whether the window stands at the corner of the shape asked before, not
  // at the last one's: an answer to the earlier request.
  bool AnswersEarlier(const TScreenRect& shape) const;
};
