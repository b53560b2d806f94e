// Top-level windows (main window, tool windows, dialogs, splash), the desktop,
// the status bar and the system pointer. Windows are gadgets (gadgets.h):
// children go into their client area.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gadgets.h"

// A rectangle of the desktop in interface pixels.
struct TScreenRect {
  int32_t x = 0, y = 0, w = 0, h = 0;
  bool operator==(const TScreenRect&) const = default;
};

enum : int32_t {
  WINDOW_TITLEBAR = 1,
  WINDOW_RESIZABLE = 2,
  WINDOW_MENU = 4,
  WINDOW_STATUS = 8,
  WINDOW_TOOL = 16,          // small title bar, no task-bar entry
  WINDOW_CLIENTCOORDS = 32,  // x, y, w, h give the client area, not the frame
  WINDOW_HIDDEN = 64,
  WINDOW_ACCEPTFILES = 128,  // dropped files come as EVENT_WINDOW_ACCEPT
  WINDOW_CENTER = 512,       // centred on the desktop (x, y ignored)
  WINDOW_UNFOCUSED = 1024,   // shown, it leaves the keyboard where it is
};

// A window. Without WINDOW_TITLEBAR it is an undecorated pop-up (the splash).
// The close box never closes it: it emits EVENT_WINDOW_CLOSE. When the
// window system moves or resizes it (a window manager, the user at its
// frame; not the program's own SetShape), it emits EVENT_WINDOW_MOVE or
// EVENT_WINDOW_SIZE.
// One made with WINDOW_UNFOCUSED is shown without a window manager giving it
// the keyboard: dwm gives it to every window shown, icewm to a tool window
// shown while its owner has it (and marks one shown while another window has
// it as wanting the user's attention). Once it stands on the screen a titled
// one takes the keyboard when clicked; one without a title bar never does.
TGadgetRef CreateWindow(const std::string& title, int32_t x, int32_t y, int32_t w, int32_t h,
                        TGadget* parent, int32_t flags);

// The window's outer size, frame and title bar included (its Width() and
// Height() give the client area for a window made with WINDOW_CLIENTCOORDS).
int32_t WindowOuterWidth(TGadget* window);
int32_t WindowOuterHeight(TGadget* window);

// Where the window's client area (below its menu bar, above its status bar)
// lies on the desktop, in interface pixels, as the window system last
// placed the window; empty for a gadget that is no live window.
TScreenRect WindowClientArea(TGadget* window);

// The shape a titled window keeps goes into `shape`, as X(), Y(), Width()
// and Height() give it once the window stands there: the one the program set
// last, or where the user moved or resized the window since, as the window
// system has told so far. Returns whether the window system has yet to put
// the window there: a window manager frames a window as it shows, late when
// it is busy or stopped, and may put it elsewhere first, so the window asks
// to be put there again a few times. False once it stands there, and for a
// window the window manager places itself (maximised); true while hidden
// (it is put there as it shows) and where the window manager would not put
// it. A shape read from the window meanwhile is none the user left.
bool WindowPlacementPending(TGadget* window, TScreenRect& shape);
// Whether the user has moved or resized the window since the program last
// set its shape, as the window system has told so far. A window manager's
// own place for the window, the size limits, a frame that came late and the
// program's fits onto the screens (FitFrameOnScreens) are none of the user's.
bool WindowShapedByUser(TGadget* window);

// Every shape the program sets on a titled window is brought onto the
// screens (FitFrameOnScreens): a frame that does not lie wholly on a
// screen's work area is moved onto the nearest, and a window larger than
// that area is made as large as it, its client kept at the size asked and
// scrolled. A frame is the window manager's, unknown until it has framed the
// window, so the shape is fitted again once it has. The shape the window
// keeps (X(), Y(), Width(), Height(), WindowPlacementPending) is the one
// asked, at the place it was moved to; a move or resize of the user's
// is not fitted. When the screens change, a window that scrolls, or that
// no longer lies on a screen or is larger than its screen, is fitted anew.
//
// Windows pulled onto a screen so keep clear of the strip of `gadget`'s
// window from its top down to `gadget`'s bottom edge (the main window's menu
// bar and toolbar), where the room below holds them at their least height:
// the minimum height the program set, or else their whole height. Null for
// none.
void KeepWindowsClearOf(TGadget* gadget);
// That strip as the window system has it now; empty for none.
TScreenRect WindowsClearStrip();

void SetMinWindowSize(TGadget* window, int32_t w, int32_t h);
void SetMaxWindowSize(TGadget* window, int32_t w, int32_t h);
void MaximizeWindow(TGadget* window);
// Whether the window's state says it is maximised, whatever frame it has
// (a window manager may make a maximised frame larger than the screen's
// work area). Under X the state is the window's _NET_WM_STATE: the program
// sets it itself before the window shows, a window manager after.
bool WindowMaximized(TGadget* window);
// Raises the window and gives it the input focus; nothing when it has the
// focus already (asked again, a window manager may mark it as wanting the
// user's attention).
void ActivateWindow(TGadget* window);
// Brings the window to the front, or, given `over`, right above that window
// (a tool window above the main window or another tool window); the input
// focus stays where it is.
void RaiseWindow(TGadget* window, TGadget* over = nullptr);
// Up to three tab-separated parts: left, centre, right.
void SetStatusText(TGadget* window, const std::string& text);
std::string StatusText(TGadget* window);

// Disabling a window blocks input to its own controls and menu only; the tool
// windows and dialogs it owns stay usable, so a modal state can leave exactly
// one window enabled.
// (TGadget::Disable/Enable on a window.)

// The top-level windows made so far, in creation order.
std::vector<TGadgetRef> AllWindows();

// Windows, the desktop and every gadget but the canvas count interface
// pixels: on a screen scaled by the desktop (2 at 200 %) one interface pixel
// is that many device pixels. Canvases draw and report the pointer in device
// pixels, so the board stays sharp.
int32_t DesktopWidth();
int32_t DesktopHeight();
// Whether there is a screen to open windows and draw on.
bool ScreenAvailable();
// Device pixels per interface pixel of the main screen (1 without scaling).
double InterfaceScale();
// The whole number panel pictures are enlarged by, pixel for pixel: the
// interface scale rounded, at least 1.
int32_t InterfaceImageScale();

// The part of each screen windows may take (without task bars and docks);
// empty without a screen.
std::vector<TScreenRect> ScreenAreas();
// A window shape (x, y, w, h) that does not lie wholly on one of the areas is
// moved onto the nearest one (the one it overlaps most, or the closest) and
// shrunk to that area where it is larger. A shape already on an area, or no
// area at all, stays as it is.
TScreenRect FitShapeOnScreens(const TScreenRect& shape, const std::vector<TScreenRect>& areas);

// How a window's frame is brought onto a screen by FitFrameOnScreens.
struct TFrameFit {
  // A strip the frame keeps clear of when it is moved up or down (the main
  // window's menu bar and toolbar): across the columns it takes, it goes
  // below the strip where the screen has room there for `leastHeight` (0:
  // the whole frame's height); with less, the whole screen is its. A frame
  // moved only sideways keeps its height and place in height.
  TScreenRect clear;
  int32_t leastHeight = 0;
  // A window cut short on one side scrolls: its scroll bar, this wide,
  // makes the other side larger as far as the screen has room.
  int32_t scrollBar = 0;
  // How far a moved frame stays from the screen's edges: at some interface
  // scales the window system's rounding may put a frame at the edge a
  // device pixel past it.
  int32_t margin = 0;
};
// As FitShapeOnScreens, for a window's frame.
TScreenRect FitFrameOnScreens(const TScreenRect& shape, const std::vector<TScreenRect>& areas,
                              const TFrameFit& fit);

// Shows the window over the whole screen; false when the window system
// refused.
bool ShowWindowFullScreen(TGadget* window);
void MinimizeWindow(TGadget* window);
// Adds title-bar buttons to a window.
enum : int32_t { WINDOW_BUTTON_MINIMIZE = 1, WINDOW_BUTTON_MAXIMIZE = 2 };
void AddWindowButtons(TGadget* window, int32_t buttons);
// Whether the window is the one the user works in now.
bool WindowIsActive(TGadget* window);

// System pointer shapes.
enum : int32_t {
  POINTER_DEFAULT = 0,
  POINTER_ARROW = 1,
  POINTER_IBEAM = 2,
  POINTER_WAIT = 3,
  POINTER_CROSS = 4,
  POINTER_UPARROW = 5,
  POINTER_SIZENWSE = 6,
  POINTER_SIZENESW = 7,
  POINTER_SIZEWE = 8,
  POINTER_SIZENS = 9,
  POINTER_SIZEALL = 10,
  POINTER_NO = 11,
  POINTER_HAND = 12,
  POINTER_APPSTARTING = 13,
  POINTER_HELP = 14,
};
// Application-wide pointer shape; POINTER_DEFAULT gives each control its own.
void SetPointer(int32_t shape);
int32_t CurrentPointer();

// Where the system pointer is, in desktop device pixels (as canvases count);
// false when the window system does not tell.
bool GetPointerPosition(int32_t& x, int32_t& y);
// Moves the system pointer to a desktop position in device pixels.
void MovePointer(int32_t x, int32_t y);
// The desktop position (device pixels) of the top-left pixel of the gadget's
// client area; false for a gadget without a live control.
bool GetClientOrigin(TGadget* gadget, int32_t& x, int32_t& y);
