// Top-level windows, the desktop, the status bar and the system pointer.
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScreen>
#include <QStringList>
#include <QWindow>
#include <cmath>

#include "platform/gui_windows.h"
#include "platform/qt/qt_widgets.h"

namespace {

std::vector<std::weak_ptr<TGadget>> Windows;
int32_t PointerShape = POINTER_DEFAULT;

void EmitWindowEvent(QWidget* window, int32_t id, const std::string& text = {}) {
  if (TGadget* g = GadgetOfWidget(window))
    EmitFromToolkit(TEvent::Make(id, g->EventSource(), 0, 0, 0, 0, nullptr, text));
}

QuWindow* WindowWidget(TGadget* window) {
  TGadget* t = window ? window->Target() : nullptr;
  if (!t || t->kind != GADGET_WINDOW || !t->impl->widget) return nullptr;
  return static_cast<QuWindow*>(t->impl->widget.data());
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
  client->setGeometry(0, top, width(), std::max(0, bottom - top));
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

void QuWindow::ApplySizeLimits() {
  const int frameWidth = fittedFrame.left() + fittedFrame.right();
  const int frameHeight = fittedFrame.top() + fittedFrame.bottom();
  const auto less = [](int outer, int frame) {
    return outer >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : std::max(0, outer - frame);
  };
  setMinimumSize(less(outerMinimum.width(), frameWidth), less(outerMinimum.height(), frameHeight));
  setMaximumSize(std::max(1, less(outerMaximum.width(), frameWidth)),
                 std::max(1, less(outerMaximum.height(), frameHeight)));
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
  ChangeShape([&] {
    maximizeAsked = false;
    const uint32_t mark = isVisible() ? WindowSystemMark() : 0;
    const QRect before = geometry();
    fittedFrame = CurrentFrame();
    if (outerLimits) ApplySizeLimits();
    // Qt places a window by its frame.
    move(x, y);
    ResizeClient(QSize(w, h));
    AskFrameCorner();
    Ask(QRect(QPoint(x, y), size().grownBy(fittedFrame)), mark, geometry() != before);
  });
}

void QuWindow::SetClientShape(int x, int y, int w, int h) {
  ChangeShape([&] {
    maximizeAsked = false;
    const uint32_t mark = isVisible() ? WindowSystemMark() : 0;
    const QRect before = geometry();
    fittedFrame = CurrentFrame();
    move(x, y);
    SetClientSize(QSize(std::max(1, w), std::max(1, h + BarsHeight())));
    AskFrameCorner();
    Ask(QRect(QPoint(x, y), size()), mark, geometry() != before);
  });
}

void QuWindow::SetOuterMinimumSize(int w, int h) {
  outerMinimum = QSize(std::max(0, w), std::max(0, h));
  outerLimits = true;
  ApplySizeLimits();
}

void QuWindow::SetOuterMaximumSize(int w, int h) {
  outerMaximum = QSize(std::max(1, w), std::max(1, h));
  outerLimits = true;
  ApplySizeLimits();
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

TScreenRect ScreenRectOf(const QRect& r) {
  return {r.x(), r.y(), r.width(), r.height()};
}

}  // namespace

QRect QuWindow::Asked() const {
  const TScreenRect& a = placing.Asked();
  return QRect(a.x, a.y, a.w, a.h);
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
  placing.Ask(ScreenRectOf(shape), mark, StandingAt(now, qtAsked));
  StartChecking();
}

const TScreenRect* QuWindow::StandingAt(TScreenRect& now, bool qtAsked) {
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
  // answered.
  if (client != geometry()) {
    RequestWindowArea(this, geometry());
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
  placing.Tell(sequence, ScreenRectOf(ShapeAround(client, newsFrame)), shown,
               newsFrame != fittedFrame);
}

void QuWindow::FitFrameOnScreen(const QMargins& frame) {
  frameOnScreen = false;
  const QRect asked = Asked();
  const QRect outer =
      flags & WINDOW_CLIENTCOORDS ? QRect(asked.topLeft(), asked.size().grownBy(frame)) : asked;
  const TScreenRect fitted = FitShapeOnScreens(ScreenRectOf(outer), ScreenAreas());
  placing.Refit({fitted.x, fitted.y, asked.width(), asked.height()});
}

void QuWindow::WindowSystemNews(const TXNotice& notice) {
  switch (notice.kind) {
    case TXNotice::FRAME:
      newsFrame = CurrentFrame();
      FollowFrame();
      return;
    case TXNotice::HIDDEN:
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

bool QuWindow::AnsweredElsewhere() const {
  return placing.Elsewhere();
}

void QuWindow::DecidePlacement(uint32_t mark) {
  if (!placing.AskAgain()) return;
  // A window manager that puts the window off by the same amount each time
  // it is asked is asked that much the other way (see NextAskOffset). Where
  // it put the window when it showed it is its own choice, and a window
  // sized for another frame than the one it stands in tells no amount.
  if (askedByFrame && !placing.AnsweredByShow() && newsFrame == fittedFrame) {
    const TScreenOffset next =
        NextAskOffset({askOffset.x(), askOffset.y()}, placing.Asked(), placing.Answer(),
                      {newsFrame.left(), newsFrame.top()}, placing.Slack());
    askOffset = QPoint(next.x, next.y);
  }
  PlaceAsAsked(CurrentFrame(), mark);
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
  const QRect target(asked.topLeft() + QPoint(frame.left(), frame.top()) + askOffset, client);
  const bool qtAsks = geometry() != target;
  setGeometry(target);
  if (outer && outerLimits) ApplySizeLimits();
  if (!(flags & WINDOW_RESIZABLE)) setFixedSize(client);
  TScreenRect now;
  placing.AskedAgain(mark, StandingAt(now, qtAsks));
  StartChecking();
}

bool QuWindow::FollowFrame() {
  if (!isVisible() || changingShape) return false;
  const QMargins frame = CurrentFrame();
  if (frame == fittedFrame) return false;
  // A window sized by its client area keeps it, in a frame of another size.
  if (flags & WINDOW_CLIENTCOORDS) {
    fittedFrame = frame;
    return false;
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
  shape = Asked();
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
    origin = report.client.topLeft() + q->client->pos();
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

void KeepFrameOnScreen(TGadget* window) {
  if (QuWindow* q = WindowWidget(window)) q->frameOnScreen = true;
}

// A limit that resizes a window asks for its place by the frame's corner
// again, as every shape the program sets does.
void SetMinWindowSize(TGadget* window, int32_t w, int32_t h) {
  QuWindow* q = WindowWidget(window);
  if (!q) return;
  q->ChangeSize([&] {
    if (q->flags & WINDOW_CLIENTCOORDS)
      q->setMinimumSize(std::max(0, w), std::max(0, h + q->BarsHeight()));
    else
      q->SetOuterMinimumSize(w, h);
  });
}

void SetMaxWindowSize(TGadget* window, int32_t w, int32_t h) {
  QuWindow* q = WindowWidget(window);
  if (!q) return;
  q->ChangeSize([&] {
    if (q->flags & WINDOW_CLIENTCOORDS)
      q->setMaximumSize(std::max(1, w), std::max(1, h + q->BarsHeight()));
    else
      q->SetOuterMaximumSize(w, h);
  });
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
  return q && q->isMaximized();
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
