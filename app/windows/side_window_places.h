// The tool windows' default places on the desktop, used by start-up and by
// the main loop. Without saved shapes the windows stand by the main
// window's client area as the window system reports it. Under a window
// manager the main window's maximise lands a moment after start-up asked
// for it, or seconds later when the manager is slow, so the windows take
// their places again whenever that area changes, until the maximise has
// landed (the window's frame fills a screen's work area, or covers one
// while the window manager's state says it is maximised) or the user has
// moved or resized one of them: from then on the places stay.
#pragma once

#include <cstdint>

class TGadget;

// How high a side window may be made: as high as the main window's client
// area, and never lower than the shape the window keeps. A limit taken from
// a client area that has not grown to its maximised size yet would shrink
// the shape the user left, and the user's height would be lost at the next
// quit.
int32_t SideWindowMaxHeight(TGadget* window, int32_t clientHeight);

// Puts the tool windows at their default places by the main window's
// client area as it is now, unless a saved shape placed any of them.
void PlaceSideWindowsByDefault();

// Run when a window has moved or been resized.
void FollowMainWindowArea();
