// The one QApplication of the process, the pump WaitEvent blocks in, the
// application-wide filter (tablet, text-field keys before shortcuts, focus)
// and the modifier keys followed wherever the focus is.
#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QSessionManager>
#include <QTabletEvent>
#include <clocale>
#include <cstdlib>

#include "platform/dialog_responder.h"
#include "platform/embedded_registry.h"
#include "platform/gui_application.h"
#include "platform/qt/qt_gadget_impl.h"
#include "platform/qt/qt_tablet.h"
#include "platform/qt/qt_widgets.h"

namespace {

// Set at exit, before the program's globals go (see EnsureGuiApplication).
bool toolkitTornDown = false;

// Keys that edit text: characters and the editing and caret keys. Function
// keys and Escape stay available as hot keys.
bool IsTypingKey(const QKeyEvent* key) {
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  if (!key->text().isEmpty() && key->text().at(0).isPrint()) return true;
  switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Insert:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return true;
    default:
      return false;
  }
}

// What a disabled window refuses. Leave and focus events still pass, so
// nothing stays hovered or pressed when the window takes input again.
bool IsInputEvent(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
      return true;
    default:
      return false;
  }
}

class QuApplicationFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (IsInputEvent(event->type()) && object->isWidgetType() &&
        InDisabledWindow(static_cast<QWidget*>(object)))
      return true;
    switch (event->type()) {
      case QEvent::TabletPress:
      case QEvent::TabletMove:
      case QEvent::TabletRelease:
      case QEvent::TabletEnterProximity:
      case QEvent::TabletLeaveProximity:
        // Recorded, never accepted: Qt still makes the mouse events from it.
        RecordTabletEvent(static_cast<QTabletEvent*>(event));
        return false;
      case QEvent::MouseButtonPress:
        if (object->isWidgetType())
          TakeKeyboardOnClick(static_cast<QWidget*>(object),
                              static_cast<QMouseEvent*>(event)->timestamp());
        return false;
      case QEvent::ShortcutOverride: {
        // Typing in a text field is text, not a hot key.
        if (IsTextEntry(object) && IsTypingKey(static_cast<QKeyEvent*>(event))) {
          event->accept();
          return true;
        }
        return false;
      }
      default:
        return false;
    }
  }
};

// Key events are seen here once each, before the propagation to the parents
// of their receiver, which runs the filters at every step.
class QuApplication : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        receiver->isWidgetType())
      return DeliverKeyEvent(static_cast<QWidget*>(receiver), static_cast<QKeyEvent*>(event),
                             [&] { return QApplication::notify(receiver, event); });
    return QApplication::notify(receiver, event);
  }
};

// Every control, menu and tip takes the interface font (GUIFONT_PIXELS).
// Set as the application's font, it also drops the fonts a desktop theme
// gives single kinds of widget. Glyphs it lacks (a name in another script)
// come from the system's fonts as for any font.
void UseInterfaceFont() {
  const TEmbeddedFileEntry* file = FindEmbeddedFile("data/fonts/verdana.ttf");
  const int id = file ? QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                            reinterpret_cast<const char*>(file->data), qsizetype(file->size)))
                      : -1;
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  QFont font = families.isEmpty() ? QApplication::font() : QFont(families.first());
  font.setPixelSize(static_cast<int>(GUIFONT_PIXELS));
  QApplication::setFont(font);
}

void OnApplicationState(Qt::ApplicationState state) {
  if (state == Qt::ApplicationActive) {
    EmitFromToolkit(TEvent::Make(EVENT_APP_RESUME));
  } else {
    ReleaseKeysSeenDown();
    EmitFromToolkit(TEvent::Make(EVENT_APP_SUSPEND));
  }
}

}  // namespace

void EnsureGuiApplication() {
  static bool installed = false;
  if (!qApp) {
    // On a Linux desktop X11 lets windows be placed and their shapes restored,
    // which Wayland does not.
    if (!std::getenv("QT_QPA_PLATFORM") && std::getenv("DISPLAY"))
      setenv("QT_QPA_PLATFORM", "xcb", 0);
    // The interface follows the desktop's scale factor, as any Qt program
    // does; the canvas still draws and reads the pointer in device pixels
    // (qt_controls.cpp, qt_input.cpp), so the board stays sharp.
    static int argc = 1;
    static char name[] = "quillora";
    static char* argv[] = {name, nullptr};
    // Never destroyed: gadgets held by globals outlive main() and their
    // widgets must not outlive the application.
    new QuApplication(argc, argv);
    // Qt sets the locale from the environment; numbers in files are C.
    std::setlocale(LC_NUMERIC, "C");
    UseInterfaceFont();
  }
  if (!installed) {
    installed = true;
    // At exit the toolkit's globals made from here on go first, then this
    // runs, then the program's own globals, made before main, go with the
    // gadgets they hold: those leave the half torn down toolkit alone.
    std::atexit([] { toolkitTornDown = true; });
    qApp->installEventFilter(new QuApplicationFilter(qApp));
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, &OnApplicationState);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { EndEventLoop(); });
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp,
                     [](QSessionManager&) { EmitFromToolkit(TEvent::Make(EVENT_APP_TERMINATE)); });
  }
}

bool ToolkitTornDown() {
  return toolkitTornDown;
}

bool GuiApplicationExists() {
  return qApp != nullptr;
}

std::string GuiPlatformName() {
  return qApp ? QGuiApplication::platformName().toStdString() : std::string();
}

bool PumpGuiEvents(bool block) {
  if (!QCoreApplication::instance()) return false;
  QCoreApplication::processEvents(block ? QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents
                                        : QEventLoop::AllEvents);
  // processEvents alone leaves deleteLater() objects waiting for an event
  // loop we never run.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return true;
}
