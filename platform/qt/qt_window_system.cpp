// What the window system says of a top-level window: under X, asked of the
// X server in one round trip.
#include "platform/qt/qt_window_system.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct TFree {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using TReply = std::unique_ptr<T, TFree>;

xcb_connection_t* XConnection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t InternAtom(xcb_connection_t* c, const char* name) {
  TReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Device pixels to interface pixels, as Qt turns a window's geometry and
// frame into them: positions about the screen's origin, each rounded.
struct TScale {
  qreal factor;
  QPoint origin;
  QPoint Point(int x, int y) const {
    return QPoint(qRound((x - origin.x()) / factor) + origin.x(),
                  qRound((y - origin.y()) / factor) + origin.y());
  }
  int Length(int v) const { return qRound(v / factor); }
};

bool AskXServer(xcb_connection_t* c, const QWindow* handle, TWindowReport& report) {
  static const xcb_atom_t frameExtents = InternAtom(c, "_NET_FRAME_EXTENTS");
  static const xcb_atom_t wmCheck = InternAtom(c, "_NET_SUPPORTING_WM_CHECK");
  const auto id = static_cast<xcb_window_t>(handle->winId());
  // Every question first, then the answers: one round trip.
  const xcb_query_tree_cookie_t tree = xcb_query_tree(c, id);
  const xcb_get_geometry_cookie_t geometry = xcb_get_geometry(c, id);
  const xcb_get_property_cookie_t extents =
      xcb_get_property(c, 0, id, frameExtents, XCB_ATOM_CARDINAL, 0, 4);
  TReply<xcb_query_tree_reply_t> treeReply(xcb_query_tree_reply(c, tree, nullptr));
  TReply<xcb_get_geometry_reply_t> geometryReply(xcb_get_geometry_reply(c, geometry, nullptr));
  TReply<xcb_get_property_reply_t> extentsReply(xcb_get_property_reply(c, extents, nullptr));
  if (!treeReply || !geometryReply) return false;
  const xcb_window_t root = treeReply->root;
  const xcb_translate_coordinates_cookie_t at = xcb_translate_coordinates(c, id, root, 0, 0);
  const xcb_get_property_cookie_t check =
      xcb_get_property(c, 0, root, wmCheck, XCB_ATOM_WINDOW, 0, 1);
  TReply<xcb_translate_coordinates_reply_t> atReply(
      xcb_translate_coordinates_reply(c, at, nullptr));
  TReply<xcb_get_property_reply_t> checkReply(xcb_get_property_reply(c, check, nullptr));
  if (!atReply) return false;

  const TScale scale{handle->devicePixelRatio(),
                     handle->screen() ? handle->screen()->geometry().topLeft() : QPoint()};
  report.client =
      QRect(scale.Point(atReply->dst_x, atReply->dst_y),
            QSize(scale.Length(geometryReply->width), scale.Length(geometryReply->height)));
  const bool windowManager = checkReply && checkReply->type == XCB_ATOM_WINDOW &&
                             checkReply->format == 32 && checkReply->value_len == 1;
  if (!windowManager) {
    report.frame = QMargins();
    report.framed = true;
    return true;
  }
  // A window manager takes a window it frames into the frame, and gives it
  // back to the root window when the window hides (openbox then reports a
  // frame of nothing).
  QMargins frame;
  if (extentsReply && extentsReply->type == XCB_ATOM_CARDINAL && extentsReply->format == 32 &&
      extentsReply->value_len == 4) {
    const auto* sides = static_cast<const uint32_t*>(xcb_get_property_value(extentsReply.get()));
    // Left, right, top, bottom.
    frame = QMargins(
        scale.Length(static_cast<int>(sides[0])), scale.Length(static_cast<int>(sides[2])),
        scale.Length(static_cast<int>(sides[1])), scale.Length(static_cast<int>(sides[3])));
  }
  report.framed = treeReply->parent != root && !frame.isNull();
  report.frame = report.framed ? frame : QMargins();
  return true;
}

}  // namespace

bool AskWindowSystem(const QWidget* window, TWindowReport& report) {
  const QWindow* handle = window ? window->windowHandle() : nullptr;
  if (!handle || !handle->handle()) return false;
  if (xcb_connection_t* c = XConnection()) return AskXServer(c, handle, report);
  // Elsewhere (offscreen) the window stands where Qt put it.
  report.client = handle->geometry();
  report.frame = handle->frameMargins();
  report.framed = true;
  return true;
}

bool StackAbove(const QWidget* window, const QWidget* sibling) {
  const QWindow* handle = window ? window->windowHandle() : nullptr;
  const QWindow* below = sibling ? sibling->windowHandle() : nullptr;
  xcb_connection_t* c = XConnection();
  if (!c || !handle || !handle->handle() || !below || !below->handle()) return false;
  const auto id = static_cast<xcb_window_t>(handle->winId());
  const auto siblingId = static_cast<xcb_window_t>(below->winId());
  constexpr uint16_t mask = XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE;
  const uint32_t values[] = {siblingId, XCB_STACK_MODE_ABOVE};
  // Two windows the root window holds restack at once. A window manager
  // has put each into a frame of its own, where they are no siblings and
  // the server refuses: the window manager is asked instead.
  TReply<xcb_generic_error_t> error(
      xcb_request_check(c, xcb_configure_window_checked(c, id, mask, values)));
  if (!error || error->error_code != XCB_MATCH) return true;
  TReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr));
  if (!tree) return true;
  // An event is sent as 32 bytes.
  char bytes[32] = {};
  auto* request = reinterpret_cast<xcb_configure_request_event_t*>(bytes);
  request->response_type = XCB_CONFIGURE_REQUEST;
  request->stack_mode = XCB_STACK_MODE_ABOVE;
  request->parent = tree->root;
  request->window = id;
  request->sibling = siblingId;
  request->value_mask = mask;
  xcb_send_event(c, 0, tree->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, bytes);
  xcb_flush(c);
  return true;
}
