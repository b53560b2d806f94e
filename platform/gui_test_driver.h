// Synthetic toolkit input for the GUI tests: each call builds the toolkit's
// own event and delivers it to the gadget's control, so it travels the same
// road as real input (handlers, filters, the exception boundary). Lets tests
// outside platform/qt drive real widgets without including Qt.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/gadgets.h"
#include "platform/gui_windows.h"

// Toolkit key numbers the tests use (checked against Qt's at compile time).
enum : int32_t {
  SIM_KEY_ESCAPE = 0x01000000,
  SIM_KEY_TAB = 0x01000001,
  SIM_KEY_BACKSPACE = 0x01000003,
  SIM_KEY_RETURN = 0x01000004,
  SIM_KEY_DELETE = 0x01000007,
  SIM_KEY_HOME = 0x01000010,
  SIM_KEY_LEFT = 0x01000012,
  SIM_KEY_UP = 0x01000013,
  SIM_KEY_RIGHT = 0x01000014,
  SIM_KEY_DOWN = 0x01000015,
  SIM_KEY_SHIFT = 0x01000020,
  SIM_KEY_CONTROL = 0x01000021,
  SIM_KEY_ALT = 0x01000023,
  SIM_KEY_ALTGR = 0x01001103,
  SIM_KEY_F1 = 0x01000030,
  SIM_KEY_F12 = 0x0100003b,
  SIM_KEY_PLUS = 0x2b,
  SIM_KEY_MINUS = 0x2d,
  SIM_KEY_BRACKETLEFT = 0x5b,
  SIM_KEY_BRACKETRIGHT = 0x5d,
  SIM_KEY_LESS = 0x3c,
};

struct TSimKey {
  int32_t key = 0;   // a SIM_KEY_ value, or an upper-case letter or digit
  std::string text;  // the characters the key types
  int32_t mods = 0;  // MODIFIER_ bits held
  bool keypad = false;
  bool autoRepeat = false;
  uint32_t nativeKeySym = 0;  // X11 key symbol (tells left from right)
  uint32_t nativeScanCode = 0;
};

enum : int32_t {
  SIM_TABLET_PRESS = 1,
  SIM_TABLET_MOVE,
  SIM_TABLET_RELEASE,
  SIM_TABLET_ENTER,
  SIM_TABLET_LEAVE,
};
enum : int32_t { SIM_POINTER_PEN = 1, SIM_POINTER_ERASER = 2, SIM_POINTER_CURSOR = 3 };

// Mouse: button 1 left, 2 right, 3 middle; x, y in the gadget's pixels (device
// pixels on a canvas, interface pixels elsewhere, as its events count them).
void SimulateMousePress(TGadget* gadget, int32_t button, int32_t x, int32_t y, int32_t mods = 0);
void SimulateMouseRelease(TGadget* gadget, int32_t button, int32_t x, int32_t y, int32_t mods = 0);
void SimulateMouseMove(TGadget* gadget, int32_t x, int32_t y, int32_t mods = 0);
void SimulateMouseEnter(TGadget* gadget, int32_t x, int32_t y);
void SimulateMouseLeave(TGadget* gadget);
// angleDelta in eighths of a degree (120 = one notch away from the user).
// Delivered as the window system delivers it: to the gadget's window, which
// hands it to the widget under the point, and from there to the widgets
// holding it for as long as they ignore it; a hidden window gets nothing.
void SimulateWheel(TGadget* gadget, int32_t x, int32_t y, int32_t angleDelta);
// A press and release in the middle of a button, check box or similar.
void SimulateClick(TGadget* gadget);
void SimulateKeyPress(TGadget* gadget, const TSimKey& key);
void SimulateKeyRelease(TGadget* gadget, const TSimKey& key);
// Asks the gadget, as Qt does before it looks up hot keys, whether it wants
// the key itself; true means no hot key fires.
bool KeyOverridesHotKeys(TGadget* gadget, const TSimKey& key);
// Focus moves to / away from the gadget.
void SimulateFocusIn(TGadget* gadget);
void SimulateFocusOut(TGadget* gadget);
// The user picks item `index` of a combo box, or moves a slider to `value`.
void SimulateChooseItem(TGadget* gadget, int32_t index);
void SimulateSliderMove(TGadget* gadget, int32_t value);
// The user types `text` into a text field or area (key events per character).
void SimulateTyping(TGadget* gadget, const std::string& text);
void SimulateTablet(TGadget* gadget, int32_t kind, int32_t pointer, double pressure, int32_t x,
                    int32_t y, bool tipDown);
// Whether the system pointer would be invisible over the gadget: its own
// pointer is blank and no application-wide shape covers it.
bool PointerInvisibleOver(TGadget* gadget);
// Whether the last simulated event was accepted by its receiver.
bool LastSimulatedEventAccepted();
void SimulateWindowClose(TGadget* window);
void SimulateFileDrop(TGadget* window, const std::string& path);
void SimulateApplicationActive(bool active);
// Every key and mouse button the simulated input holds is let go, in the
// toolkit's own record of what is held too, without an event to any gadget:
// what a test that left one held hands on to the next is gone.
void ReleaseSimulatedInput();
// Triggers a menu item as the user would.
void SimulateMenuChoice(TGadget* menu);
// Runs `work` from inside the toolkit's event loop once the next pump starts
// (for example while a modal box waits for its answer).
void RunSoonInToolkit(std::function<void()> work, int32_t delayMs = 0);
// Presses the button whose text is `text` in the open modal box; false when
// none is open.
bool AnswerModalBox(const std::string& text);
// Lets the toolkit deliver what is pending (paints, deferred deletes).
void ProcessToolkitEvents(int32_t milliseconds = 0);
// Lets the toolkit deliver what comes, pass after pass, until `done` holds
// or `timeoutMs` have passed; whether `done` held. Tests wait so for what
// takes time (a timer's tick, a paint, another thread's work): a loaded
// machine may give the process little of any fixed span.
bool ProcessToolkitEventsUntil(const std::function<bool()>& done, int32_t timeoutMs = 20000);
// The pixels the canvas' last flip put on screen again (only what changed
// since the flip before it); 0 for another gadget.
int64_t CanvasPresentedPixels(TGadget* canvas);
// What the gadget and its children show now, painted by the toolkit: a new
// RGBA 8888 pixmap of the gadget's size in device pixels (a window: its
// client area); null for a gadget without a live control.
TPixmapRef GrabGadgetPixmap(TGadget* gadget);
// What the gadget's window last put on screen where the gadget lies, in the
// same form: unlike a grab, nothing is painted anew, so a part that was not
// repainted after a change still shows what it showed before.
TPixmapRef GrabShownPixmap(TGadget* gadget);
// Where the gadget's top-left corner lies in its window's client area as the
// toolkit placed it (the children of a titled group sit below its title, a
// scrolled client above its viewport); false for a gadget without a live
// control or a window.
bool GadgetOriginInWindow(TGadget* gadget, int32_t& x, int32_t& y);
// What a toolkit control shows, in its own coordinates, as the font and
// style it uses lay it out. `text`: its own line of text (a label's, a
// button's or check box's, a group's title, a field's or combo box's line),
// empty when it has none; reaching outside the control, it is cut off.
// `drawn`: all it draws, the whole control but for a label, a check box and
// a radio button, which show their text (and box) on what lies under them.
struct TControlLayout {
  TScreenRect text;
  TScreenRect drawn;
};
// False for a gadget that is no toolkit control: panels (but titled groups),
// canvases, scroll panels, separator lines.
bool GadgetControlLayout(TGadget* gadget, TControlLayout& layout);
// Whether the scroll panel shows its scroll bar of that orientation
// (SLIDER_HORIZONTAL or SLIDER_VERTICAL) now; false for another gadget.
bool ScrollBarShown(TGadget* scrollPanel, int32_t orientation);
// From now on the window system reports no frame for the window, as it does
// between a window's showing and its window manager framing it, or (false)
// its frame again. The window is told nothing either way: a window manager
// that frames a window where it was sends it nothing.
void SimulateFrameWithheld(TGadget* window, bool withheld);
// The window system reports the frame it withheld (SimulateFrameWithheld)
// from the window's next move on, as a window manager framing the window
// while the program moves it.
void SimulateFrameArrivingOnMove(TGadget* window);
// From now on the window system reports a frame of these sides (interface
// pixels) around the window once it reports one, as a window manager's
// frame that changes after it first told one. The window is told nothing.
void SimulateFrameSides(TGadget* window, int32_t left, int32_t top, int32_t right, int32_t bottom);
// From now on the window system reports the window's own frame again, as
// before SimulateFrameWithheld or SimulateFrameSides.
void SimulateOwnFrame(TGadget* window);
// The window leaves its maximised state, as the user's restore button makes
// it do (the window manager then gives it its earlier place and size).
void SimulateWindowRestored(TGadget* window);
// The window system reports the window's client area at (x, y) of the
// desktop (interface pixels), as it may while a window manager takes the
// window to its place.
void SimulateWindowReportedAt(TGadget* window, int32_t x, int32_t y);
// The window system reports the window's client area of size w x h, as a
// window manager may size a window for a frame it is putting around it.
void SimulateWindowReportedSize(TGadget* window, int32_t w, int32_t h);
