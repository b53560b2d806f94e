// Synthetic Qt input for the GUI tests (see platform/gui_test_driver.h).
#include <QtTest/qtestspontaneevent.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBackingStore>
#include <QComboBox>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTabletEvent>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>
#include <optional>

#include "platform/gui_test_driver.h"
#include "platform/qt/qt_widgets.h"

// Turns calls on gadgets into Qt events, widget calls and window calls, and reads back what
// widgets painted and how they are laid out. Most simulated input finds its widget through
// InputWidget and goes through Deliver, which sends it synchronously and remembers whether it was
// accepted. The held mouse buttons and that last answer are shared by all gadgets and outlive each
// call, so a test that leaves a button or modifier down needs ReleaseSimulatedInput before the
// next one starts. The key codes are compared with Qt's at compile time because they are passed on
// unconverted.
static_assert(SIM_KEY_ESCAPE == int(Qt::Key_Escape) && SIM_KEY_TAB == int(Qt::Key_Tab) &&
              SIM_KEY_BACKSPACE == int(Qt::Key_Backspace) &&
              SIM_KEY_RETURN == int(Qt::Key_Return) && SIM_KEY_DELETE == int(Qt::Key_Delete) &&
              SIM_KEY_HOME == int(Qt::Key_Home) && SIM_KEY_LEFT == int(Qt::Key_Left) &&
              SIM_KEY_UP == int(Qt::Key_Up) && SIM_KEY_RIGHT == int(Qt::Key_Right) &&
              SIM_KEY_DOWN == int(Qt::Key_Down) && SIM_KEY_SHIFT == int(Qt::Key_Shift) &&
              SIM_KEY_CONTROL == int(Qt::Key_Control) && SIM_KEY_ALT == int(Qt::Key_Alt) &&
              SIM_KEY_ALTGR == int(Qt::Key_AltGr) && SIM_KEY_F1 == int(Qt::Key_F1) &&
              SIM_KEY_F12 == int(Qt::Key_F12) && SIM_KEY_PLUS == int(Qt::Key_Plus) &&
              SIM_KEY_MINUS == int(Qt::Key_Minus) &&
              SIM_KEY_BRACKETLEFT == int(Qt::Key_BracketLeft) &&
              SIM_KEY_BRACKETRIGHT == int(Qt::Key_BracketRight) &&
              SIM_KEY_LESS == int(Qt::Key_Less));

namespace {

// Written by Deliver and SimulateWheel. A call that finds no widget sends nothing and leaves the
// answer of the event before.
bool LastAccepted = false;

// The widget that receives input for a gadget: a group's inner panel, the
// control itself otherwise.
QWidget* InputWidget(TGadget* gadget) {
  TGadget* t = gadget ? gadget->Target() : nullptr;
  if (!t || !t->impl->widget) return nullptr;
  if (t->kind == GADGET_PANEL && t->impl->client) return t->impl->client;
  return t->impl->widget;
}

// Bits other than these four are dropped.
Qt::KeyboardModifiers QtModifiers(int32_t mods) {
  Qt::KeyboardModifiers m;
  if (mods & MODIFIER_SHIFT) m |= Qt::ShiftModifier;
  if (mods & MODIFIER_CONTROL) m |= Qt::ControlModifier;
  if (mods & MODIFIER_ALT) m |= Qt::AltModifier;
  if (mods & MODIFIER_SYSTEM) m |= Qt::MetaModifier;
  return m;
}

// Right is 2 and middle is 3 here, while Qt's flag for middle is 4, so the number can't simply be
// cast. Anything else, such as the 0 of a move, gives NoButton.
Qt::MouseButton QtButton(int32_t button) {
  switch (button) {
    case 1:
      return Qt::LeftButton;
    case 2:
      return Qt::RightButton;
    case 3:
      return Qt::MiddleButton;
    default:
      return Qt::NoButton;
  }
}

// The buttons down according to SendMouse. A press on one gadget is still reported as held by a
// move over another; SimulateClick neither reads nor changes it.
Qt::MouseButtons HeldButtons;

// Where the gadget's pixel (x, y) lies in its widget: a canvas counts device
// pixels, everything else interface pixels.
QPointF LocalPoint(TGadget* gadget, QWidget* widget, int32_t x, int32_t y) {
  TGadget* t = gadget ? gadget->Target() : nullptr;
  // At a ratio of 2 the canvas pixel (100, 50) becomes the widget point (50, 25); for a button it
  // stays (100, 50).
  const qreal ratio = t && t->kind == GADGET_CANVAS ? widget->devicePixelRatioF() : qreal(1);
  return QPointF(x / ratio, y / ratio);
}

// The handlers have run when this returns, which is why acceptance can be read at once and why
// callers may keep their events on the stack.
void Deliver(QWidget* widget, QEvent* event) {
  if (!widget) return;
  QApplication::sendEvent(widget, event);
  LastAccepted = event->isAccepted();
}

void SendMouse(TGadget* gadget, QEvent::Type type, int32_t button, int32_t x, int32_t y,
               int32_t mods) {
  QWidget* widget = InputWidget(gadget);
  if (!widget) return;
  Qt::MouseButton b = QtButton(button);
  // The held set changes before the event is built, since Qt reports the state after the change: a
  // lone left press carries buttons() with left in it, and its release carries an empty set.
  if (type == QEvent::MouseButtonPress) HeldButtons |= b;
  if (type == QEvent::MouseButtonRelease) HeldButtons &= ~Qt::MouseButtons(b);
  QPointF local = LocalPoint(gadget, widget, x, y);
  QMouseEvent event(type, local, widget->mapToGlobal(local), b, HeldButtons, QtModifiers(mods));
  Deliver(widget, &event);
}

// Qt keeps its own record of the modifiers held, which QueryKeyboardModifiers
// reads under the offscreen platform. A key press sent to a widget sets it
// (through the shortcut check that precedes the press), a release does not:
// an unknown key's press, sent to a widget of no window, sets it as the
// window system's release would have, and reaches no gadget.
void RecordHeldModifiers(Qt::KeyboardModifiers mods) {
  // Made at the first call, because a QWidget can't exist before the application object, and kept
  // for later calls.
  static QWidget* const nowhere = new QWidget;
  QKeyEvent record(QEvent::KeyPress, Qt::Key_unknown, mods);
  QApplication::sendEvent(nowhere, &record);
}

// key.mods is the state before the key itself counts: QKeyEvent::modifiers() flips the bit of a
// modifier's own key, so a press of Shift with no modifiers reads as Shift held.
QKeyEvent MakeKeyEvent(QEvent::Type type, const TSimKey& key) {
  Qt::KeyboardModifiers mods = QtModifiers(key.mods);
  if (key.keypad) mods |= Qt::KeypadModifier;
  return QKeyEvent(type, key.key, mods, key.nativeScanCode, key.nativeKeySym, 0,
                   QString::fromStdString(key.text), key.autoRepeat);
}

// Each pointer's device is made on first use and reused, so successive events come from the same
// device. Slot 0 stays empty, and a number outside 1 to 3 falls back to slot 1.
const QPointingDevice* TestTabletDevice(int32_t pointer) {
  static QPointingDevice* devices[4] = {};
  if (pointer < 1 || pointer > 3) pointer = 1;
  if (!devices[pointer]) {
    QPointingDevice::PointerType type =
        pointer == SIM_POINTER_ERASER   ? QPointingDevice::PointerType::Eraser
        : pointer == SIM_POINTER_CURSOR ? QPointingDevice::PointerType::Cursor
                                        : QPointingDevice::PointerType::Pen;
    // The device announces pressure, the capability RecordTabletEvent looks for before it uses an
    // event's own pressure. The ids 1001 to 1003 keep the three devices apart.
    devices[pointer] = new QPointingDevice(
        QStringLiteral("test tablet"), 1000 + pointer, QInputDevice::DeviceType::Stylus, type,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3, QString(),
        QPointingDeviceUniqueId(), qApp);
  }
  return devices[pointer];
}

}  // namespace

void SimulateMousePress(TGadget* gadget, int32_t button, int32_t x, int32_t y, int32_t mods) {
  SendMouse(gadget, QEvent::MouseButtonPress, button, x, y, mods);
}

void SimulateMouseRelease(TGadget* gadget, int32_t button, int32_t x, int32_t y, int32_t mods) {
  SendMouse(gadget, QEvent::MouseButtonRelease, button, x, y, mods);
}

// A move changes no button, hence the 0; a drag shows through the buttons still held from earlier
// presses.
void SimulateMouseMove(TGadget* gadget, int32_t x, int32_t y, int32_t mods) {
  SendMouse(gadget, QEvent::MouseMove, 0, x, y, mods);
}

void SimulateMouseEnter(TGadget* gadget, int32_t x, int32_t y) {
  QWidget* widget = InputWidget(gadget);
  if (!widget) return;
  QPointF local = LocalPoint(gadget, widget, x, y);
  QEnterEvent event(local, local, widget->mapToGlobal(local));
  Deliver(widget, &event);
}

// A gadget without a widget needs no test here, as Deliver ignores a null one.
void SimulateMouseLeave(TGadget* gadget) {
  QEvent event(QEvent::Leave);
  Deliver(InputWidget(gadget), &event);
}

void SimulateWheel(TGadget* gadget, int32_t x, int32_t y, int32_t angleDelta) {
  QWidget* widget = InputWidget(gadget);
  QWidget* top = widget ? widget->window() : nullptr;
  // The event enters at the native window, so the top-level widget must be visible and have a
  // handle; otherwise nothing is sent.
  QWindow* handle = top && top->isVisible() ? top->windowHandle() : nullptr;
  if (!handle) return;
  // As the window system delivers it: to the window, which hands it on to
  // the widget under the point; what that widget ignores goes on to the
  // widgets holding it. Qt passes a wheel event on so only when it is
  // spontaneous, a flag sendEvent clears, so it is notified directly.
  const QPointF at = widget->mapTo(top, LocalPoint(gadget, widget, x, y));
  // Only the vertical angle is filled in. Qt counts it in eighths of a degree, so 120 means 15
  // degrees, one notch of a common wheel.
  QWheelEvent event(at, top->mapToGlobal(at), QPoint(), QPoint(0, angleDelta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  // QEvent has no public setter for this flag; the Qt Test helper takes any event in spite of its
  // name.
  QSpontaneKeyEvent::setSpontaneous(&event);
  qApp->notify(handle, &event);
  LastAccepted = event.isAccepted();
}

// Sends a real press and release, so the widget's own mouse handlers run as they would for a user.
// The centre is already in widget coordinates, so even a canvas needs no pixel ratio here.
void SimulateClick(TGadget* gadget) {
  QWidget* widget = InputWidget(gadget);
  if (!widget) return;
  QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, centre, widget->mapToGlobal(centre), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  Deliver(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, centre, widget->mapToGlobal(centre),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  Deliver(widget, &release);
}

void SimulateKeyPress(TGadget* gadget, const TSimKey& key) {
  QKeyEvent event = MakeKeyEvent(QEvent::KeyPress, key);
  Deliver(InputWidget(gadget), &event);
}

// The modifiers passed must still include the key being let go. Releasing Shift with
// MODIFIER_SHIFT set makes event.modifiers() come out without Shift, and that is recorded;
// releasing a letter with the same modifiers keeps Shift held.
void SimulateKeyRelease(TGadget* gadget, const TSimKey& key) {
  QKeyEvent event = MakeKeyEvent(QEvent::KeyRelease, key);
  Deliver(InputWidget(gadget), &event);
  // A modifier key's own release lets go of its modifier.
  RecordHeldModifiers(event.modifiers());
}

bool KeyOverridesHotKeys(TGadget* gadget, const TSimKey& key) {
  QKeyEvent event = MakeKeyEvent(QEvent::ShortcutOverride, key);
  // Starting from ignored, the event ends up accepted only if a handler claims the key for itself.
  event.ignore();
  Deliver(InputWidget(gadget), &event);
  return LastAccepted;
}

// Sending the event runs the focus handlers but does not move Qt's focus, so
// QApplication::focusWidget() is not changed by it.
void SimulateFocusIn(TGadget* gadget) {
  QFocusEvent event(QEvent::FocusIn, Qt::MouseFocusReason);
  Deliver(InputWidget(gadget), &event);
}

void SimulateFocusOut(TGadget* gadget) {
  QFocusEvent event(QEvent::FocusOut, Qt::MouseFocusReason);
  Deliver(InputWidget(gadget), &event);
}

void SimulateChooseItem(TGadget* gadget, int32_t index) {
  auto* combo = qobject_cast<QComboBox*>(InputWidget(gadget));
  // An index outside the list is dropped here, since setCurrentIndex would take -1 as clearing the
  // choice.
  if (!combo || index < 0 || index >= combo->count()) return;
  // What the popup does when the user clicks an entry.
  combo->setCurrentIndex(index);
  // setCurrentIndex doesn't emit activated, which Qt keeps for choices by the user. It is sent
  // even if the entry was already current, as picking the same entry again would do.
  Q_EMIT combo->activated(index);
}

void SimulateSliderMove(TGadget* gadget, int32_t value) {
  // Dragging the handle moves the slider position, which (tracking on) sets
  // the value.
  if (auto* slider = qobject_cast<QAbstractSlider*>(InputWidget(gadget)))
    slider->setSliderPosition(value);
}

void SimulateTyping(TGadget* gadget, const std::string& text) {
  QWidget* widget = InputWidget(gadget);
  for (QChar c : QString::fromStdString(text)) {
    // Qt's key codes for letters are those of the capitals: "a" is sent as key 65 with the text
    // "a". No Shift is reported for a capital, so only the text tells the two apart.
    int key = c.toUpper().unicode();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    Deliver(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    Deliver(widget, &release);
  }
}

void SimulateTablet(TGadget* gadget, int32_t kind, int32_t pointer, double pressure, int32_t x,
                    int32_t y, bool tipDown) {
  QWidget* widget = InputWidget(gadget);
  if (!widget) return;
  // A kind that is none of the four named ones becomes a move.
  QEvent::Type type = kind == SIM_TABLET_PRESS     ? QEvent::TabletPress
                      : kind == SIM_TABLET_RELEASE ? QEvent::TabletRelease
                      : kind == SIM_TABLET_ENTER   ? QEvent::TabletEnterProximity
                      : kind == SIM_TABLET_LEAVE   ? QEvent::TabletLeaveProximity
                                                   : QEvent::TabletMove;
  QPointF local = LocalPoint(gadget, widget, x, y);
  // This is the button that changed, while tipDown alone decides which are held. The two aren't
  // checked against each other: a press should come with tipDown true, a release with false.
  Qt::MouseButton button =
      kind == SIM_TABLET_PRESS || kind == SIM_TABLET_RELEASE ? Qt::LeftButton : Qt::NoButton;
  // The five zeros are the two tilts, the tangential pressure, the rotation and the height, so
  // pressure is the only pen value a test can vary.
  QTabletEvent event(type, TestTabletDevice(pointer), local, widget->mapToGlobal(local), pressure,
                     0, 0, 0, 0, 0, Qt::NoModifier, button,
                     tipDown ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons());
  Deliver(widget, &event);
}

bool PointerInvisibleOver(TGadget* gadget) {
  TGadget* t = gadget ? gadget->Target() : nullptr;
  QWidget* w = t && t->impl ? t->impl->widget.data() : nullptr;
  // An override cursor replaces every widget's own, so the shape asked for below would not be the
  // one on screen.
  if (!w || QApplication::overrideCursor()) return false;
  return w->cursor().shape() == Qt::BlankCursor;
}

bool LastSimulatedEventAccepted() {
  return LastAccepted;
}

// close() sends a close event first, so the window's handler runs and can refuse, as it can when
// the user closes the window.
void SimulateWindowClose(TGadget* window) {
  TGadget* t = window ? window->Target() : nullptr;
  if (t && t->impl->widget) t->impl->widget->close();
}

void SimulateFileDrop(TGadget* window, const std::string& path) {
  TGadget* t = window ? window->Target() : nullptr;
  if (!t || !t->impl->widget) return;
  // The drag events hold only a pointer to this data. It may live on the stack because both are
  // delivered before the function returns.
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
  // A real drop enters first; the window accepts or refuses there.
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  Deliver(t->impl->widget, &enter);
  // After a refusal no drop follows, and LastSimulatedEventAccepted reports the refusal.
  if (!enter.isAccepted()) return;
  QDropEvent event(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  Deliver(t->impl->widget, &event);
}

// Clears the two records only. No release event is sent, so a gadget that believes it is being
// dragged isn't told.
void ReleaseSimulatedInput() {
  HeldButtons = Qt::NoButton;
  RecordHeldModifiers(Qt::NoModifier);
}

// Only the signal is emitted: its listeners react, while QGuiApplication::applicationState() keeps
// the real state.
void SimulateApplicationActive(bool active) {
  Q_EMIT qApp->applicationStateChanged(active ? Qt::ApplicationActive : Qt::ApplicationInactive);
}

// trigger() runs the same path as a click on the entry: a checkable action toggles, and a disabled
// one does nothing.
void SimulateMenuChoice(TGadget* menu) {
  TGadget* t = menu ? menu->Target() : nullptr;
  if (t && t->impl->action) t->impl->action->trigger();
}

// Queue the answer to a modal box with this before the input that opens it: the box's own event
// loop keeps the caller waiting, but timers still fire inside that loop and can call
// AnswerModalBox. With qApp as the context the work runs on the application's thread.
void RunSoonInToolkit(std::function<void()> work, int32_t delayMs) {
  QTimer::singleShot(delayMs, qApp, [work = std::move(work)] { work(); });
}

bool AnswerModalBox(const std::string& text) {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal) return false;
  for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
    // The mnemonic mark is taken out of a copy, so a button labelled "&Yes" matches "Yes" and
    // keeps its label. The first match is clicked.
    if (button->text().remove(QLatin1Char('&')) == QString::fromStdString(text)) {
      button->click();
      // Leave at once: the click may have closed the box, and its buttons need not exist any more.
      return true;
    }
  }
  return false;
}

// A grab's pixels stay in the image the toolkit painted: copying them into
// a new block would touch every page of it anew, which on a large window
// costs more than the painting.
class TGrabbedPixmap : public TPixmap {
 public:
  // Owns the memory that the inherited pixels pointer refers to, so both must live and die
  // together.
  QImage image;
};

namespace {

// For a window with a client widget the grab covers that widget alone, so pixel (0, 0) is the
// client's corner, not the window's.
QWidget* GrabbedWidget(TGadget* gadget) {
  TGadget* t = gadget ? gadget->Target() : nullptr;
  if (!t || !t->impl->widget) return nullptr;
  return t->kind == GADGET_WINDOW && t->impl->client ? t->impl->client.data()
                                                     : t->impl->widget.data();
}

TPixmapRef PixmapOfGrab(const QImage& image) {
  auto grabbed = std::make_shared<TGrabbedPixmap>();
  grabbed->image = image.convertToFormat(QImage::Format_RGBA8888);
  // An empty grab or a failed conversion leaves a null image, and callers get null instead of a
  // pixmap without pixels.
  if (grabbed->image.isNull()) return nullptr;
  // bits() is taken from the stored image after the conversion, because it detaches shared data
  // and may move the pixels; a pointer taken earlier could refer to another block.
  grabbed->pixels = grabbed->image.bits();
  grabbed->width = grabbed->image.width();
  grabbed->height = grabbed->image.height();
  grabbed->pitch = static_cast<int32_t>(grabbed->image.bytesPerLine());
  grabbed->format = PF_RGBA8888;
  grabbed->capacity = -1;
  return grabbed;
}

}  // namespace

// grab() paints the widget anew into a pixmap, so this works for a hidden gadget too, but it
// doesn't tell whether the screen was up to date. GrabShownPixmap answers that.
TPixmapRef GrabGadgetPixmap(TGadget* gadget) {
  QWidget* widget = GrabbedWidget(gadget);
  return widget ? PixmapOfGrab(widget->grab().toImage()) : nullptr;
}

TPixmapRef GrabShownPixmap(TGadget* gadget) {
  QWidget* widget = GrabbedWidget(gadget);
  if (!widget || !widget->isVisible()) return nullptr;
  // The window's backing store holds what it last painted.
  QWidget* window = widget->window();
  QBackingStore* store = window->backingStore();
  // The cast succeeds only where the backing store paints into a QImage; with another kind of
  // paint device there is nothing to read and the result is null.
  const auto* shown = store ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
  if (!shown) return nullptr;
  const qreal ratio = widget->devicePixelRatioF();
  // The store is in device pixels. At a ratio of 1.5 a widget of 100 by 40 at (10, 20) is cut out
  // at (15, 30) with a size of 150 by 60.
  const QRect area(widget->mapTo(window, QPoint(0, 0)) * ratio, widget->size() * ratio);
  return PixmapOfGrab(shown->copy(area));
}

bool GadgetOriginInWindow(TGadget* gadget, int32_t& x, int32_t& y) {
  TGadget* t = gadget ? gadget->Target() : nullptr;
  if (!t || !t->impl->widget) return false;
  // The search starts at the parent, so a window gadget is never taken as its own container.
  TGadget* window = t->parent;
  while (window && window->kind != GADGET_WINDOW) window = window->parent;
  if (!window || !window->impl->client) return false;
  QWidget* client = window->impl->client.data();
  QWidget* widget = t->impl->widget.data();
  // mapTo needs the client to be an ancestor of the widget. On this and the other failures x and y
  // keep the caller's values.
  if (!client->isAncestorOf(widget)) return false;
  const QPoint origin = widget->mapTo(client, QPoint(0, 0));
  x = origin.x(), y = origin.y();
  return true;
}

namespace {

// A line of text as a style lays it out in `area`: the alignment's place
// for its width, and its line's full height (ascent to descent). A button's
// "&" marks its mnemonic and takes no room; a label's shows.
QRect TextLine(const QFontMetrics& metrics, const QRect& area, Qt::Alignment align,
               const QString& text, bool mnemonic = false) {
  return metrics.boundingRect(area, int(align) | (mnemonic ? Qt::TextShowMnemonic : 0), text);
}

// Where a single line of text stands in a field: centred in the field's
// contents, as QLineEdit and the combo box draw it.
QRect FieldLine(const QFontMetrics& metrics, const QRect& contents) {
  const int height = metrics.height();
  // The added 1 puts an odd leftover pixel above the line: contents 21 high and a line of 16 leave
  // 5, of which (5 + 1) / 2 = 3 go above and 2 below.
  return QRect(contents.x(), contents.y() + (contents.height() - height + 1) / 2, contents.width(),
               height);
}

// Both rectangles are in the widget's own coordinates. An empty text means there is no line to
// measure, while drawn still covers what the widget paints.
struct TDrawing {
  QRect text;
  QRect drawn;
};

// A label's or a check box's text and box on the background; nothing for a
// widget that is no control of its own.
std::optional<TDrawing> DrawingOf(QWidget* widget) {
  const QFontMetrics metrics = widget->fontMetrics();
  QStyle* style = widget->style();
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    // Font metrics measure plain text only, so rich text gives no text line; a framed label paints
    // up to its edges. Both count as drawn over the whole widget.
    if (label->textFormat() == Qt::RichText || label->frameShape() != QFrame::NoFrame)
      return TDrawing{{}, label->rect()};
    if (label->text().isEmpty()) return TDrawing{};
    const QRect text = TextLine(metrics, label->contentsRect(), label->alignment(), label->text());
    return TDrawing{text, text};
  }
  // Only frames shaped as lines stop here. Scroll areas are QFrames as well and have to reach the
  // test near the end.
  if (auto* line = qobject_cast<QFrame*>(widget);
      line && (line->frameShape() == QFrame::HLine || line->frameShape() == QFrame::VLine))
    return std::nullopt;
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    QStyleOptionButton option;
    // Copies size, state, font metrics and direction from the widget; the style works its
    // rectangles out from these.
    option.initFrom(button);
    option.text = button->text();
    const bool radio = qobject_cast<QRadioButton*>(button);
    if (radio || qobject_cast<QCheckBox*>(button)) {
      const QRect box = style->subElementRect(
          radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button);
      if (button->text().isEmpty()) return TDrawing{{}, box};
      const QRect contents = style->subElementRect(
          radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, button);
      const QRect text =
          TextLine(metrics, contents, Qt::AlignLeft | Qt::AlignVCenter, button->text(), true);
      // The widget may be wider than what it shows, so drawn is just the indicator joined with the
      // text.
      return TDrawing{text, box.united(text)};
    }
    if (button->text().isEmpty()) return TDrawing{{}, button->rect()};
    const QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    return TDrawing{TextLine(metrics, contents, Qt::AlignCenter, button->text(), true),
                    button->rect()};
  }
  if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    if (group->title().isEmpty()) return TDrawing{{}, group->rect()};
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    // The style finds the title's place from the text, the alignment and the parts asked for, so
    // these must be set before subControlRect is called.
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = group->alignment();
    const QRect label =
        style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    return TDrawing{
        TextLine(metrics, label, Qt::AlignLeft | Qt::AlignVCenter, group->title(), true),
        group->rect()};
  }
  if (auto* field = qobject_cast<QLineEdit*>(widget)) {
    QStyleOptionFrame option;
    option.initFrom(field);
    // The style insets the contents by this width, so a field without a frame must pass 0 or its
    // text line would come out too far in.
    option.lineWidth = field->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    return TDrawing{
        FieldLine(metrics, style->subElementRect(QStyle::SE_LineEditContents, &option, field)),
        field->rect()};
  }
  if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    // Styles may place the edit field differently for editable and framed boxes, so both settings
    // have to match the widget.
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    return TDrawing{FieldLine(metrics, style->subControlRect(QStyle::CC_ComboBox, &option,
                                                             QStyle::SC_ComboBoxEditField, combo)),
                    combo->rect()};
  }
  // These fill their widget and have no single line of text to report.
  if (qobject_cast<QAbstractSlider*>(widget) || qobject_cast<QAbstractScrollArea*>(widget))
    return TDrawing{{}, widget->rect()};
  return std::nullopt;
}

TScreenRect ScreenRectOf(const QRect& r) {
  return {r.x(), r.y(), r.width(), r.height()};
}

}  // namespace

bool GadgetControlLayout(TGadget* gadget, TControlLayout& layout) {
  TGadget* t = gadget ? gadget->Target() : nullptr;
  // Windows and scroll panels hold other gadgets and are turned away before any measuring. layout
  // is written only when the result is true.
  if (!t || !t->impl->widget || t->kind == GADGET_WINDOW || t->kind == GADGET_SCROLLPANEL)
    return false;
  const std::optional<TDrawing> drawing = DrawingOf(t->impl->widget.data());
  if (!drawing) return false;
  layout.text = ScreenRectOf(drawing->text);
  layout.drawn = ScreenRectOf(drawing->drawn);
  return true;
}

bool ScrollBarShown(TGadget* scrollPanel, int32_t orientation) {
  TGadget* t = scrollPanel ? scrollPanel->Target() : nullptr;
  auto* area = t ? qobject_cast<QScrollArea*>(t->impl->widget.data()) : nullptr;
  if (!area) return false;
  const QScrollBar* bar =
      orientation == SLIDER_HORIZONTAL ? area->horizontalScrollBar() : area->verticalScrollBar();
  // isVisibleTo leaves the state of the area's own parents out of account, so the answer holds
  // even while the window is hidden.
  return bar->isVisibleTo(area);
}

void ProcessToolkitEvents(int32_t milliseconds) {
  QElapsedTimer clock;
  clock.start();
  do {
    // The body runs at least once, so 0 milliseconds still gives one pass. The limit of 5 keeps a
    // steady stream of events from holding a pass for long.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // processEvents can leave deleteLater() requests waiting for an outer event loop. Sending them
    // here makes deleted widgets really go away while a test runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  } while (clock.elapsed() < milliseconds);
}

bool ProcessToolkitEventsUntil(const std::function<bool()>& done, int32_t timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  // The condition is tested before the clock, so one that already holds gives true even with a
  // timeout of 0.
  while (!done()) {
    if (clock.hasExpired(timeoutMs)) return false;
    ProcessToolkitEvents();
    // A pass with nothing to deliver returns at once: a short sleep leaves
    // the processor to whatever is being waited for.
    QThread::msleep(1);
  }
  return true;
}

int64_t CanvasPresentedPixels(TGadget* canvas) {
  TGadget* t = canvas ? canvas->Target() : nullptr;
  return t && t->kind == GADGET_CANVAS ? t->impl->presentedPixels : 0;
}

void SimulateFrameWithheld(TGadget* window, bool withheld) {
  TGadget* t = window ? window->Target() : nullptr;
  // The kind is tested first because the cast to QuWindow is unchecked.
  if (t && t->kind == GADGET_WINDOW && t->impl->widget)
    static_cast<QuWindow*>(t->impl->widget.data())->frameWithheld = withheld;
}

namespace {

// Stops withholding the window's frame at its next move.
class TFrameOnMove : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Move) {
      // Event filters run before the watched object's own handler, so the window handles this very
      // move with its frame no longer withheld.
      static_cast<QuWindow*>(watched)->frameWithheld = false;
      watched->removeEventFilter(this);
      // The filter is still running, so it can't delete itself directly; false below lets the move
      // go on to the window.
      deleteLater();
    }
    return false;
  }
};

}  // namespace

void SimulateFrameArrivingOnMove(TGadget* window) {
  TGadget* t = window ? window->Target() : nullptr;
  if (!t || t->kind != GADGET_WINDOW || !t->impl->widget) return;
  QWidget* w = t->impl->widget.data();
  // The window is the filter's parent, so a filter that never sees a move is destroyed along with
  // it.
  w->installEventFilter(new TFrameOnMove(w));
}

// The margins stay in force until the next call or until SimulateOwnFrame clears them.
void SimulateFrameSides(TGadget* window, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  TGadget* t = window ? window->Target() : nullptr;
  if (t && t->kind == GADGET_WINDOW && t->impl->widget)
    static_cast<QuWindow*>(t->impl->widget.data())->frameReported =
        QMargins(left, top, right, bottom);
}

// Undoes both SimulateFrameWithheld and SimulateFrameSides.
void SimulateOwnFrame(TGadget* window) {
  TGadget* t = window ? window->Target() : nullptr;
  if (!t || t->kind != GADGET_WINDOW || !t->impl->widget) return;
  auto* q = static_cast<QuWindow*>(t->impl->widget.data());
  q->frameWithheld = false;
  q->frameReported.reset();
}

// showNormal() ends a minimized, maximized or full-screen state, and shows the window if it was
// hidden.
void SimulateWindowRestored(TGadget* window) {
  TGadget* t = window ? window->Target() : nullptr;
  if (t && t->kind == GADGET_WINDOW && t->impl->widget) t->impl->widget->showNormal();
}

void SimulateWindowReportedAt(TGadget* window, int32_t x, int32_t y) {
  TGadget* t = window ? window->Target() : nullptr;
  if (!t || t->kind != GADGET_WINDOW || !t->impl->widget) return;
  // The native window is moved, not the widget, so the widget learns of the new place from the
  // window's events, as it does when the window system moves it. Before the native window exists
  // there is no handle and nothing happens.
  if (QWindow* handle = t->impl->widget->windowHandle()) handle->setPosition(x, y);
}

void SimulateWindowReportedSize(TGadget* window, int32_t w, int32_t h) {
  TGadget* t = window ? window->Target() : nullptr;
  if (!t || t->kind != GADGET_WINDOW || !t->impl->widget) return;
  // Resizes below the widget for the same reason; w and h are the size without the window frame.
  if (QWindow* handle = t->impl->widget->windowHandle()) handle->resize(w, h);
}
