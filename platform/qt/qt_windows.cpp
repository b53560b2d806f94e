// Top-level windows, the desktop, the status bar and the system pointer.
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/gui_windows.h"
#include "platform/qt/qt_widgets.h"

namespace {

std::vector<std::weak_ptr<TGadget>> Windows;
int32_t PointerShape = POINTER_DEFAULT;
// The control whose window's top strip windows keep clear of
// (KeepWindowsClearOf).
QPointer<QWidget> ClearOf;

void EmitWindowEvent(QWidget* window, int32_t id, const std::string& text = {}) {
  if (TGadget* g = GadgetOfWidget(window))
    EmitFromToolkit(TEvent::Make(id, g->EventSource(), 0, 0, 0, 0, nullptr, text));
}

QuWindow* WindowWidget(TGadget* window) {
  TGadget* t = window ? window->Target() : nullptr;
  if (!t || t->kind != GADGET_WINDOW || !t->impl->widget) return nullptr;
  return static_cast<QuWindow*>(t->impl->widget.data());
}

void FitWindowsToScreens() {
  for (const auto& weak : Windows)
    if (TGadgetRef window = weak.lock(); window && !window->freed)
      if (QuWindow* q = WindowWidget(window.get())) q->FitToScreens();
}

// Screens come and go, and their work areas change (a panel added, another
// resolution): the windows are fitted to them anew.
void WatchScreens() {
  static bool watching = false;
  if (watching || !qApp) return;
  watching = true;
  const auto watch = [](QScreen* screen) {
    QObject::connect(screen, &QScreen::availableGeometryChanged, qApp,
                     [] { FitWindowsToScreens(); });
  };
  for (QScreen* screen : QGuiApplication::screens()) watch(screen);
  QObject::connect(qApp, &QGuiApplication::screenAdded, qApp, [watch](QScreen* screen) {
    watch(screen);
    FitWindowsToScreens();
  });
  // Once the screen is gone from the list.
  QObject::connect(
      qApp, &QGuiApplication::screenRemoved, qApp, [] { FitWindowsToScreens(); },
      Qt::QueuedConnection);
}

TScreenRect ScreenRectOf(const QRect& r) {
  return {r.x(), r.y(), r.width(), r.height()};
}

QRect DesktopRect() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

bool InDisabledWindow(const QWidget* widget) {
  const auto* window = widget ? dynamic_cast<const QuWindow*>(widget->window()) : nullptr;
  return window && window->takesNoInput;
}

void TakeKeyboardOnClick(const QWidget* widget, unsigned long time) {
  auto* window = widget ? dynamic_cast<const QuWindow*>(widget->window()) : nullptr;
  if (!window || !(window->flags & WINDOW_UNFOCUSED) || !(window->flags & WINDOW_TITLEBAR) ||
      window->takesNoInput)
    return;
  const QWindow* handle = window->windowHandle();
  // dwm selects such a window as it shows, without giving it the keyboard
  // it refused, and then gives it nothing for a click: the window takes it.
  // Other window managers have given it the keyboard for the click already.
  if (handle && handle != QGuiApplication::focusWindow())
    TakeKeyboard(window, static_cast<uint32_t>(time));
}

int QuWindow::BarsHeight() const {
  int h = 0;
  if (menuBar) h += menuBar->sizeHint().height();
  if (statusBar) h += statusBar->sizeHint().height();
  return h;
}

void QuWindow::PlaceParts() {
  int top = 0;
  int bottom = height();
  if (menuBar) {
    int mh = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), mh);
    top = mh;
  }
  if (statusBar) {
    int sh = statusBar->sizeHint().height();
    statusBar->setGeometry(0, bottom - sh, width(), sh);
    bottom -= sh;
  }
  const QRect area(0, top, width(), std::max(0, bottom - top));
  if (!scroller) {
    client->setGeometry(area);
    return;
  }
  scroller->setGeometry(area);
  // The scroll area sizes the client as it lays itself out, which a hidden
  // window's does only as it shows.
  if (!keptSize) client->resize(area.size());
}

QSize QuWindow::ClientSize() const {
  // Scrolled, the client is at least the size kept, and as large as the
  // window's room where that is larger (the window maximised).
  if (keptSize) return client->size().expandedTo(client->minimumSize());
  return QSize(width(), std::max(0, height() - BarsHeight()));
}

QSize QuWindow::ShapeSize() const {
  if (flags & WINDOW_CLIENTCOORDS) return ClientSize();
  return keptSize ? *keptSize : OuterGeometry().size();
}

QSize QuWindow::ContentSize(const QSize& kept, const QMargins& frame) const {
  const QSize content = flags & WINDOW_CLIENTCOORDS ? kept : kept.shrunkBy(frame);
  return QSize(std::max(1, content.width()), std::max(1, content.height() - BarsHeight()));
}

void QuWindow::ScrollClient(const std::optional<QSize>& content) {
  if (!content && !scroller) return;
  if (!scroller) {
    scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidgetResizable(true);
    // The client covers the viewport, and paints as it did in the window.
    scroller->viewport()->setAutoFillBackground(false);
    const bool fills = client->autoFillBackground();
    scroller->setWidget(client);
    client->setAutoFillBackground(fills);
    scroller->show();
  }
  client->setMinimumSize(content.value_or(QSize(0, 0)));
  if (content) client->resize(*content);
  PlaceParts();
}

void QuWindow::MenuBarChanged() {
  const int before = client->height();
  PlaceParts();
  // A window sized by its client area keeps that size: the bar grows the
  // window, unless the window manager sizes it (maximised, or asked to be:
  // a tiling window manager keeps such a window at its tile, and the window
  // would then think itself taller than it stands).
  const int lost = before - client->height();
  if (lost > 0 && (flags & WINDOW_CLIENTCOORDS) && !ManagerPlaces()) {
    ChangeSize([&] { resize(width(), height() + lost); });
  }
}

bool QuWindow::Report(TWindowReport& report) const {
  if (!AskWindowSystem(this, report)) return false;
  if (frameWithheld) {
    report.frame = QMargins();
    report.shown = false;
  } else if (frameReported) {
    report.frame = *frameReported;
  }
  return true;
}

QMargins QuWindow::CurrentFrame() const {
  // A hidden window's frame is the window system's to take away or keep; the
  // client keeps its size until the window shows again.
  if (!isVisible()) return fittedFrame;
  // Nor does a window that shows again stand on the screen at once: until
  // the window manager frames it anew, the window system reports no frame,
  // and taking that for the window's frame would grow the client by the
  // whole frame. The window keeps the frame it had.
  TWindowReport report;
  if (!Report(report) || !report.shown) return fittedFrame;
  return report.frame;
}

QRect QuWindow::ShapeAround(const QRect& client, const QMargins& frame) const {
  const QPoint corner = client.topLeft() - QPoint(frame.left(), frame.top());
  if (flags & WINDOW_CLIENTCOORDS) return QRect(corner, client.size());
  return QRect(corner, client.size().grownBy(frame));
}

QSize QuWindow::WithinLimits(const QSize& shapeSize) const {
  if (!limited || !(flags & WINDOW_RESIZABLE)) return shapeSize;
  QSize least, most;
  ProgramLimits(least, most);
  const QMargins frame = flags & WINDOW_CLIENTCOORDS ? QMargins() : fittedFrame;
  return shapeSize.shrunkBy(frame).expandedTo(least).boundedTo(most).grownBy(frame);
}

void QuWindow::ProgramLimits(QSize& least, QSize& most) const {
  if (flags & WINDOW_CLIENTCOORDS) {
    // The client's size below the menu bar.
    const int bars = BarsHeight();
    const auto more = [](int size, int by) {
      return size >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : std::max(1, size + by);
    };
    least = QSize(std::max(0, minimumShape.width()), std::max(0, minimumShape.height() + bars));
    most = QSize(more(maximumShape.width(), 0), more(maximumShape.height(), bars));
  } else {
    const int frameWidth = fittedFrame.left() + fittedFrame.right();
    const int frameHeight = fittedFrame.top() + fittedFrame.bottom();
    const auto less = [](int outer, int frame) {
      return outer >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : std::max(0, outer - frame);
    };
    least = QSize(less(minimumShape.width(), frameWidth), less(minimumShape.height(), frameHeight));
    most = QSize(std::max(1, less(maximumShape.width(), frameWidth)),
                 std::max(1, less(maximumShape.height(), frameHeight)));
  }
}

void QuWindow::ApplySizeLimits(const QSize& standing) {
  QSize least, most;
  ProgramLimits(least, most);
  // Standing smaller than the shape it keeps, the window has a scroll bar
  // to show too.
  if (keptSize) {
    least = least.boundedTo(standing);
    most = most.expandedTo(standing);
  }
  setMinimumSize(least);
  setMaximumSize(most);
}

void QuWindow::SetClientSize(const QSize& size) {
  // A window the user cannot resize still takes the sizes the program sets.
  if (flags & WINDOW_RESIZABLE)
    resize(size);
  else
    setFixedSize(size);
}

void QuWindow::ResizeClient(const QSize& outer) {
  SetClientSize(QSize(std::max(1, outer.width() - fittedFrame.left() - fittedFrame.right()),
                      std::max(1, outer.height() - fittedFrame.top() - fittedFrame.bottom())));
}

void QuWindow::AskFrameCorner() {
  // A maximised window's place is the window manager's.
  if (ManagerPlaces()) return;
  QWindow* handle = windowHandle();
  // Without a frame, where Qt has the window is where its frame is to go.
  if (handle && handle->handle() && handle->frameMargins().isNull())
    handle->setFramePosition(frameGeometry().topLeft());
}

bool QuWindow::ManagerPlaces() const {
  return maximizeAsked || windowState() != Qt::WindowNoState;
}

void QuWindow::ChangeShape(const std::function<void()>& change) {
  changingShape = true;
  change();
  changingShape = false;
  FollowFrame();
}

void QuWindow::SetOuterShape(int x, int y, int w, int h) {
  ApplyShape(QRect(x, y, w, h), false);
}

void QuWindow::SetClientShape(int x, int y, int w, int h) {
  ApplyShape(QRect(x, y, std::max(1, w), std::max(1, h + BarsHeight())), false);
}

void QuWindow::ApplyShape(const QRect& wanted, bool refit) {
  if (!refit) shapedByUser = false;
  ChangeShape([&] {
    maximizeAsked = false;
    const uint32_t mark = isVisible() ? WindowSystemMark() : 0;
    const QRect before = geometry();
    fittedFrame = CurrentFrame();
    const bool outer = !(flags & WINDOW_CLIENTCOORDS);
    const QRect bounded(wanted.topLeft(), WithinLimits(wanted.size()));
    const bool kept = !refit && bounded == Kept();
    const QRect shape = kept ? Asked() : FitShape(bounded, fittedFrame);
    // Fitted with a frame the window system has yet to tell, a shape of the
    // client is fitted again with the one it tells.
    if (!kept && !outer && (flags & WINDOW_TITLEBAR) && !FrameKnown()) frameOnScreen = true;
    if (limited) ApplySizeLimits(outer ? shape.size().shrunkBy(fittedFrame) : shape.size());
    // Qt places a window by its frame.
    move(shape.topLeft());
    if (outer)
      ResizeClient(shape.size());
    else
      SetClientSize(shape.size());
    AskFrameCorner();
    Ask(QRect(shape.topLeft(), outer ? size().grownBy(fittedFrame) : size()), mark,
        geometry() != before);
  });
}

QRect QuWindow::FitShape(const QRect& wanted, const QMargins& frame) {
  std::optional<QSize> kept;
  QRect shape = wanted;
  bool narrower = false, lower = false;
  // A window without a title bar (the splash) stands as Qt puts it; a
  // maximised one as the window manager does.
  if ((flags & WINDOW_TITLEBAR) && !ManagerPlaces()) {
    const bool outer = !(flags & WINDOW_CLIENTCOORDS);
    const QRect frameShape = outer ? wanted : QRect(wanted.topLeft(), wanted.size().grownBy(frame));
    const std::vector<TScreenRect> areas = ScreenAreas();
    TFrameFit fit;
    // Only a frame that is moved keeps clear of the strip.
    if (FitShapeOnScreens(ScreenRectOf(frameShape), areas) != ScreenRectOf(frameShape))
      fit.clear = ClearStrip(this);
    if (limited && minimumShape.height() > 0)
      fit.leastHeight =
          minimumShape.height() + (outer ? 0 : BarsHeight() + frame.top() + frame.bottom());
    // The window system's place and size come in interface pixels, rounded
    // (a frame's sides rounded up): at scales other than 1 and 2 the window
    // may come out a pixel smaller than asked.
    const qreal scale = devicePixelRatio();
    fit.margin = scale == 1 || scale == 2 ? 0 : 1;
    fit.scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + fit.margin;
    const TScreenRect fitted = FitFrameOnScreens(ScreenRectOf(frameShape), areas, fit);
    narrower = fitted.w < frameShape.width();
    lower = fitted.h < frameShape.height();
    if (narrower || lower) kept = wanted.size();
    const QSize size(fitted.w, fitted.h);
    shape = QRect(QPoint(fitted.x, fitted.y),
                  kept ? (outer ? size : size.shrunkBy(frame)) : wanted.size());
  }
  keptSize = kept;
  ScrollClient(kept ? std::optional<QSize>(ContentSize(*kept, frame)) : std::nullopt);
  // Only a side cut short scrolls.
  if (scroller) {
    scroller->setHorizontalScrollBarPolicy(narrower ? Qt::ScrollBarAsNeeded
                                                    : Qt::ScrollBarAlwaysOff);
    scroller->setVerticalScrollBarPolicy(lower ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  }
  return shape;
}

TScreenRect QuWindow::ClearStrip(const QuWindow* asking) {
  QWidget* bar = ClearOf.data();
  const auto* owner = bar ? dynamic_cast<const QuWindow*>(bar->window()) : nullptr;
  if (!owner || owner == asking || !owner->isVisible() || owner->isMinimized()) return {};
  // Where the window system has the owner's client area, and its frame.
  QRect area = owner->geometry();
  QMargins frame = owner->fittedFrame;
  TWindowReport report;
  if (owner->Report(report) && report.shown) {
    area = report.client;
    frame = report.frame;
  }
  const QRect outer = area.marginsAdded(frame);
  const int bottom = area.top() + bar->mapTo(owner, QPoint(0, bar->height())).y();
  // Maximised, or asked to be, the owner is to fill the work area of its
  // screen once a window manager does it (one that starts after the
  // program, and may clear the state as it takes the window): the strip is
  // where its bars are to stand.
  if (owner->maximizeAsked || owner->isMaximized()) {
    for (const TScreenRect& a : ScreenAreas()) {
      const QRect screen(a.x, a.y, a.w, a.h);
      if (screen.contains(outer.center()) && !outer.contains(screen))
        return {a.x, a.y, a.w, bottom - outer.y()};
    }
  }
  return {outer.x(), outer.y(), outer.width(), bottom - outer.y()};
}

bool QuWindow::FrameKnown() const {
  TWindowReport report;
  return isVisible() && Report(report) && report.shown;
}

void QuWindow::FitToScreens() {
  if (!(flags & WINDOW_TITLEBAR) || ManagerPlaces()) return;
  if (!keptSize) {
    // One that lies on a screen (if only in part) and is no larger than it
    // stays where it is.
    const QRect kept = Kept();
    const QRect frameShape = flags & WINDOW_CLIENTCOORDS
                                 ? QRect(kept.topLeft(), kept.size().grownBy(fittedFrame))
                                 : kept;
    const TScreenRect fitted = FitShapeOnScreens(ScreenRectOf(frameShape), ScreenAreas());
    const std::vector<TScreenRect> areas = ScreenAreas();
    const bool onAScreen = std::any_of(areas.begin(), areas.end(), [&](const TScreenRect& a) {
      return frameShape.intersects(QRect(a.x, a.y, a.w, a.h));
    });
    if (onAScreen && fitted.w == frameShape.width() && fitted.h == frameShape.height()) return;
  }
  ApplyShape(Kept(), true);
}

void QuWindow::SetMinimumShape(int w, int h) {
  minimumShape = flags & WINDOW_CLIENTCOORDS ? QSize(w, h) : QSize(std::max(0, w), std::max(0, h));
  limited = true;
  ApplySizeLimits(size());
}

void QuWindow::SetMaximumShape(int w, int h) {
  maximumShape = flags & WINDOW_CLIENTCOORDS ? QSize(w, h) : QSize(std::max(1, w), std::max(1, h));
  limited = true;
  ApplySizeLimits(size());
}

void QuWindow::ChangeSize(const std::function<void()>& change) {
  ChangeShape([&] {
    const QSize before = size();
    const uint32_t mark = isVisible() ? WindowSystemMark() : 0;
    change();
    if (size() == before) return;
    AskFrameCorner();
    const QSize outer = flags & WINDOW_CLIENTCOORDS ? size() : size().grownBy(fittedFrame);
    Ask(QRect(Asked().topLeft(), outer), mark, true);
  });
}

QRect QuWindow::OuterGeometry() const {
  // A window sized by its outer size was sized for the frame it fitted.
  if (!(flags & WINDOW_CLIENTCOORDS)) return geometry().marginsAdded(fittedFrame);
  return geometry().marginsAdded(CurrentFrame());
}

namespace {

// How often a window waiting for the window manager's answer checks whether
// it stands where asked, and how long it waits for an answer at most: long
// enough for a window manager that was stopped a while.
constexpr int PlaceCheckMs = 100;
constexpr qint64 PlaceGiveUpMs = 60000;

}  // namespace

QRect QuWindow::Asked() const {
  const TScreenRect& a = placing.Asked();
  return QRect(a.x, a.y, a.w, a.h);
}

QRect QuWindow::Kept() const {
  const QRect asked = Asked();
  return keptSize ? QRect(asked.topLeft(), *keptSize) : asked;
}

void QuWindow::Ask(const QRect& shape, uint32_t mark, bool qtAsked) {
  // A window without a title bar (the splash) is not framed: it stands as
  // Qt puts it.
  if (!(flags & WINDOW_TITLEBAR)) {
    placing.Refit(ScreenRectOf(shape));
    return;
  }
  placing.SetScale(devicePixelRatio());
  // The amount a window manager puts the window off is its habit, kept for
  // the next shape asked.
  askedByFrame = false;
  TScreenRect now;
  const QRect client(shape.topLeft() + QPoint(fittedFrame.left(), fittedFrame.top()), size());
  placing.Ask(ScreenRectOf(shape), mark, StandingAt(now, qtAsked, client));
  StartChecking();
}

const TScreenRect* QuWindow::StandingAt(TScreenRect& now, bool qtAsked, const QRect& wanted) {
  // A request on its way is answered.
  if (!isVisible() || qtAsked) return nullptr;
  // As the news read so far tells: news of the window's way there may still
  // come, and the window stands where asked only once it has come.
  QRect client;
  QMargins frame = newsFrame;
  bool shown = false;
  if (!WatchedWindowPlace(this, client, shown)) {
    TWindowReport report;
    if (!Report(report)) return nullptr;
    client = report.client;
    frame = report.frame;
    shown = report.shown;
  }
  if (!shown) return nullptr;
  // Qt asks for nothing when the window's area is the one it has in mind,
  // which may not be where the window system has it: then asked here, and
  // answered. The area is the one the frame the window system tells asks
  // for: Qt's idea of the frame may be none where a window manager came
  // after the window was shown.
  if (client != wanted) {
    RequestWindowArea(this, wanted);
    return nullptr;
  }
  now = ScreenRectOf(ShapeAround(client, frame));
  return &now;
}

void QuWindow::StartChecking() {
  if (!placing.Waiting() || !isVisible()) return;
  if (!placeTimer) {
    placeTimer = new QTimer(this);
    placeTimer->setInterval(PlaceCheckMs);
    QObject::connect(placeTimer, &QTimer::timeout, this, [this] { CheckPlacement(); });
  }
  placeClock.start();
  placeTimer->start();
}

void QuWindow::CheckPlacement() {
  if (WindowsWatched()) ReadWindowSystemNews();
  if (!isVisible() || !placing.Waiting()) {
    placeTimer->stop();
    return;
  }
  if (ManagerPlaces()) {
    placing.Release();
    placeTimer->stop();
    return;
  }
  TWindowReport report;
  if (!Report(report) || !report.shown) return;
  if (!WindowsWatched() && placing.WaitingForShow()) {
    // Qt brings no news of a window coming on the screen.
    Tell(WindowSystemSequence(), report.client, report.frame, true);
    DecidePlacement(0);
    return;
  }
  const TScreenRect now = ScreenRectOf(ShapeAround(report.client, report.frame));
  placing.Reached(now);
  if (placing.Waiting() && placeClock.hasExpired(PlaceGiveUpMs)) placing.GiveUp(now);
}

void QuWindow::Tell(uint32_t sequence, const QRect& client, const QMargins& frame, bool shown) {
  if (ManagerPlaces()) {
    placing.Release();
    return;
  }
  if (shown) {
    newsFrame = frame;
    if (frameOnScreen) FitFrameOnScreen(frame);
  }
  // Shaped before its frame was known, a window's client is as large as its
  // shape; a window manager may bring it back to that size after it was
  // fitted (a late step of its own), and it is fitted again.
  const QSize shapeSize = Asked().size();
  const bool sizedForNoFrame =
      !(flags & WINDOW_CLIENTCOORDS) &&
      ((newsFrame.left() + newsFrame.right() > 0 && client.width() == shapeSize.width()) ||
       (newsFrame.top() + newsFrame.bottom() > 0 && client.height() == shapeSize.height()));
  answerUnfitted = newsFrame != fittedFrame || sizedForNoFrame;
  placing.Tell(sequence, ScreenRectOf(ShapeAround(client, newsFrame)), shown, answerUnfitted);
  if (placing.UsersShape()) shapedByUser = true;
  // Made large enough for all of its client by the user, the window stops
  // scrolling it: the client follows the window's size again.
  const QSize asked = Asked().size();
  if (keptSize && asked.width() >= keptSize->width() && asked.height() >= keptSize->height()) {
    keptSize.reset();
    ScrollClient(std::nullopt);
    if (limited) ChangeSize([&] { ApplySizeLimits(size()); });
  }
}

void QuWindow::FitFrameOnScreen(const QMargins& frame) {
  frameOnScreen = false;
  const QRect shape = FitShape(Kept(), frame);
  // The limits make room for the size the window is then asked for.
  if (limited && (flags & WINDOW_CLIENTCOORDS)) ApplySizeLimits(shape.size());
  placing.Refit(ScreenRectOf(shape));
}

void QuWindow::WindowSystemNews(const TXNotice& notice) {
  switch (notice.kind) {
    case TXNotice::FRAME:
      newsFrame = CurrentFrame();
      FollowFrame();
      FollowMaximize();
      return;
    case TXNotice::MANAGER:
      FollowMaximize();
      return;
    case TXNotice::HIDDEN:
      // Taken off the screen by the window system while the program shows
      // it: a window manager that ends gives it back, and one that starts or
      // takes over takes it into a frame of its own, each where it likes.
      // Where it comes back is placed as on a show; until then no move is
      // the user's.
      if (isVisible() && (flags & WINDOW_TITLEBAR) && !placing.Hidden())
        placing.Show(notice.sequence);
      return;
    case TXNotice::SHOWN: {
      // The window manager has decided where the keyboard goes.
      if (flags & WINDOW_UNFOCUSED) LetWindowManagerFocus(this, true);
      TWindowReport report;
      Tell(notice.sequence, InterfaceRect(this, notice.client),
           Report(report) ? report.frame : fittedFrame, true);
      return;
    }
    case TXNotice::CONFIGURED:
      Tell(notice.sequence, InterfaceRect(this, notice.client), newsFrame, false);
      return;
  }
}

void QuWindow::FollowMaximize() {
  if (!maximizeAsked || !isVisible()) return;
  // Done: the window is the window manager's to place (as its state says)
  // until the program sets a shape. Else one may have come since it was
  // asked.
  if (WindowSystemMaximized(this))
    maximizeAsked = false;
  else
    RequestMaximize(this);
}

bool QuWindow::AnsweredElsewhere() const {
  return placing.Elsewhere();
}

void QuWindow::DecidePlacement(uint32_t mark) {
  if (!placing.AskAgain()) return;
  // A window manager that puts the window off by the same amount each time
  // it is asked is asked that much the other way (see NextAskOffset), where
  // its answer tells the amount (AnswerTellsOffset). A window sized for
  // another frame than the one it stands in tells none.
  if (askedByFrame && placing.AnswerTellsOffset() && !answerUnfitted) {
    const TScreenOffset next =
        NextAskOffset({askOffset.x(), askOffset.y()}, placing.Asked(), placing.Answer(),
                      {newsFrame.left(), newsFrame.top()},
                      {newsFrame.left() + newsFrame.right(), newsFrame.top() + newsFrame.bottom()},
                      placing.Slack());
    askOffset = QPoint(next.x, next.y);
  }
  // The frame told with the news may be new (a window manager that came
  // late shows the window in its frame before it tells the frame itself).
  const QMargins frame = CurrentFrame();
  if (FrameTakesItOffScreens(fittedFrame, frame)) ApplyShape(Kept(), true);
  PlaceAsAsked(frame, mark);
}

void QuWindow::PlaceAsAsked(const QMargins& frame, uint32_t mark) {
  if (!mark) mark = WindowSystemMark();
  askedByFrame = true;
  fittedFrame = frame;
  const QRect asked = Asked();
  const bool outer = !(flags & WINDOW_CLIENTCOORDS);
  const QSize client = outer ? QSize(std::max(1, asked.width() - frame.left() - frame.right()),
                                     std::max(1, asked.height() - frame.top() - frame.bottom()))
                             : asked.size();
  // The frame's top left corner goes where it was asked, with the size in
  // the same request: while a window manager frames the window, the window
  // system may report it on its way (at the screen's corner), and a new size
  // alone, or one forced by the size limits, would be asked for at the place
  // reported, where the window would then stay. So the limits make room
  // first and fit the new frame after.
  if (outer) {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  // Its client keeps the size kept in the frame told now.
  if (keptSize) ScrollClient(ContentSize(*keptSize, frame));
  const QRect target(asked.topLeft() + QPoint(frame.left(), frame.top()) + askOffset, client);
  const bool qtAsks = geometry() != target;
  setGeometry(target);
  if (outer && limited) ApplySizeLimits(client);
  if (!(flags & WINDOW_RESIZABLE)) setFixedSize(client);
  TScreenRect now;
  placing.AskedAgain(mark, StandingAt(now, qtAsks, target));
  StartChecking();
}

bool QuWindow::FrameTakesItOffScreens(const QMargins& before, const QMargins& frame) const {
  if (!(flags & WINDOW_CLIENTCOORDS) || frameOnScreen || !(flags & WINDOW_TITLEBAR) ||
      ManagerPlaces())
    return false;
  const std::vector<TScreenRect> areas = ScreenAreas();
  // The shape it stands at, its client perhaps scrolled.
  const QRect asked = Asked();
  const auto onScreens = [&](const QMargins& sides) {
    const TScreenRect shape = ScreenRectOf(QRect(asked.topLeft(), asked.size().grownBy(sides)));
    return FitShapeOnScreens(shape, areas) == shape;
  };
  return onScreens(before) && !onScreens(frame);
}

bool QuWindow::FollowFrame() {
  if (!isVisible() || changingShape) return false;
  const QMargins frame = CurrentFrame();
  if (frame == fittedFrame) return false;
  // A window sized by its client area keeps it, in a frame of another size,
  // unless that frame takes it off the screens.
  if (flags & WINDOW_CLIENTCOORDS) {
    const QMargins before = fittedFrame;
    fittedFrame = frame;
    if (!FrameTakesItOffScreens(before, frame)) return false;
    // Fitted again, then asked by its client's place in the frame told:
    // asked by its frame's corner alone, the window may be put there by its
    // client (Qt may not yet know the frame a window manager taking the
    // window has just told).
    ApplyShape(Kept(), true);
  }
  PlaceAsAsked(frame, 0);
  return true;
}

void QuWindow::FollowWindowSystem(bool spontaneous) {
  if (!isVisible() || FollowFrame()) return;
  // Under X the window system's watch brings the news, in order.
  if (!spontaneous || WindowsWatched() || !(flags & WINDOW_TITLEBAR)) return;
  TWindowReport report;
  if (!Report(report) || !report.shown) return;
  Tell(WindowSystemSequence(), geometry(), report.frame, false);
  DecidePlacement(0);
}

bool QuWindow::PlacementPending(QRect& shape) const {
  if (!(flags & WINDOW_TITLEBAR)) return false;
  shape = Kept();
  if (flags & WINDOW_CLIENTCOORDS) shape.setHeight(shape.height() - BarsHeight());
  return placing.Pending();
}

void QuWindow::closeEvent(QCloseEvent* event) {
  // The program decides what closing means (hide, cancel, exit).
  event->ignore();
  EmitWindowEvent(this, EVENT_WINDOW_CLOSE);
}

void QuWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  FollowWindowSystem(event->spontaneous());
  if (event->spontaneous()) EmitWindowEvent(this, EVENT_WINDOW_MOVE);
}

void QuWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceParts();
  FollowWindowSystem(event->spontaneous());
  if (event->spontaneous()) EmitWindowEvent(this, EVENT_WINDOW_SIZE);
}

void QuWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow())
    EmitWindowEvent(this, EVENT_WINDOW_ACTIVATE);
}

bool QuWindow::event(QEvent* event) {
  // Its own pixels are the background the window system fills.
  if (PassActivationOn(this, event, {backgroundRole()})) return true;
  if (event->type() == QEvent::Show && (flags & WINDOW_TITLEBAR)) {
    // Before the window is mapped: the window manager's answer comes after
    // the mark.
    if (!watched) {
      WatchWindow(this);
      watched = true;
    }
    placing.SetScale(devicePixelRatio());
    askOffset = QPoint();
    askedByFrame = false;
    placing.Show(WindowSystemMark());
  }
  // Before the window is mapped, on Qt's own connection, so the window
  // manager reads it as it takes the window; a titled window may take the
  // keyboard again once it stands on the screen (WindowSystemNews).
  if (event->type() == QEvent::Show && (flags & WINDOW_UNFOCUSED) &&
      (WindowsWatched() || !(flags & WINDOW_TITLEBAR)))
    LetWindowManagerFocus(this, false);
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::Show) {
    // A window system that frames a window before showing it sends no move.
    FollowFrame();
    StartChecking();
  } else if (event->type() == QEvent::Hide) {
    placing.Hide();
  }
  return handled;
}

void QuWindow::dragEnterEvent(QDragEnterEvent* event) {
  if ((flags & WINDOW_ACCEPTFILES) && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void QuWindow::dropEvent(QDropEvent* event) {
  if (!(flags & WINDOW_ACCEPTFILES)) return;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile())
      EmitWindowEvent(this, EVENT_WINDOW_ACCEPT, url.toLocalFile().toStdString());
  }
  event->acceptProposedAction();
}

TGadgetRef CreateWindow(const std::string& title, int32_t x, int32_t y, int32_t w, int32_t h,
                        TGadget* parent, int32_t flags) {
  WatchScreens();
  QuWindow* owner = WindowWidget(parent);
  Qt::WindowFlags windowFlags = Qt::Window;
  if (flags & WINDOW_TOOL) windowFlags = Qt::Tool;
  if (!(flags & WINDOW_TITLEBAR)) windowFlags = Qt::Window | Qt::FramelessWindowHint;
  if (flags & WINDOW_TITLEBAR) {
    windowFlags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (!(flags & WINDOW_TOOL)) windowFlags |= Qt::WindowMinimizeButtonHint;
    if ((flags & WINDOW_RESIZABLE) && !(flags & WINDOW_TOOL))
      windowFlags |= Qt::WindowMaximizeButtonHint;
  }
  auto* window = new QuWindow(owner, windowFlags);
  window->flags = flags;
  // A tool window shows as any window does: its kind (a utility window,
  // owned by the main window) tells the window manager what it is, and
  // mutter, metacity, openbox and KWin leave the keyboard where it is (xfwm4
  // gives it to every new window unless told not to in its settings). One
  // that asked not to be focused when shown (a user time of 0) would be
  // marked by KWin, and icewm, as wanting the user's attention; one that
  // must not take the keyboard (WINDOW_UNFOCUSED) is shown refusing it
  // instead (QuWindow::event). The dialogs that want the keys activate
  // themselves.
  window->setWindowTitle(QString::fromStdString(title));
  window->client = new QuPanel(window);
  if (flags & WINDOW_MENU) {
    window->menuBar = new QMenuBar(window);
    window->menuBar->setNativeMenuBar(false);
  }
  if (flags & WINDOW_STATUS) {
    window->statusBar = new QStatusBar(window);
    window->statusBar->setSizeGripEnabled(flags & WINDOW_RESIZABLE);
  }
  if (flags & WINDOW_ACCEPTFILES) window->setAcceptDrops(true);

  auto gadget = std::make_shared<TGadget>(GADGET_WINDOW, flags);
  BindWidget(gadget.get(), window, window->client);
  gadget->impl->windowFlags = flags;
  if (window->statusBar) {
    for (int i = 0; i < 3; ++i) {
      auto* part = new QLabel(window->statusBar);
      part->setAlignment((i == 0   ? Qt::AlignLeft
                          : i == 1 ? Qt::AlignHCenter
                                   : Qt::AlignRight) |
                         Qt::AlignVCenter);
      gadget->impl->statusParts[i] = part;
      if (i == 2)
        window->statusBar->addPermanentWidget(part, 1);
      else
        window->statusBar->addWidget(part, 1);
    }
  }
  if (parent) {
    gadget->parent = parent->Target();
    gadget->parent->kids.push_back(gadget);
  }
  if (flags & WINDOW_CENTER) {
    QRect desk = DesktopRect();
    x = desk.x() + (desk.width() - w) / 2;
    y = desk.y() + (desk.height() - h) / 2;
  }
  gadget->SetShape(x, y, w, h);
  window->PlaceParts();
  if (!(flags & WINDOW_HIDDEN)) window->show();
  Windows.push_back(gadget);
  return gadget;
}

int32_t WindowOuterWidth(TGadget* window) {
  QuWindow* q = WindowWidget(window);
  return q ? q->OuterGeometry().width() : 0;
}

int32_t WindowOuterHeight(TGadget* window) {
  QuWindow* q = WindowWidget(window);
  return q ? q->OuterGeometry().height() : 0;
}

TScreenRect WindowClientArea(TGadget* window) {
  QuWindow* q = WindowWidget(window);
  if (!q) return {};
  // Where the window system has the window: Qt takes a window manager's
  // word on a window in no frame for where its border starts.
  QPoint origin = q->client->mapToGlobal(QPoint(0, 0));
  TWindowReport report;
  if (q->isVisible() && AskWindowSystem(q, report) && report.shown)
    origin = report.client.topLeft() + q->client->mapTo(q, QPoint(0, 0));
  return {origin.x(), origin.y(), q->client->width(), q->client->height()};
}

bool WindowPlacementPending(TGadget* window, TScreenRect& shape) {
  // What the window system has told so far counts: a move the user made
  // while the program was busy makes the shape the user's.
  if (WindowsWatched()) ReadWindowSystemNews();
  QuWindow* q = WindowWidget(window);
  QRect kept;
  if (!q) return false;
  const bool pending = q->PlacementPending(kept);
  if (q->flags & WINDOW_TITLEBAR) shape = {kept.x(), kept.y(), kept.width(), kept.height()};
  return pending;
}

bool WindowShapedByUser(TGadget* window) {
  if (WindowsWatched()) ReadWindowSystemNews();
  const QuWindow* q = WindowWidget(window);
  return q && q->shapedByUser;
}

void KeepWindowsClearOf(TGadget* gadget) {
  TGadget* t = gadget ? gadget->Target() : nullptr;
  ClearOf = t && t->impl ? t->impl->widget.data() : nullptr;
}

TScreenRect WindowsClearStrip() {
  return QuWindow::ClearStrip(nullptr);
}

// A limit that resizes a window asks for its place by the frame's corner
// again, as every shape the program sets does.
void SetMinWindowSize(TGadget* window, int32_t w, int32_t h) {
  QuWindow* q = WindowWidget(window);
  if (!q) return;
  q->ChangeSize([&] { q->SetMinimumShape(w, h); });
}

void SetMaxWindowSize(TGadget* window, int32_t w, int32_t h) {
  QuWindow* q = WindowWidget(window);
  if (!q) return;
  q->ChangeSize([&] { q->SetMaximumShape(w, h); });
}

void MaximizeWindow(TGadget* window) {
  if (QuWindow* q = WindowWidget(window)) {
    q->maximizeAsked = true;
    if (q->isHidden())
      q->setWindowState(q->windowState() | Qt::WindowMaximized);
    else
      q->showMaximized();
  }
}

bool WindowMaximized(TGadget* window) {
  QuWindow* q = WindowWidget(window);
  return q && WindowSystemMaximized(q);
}

void ActivateWindow(TGadget* window) {
  if (window) window->Activate();
}

void RaiseWindow(TGadget* window, TGadget* over) {
  TGadget* t = window ? window->Target() : nullptr;
  if (!t || t->kind != GADGET_WINDOW || !t->impl->widget) return;
  QWidget* widget = t->impl->widget.data();
  // Raised to the top, a window is presented as an application presents a
  // window for the user: xfwm4 then gives it the keyboard, or, preventing
  // focus stealing, marks it as wanting the user's attention. Right above
  // another window, it is only restacked.
  QuWindow* below = WindowWidget(over);
  if (below && below->isVisible() && StackAbove(widget, below)) return;
  widget->raise();
}

void SetStatusText(TGadget* window, const std::string& text) {
  TGadget* t = window ? window->Target() : nullptr;
  if (!t || !t->impl->statusParts[0]) return;
  QStringList parts = QString::fromStdString(text).split(QLatin1Char('\t'));
  for (int i = 0; i < 3; ++i) {
    // Anything past a third tab stays in the right part.
    QString part = i < parts.size() ? parts[i] : QString();
    if (i == 2 && parts.size() > 3) part = parts.mid(2).join(QLatin1Char('\t'));
    t->impl->statusParts[i]->setText(part);
  }
}

std::string StatusText(TGadget* window) {
  TGadget* t = window ? window->Target() : nullptr;
  if (!t || !t->impl->statusParts[0]) return {};
  QString text = t->impl->statusParts[0]->text() + QLatin1Char('\t') +
                 t->impl->statusParts[1]->text() + QLatin1Char('\t') +
                 t->impl->statusParts[2]->text();
  return text.toStdString();
}

std::vector<TGadgetRef> AllWindows() {
  std::vector<TGadgetRef> result;
  for (const auto& weak : Windows) {
    if (TGadgetRef window = weak.lock(); window && !window->freed) result.push_back(window);
  }
  return result;
}

int32_t DesktopWidth() {
  return DesktopRect().width();
}
int32_t DesktopHeight() {
  return DesktopRect().height();
}

bool ScreenAvailable() {
  return qApp && QGuiApplication::primaryScreen();
}

double InterfaceScale() {
  QScreen* screen = qApp ? QGuiApplication::primaryScreen() : nullptr;
  return screen ? screen->devicePixelRatio() : 1.0;
}

int32_t InterfaceImageScale() {
  return std::max(1, static_cast<int32_t>(std::lround(InterfaceScale())));
}

std::vector<TScreenRect> ScreenAreas() {
  std::vector<TScreenRect> areas;
  if (!qApp) return areas;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect r = screen->availableGeometry();
    if (r.width() > 0 && r.height() > 0) areas.push_back({r.x(), r.y(), r.width(), r.height()});
  }
  return areas;
}

bool ShowWindowFullScreen(TGadget* window) {
  QuWindow* q = WindowWidget(window);
  if (!q) return false;
  q->showFullScreen();
  return q->isFullScreen();
}

void MinimizeWindow(TGadget* window) {
  if (QuWindow* q = WindowWidget(window)) q->showMinimized();
}

void AddWindowButtons(TGadget* window, int32_t buttons) {
  QuWindow* q = WindowWidget(window);
  if (!q) return;
  Qt::WindowFlags flags = q->windowFlags();
  if (buttons & WINDOW_BUTTON_MINIMIZE) flags |= Qt::WindowMinimizeButtonHint;
  if (buttons & WINDOW_BUTTON_MAXIMIZE) flags |= Qt::WindowMaximizeButtonHint;
  if (flags == q->windowFlags()) return;
  // New flags hide the window; show it again as it was.
  const bool visible = q->isVisible();
  q->setWindowFlags(flags);
  if (visible) q->show();
}

bool WindowIsActive(TGadget* window) {
  QuWindow* q = WindowWidget(window);
  return q && q->isActiveWindow();
}

void SetPointer(int32_t shape) {
  static const Qt::CursorShape Shapes[] = {
      Qt::ArrowCursor,        Qt::ArrowCursor,   Qt::IBeamCursor,     Qt::WaitCursor,
      Qt::CrossCursor,        Qt::UpArrowCursor, Qt::SizeFDiagCursor, Qt::SizeBDiagCursor,
      Qt::SizeHorCursor,      Qt::SizeVerCursor, Qt::SizeAllCursor,   Qt::ForbiddenCursor,
      Qt::PointingHandCursor, Qt::BusyCursor,    Qt::WhatsThisCursor};
  if (shape < 0 || shape > POINTER_HELP) shape = POINTER_DEFAULT;
  if (!qApp) return;
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  PointerShape = shape;
  if (shape != POINTER_DEFAULT) QApplication::setOverrideCursor(QCursor(Shapes[shape]));
}

int32_t CurrentPointer() {
  return PointerShape;
}

namespace {

// Qt gives desktop positions in interface pixels; the pointer is read in
// device pixels, as the canvas events count.
double DesktopPixelRatio() {
  return InterfaceScale();
}

}  // namespace

bool GetPointerPosition(int32_t& x, int32_t& y) {
  if (!qApp || !QGuiApplication::primaryScreen()) return false;
  const QPoint p = QCursor::pos();
  const double ratio = DesktopPixelRatio();
  x = static_cast<int32_t>(std::lround(p.x() * ratio));
  y = static_cast<int32_t>(std::lround(p.y() * ratio));
  return true;
}

void MovePointer(int32_t x, int32_t y) {
  if (!qApp || !QGuiApplication::primaryScreen()) return;
  const double ratio = DesktopPixelRatio();
  QCursor::setPos(static_cast<int>(std::lround(x / ratio)),
                  static_cast<int>(std::lround(y / ratio)));
}

bool GetClientOrigin(TGadget* gadget, int32_t& x, int32_t& y) {
  TGadget* t = gadget ? gadget->Target() : nullptr;
  if (!t || !t->impl) return false;
  QWidget* client = t->impl->client ? t->impl->client.data() : t->impl->widget.data();
  if (!client) return false;
  const QPoint p = client->mapToGlobal(QPoint(0, 0));
  const double ratio = DesktopPixelRatio();
  x = static_cast<int32_t>(std::lround(p.x() * ratio));
  y = static_cast<int32_t>(std::lround(p.y() * ratio));
  return true;
}
