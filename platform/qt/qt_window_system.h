// What the window system itself says of a top-level window, asked anew each
// time, and the news of its moves. Qt's own idea of a window's place is what
// it last asked for until the window manager answers, and its idea of the
// frame is a guess until the window manager has framed the window; a busy
// window manager answers late, so the windows' placing (qt_windows.cpp)
// asks the window system instead.
#pragma once

#include <QMargins>
#include <QRect>
#include <cstdint>

class QWidget;
struct TXRect;

struct TWindowReport {
  // The window's own area on the desktop, in interface pixels.
  QRect client;
  // The sides of the frame around it: a window manager's, or the window's
  // border; none where nothing frames windows.
  QMargins frame;
  // Whether the window stands on the screen: false while a window manager
  // has yet to take it there (as shown, or shown again after it was hidden).
  bool shown = false;
};

// Asks the window system about the top-level `window`, which must exist
// there (have a platform window). Under X the X server answers; on other
// platforms, which place windows as asked, Qt does. False when there is no
// answer (no platform window, or a window gone meanwhile).
bool AskWindowSystem(const QWidget* window, TWindowReport& report);

// A rectangle of device pixels on the desktop in the interface pixels of
// `window`'s screen.
QRect InterfaceRect(const QWidget* window, const TXRect& device);

// The news of the windows' moves. Under X a connection of the program's own
// watches each titled top-level window from its first show: every move of
// the window and of its frame, in order, and where the window stands after
// it. Elsewhere nothing is watched and the windows hear of their moves from
// Qt.
bool WindowsWatched();
void WatchWindow(const QWidget* window);
// Where the watched window's own area stands (interface pixels) and whether
// it stands on the screen, as the news read so far tells; false when the
// window is not watched.
bool WatchedWindowPlace(const QWidget* window, QRect& client, bool& shown);
// Asks the window system for the window's own area at `client`
// (interface pixels), as Qt asks for it. Qt asks nothing for the area it
// already has in mind, which may not be where the window system has the
// window yet. Nothing where nothing is watched.
void RequestWindowArea(const QWidget* window, const QRect& client);
// A mark of the window system's news before a request: news at or after it
// came after the request. Under X it waits for the X server to have read
// every request of the watch so far; elsewhere it counts.
uint32_t WindowSystemMark();
// Where nothing is watched, the sequence of the news Qt brings: the last
// mark given, so that it answers every request made so far.
uint32_t WindowSystemSequence();
// Reads the watch's news, tells each window of its own, then lets each
// decide (QuWindow::WindowSystemNews, DecidePlacement).
void ReadWindowSystemNews();

// Whether the window manager has the top-level `window` maximised: under X
// as its state on the X server says (Qt takes a maximise it asked of no
// window manager for done); elsewhere as Qt has it.
bool WindowSystemMaximized(const QWidget* window);
// Asks the window manager to maximise the shown top-level `window`, where
// one runs under X; nothing elsewhere.
void RequestMaximize(const QWidget* window);

// Whether a window manager may give the top-level `window` the keyboard
// (under X its input hint); nothing elsewhere.
void LetWindowManagerFocus(const QWidget* window, bool let);

// Gives the top-level `window` the keyboard, as of X server time `time`;
// nothing elsewhere.
void TakeKeyboard(const QWidget* window, uint32_t time);
// Whether the keyboard is on the top-level `window`, as the X server has it
// (a window manager may have given it there before Qt reads the news), or
// elsewhere as Qt has it.
bool HoldsKeyboard(const QWidget* window);

// Restacks the top-level `window` right above the top-level `sibling` (a
// tool window above the window it belongs to); false where the window
// system is not X (Qt then has to raise the window).
bool StackAbove(const QWidget* window, const QWidget* sibling);
