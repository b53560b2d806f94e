#include "platform/x_window_system.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

struct TFree {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using TReply = std::unique_ptr<T, TFree>;

// A reply, or null with the error (if any) dropped: an error left to the
// connection would arrive as an event.
template <typename T, typename Cookie, typename Fetch>
TReply<T> Answer(xcb_connection_t* c, Cookie cookie, Fetch fetch) {
  xcb_generic_error_t* error = nullptr;
  TReply<T> reply(fetch(c, cookie, &error));
  std::free(error);
  return reply;
}

// `make`: the atom is made where no client named it yet (one the program
// sends); else it is none then (no one set a property by that name).
xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* c, const char* name, bool make = false) {
  return xcb_intern_atom(c, make ? 0 : 1, static_cast<uint16_t>(std::strlen(name)), name);
}

xcb_atom_t AtomOf(xcb_connection_t* c, xcb_intern_atom_cookie_t cookie) {
  auto reply = Answer<xcb_intern_atom_reply_t>(c, cookie, xcb_intern_atom_reply);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The one 32-bit value of a property of type `type`, if it holds one.
bool OneValue(const xcb_get_property_reply_t* reply, xcb_atom_t type, uint32_t& value) {
  if (!reply || reply->type != type || reply->format != 32 || reply->value_len != 1) return false;
  value = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
  return true;
}

xcb_get_property_cookie_t AskCheck(xcb_connection_t* c, xcb_window_t window, xcb_atom_t check) {
  return xcb_get_property(c, 0, window, check, XCB_ATOM_WINDOW, 0, 1);
}

bool ManagerRuns(xcb_connection_t* c, xcb_atom_t check, xcb_get_property_cookie_t onRoot) {
  uint32_t named = 0;
  auto rootReply = Answer<xcb_get_property_reply_t>(c, onRoot, xcb_get_property_reply);
  if (!OneValue(rootReply.get(), XCB_ATOM_WINDOW, named) || named == XCB_WINDOW_NONE) return false;
  uint32_t itself = 0;
  auto ownReply =
      Answer<xcb_get_property_reply_t>(c, AskCheck(c, named, check), xcb_get_property_reply);
  return OneValue(ownReply.get(), XCB_ATOM_WINDOW, itself) && itself == named;
}

// Where `window`'s own area lies in the outer edge of the child of the root
// window holding it (its frame): the border and each window in between
// count. These stand still while the frame moves; the frame's size follows
// the window's late while the window manager resizes it, so its right and
// bottom sides are taken as wide as its left one.
bool SidesInFrame(xcb_connection_t* c, xcb_window_t window, xcb_window_t root, TXFrame& frame) {
  int32_t left = 0, top = 0;
  for (xcb_window_t at = window; at != root && at != XCB_WINDOW_NONE;) {
    const auto treeCookie = xcb_query_tree(c, at);
    const auto geometryCookie = xcb_get_geometry(c, at);
    auto tree = Answer<xcb_query_tree_reply_t>(c, treeCookie, xcb_query_tree_reply);
    auto geometry = Answer<xcb_get_geometry_reply_t>(c, geometryCookie, xcb_get_geometry_reply);
    if (!tree || !geometry) return false;
    left += geometry->border_width;
    top += geometry->border_width;
    if (tree->parent == root) break;
    left += geometry->x;
    top += geometry->y;
    at = tree->parent;
  }
  frame = {left, top, left, left};
  return true;
}

}  // namespace

namespace {

int32_t Rounded(double v) {
  return static_cast<int32_t>(std::lround(v));
}

}  // namespace

TXRect InterfacePixels(const TXRect& d, double factor, int32_t originX, int32_t originY) {
  return {Rounded((d.x - originX) / factor) + originX, Rounded((d.y - originY) / factor) + originY,
          Rounded(d.w / factor), Rounded(d.h / factor)};
}

TXFrame InterfacePixels(const TXFrame& d, double factor) {
  // Rounded up: a side counted smaller than it is would let the frame run
  // past the screen's edge or over the window beside it. The slack keeps a
  // whole number of interface pixels, divided inexactly, from growing one.
  const auto side = [&](int32_t v) { return static_cast<int32_t>(std::ceil(v / factor - 1e-6)); };
  return {side(d.left), side(d.top), side(d.right), side(d.bottom)};
}

TXRect DevicePixels(const TXRect& r, double factor, int32_t originX, int32_t originY) {
  return {Rounded((r.x - originX) * factor) + originX, Rounded((r.y - originY) * factor) + originY,
          Rounded(r.w * factor), Rounded(r.h * factor)};
}

void RestackXWindowAbove(xcb_connection_t* c, uint32_t window, uint32_t sibling) {
  constexpr uint16_t mask = XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE;
  const uint32_t values[] = {sibling, XCB_STACK_MODE_ABOVE};
  TReply<xcb_generic_error_t> error(
      xcb_request_check(c, xcb_configure_window_checked(c, window, mask, values)));
  if (!error || error->error_code != XCB_MATCH) return;
  auto tree = Answer<xcb_query_tree_reply_t>(c, xcb_query_tree(c, window), xcb_query_tree_reply);
  if (!tree) return;
  // An event is sent as 32 bytes.
  char bytes[32] = {};
  auto* request = reinterpret_cast<xcb_configure_request_event_t*>(bytes);
  request->response_type = XCB_CONFIGURE_REQUEST;
  request->stack_mode = XCB_STACK_MODE_ABOVE;
  request->parent = tree->root;
  request->window = window;
  request->sibling = sibling;
  request->value_mask = mask;
  xcb_send_event(c, 0, tree->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, bytes);
  xcb_flush(c);
}

void RequestXWindowArea(xcb_connection_t* c, uint32_t window, const TXRect& client) {
  // WM_SIZE_HINTS: 18 values, the flags first and the gravity last.
  constexpr uint32_t gravityGiven = 1U << 9;
  constexpr uint32_t hintValues = 18;
  const auto hintsCookie = xcb_get_property(c, 0, window, XCB_ATOM_WM_NORMAL_HINTS,
                                            XCB_ATOM_WM_SIZE_HINTS, 0, hintValues);
  auto hints = Answer<xcb_get_property_reply_t>(c, hintsCookie, xcb_get_property_reply);
  uint32_t gravity = XCB_GRAVITY_NORTH_WEST;
  if (hints && hints->format == 32 && hints->value_len >= hintValues) {
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(hints.get()));
    if (values[0] & gravityGiven) gravity = values[hintValues - 1];
  }
  // A position asked is the outer corner of the window's border: under
  // static gravity the window's own area goes a border's width inside it
  // (a window manager that never reparents gives windows a border).
  TXRect asked = client;
  TXWindowReport report;
  if (gravity == XCB_GRAVITY_STATIC) {
    auto geometry =
        Answer<xcb_get_geometry_reply_t>(c, xcb_get_geometry(c, window), xcb_get_geometry_reply);
    const int32_t border = geometry ? geometry->border_width : 0;
    asked.x -= border;
    asked.y -= border;
  } else if (AskXServer(c, window, report)) {
    asked.x -= report.frame.left;
    asked.y -= report.frame.top;
  }
  const uint32_t values[] = {static_cast<uint32_t>(asked.x), static_cast<uint32_t>(asked.y),
                             static_cast<uint32_t>(std::max(1, asked.w)),
                             static_cast<uint32_t>(std::max(1, asked.h))};
  xcb_configure_window(c, window,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                           XCB_CONFIG_WINDOW_HEIGHT,
                       values);
  xcb_flush(c);
}

void SetXInputHint(xcb_connection_t* c, uint32_t window, bool input) {
  // WM_HINTS: 9 values, the flags first and the input hint second.
  constexpr uint32_t inputGiven = 1U;
  constexpr uint32_t hintValues = 9;
  const auto cookie =
      xcb_get_property(c, 0, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, hintValues);
  auto hints = Answer<xcb_get_property_reply_t>(c, cookie, xcb_get_property_reply);
  uint32_t values[hintValues] = {};
  if (hints && hints->format == 32 && hints->value_len == hintValues)
    std::memcpy(values, xcb_get_property_value(hints.get()), sizeof(values));
  values[0] |= inputGiven;
  values[1] = input ? 1 : 0;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                      hintValues, values);
  xcb_flush(c);
}

bool XWindowManagerRuns(xcb_connection_t* c, uint32_t root) {
  const xcb_atom_t check = AtomOf(c, AskAtom(c, "_NET_SUPPORTING_WM_CHECK"));
  return check != XCB_ATOM_NONE && ManagerRuns(c, check, AskCheck(c, root, check));
}

bool XWindowMaximized(xcb_connection_t* c, uint32_t window) {
  const auto stateAtom = AskAtom(c, "_NET_WM_STATE");
  const auto vertical = AskAtom(c, "_NET_WM_STATE_MAXIMIZED_VERT");
  const auto horizontal = AskAtom(c, "_NET_WM_STATE_MAXIMIZED_HORZ");
  const xcb_atom_t state = AtomOf(c, stateAtom);
  const xcb_atom_t maximized[] = {AtomOf(c, vertical), AtomOf(c, horizontal)};
  auto reply = Answer<xcb_get_property_reply_t>(
      c, xcb_get_property(c, 0, window, state, XCB_ATOM_ATOM, 0, 64), xcb_get_property_reply);
  if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  const auto* end = atoms + reply->value_len;
  return std::all_of(std::begin(maximized), std::end(maximized),
                     [&](xcb_atom_t a) { return std::find(atoms, end, a) != end; });
}

void RequestXMaximize(xcb_connection_t* c, uint32_t window) {
  const auto stateAtom = AskAtom(c, "_NET_WM_STATE", true);
  const auto vertical = AskAtom(c, "_NET_WM_STATE_MAXIMIZED_VERT", true);
  const auto horizontal = AskAtom(c, "_NET_WM_STATE_MAXIMIZED_HORZ", true);
  auto tree = Answer<xcb_query_tree_reply_t>(c, xcb_query_tree(c, window), xcb_query_tree_reply);
  const xcb_atom_t state = AtomOf(c, stateAtom);
  const xcb_atom_t maximized[] = {AtomOf(c, vertical), AtomOf(c, horizontal)};
  if (!tree || !XWindowManagerRuns(c, tree->root)) return;
  // An event is sent as 32 bytes: add both states, asked by an application.
  char bytes[32] = {};
  auto* message = reinterpret_cast<xcb_client_message_event_t*>(bytes);
  message->response_type = XCB_CLIENT_MESSAGE;
  message->format = 32;
  message->window = window;
  message->type = state;
  message->data.data32[0] = 1;
  message->data.data32[1] = maximized[0];
  message->data.data32[2] = maximized[1];
  message->data.data32[3] = 1;
  xcb_send_event(c, 0, tree->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, bytes);
  xcb_flush(c);
}

bool AskXServer(xcb_connection_t* c, uint32_t window, TXWindowReport& report) {
  // Every question first, then the answers.
  const auto extentsAtom = AskAtom(c, "_NET_FRAME_EXTENTS");
  const auto checkAtom = AskAtom(c, "_NET_SUPPORTING_WM_CHECK");
  const auto treeCookie = xcb_query_tree(c, window);
  const auto geometryCookie = xcb_get_geometry(c, window);
  const auto attributesCookie = xcb_get_window_attributes(c, window);
  auto tree = Answer<xcb_query_tree_reply_t>(c, treeCookie, xcb_query_tree_reply);
  auto geometry = Answer<xcb_get_geometry_reply_t>(c, geometryCookie, xcb_get_geometry_reply);
  auto attributes = Answer<xcb_get_window_attributes_reply_t>(c, attributesCookie,
                                                              xcb_get_window_attributes_reply);
  const xcb_atom_t extents = AtomOf(c, extentsAtom);
  const xcb_atom_t check = AtomOf(c, checkAtom);
  if (!tree || !geometry || !attributes) return false;
  const xcb_window_t root = tree->root;

  const auto atCookie = xcb_translate_coordinates(c, window, root, 0, 0);
  const auto extentsCookie = xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4);
  const auto checkCookie = AskCheck(c, root, check);
  auto at = Answer<xcb_translate_coordinates_reply_t>(c, atCookie, xcb_translate_coordinates_reply);
  auto sides = Answer<xcb_get_property_reply_t>(c, extentsCookie, xcb_get_property_reply);
  const bool managerRuns = ManagerRuns(c, check, checkCookie);
  if (!at) return false;

  report.client = {at->dst_x, at->dst_y, geometry->width, geometry->height};
  report.shown = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
  const bool reparented = tree->parent != root;
  if (managerRuns && sides && sides->type == XCB_ATOM_CARDINAL && sides->format == 32 &&
      sides->value_len == 4) {
    // Left, right, top, bottom.
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(sides.get()));
    report.frame = {static_cast<int32_t>(v[0]), static_cast<int32_t>(v[2]),
                    static_cast<int32_t>(v[1]), static_cast<int32_t>(v[3])};
    return true;
  }
  if (reparented && SidesInFrame(c, window, root, report.frame)) return true;
  const int32_t border = geometry->border_width;
  report.frame = {border, border, border, border};
  return true;
}

TXWindowWatch::TXWindowWatch(const char* display) {
  int screenNumber = 0;
  connection = xcb_connect(display, &screenNumber);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    connection = nullptr;
    return;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
  root = screens.data ? screens.data->root : 0;
  frameExtents = AtomOf(connection, AskAtom(connection, "_NET_FRAME_EXTENTS"));
  // Made where no client named them yet: a window manager that comes later
  // names them then, and the news would go unread.
  managerCheck = AtomOf(connection, AskAtom(connection, "_NET_SUPPORTING_WM_CHECK", true));
  windowState = AtomOf(connection, AskAtom(connection, "_NET_WM_STATE", true));
  // Told of every child of the root window made, moved, shown or taken from
  // now on (the frames a window manager makes among them), and of a window
  // manager naming itself on the root window.
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(connection);
}

TXWindowWatch::~TXWindowWatch() {
  if (connection) xcb_disconnect(connection);
}

bool TXWindowWatch::Connected() const {
  return connection != nullptr;
}

int TXWindowWatch::FileDescriptor() const {
  return connection ? xcb_get_file_descriptor(connection) : -1;
}

bool TXWindowWatch::ReadPlace(uint32_t window) {
  const auto geometryCookie = xcb_get_geometry(connection, window);
  const auto treeCookie = xcb_query_tree(connection, window);
  const auto attributesCookie = xcb_get_window_attributes(connection, window);
  auto geometry =
      Answer<xcb_get_geometry_reply_t>(connection, geometryCookie, xcb_get_geometry_reply);
  auto tree = Answer<xcb_query_tree_reply_t>(connection, treeCookie, xcb_query_tree_reply);
  auto attributes = Answer<xcb_get_window_attributes_reply_t>(connection, attributesCookie,
                                                              xcb_get_window_attributes_reply);
  if (!geometry || !tree || !attributes) return false;
  TPlace& place = places[window];
  place.parent = tree->parent;
  place.x = geometry->x;
  place.y = geometry->y;
  place.w = geometry->width;
  place.h = geometry->height;
  place.border = geometry->border_width;
  place.mapped = attributes->map_state != XCB_MAP_STATE_UNMAPPED;
  // News older than this question is passed over.
  place.since = geometryCookie.sequence;
  return true;
}

bool TXWindowWatch::Follow(uint32_t window, TWatched& w) {
  w.chain.clear();
  for (uint32_t at = window; at != 0 && at != root && w.chain.size() < 64;) {
    // Children of the root window are known from the news; a window between
    // a frame and the window it holds is asked about once.
    if (!places.count(at)) {
      if (!ReadPlace(at)) return false;
      const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
      xcb_change_window_attributes(connection, at, XCB_CW_EVENT_MASK, &mask);
    }
    w.chain.push_back(at);
    at = places[at].parent;
  }
  return true;
}

void TXWindowWatch::Watch(uint32_t window) {
  if (!connection || watched.count(window)) return;
  const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
  TWatched& w = watched[window];
  if (!ReadPlace(window) || !Follow(window, w)) {
    watched.erase(window);
    return;
  }
  w.shown = ShownNow(w);
}

uint32_t TXWindowWatch::Mark() {
  if (!connection) return 0;
  const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(connection);
  Answer<xcb_get_input_focus_reply_t>(connection, cookie, xcb_get_input_focus_reply);
  return cookie.sequence;
}

TXRect TXWindowWatch::ClientOf(const TWatched& w) const {
  TXRect client;
  for (size_t i = 0; i < w.chain.size(); ++i) {
    const auto it = places.find(w.chain[i]);
    if (it == places.end()) continue;
    const TPlace& p = it->second;
    client.x += p.x + p.border;
    client.y += p.y + p.border;
    if (i == 0) {
      client.w = p.w;
      client.h = p.h;
    }
  }
  return client;
}

bool TXWindowWatch::ShownNow(const TWatched& w) const {
  if (w.chain.empty()) return false;
  return std::all_of(w.chain.begin(), w.chain.end(), [&](uint32_t window) {
    const auto it = places.find(window);
    return it != places.end() && it->second.mapped;
  });
}

bool TXWindowWatch::Where(uint32_t window, TXRect& client, bool& shown) const {
  const auto it = watched.find(window);
  if (it == watched.end()) return false;
  client = ClientOf(it->second);
  shown = it->second.shown;
  return true;
}

void TXWindowWatch::Tell(uint32_t window, TXNotice::TKind kind, uint32_t sequence,
                         std::vector<TXNotice>& notices) {
  const auto it = watched.find(window);
  if (it == watched.end()) return;
  notices.push_back({window, kind, sequence, ClientOf(it->second)});
}

std::vector<TXNotice> TXWindowWatch::Read() {
  std::vector<TXNotice> notices;
  if (!connection) return notices;
  // The watched windows whose chain holds `window`.
  const auto holders = [&](uint32_t window) {
    std::vector<uint32_t> found;
    for (const auto& [id, w] : watched)
      if (std::find(w.chain.begin(), w.chain.end(), window) != w.chain.end()) found.push_back(id);
    return found;
  };
  // A window's own place, to be changed by news of `sequence` unless it
  // was read after that.
  const auto fresh = [&](uint32_t window, uint32_t sequence) -> TPlace* {
    const auto it = places.find(window);
    if (it == places.end() || !AtOrAfter(sequence, it->second.since)) return nullptr;
    return &it->second;
  };
  const auto shownChanged = [&](uint32_t sequence) {
    for (auto& [id, w] : watched) {
      const bool shown = ShownNow(w);
      if (shown == w.shown) continue;
      w.shown = shown;
      Tell(id, shown ? TXNotice::SHOWN : TXNotice::HIDDEN, sequence, notices);
    }
  };
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
    TReply<xcb_generic_event_t> owned(event);
    const uint8_t type = event->response_type & 0x7f;
    const bool sent = event->response_type & 0x80;
    const uint32_t sequence = event->full_sequence;
    switch (type) {
      case XCB_CREATE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_create_notify_event_t*>(event);
        if (sent || e->parent != root) break;
        TPlace& p = places[e->window];
        p = {root, e->x, e->y, e->width, e->height, e->border_width, false, sequence};
        break;
      }
      case XCB_CONFIGURE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        // A watched window that is a child of the root window is told of
        // twice: as itself and as the root window's child.
        if (watched.count(e->window) && e->event != e->window) break;
        // A window manager's own word on the window (sent, not made) changes
        // nothing, but answers a request.
        if (TPlace* p = sent ? nullptr : fresh(e->window, sequence)) {
          p->x = e->x;
          p->y = e->y;
          p->w = e->width;
          p->h = e->height;
          p->border = e->border_width;
        }
        if (sent && !watched.count(e->window)) break;
        for (uint32_t id : holders(e->window)) Tell(id, TXNotice::CONFIGURED, sequence, notices);
        break;
      }
      case XCB_MAP_NOTIFY:
      case XCB_UNMAP_NOTIFY: {
        if (sent) break;
        const uint32_t window =
            type == XCB_MAP_NOTIFY
                ? reinterpret_cast<const xcb_map_notify_event_t*>(event)->window
                : reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window;
        if (TPlace* p = fresh(window, sequence)) p->mapped = type == XCB_MAP_NOTIFY;
        shownChanged(sequence);
        break;
      }
      case XCB_REPARENT_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
        if (TPlace* p = sent ? nullptr : fresh(e->window, sequence)) {
          if (p->parent == e->parent) break;
          p->parent = e->parent;
          p->x = e->x;
          p->y = e->y;
        } else {
          break;
        }
        for (uint32_t id : holders(e->window)) {
          if (!Follow(id, watched[id])) continue;
          Tell(id, TXNotice::FRAME, sequence, notices);
          Tell(id, TXNotice::CONFIGURED, sequence, notices);
        }
        shownChanged(sequence);
        break;
      }
      case XCB_PROPERTY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (e->atom == frameExtents) Tell(e->window, TXNotice::FRAME, sequence, notices);
        if (e->atom == windowState) Tell(e->window, TXNotice::MANAGER, sequence, notices);
        if (e->window == root && e->atom == managerCheck)
          for (const auto& [id, w] : watched) Tell(id, TXNotice::MANAGER, sequence, notices);
        break;
      }
      case XCB_DESTROY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        watched.erase(e->window);
        places.erase(e->window);
        break;
      }
      default:
        break;
    }
  }
  return notices;
}
