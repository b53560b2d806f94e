// What the X server says of the program's top-level windows, in device
// pixels: where a window stands, the frame around it, whether it is on the
// screen, and, read on a connection of the program's own, the news of every
// move in the order the server made them. The toolkit merges a window's
// moves that arrive together, so a window manager's answer and a move the
// user made after it would look like one; the placing of windows
// (window_placing.h) must tell them apart.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

struct xcb_connection_t;

// A rectangle of the root window in device pixels.
struct TXRect {
  int32_t x = 0, y = 0, w = 0, h = 0;
  bool operator==(const TXRect&) const = default;
};

// The sides of what stands around a window's own area, in device pixels.
struct TXFrame {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const TXFrame&) const = default;
};

struct TXWindowReport {
  // The window's own area, inside its X border, on the root window.
  TXRect client;
  // The window manager's frame extents where a running window manager set
  // them; else the frame window it took the window into (from its outer
  // edge, border included, to the window's own area, the right and bottom
  // sides as wide as the left); else the window's X border.
  TXFrame frame;
  // Whether the window stands on the screen: mapped, by its window manager
  // when one runs (which frames it first), and in a mapped frame.
  bool shown = false;
};

// Device pixels in interface pixels, at `factor` device pixels per
// interface pixel: positions about the screen's origin, each rounded; a
// frame's sides rounded up, so a side of part of an interface pixel (an odd
// number of device pixels at 200 %, one at 300 %) is a whole pixel, not
// none.
TXRect InterfacePixels(const TXRect& device, double factor, int32_t originX, int32_t originY);
TXFrame InterfacePixels(const TXFrame& device, double factor);
// And back, as a request asks for the interface rectangle `r`.
TXRect DevicePixels(const TXRect& r, double factor, int32_t originX, int32_t originY);

// Asks the X server about `window`, a child of the root window or of a
// window manager's frame. False when the window does not exist (any more).
bool AskXServer(xcb_connection_t* c, uint32_t window, TXWindowReport& report);

// Asks for `window`'s own area at `client` as the ICCCM has a client ask: a
// window manager puts a window by the reference point its WM_NORMAL_HINTS
// gravity names. Under static gravity that is the window's own area, the
// position asked being the outer corner of its X border; under any other
// (north-west, the default, is the one toolkits set besides static) it is
// the corner of the frame around the window, so the position asked is
// `client` less the frame's left and top sides. A window not framed yet has
// none.
void RequestXWindowArea(xcb_connection_t* c, uint32_t window, const TXRect& client);

// Restacks `window` right above `sibling`, two windows the root window
// holds, as the ICCCM has a client ask: directly where they are siblings;
// else (a window manager put each into a frame of its own, and the server
// refuses) through the window manager, with a ConfigureRequest sent to the
// root window.
void RestackXWindowAbove(xcb_connection_t* c, uint32_t window, uint32_t sibling);

// Sets the input hint of `window`'s WM_HINTS, its other hints kept: whether
// a window manager may give it the keyboard. One that may not is shown by a
// window manager without taking the keyboard or asking for the user's
// attention (see CreateWindow's WINDOW_UNFOCUSED).
void SetXInputHint(xcb_connection_t* c, uint32_t window, bool input);

// Whether a window manager runs on the screen of `root`: the window the root
// window names in _NET_SUPPORTING_WM_CHECK exists and names itself there. A
// window manager that was killed leaves the root's property behind.
bool XWindowManagerRuns(xcb_connection_t* c, uint32_t root);

// Whether the window manager has `window` maximised: its _NET_WM_STATE, which
// only a window manager sets on a shown window, holds both maximised states.
bool XWindowMaximized(xcb_connection_t* c, uint32_t window);

// Asks the window manager to maximise the shown `window`, as the EWMH has a
// client ask (a message to the root window). A window manager that comes
// after the window was shown knows nothing of a maximise asked before it
// ran: the request went to no one. Nothing where no window manager runs.
void RequestXMaximize(xcb_connection_t* c, uint32_t window);

// News of a watched window, in the order the X server made it.
struct TXNotice {
  enum TKind : uint8_t {
    // The window, or a frame holding it, was moved or resized, or the
    // window manager told the window where it stands (it answers every
    // request so, even one it did not follow).
    CONFIGURED,
    // The window came to stand on the screen.
    SHOWN,
    // It left the screen.
    HIDDEN,
    // Its frame changed: taken into a frame or given back, or new frame
    // extents.
    FRAME,
    // A window manager started on the screen (or another took over), or the
    // window manager changed the window's state (maximised or not).
    MANAGER,
  };
  uint32_t window = 0;
  TKind kind = CONFIGURED;
  // How many requests of the watch's connection the server had read when it
  // made the news (see TXWindowWatch::Mark).
  uint32_t sequence = 0;
  // Where the window's own area stood then.
  TXRect client;
};

// Whether news of `sequence` came after the mark `mark`.
inline bool AtOrAfter(uint32_t sequence, uint32_t mark) {
  return static_cast<int32_t>(sequence - mark) >= 0;
}

// Watches windows on a connection of its own: every move and resize of a
// window and of the frames holding it arrives in order, none merged. Each
// child of the root window (a window manager's frame among them) is known
// from its making on, by the news alone: a question would tell where a frame
// stands now, not where it stood when the news being read was made.
class TXWindowWatch {
 public:
  // Connects to `display` (null: $DISPLAY).
  explicit TXWindowWatch(const char* display = nullptr);
  ~TXWindowWatch();
  TXWindowWatch(const TXWindowWatch&) = delete;
  TXWindowWatch& operator=(const TXWindowWatch&) = delete;

  bool Connected() const;
  // Readable when news has come.
  int FileDescriptor() const;
  void Watch(uint32_t window);
  // Waits until the server has read every request made so far, by any
  // client, and returns the mark: news with a sequence at or after it was
  // made after those requests.
  uint32_t Mark();
  // The news that has come since the last call, in order.
  std::vector<TXNotice> Read();
  // Where the watched window's own area stands, and whether it stands on
  // the screen, as the news read so far tells.
  bool Where(uint32_t window, TXRect& client, bool& shown) const;

 private:
  // A window, watched or holding one: its place in its parent (the outer
  // corner of its border), its size and border, as last told.
  struct TPlace {
    uint32_t parent = 0;
    int32_t x = 0, y = 0, w = 0, h = 0, border = 0;
    bool mapped = false;
    // News older than the question that read this place is passed over.
    uint32_t since = 0;
  };
  struct TWatched {
    // The window, then each window holding it, up to a child of the root.
    std::vector<uint32_t> chain;
    bool shown = false;
  };

  bool Follow(uint32_t window, TWatched& watched);
  bool ReadPlace(uint32_t window);
  TXRect ClientOf(const TWatched& watched) const;
  bool ShownNow(const TWatched& watched) const;
  void Tell(uint32_t window, TXNotice::TKind kind, uint32_t sequence,
            std::vector<TXNotice>& notices);

  xcb_connection_t* connection = nullptr;
  uint32_t root = 0;
  uint32_t frameExtents = 0;
  uint32_t managerCheck = 0;
  uint32_t windowState = 0;
  std::map<uint32_t, TWatched> watched;
  std::map<uint32_t, TPlace> places;
};
