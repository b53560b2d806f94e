// What the window system itself says of a top-level window, asked anew each
// time. Qt's own idea of a window's place is what it last asked for until
// the window manager answers, and its idea of the frame is a guess until the
// window manager has framed the window; a busy window manager answers late,
// so the windows' placing (qt_windows.cpp) asks the window system instead.
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

struct TWindowReport {
  // The window's own area on the desktop, in interface pixels.
  QRect client;
  // The sides of the frame a window manager put around it; none when no
  // window manager frames windows.
  QMargins frame;
  // Whether the window stands as it will: framed by the window manager, or
  // shown where no window manager runs. False while a window manager has yet
  // to frame it (as shown, or shown again after it was hidden).
  bool framed = false;
};

// Asks the window system about the top-level `window`, which must exist
// there (have a platform window). Under X the X server answers; on other
// platforms, which place windows as asked, Qt does. False when there is no
// answer (no platform window, or a window gone meanwhile).
bool AskWindowSystem(const QWidget* window, TWindowReport& report);

// Restacks the top-level `window` right above the top-level `sibling` (a
// tool window above the window it belongs to), as the ICCCM has a client
// ask: directly where no window manager runs, else through the window
// manager, with a ConfigureRequest sent to the root window. False where the
// window system is not X (Qt then has to raise the window).
bool StackAbove(const QWidget* window, const QWidget* sibling);
