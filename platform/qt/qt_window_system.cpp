// What the window system says of a top-level window: under X, asked of the
// X server (platform/x_window_system.h).
#include "platform/qt/qt_window_system.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/qt/qt_widgets.h"
#include "platform/x_window_system.h"

namespace {

// Puts questions and requests about top-level windows to the X server over Qt's connection, and
// where there is none falls back on what Qt knows or does nothing. News of moves takes another
// path: the watch, made on first use, collects notices, and ReadWindowSystemNews hands them to the
// windows and then lets each decide its placing. Places arrive in device pixels and are turned
// into interface pixels before a window sees them, and back again for a request. A mark taken
// before a request lets its caller tell later news from earlier.
xcb_connection_t* XConnection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// The device pixels per interface pixel of the window's screen, and the
// screen's origin: Qt scales a window's geometry about it.
struct TScale {
  qreal factor;
  QPoint origin;
  // A window without a platform handle gets factor 1 and origin (0, 0), so its rectangles pass at
  // their own scale.
  explicit TScale(const QWidget* window) {
    const QWindow* handle = window ? window->windowHandle() : nullptr;
    factor = handle ? handle->devicePixelRatio() : 1;
    origin = handle && handle->screen() ? handle->screen()->geometry().topLeft() : QPoint();
  }
};

// The watch over the program's windows, and the notifier that reads its
// news as it comes.
struct TWatch {
  TXWindowWatch x;
  // Declared after the watch, so destroyed before it: the notifier never outlives the watch whose
  // descriptor it polls.
  std::unique_ptr<QSocketNotifier> notifier;
};

TWatch* Watch() {
  static std::unique_ptr<TWatch> watch;
  static bool tried = false;
  // A call made before Qt has its X connection does not count as the one try. Once a try has
  // failed, each later call returns null and the windows rely on Qt's events.
  if (!tried && XConnection()) {
    tried = true;
    watch = std::make_unique<TWatch>();
    if (!watch->x.Connected()) {
      watch.reset();
      return nullptr;
    }
    watch->notifier =
        std::make_unique<QSocketNotifier>(watch->x.FileDescriptor(), QSocketNotifier::Read);
    QObject::connect(watch->notifier.get(), &QSocketNotifier::activated,
                     [] { ReadWindowSystemNews(); });
  }
  return watch.get();
}

// Grows only where nothing is watched; under a working watch the marks come from the watch itself.
uint32_t MarksGiven = 0;

}  // namespace

QRect InterfaceRect(const QWidget* window, const TXRect& device) {
  const TScale scale(window);
  const TXRect r = InterfacePixels(device, scale.factor, scale.origin.x(), scale.origin.y());
  return QRect(r.x, r.y, r.w, r.h);
}

// On false the report is left as it was.
bool AskWindowSystem(const QWidget* window, TWindowReport& report) {
  const QWindow* handle = window ? window->windowHandle() : nullptr;
  // The platform window is checked before winId() is called, here and below, because winId() would
  // create one.
  if (!handle || !handle->handle()) return false;
  if (xcb_connection_t* c = XConnection()) {
    TXWindowReport x;
    if (!AskXServer(c, static_cast<uint32_t>(handle->winId()), x)) return false;
    report.client = InterfaceRect(window, x.client);
    // The sides of a frame are lengths, not places, so they are scaled without the screen's
    // origin.
    const TXFrame frame = InterfacePixels(x.frame, TScale(window).factor);
    report.frame = QMargins(frame.left, frame.top, frame.right, frame.bottom);
    report.shown = x.shown;
    return true;
  }
  // Elsewhere (offscreen) the window stands where Qt put it.
  report.client = handle->geometry();
  report.frame = handle->frameMargins();
  report.shown = window->isVisible();
  return true;
}

// True means the restack was requested, not that it has been done; on false RaiseWindow falls back
// on raise().
bool StackAbove(const QWidget* window, const QWidget* sibling) {
  const QWindow* handle = window ? window->windowHandle() : nullptr;
  const QWindow* below = sibling ? sibling->windowHandle() : nullptr;
  xcb_connection_t* c = XConnection();
  if (!c || !handle || !handle->handle() || !below || !below->handle()) return false;
  RestackXWindowAbove(c, static_cast<uint32_t>(handle->winId()),
                      static_cast<uint32_t>(below->winId()));
  return true;
}

bool WindowSystemMaximized(const QWidget* window) {
  const QWindow* handle = window ? window->windowHandle() : nullptr;
  xcb_connection_t* c = XConnection();
  if (!c) return window && window->isMaximized();
  return handle && handle->handle() && XWindowMaximized(c, static_cast<uint32_t>(handle->winId()));
}

void RequestMaximize(const QWidget* window) {
  const QWindow* handle = window ? window->windowHandle() : nullptr;
  xcb_connection_t* c = XConnection();
  if (c && handle && handle->handle()) RequestXMaximize(c, static_cast<uint32_t>(handle->winId()));
}

void LetWindowManagerFocus(const QWidget* window, bool let) {
  const QWindow* handle = window ? window->windowHandle() : nullptr;
  xcb_connection_t* c = XConnection();
  if (c && handle && handle->handle())
    SetXInputHint(c, static_cast<uint32_t>(handle->winId()), let);
}

void TakeKeyboard(const QWidget* window, uint32_t time) {
  const QWindow* handle = window ? window->windowHandle() : nullptr;
  xcb_connection_t* c = XConnection();
  if (!c || !handle || !handle->handle()) return;
  // Should the window become unviewable, the focus reverts to its parent. The server ignores the
  // request if the time is earlier than the last focus change.
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, static_cast<uint32_t>(handle->winId()), time);
  // No reply is awaited, so without the flush the request could stay in xcb's buffer.
  xcb_flush(c);
}

bool HoldsKeyboard(const QWidget* window) {
  const QWindow* handle = window ? window->windowHandle() : nullptr;
  if (!handle) return false;
  xcb_connection_t* c = XConnection();
  if (!c || !handle->handle()) return handle == QGuiApplication::focusWindow();
  // This waits for a round trip to the server. A failed request gives a null reply, which counts
  // as not holding the keyboard.
  xcb_get_input_focus_reply_t* reply =
      xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  const bool holds = reply && reply->focus == static_cast<xcb_window_t>(handle->winId());
  std::free(reply);
  return holds;
}

bool WindowsWatched() {
  return Watch() != nullptr;
}

void WatchWindow(const QWidget* window) {
  // The window must not be null here. QWidget::winId() makes the native window if there is none
  // yet, so the watch can begin before the window is mapped.
  if (TWatch* watch = Watch()) watch->x.Watch(static_cast<uint32_t>(window->winId()));
}

bool WatchedWindowPlace(const QWidget* window, QRect& client, bool& shown) {
  const QWindow* handle = window ? window->windowHandle() : nullptr;
  TWatch* watch = Watch();
  TXRect device;
  if (!watch || !handle || !handle->handle() ||
      !watch->x.Where(static_cast<uint32_t>(handle->winId()), device, shown))
    return false;
  // Written only on success, so a caller's rectangle survives a false return.
  client = InterfaceRect(window, device);
  return true;
}

void RequestWindowArea(const QWidget* window, const QRect& client) {
  const QWindow* handle = window ? window->windowHandle() : nullptr;
  xcb_connection_t* c = XConnection();
  if (!c || !handle || !handle->handle()) return;
  const TScale scale(window);
  RequestXWindowArea(c, static_cast<uint32_t>(handle->winId()),
                     DevicePixels({client.x(), client.y(), client.width(), client.height()},
                                  scale.factor, scale.origin.x(), scale.origin.y()));
}

// Unwatched, the first mark is 1, which leaves 0 free to mean that no mark was taken: PlaceAsAsked
// then takes its own.
uint32_t WindowSystemMark() {
  if (TWatch* watch = Watch()) return watch->x.Mark();
  return ++MarksGiven;
}

// After mark 3 is given, news from Qt carries 3 and so counts as coming at or after that request.
uint32_t WindowSystemSequence() {
  return MarksGiven;
}

void ReadWindowSystemNews() {
  TWatch* watch = Watch();
  // A window deciding meanwhile reads nothing more.
  static bool reading = false;
  if (!watch || reading) return;
  reading = true;
  // Each window hears its news in order, and decides once it has heard all
  // that came together.
  std::vector<QPointer<QuWindow>> told;
  const auto tell = [&] {
    for (const TXNotice& notice : watch->x.Read()) {
      // A notice for a window that Qt no longer knows, or that is no QuWindow, is dropped.
      auto* window = dynamic_cast<QuWindow*>(QWidget::find(notice.window));
      if (!window) continue;
      window->WindowSystemNews(notice);
      if (std::find(told.begin(), told.end(), window) == told.end()) told.push_back(window);
    }
  };
  tell();
  // A window asked again is asked after the news of all that was done
  // before is read: a move the user made meanwhile is not undone.
  uint32_t mark = 0;
  // With no such window the wait for the server is spared and the mark stays 0.
  if (std::any_of(told.begin(), told.end(),
                  [](const QPointer<QuWindow>& w) { return w && w->AnsweredElsewhere(); })) {
    mark = watch->x.Mark();
    tell();
  }
  // Windows first heard of in the second reading decide in this pass too, with the same mark.
  for (const QPointer<QuWindow>& window : told)
    if (window) window->DecidePlacement(mark);
  reading = false;
}
