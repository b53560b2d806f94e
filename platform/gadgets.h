// Gadgets: the controls every window, panel, dialog and own widget of the
// program is built from (panels, canvases, labels, buttons, text fields and
// areas, combo and list boxes, sliders, scroll panels, proxies). Plain C++; the
// Qt widgets behind them live in platform/qt/. A gadget reports user actions as
// events (events.h); setting a value, state, text or item list from code never
// raises one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/pixmap.h"

class TGadget;
using TGadgetRef = std::shared_ptr<TGadget>;
struct TGadgetImpl;

enum TGadgetKind : int32_t {
  GADGET_WINDOW = 1,
  GADGET_PANEL,
  GADGET_CANVAS,
  GADGET_LABEL,
  GADGET_HYPERLINK,
  GADGET_BUTTON,
  GADGET_TEXTFIELD,
  GADGET_TEXTAREA,
  GADGET_COMBOBOX,
  GADGET_LISTBOX,
  GADGET_SLIDER,
  GADGET_SCROLLPANEL,
  GADGET_MENU,
  GADGET_PROXY,
};

// Panel styles. The border kinds are the low two bits; an active panel
// reports mouse down/up/move/enter/leave and keys and keeps the pointer
// grabbed while a button is held. No panel reports the wheel: it scrolls the
// scroll panel holding the panel, if any.
enum : int32_t {
  PANEL_PLAIN = 0,
  PANEL_BORDER = 1,
  PANEL_RAISED = 2,
  PANEL_GROUP = 3,  // a framed group with its text as title
  PANEL_ACTIVE = 4,
};

// How a panel shows its pixmap.
enum : int32_t {
  PANELPIXMAP_TILE = 0,
  PANELPIXMAP_CENTER = 1,
};

// Label styles: alignment bits, or a separator line.
enum : int32_t {
  LABEL_LEFT = 0,
  LABEL_FRAME = 1,
  LABEL_SEPARATOR = 3,
  LABEL_RIGHT = 8,
  LABEL_CENTER = 16,
};

// Button styles. BUTTON_PUSHLIKE combines with check box (a toggle push
// button) and radio (a push-like radio).
enum : int32_t {
  BUTTON_PUSH = 0,
  BUTTON_CHECKBOX = 2,
  BUTTON_RADIO = 3,
  BUTTON_OK = 4,      // default button: Enter in a text field of its window presses it
  BUTTON_CANCEL = 5,  // Escape presses it
  BUTTON_PUSHLIKE = 8,
};

enum : int32_t {
  TEXTFIELD_PASSWORD = 1,
  TEXTAREA_WORDWRAP = 1,
  TEXTAREA_READONLY = 2,
  COMBOBOX_EDITABLE = 1,
};

// Slider styles: orientation plus kind. A stepper is a scroll bar without a
// body (just its arrows); a trackbar a slider with a handle.
enum : int32_t {
  SLIDER_HORIZONTAL = 1,
  SLIDER_VERTICAL = 2,
  SLIDER_SCROLLBAR = 0,
  SLIDER_TRACKBAR = 4,
  SLIDER_STEPPER = 8,
};

// Scroll panel styles. The plain panel scrolls both ways over a client of the
// size it is given; a vertical one never scrolls sideways: its client always
// takes the viewport's width (so rows anchored to the right follow when the
// vertical bar comes and goes) and only the client's height is set.
enum : int32_t {
  SCROLLPANEL_BOTH = 0,
  SCROLLPANEL_VERTICAL = 1,
};

// Layout anchoring per edge (SetLayout).
enum : int32_t {
  EDGE_FREE = 0,      // keeps its distance from the parent's left/top
  EDGE_ALIGNED = 1,   // keeps its distance from that edge of the parent
  EDGE_RELATIVE = 2,  // keeps its proportional place
};

// Item flags for combo and list boxes.
enum : int32_t {
  GADGETITEM_NORMAL = 0,
  GADGETITEM_SELECTED = 1,
};

// The windows' controls stand at fixed places, laid out for the program's
// own interface font (data/fonts/verdana.ttf) at this size in interface
// pixels: every control takes it, whatever the desktop's font, theme or font
// resolution, and the desktop's scale enlarges it with the rest.
constexpr double GUIFONT_PIXELS = 12;

// A GUI font as the toolkit names it; no name: the interface font.
struct TGuiFont {
  std::string name;
  double size = GUIFONT_PIXELS;  // interface pixels
  int32_t style = 0;             // FONT_BOLD | FONT_ITALIC | FONT_UNDERLINE
};
using TGuiFontRef = std::shared_ptr<TGuiFont>;
enum : int32_t { FONT_BOLD = 1, FONT_ITALIC = 2, FONT_UNDERLINE = 4 };
enum : int32_t { GUIFONT_SYSTEM = 1, GUIFONT_MONOSPACED = 2, GUIFONT_SANSSERIF = 3 };
TGuiFontRef LookupGuiFont(int32_t kind = GUIFONT_SYSTEM, double size = 0, int32_t style = 0);
TGuiFontRef LoadGuiFont(const std::string& name, double size, int32_t style = 0);

// Square icons cut from one pixmap strip (cell side = strip height).
class TIconStrip : public TObject {
 public:
  std::vector<TPixmapRef> icons;
  int32_t size = 0;
};
using TIconStripRef = std::shared_ptr<TIconStrip>;
TIconStripRef LoadIconStrip(const TPixmapRef& strip);

// Sees key-down (data = virtual-key code) and key-character events typed into a
// text field; returning 0 drops the key.
using TKeyFilter = int (*)(const TEventRef& event, TObject* context);

class TGadget : public TObject, public std::enable_shared_from_this<TGadget> {
 public:
  TGadget(int32_t kind, int32_t style);
  ~TGadget() override;
  TGadget(const TGadget&) = delete;
  TGadget& operator=(const TGadget&) = delete;

  const int32_t kind;
  int32_t style;
  // The parent owns its children; Free() detaches them.
  TGadget* parent = nullptr;
  std::vector<TGadgetRef> kids;
  // The program's own object for this gadget (a widget group, a tree node);
  // kept apart from any event's extra. Dropped by Free().
  TObjectRef extra;
  // Set on the inner gadget of a proxy: its events are reported with the proxy
  // as source.
  std::weak_ptr<TGadget> proxyOwner;
  std::unique_ptr<TGadgetImpl> impl;
  bool freed = false;

  // Shape, in the parent's client coordinates (windows: desktop coordinates).
  void SetShape(int32_t x, int32_t y, int32_t w, int32_t h);
  int32_t X();
  int32_t Y();
  int32_t Width();
  int32_t Height();
  int32_t ClientWidth();
  int32_t ClientHeight();
  // Edge anchoring to the parent's client area: EDGE_FREE/ALIGNED/RELATIVE
  // for the left, right, top and bottom edges.
  void SetLayout(int32_t left, int32_t right, int32_t top, int32_t bottom);

  void Show();
  void Hide();
  // With `recursive`, also hidden when an ancestor is.
  bool Hidden(bool recursive = false);
  void Enable();
  void Disable();
  bool Disabled(bool recursive = false);
  // Releases the toolkit control and its children, detaches from the parent
  // and drops the extra (which ends a group <-> control reference cycle); the
  // object stays valid but inert. Freeing a proxy's inner gadget (or one of
  // its parents) frees the proxy too.
  void Free();
  // Asks for a repaint; several requests before the next paint make one. A
  // canvas draws a new frame then: it emits its paint event, whose hooks
  // draw into its back buffer and flip it; the window system's own repaints
  // show the last frame again.
  void Redraw();
  // Keyboard focus (windows: brought to the front).
  void Activate();
  bool HasFocus();

  void SetTooltip(const std::string& text);
  void SetColor(int32_t r, int32_t g, int32_t b);
  void RemoveColor();
  void SetTextColor(int32_t r, int32_t g, int32_t b);
  void SetFont(const TGuiFontRef& font);
  // Button, label, text field, text area, group title, window title.
  void SetText(const std::string& text);
  std::string Text();

  // Check box, radio, toggle: 1 checked, 0 not.
  void SetState(int32_t state);
  int32_t State();

  // Panels: a pixmap (RGBA straight alpha) centred or tiled over the colour.
  // The panel shows a copy taken now; Pixmap() gives back the pixmap last
  // given (null before the first), so owners and tests can tell which look
  // is shown.
  void SetPixmap(const TPixmapRef& pixmap, int32_t flags = PANELPIXMAP_CENTER);
  TPixmapRef Pixmap();

  // Sliders: an inclusive range and a value inside it.
  void SetRange(int32_t low, int32_t high);
  void SetValue(int32_t value);
  int32_t Value();

  // Text fields and areas.
  void SetFilter(TKeyFilter filter, TObject* context);
  void SelectAll();
  void SetSelection(int32_t position, int32_t length);
  int32_t CursorPosition();
  int32_t SelectionLength();

  // Combo and list boxes. Indices are 0-based; -1 means none.
  void SetIconStrip(const TIconStripRef& strip);
  void AddItem(const std::string& text, int32_t flags = 0, int32_t icon = -1,
               const std::string& tooltip = {}, TObjectRef itemExtra = nullptr);
  void ModifyItem(int32_t index, const std::string& text, int32_t flags = 0, int32_t icon = -1,
                  const std::string& tooltip = {}, TObjectRef itemExtra = nullptr);
  void RemoveItem(int32_t index);
  void ClearItems();
  int32_t CountItems();
  void SelectItem(int32_t index);
  int32_t SelectedItem();
  std::string ItemText(int32_t index);
  TObjectRef ItemExtra(int32_t index);

  // Scroll panels: the client panel that holds the content. A vertical
  // scroll panel ignores `w`: its client is as wide as the viewport.
  TGadgetRef ScrollClient();
  void SetScrollClientSize(int32_t w, int32_t h);
  void ScrollTo(int32_t x, int32_t y);
  int32_t ScrollX();
  int32_t ScrollY();

  // Canvases: hide the system pointer while it is over the gadget.
  void SetPointerHidden(bool hidden);

  // The gadget that actually holds the toolkit control (the inner gadget for
  // a proxy).
  TGadget* Target();
  // The gadget events of this one are reported with (its proxy, or itself).
  TGadgetRef EventSource();
};

// A gadget standing for an own widget built from an inner panel: calls go to
// the inner gadget, and the inner gadget's own events carry the proxy as
// source. Own widgets derive from it.
class TProxyGadget : public TGadget {
 public:
  TProxyGadget() : TGadget(GADGET_PROXY, 0) {}
  TGadgetRef inner;
  void SetProxy(const TGadgetRef& innerGadget);
};

TGadgetRef CreatePanel(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* parent,
                       int32_t style = PANEL_PLAIN, const std::string& title = {});
TGadgetRef CreateCanvas(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* parent,
                        int32_t style = 0);
TGadgetRef CreateLabel(const std::string& text, int32_t x, int32_t y, int32_t w, int32_t h,
                       TGadget* parent, int32_t style = LABEL_LEFT);
// A label that opens `url` with the desktop's handler when clicked.
TGadgetRef CreateHyperlink(const std::string& url, int32_t x, int32_t y, int32_t w, int32_t h,
                           TGadget* parent, int32_t style = LABEL_LEFT,
                           const std::string& text = {});
TGadgetRef CreateButton(const std::string& text, int32_t x, int32_t y, int32_t w, int32_t h,
                        TGadget* parent, int32_t style = BUTTON_PUSH);
TGadgetRef CreateTextField(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* parent,
                           int32_t style = 0);
TGadgetRef CreateTextArea(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* parent,
                          int32_t style = 0);
TGadgetRef CreateComboBox(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* parent,
                          int32_t style = 0);
TGadgetRef CreateListBox(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* parent,
                         int32_t style = 0);
TGadgetRef CreateSlider(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* parent,
                        int32_t style = SLIDER_HORIZONTAL | SLIDER_TRACKBAR);
TGadgetRef CreateScrollPanel(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* parent,
                             int32_t style = SCROLLPANEL_BOTH);

// The gadget that has the keyboard focus, or nullptr.
TGadgetRef FocusedGadget();
