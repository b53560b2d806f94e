// Mouse and keyboard input of canvases and active panels (the wheel only of
// canvases), turned into the program's events, and Shift, Ctrl and Alt
// wherever the focus is; Qt keys become Windows virtual-key codes.
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWheelEvent>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

#include "platform/qt/qt_gadget_impl.h"
#include "platform/qt/qt_widgets.h"

namespace {

// Keys seen down and not yet up, with the gadget that saw them, so losing the
// application focus can release them.
std::map<int32_t, std::weak_ptr<TGadget>> KeysSeenDown;

// The modifier key event being delivered, when the program was told of it
// before any widget had it: the canvas or panel it reaches then reports it no
// more.
const QKeyEvent* ModifierToldEarly = nullptr;

// X11 key symbols that tell the two modifier keys of a kind apart.
constexpr quint32 KeySymShiftR = 0xffe2;
constexpr quint32 KeySymControlR = 0xffe4;
constexpr quint32 KeySymAltR = 0xffea;
constexpr quint32 KeySymMetaR = 0xffe8;
constexpr quint32 KeySymSuperR = 0xffec;
// X11 key code of the extra key between left Shift and Z on European
// keyboards.
constexpr quint32 ScanCodeLessGreater = 94;

int32_t KeypadKey(int key) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return 96 + (key - Qt::Key_0);
  switch (key) {
    case Qt::Key_Asterisk:
      return 106;
    case Qt::Key_Plus:
      return 107;
    case Qt::Key_Minus:
      return 109;
    case Qt::Key_Period:
    case Qt::Key_Comma:
      return 110;
    case Qt::Key_Slash:
      return 111;
    default:
      return 0;
  }
}

int32_t PlainKey(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;  // 65..90
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;  // 48..57
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 9;
    case Qt::Key_Clear:
      return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Pause:
      return 19;
    case Qt::Key_CapsLock:
      return 20;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Space:
      return 32;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Print:
      return 42;
    case Qt::Key_Insert:
      return 45;
    case Qt::Key_Delete:
      return 46;
    case Qt::Key_Super_L:
      return 91;
    case Qt::Key_Super_R:
      return 92;
    case Qt::Key_Menu:
      return 93;
    case Qt::Key_NumLock:
      return 144;
    case Qt::Key_ScrollLock:
      return 145;
    // Shifted symbols of the US layout come back to the key they sit on.
    case Qt::Key_ParenRight:
      return 48;
    case Qt::Key_Exclam:
      return 49;
    case Qt::Key_At:
      return 50;
    case Qt::Key_NumberSign:
      return 51;
    case Qt::Key_Dollar:
      return 52;
    case Qt::Key_Percent:
      return 53;
    case Qt::Key_AsciiCircum:
      return 54;
    case Qt::Key_Ampersand:
      return 55;
    case Qt::Key_Asterisk:
      return 56;
    case Qt::Key_ParenLeft:
      return 57;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
      return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
      return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less:
      return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
      return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater:
      return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question:
      return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
      return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
      return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
      return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
      return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
      return 222;
    default:
      return 0;
  }
}

int32_t MouseButtonNumber(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return 1;
    case Qt::RightButton:
      return 2;
    case Qt::MiddleButton:
      return 3;
    default:
      return 0;
  }
}

// Event coordinates are the source gadget's pixels: device pixels on a
// canvas, which draws in them; interface pixels elsewhere, as the own
// widgets lay out their pictures.
void GadgetPosition(const TGadget* gadget, QWidget* widget, QPointF position, int32_t& x,
                    int32_t& y) {
  const qreal ratio = gadget->kind == GADGET_CANVAS ? widget->devicePixelRatioF() : qreal(1);
  x = static_cast<int32_t>(std::floor(position.x() * ratio));
  y = static_cast<int32_t>(std::floor(position.y() * ratio));
}

// An event of the window system's input, with the modifiers it reports.
TEventRef ReportedInput(const TGadgetRef& source, int32_t id, int32_t data, int32_t mods,
                        int32_t x = 0, int32_t y = 0) {
  TEventRef event = TEvent::Make(id, source, data, mods, x, y);
  event->modsReported = true;
  return event;
}

void EmitInput(TGadget* gadget, int32_t id, int32_t data, int32_t mods, int32_t x, int32_t y) {
  EmitFromToolkit(ReportedInput(gadget->EventSource(), id, data, mods, x, y));
}

// The modifiers as the window system reported them with a key event. Qt
// turns a modifier key's own bit over to guess the state after the event;
// the program takes the state before it, as X11 tells it.
int32_t ReportedKeyModifiers(const QKeyEvent* key) {
  return ModifiersFromQt(static_cast<const QInputEvent*>(key)->modifiers());
}

}  // namespace

int32_t ModifiersFromQt(Qt::KeyboardModifiers modifiers) {
  int32_t mods = 0;
  if (modifiers & Qt::ShiftModifier) mods |= MODIFIER_SHIFT;
  if (modifiers & Qt::ControlModifier) mods |= MODIFIER_CONTROL;
  if (modifiers & Qt::AltModifier) mods |= MODIFIER_ALT;
  if (modifiers & Qt::MetaModifier) mods |= MODIFIER_SYSTEM;
  return mods;
}

namespace {

std::function<int32_t()>& ModifiersQueryOverride() {
  static std::function<int32_t()> query;
  return query;
}

}  // namespace

int32_t QueryKeyboardModifiers() {
  if (ModifiersQueryOverride()) return ModifiersQueryOverride()();
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 0;
  return ModifiersFromQt(QGuiApplication::queryKeyboardModifiers());
}

void SetKeyboardModifiersQuery(std::function<int32_t()> query) {
  ModifiersQueryOverride() = std::move(query);
}

int32_t VirtualKeyFromQt(const QKeyEvent* event) {
  int key = event->key();
  quint32 sym = event->nativeVirtualKey();
  // A modifier is always reported by its side; without a native symbol to
  // tell, it counts as the left one.
  switch (key) {
    case Qt::Key_Shift:
      return sym == KeySymShiftR ? 161 : 160;
    case Qt::Key_Control:
      return sym == KeySymControlR ? 163 : 162;
    case Qt::Key_Alt:
      return sym == KeySymAltR ? 165 : 164;
    case Qt::Key_AltGr:
      return 165;
    case Qt::Key_Meta:
      return sym == KeySymMetaR || sym == KeySymSuperR ? 92 : 91;
    default:
      break;
  }
  if (event->nativeScanCode() == ScanCodeLessGreater &&
      (key == Qt::Key_Less || key == Qt::Key_Greater || key == Qt::Key_Bar ||
       key == Qt::Key_Backslash))
    return 226;
  if (event->modifiers() & Qt::KeypadModifier) {
    if (int32_t vk = KeypadKey(key)) return vk;
  }
  return PlainKey(key);
}

int QtKeyFromVirtualKey(int32_t vk) {
  if ((vk >= 65 && vk <= 90) || (vk >= 48 && vk <= 57)) return vk;
  if (vk >= 112 && vk <= 135) return Qt::Key_F1 + (vk - 112);
  switch (vk) {
    case 8:
      return Qt::Key_Backspace;
    case 9:
      return Qt::Key_Tab;
    case 13:
      return Qt::Key_Return;
    case 19:
      return Qt::Key_Pause;
    case 27:
      return Qt::Key_Escape;
    case 32:
      return Qt::Key_Space;
    case 33:
      return Qt::Key_PageUp;
    case 34:
      return Qt::Key_PageDown;
    case 35:
      return Qt::Key_End;
    case 36:
      return Qt::Key_Home;
    case 37:
      return Qt::Key_Left;
    case 38:
      return Qt::Key_Up;
    case 39:
      return Qt::Key_Right;
    case 40:
      return Qt::Key_Down;
    case 45:
      return Qt::Key_Insert;
    case 46:
      return Qt::Key_Delete;
    case 107:
      return Qt::Key_Plus;
    case 109:
      return Qt::Key_Minus;
    case 186:
      return Qt::Key_Semicolon;
    case 187:
      return Qt::Key_Equal;
    case 188:
      return Qt::Key_Comma;
    case 189:
      return Qt::Key_Minus;
    case 190:
      return Qt::Key_Period;
    case 191:
      return Qt::Key_Slash;
    case 192:
      return Qt::Key_QuoteLeft;
    case 219:
      return Qt::Key_BracketLeft;
    case 220:
      return Qt::Key_Backslash;
    case 221:
      return Qt::Key_BracketRight;
    case 222:
      return Qt::Key_Apostrophe;
    default:
      return 0;
  }
}

bool HandleInputEvent(TGadget* gadget, QWidget* widget, QEvent* event) {
  int32_t x = 0, y = 0;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      int32_t button = MouseButtonNumber(mouse->button());
      if (!button) return false;
      if (event->type() != QEvent::MouseButtonRelease && widget->focusPolicy() != Qt::NoFocus)
        widget->setFocus(Qt::MouseFocusReason);
      GadgetPosition(gadget, widget, mouse->position(), x, y);
      EmitInput(gadget,
                event->type() == QEvent::MouseButtonRelease ? EVENT_MOUSE_UP : EVENT_MOUSE_DOWN,
                button, ModifiersFromQt(mouse->modifiers()), x, y);
      event->accept();
      return true;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      GadgetPosition(gadget, widget, mouse->position(), x, y);
      // The buttons held, so a widget can end a drag whose release it missed.
      Qt::MouseButtons held = mouse->buttons();
      int32_t buttons = (held & Qt::LeftButton ? 1 : 0) | (held & Qt::RightButton ? 2 : 0) |
                        (held & Qt::MiddleButton ? 4 : 0);
      EmitInput(gadget, EVENT_MOUSE_MOVE, buttons, ModifiersFromQt(mouse->modifiers()), x, y);
      event->accept();
      return true;
    }
    case QEvent::Wheel: {
      // Only a canvas reports the wheel. Over a panel it goes on to the
      // widgets holding it, so a scroll panel scrolls whatever its content
      // is made of.
      if (gadget->kind != GADGET_CANVAS) return false;
      auto* wheel = static_cast<QWheelEvent*>(event);
      QPoint delta = wheel->angleDelta();
      int32_t& remainder = gadget->impl->wheelRemainder;
      // Only the vertical wheel, read as the hand turns it (natural scrolling
      // reports it the other way round).
      remainder += wheel->inverted() ? -delta.y() : delta.y();
      GadgetPosition(gadget, widget, wheel->position(), x, y);
      int32_t mods = ModifiersFromQt(wheel->modifiers());
      // One event per notch (120 units), so fine-grained wheels add up first.
      while (remainder >= 120 || remainder <= -120) {
        int32_t step = remainder > 0 ? 1 : -1;
        remainder -= step * 120;
        EmitInput(gadget, EVENT_MOUSE_WHEEL, step, mods, x, y);
      }
      event->accept();
      return true;
    }
    case QEvent::Enter: {
      auto* enter = static_cast<QEnterEvent*>(event);
      GadgetPosition(gadget, widget, enter->position(), x, y);
      EmitFromToolkit(TEvent::Make(EVENT_MOUSE_ENTER, gadget->EventSource(), 0, 0, x, y));
      return true;
    }
    case QEvent::Leave: {
      GadgetPosition(gadget, widget, QPointF(widget->mapFromGlobal(QCursor::pos())), x, y);
      EmitFromToolkit(TEvent::Make(EVENT_MOUSE_LEAVE, gadget->EventSource(), 0, 0, x, y));
      return true;
    }
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      int32_t mods = ReportedKeyModifiers(key);
      int32_t vk = VirtualKeyFromQt(key);
      // Auto-repeat counts as further hits of the held key.
      if (vk && key != ModifierToldEarly) {
        KeysSeenDown[vk] = gadget->EventSource();
        TEventRef down = ReportedInput(gadget->EventSource(), EVENT_KEY_DOWN, vk, mods);
        down->autoRepeat = key->isAutoRepeat();
        EmitFromToolkit(down);
      }
      for (QChar c : key->text()) {
        if (c.unicode() == 127) continue;  // Delete is a key, not a character
        EmitInput(gadget, EVENT_KEY_CHAR, c.unicode(), mods, 0, 0);
      }
      event->accept();
      return true;
    }
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      event->accept();
      if (key->isAutoRepeat()) return true;
      int32_t vk = VirtualKeyFromQt(key);
      if (vk && key != ModifierToldEarly) {
        KeysSeenDown.erase(vk);
        EmitInput(gadget, EVENT_KEY_UP, vk, ReportedKeyModifiers(key), 0, 0);
      }
      return true;
    }
    default:
      return false;
  }
}

bool IsTextEntry(const QObject* object) {
  if (qobject_cast<const QLineEdit*>(object) || qobject_cast<const QPlainTextEdit*>(object) ||
      qobject_cast<const QTextEdit*>(object) || qobject_cast<const QAbstractSpinBox*>(object))
    return true;
  auto* combo = qobject_cast<const QComboBox*>(object);
  return combo && combo->isEditable();
}

namespace {

bool IsModifierKey(int32_t vk) {
  return vk >= 160 && vk <= 165;  // left and right Shift, Ctrl, Alt
}

// The gadget of the widget, or of the nearest widget holding it that is one.
TGadget* NearestGadget(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget())
    if (TGadget* g = GadgetOfWidget(w)) return g;
  return nullptr;
}

// A modifier let go, wherever the focus is: reported by the gadget that saw
// it go down, or else by the one that has the key now. Queued even while a
// modal box is open, which would otherwise swallow it for good.
void TellModifierUp(QWidget* receiver, const QKeyEvent* key, int32_t vk) {
  std::shared_ptr<TGadget> source;
  if (auto seen = KeysSeenDown.find(vk); seen != KeysSeenDown.end()) {
    source = seen->second.lock();
    KeysSeenDown.erase(seen);
  } else if (TGadget* g = NearestGadget(receiver)) {
    source = g->EventSource();
  }
  TEventRef event = ReportedInput(source, EVENT_KEY_UP, vk, ReportedKeyModifiers(key));
  if (ModalDepth > 0)
    PostEvent(event);
  else
    EmitFromToolkit(event);
}

// A modifier pressed in a text entry is held from now on, reported by the
// text entry itself; the program takes that for no key hit, so typing fires
// no shortcut.
void TellModifierDownInTextEntry(QWidget* receiver, const QKeyEvent* key, int32_t vk) {
  if (ModalDepth > 0 || InDisabledWindow(receiver)) return;
  TGadget* g = NearestGadget(receiver);
  if (!g) return;
  TGadgetRef source = g->EventSource();
  KeysSeenDown[vk] = source;
  EmitFromToolkit(ReportedInput(source, EVENT_KEY_DOWN, vk, ReportedKeyModifiers(key)));
}

}  // namespace

bool DeliverKeyEvent(QWidget* receiver, QKeyEvent* key, const std::function<bool()>& deliver) {
  const int32_t vk = VirtualKeyFromQt(key);
  if (!IsModifierKey(vk)) return deliver();
  bool toldEarly = false;
  if (key->type() == QEvent::KeyRelease) {
    if (!key->isAutoRepeat()) {
      TellModifierUp(receiver, key, vk);
      toldEarly = true;
    }
  } else if (key->type() == QEvent::KeyPress && IsTextEntry(receiver)) {
    // An auto-repeat only keeps the key held: no panel counts it either.
    if (!key->isAutoRepeat()) TellModifierDownInTextEntry(receiver, key, vk);
    toldEarly = true;
  }
  if (!toldEarly) return deliver();
  // Restored after, as a widget may send key events of its own meanwhile.
  const QKeyEvent* outer = std::exchange(ModifierToldEarly, key);
  const bool delivered = deliver();
  ModifierToldEarly = outer;
  return delivered;
}

void ReleaseKeysSeenDown() {
  std::map<int32_t, std::weak_ptr<TGadget>> keys;
  keys.swap(KeysSeenDown);
  for (const auto& [vk, source] : keys) PostEvent(TEvent::Make(EVENT_KEY_UP, source.lock(), vk));
}

void EmitFromToolkit(const TEventRef& event) {
  if (ModalDepth > 0) return;
  RunGuarded([&] { EmitEvent(event); });
}

void GuardToolkitCallback(const std::function<void()>& work) {
  RunGuarded(work);
}
