// Gadget operations on Qt widgets, and the panel, canvas and control classes.
#include <QApplication>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QTextDocument>
#include <QUrl>
#include <QWindow>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "platform/gui_application.h"
#include "platform/gui_requesters.h"
#include "platform/gui_windows.h"
#include "platform/qt/qt_canvas_access.h"
#include "platform/qt/qt_widgets.h"
#include "platform/qt/qt_window_system.h"

namespace {

// The gadget each bound widget stands for. Asked on every paint and input
// event of every widget (and for each child a resize re-anchors), so kept in
// a table: a named property is searched for among all the class's
// properties by name first.
QHash<const QObject*, TGadget*>& BoundWidgets() {
  static auto* bound = new QHash<const QObject*, TGadget*>;  // outlives every widget
  return *bound;
}

// Binding an object that is already in the table only replaces its gadget; the test keeps it from
// gaining a second destroyed handler.
void BindObject(QObject* object, TGadget* gadget) {
  QHash<const QObject*, TGadget*>& bound = BoundWidgets();
  // A widget Qt deletes with its parent is never unbound: it leaves the
  // table as it goes, before another object can take its address.
  if (!bound.contains(object))
    QObject::connect(object, &QObject::destroyed,
                     [](QObject* gone) { BoundWidgets().remove(gone); });
  bound.insert(object, gadget);
}

// The toolkit's own classes are told apart by their meta-objects, which is
// cheaper than a dynamic_cast (the spinners set and read values and texts on
// every trackbar step); only a class that declares its own meta-object can
// be asked for this way.
template <typename T>
T* WidgetAs(TGadget* gadget) {
  // A class without Q_OBJECT inherits qt_metacast, and the member pointer then has the base
  // class's type. The build stops here instead of letting qobject_cast accept a mere base class.
  static_assert(std::is_same_v<decltype(&T::qt_metacast), void* (T::*)(const char*)>);
  // Null comes back for a null gadget, a proxy with nothing in it, a widget Qt has already deleted
  // (the QPointer is then null) and a widget of another class, so one test of the result covers
  // them.
  TGadget* target = gadget ? gadget->Target() : nullptr;
  if (!target || !target->impl || !target->impl->widget) return nullptr;
  return qobject_cast<T*>(target->impl->widget.data());
}

QWidget* WidgetOf(TGadget* gadget) {
  return WidgetAs<QWidget>(gadget);
}

// Radios are exclusive within their parent, yet "none checked" must stay
// possible, which Qt's auto-exclusivity forbids; so it is done here.
void UncheckSiblingRadios(QRadioButton* radio) {
  // Only direct children of the same parent form a group, so radios in two neighbouring panels
  // leave each other alone.
  if (!radio->parentWidget()) return;
  for (QRadioButton* other :
       radio->parentWidget()->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (other != radio) other->setChecked(false);
  }
}

}  // namespace

// ---- registry and helpers ----

TGadget* GadgetOfWidget(QObject* widget) {
  // An exact match: an inner widget that was not bound gives nullptr. A caller that may start from
  // such a widget climbs the parents, as FocusedGadget does.
  if (!widget) return nullptr;
  return BoundWidgets().value(widget, nullptr);
}

// Without a separate client, impl->client is the widget itself, so code that places children or
// measures the client area needs no special case.
void BindWidget(TGadget* gadget, QWidget* widget, QWidget* client) {
  gadget->impl->widget = widget;
  gadget->impl->client = client ? client : widget;
  BindObject(widget, gadget);
  // A client area (a group's inner panel, a window's client) stands for its
  // gadget too: its input and paint belong to it.
  if (client) BindObject(client, gadget);
}

// Follows proxies, so a child added to a proxy lands in the client area of the gadget behind it.
QWidget* ClientWidgetOf(TGadget* parent) {
  TGadget* target = parent ? parent->Target() : nullptr;
  if (!target || !target->impl) return nullptr;
  return target->impl->client.data();
}

// The owner's kids list shares ownership of the new gadget, while the link back to the parent is a
// plain pointer that Free clears. Without a parent, the returned reference is what keeps the
// gadget alive. A proxy given as parent is replaced by its target, so the child belongs to the
// real gadget.
TGadgetRef AttachGadget(int32_t kind, int32_t style, TGadget* parent, QWidget* widget, int32_t x,
                        int32_t y, int32_t w, int32_t h, QWidget* client) {
  auto gadget = std::make_shared<TGadget>(kind, style);
  BindWidget(gadget.get(), widget, client);
  TGadget* owner = parent ? parent->Target() : nullptr;
  if (owner) {
    gadget->parent = owner;
    owner->kids.push_back(gadget);
  }
  widget->setGeometry(x, y, std::max(0, w), std::max(0, h));
  // Qt does not show a child added to a parent that is already visible, so it is shown here. A
  // gadget without an owner stays hidden until Show.
  if (owner && owner->impl && owner->impl->widget) widget->show();
  return gadget;
}

// Out-of-range parts are clamped, since QColor would otherwise become invalid: (300, -5, 40) gives
// (255, 0, 40).
QColor ColorFromRgb(int32_t r, int32_t g, int32_t b) {
  return QColor(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
}

// Starts from the application's font, so an empty name keeps its family and a size of 0 or less
// keeps its size. A size of 12.4 becomes 12 pixels, and 0.3, which rounds to 0, is raised to 1.
QFont QtFontOf(const TGuiFont& font) {
  QFont f = QApplication::font();
  if (!font.name.empty()) f.setFamily(QString::fromStdString(font.name));
  // Whole pixels: a size in points would follow the desktop's font
  // resolution, which the fixed layouts cannot.
  if (font.size > 0) f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size))));
  f.setBold(font.style & FONT_BOLD);
  f.setItalic(font.style & FONT_ITALIC);
  f.setUnderline(font.style & FONT_UNDERLINE);
  return f;
}

QImage ImageFromPixmap(const TPixmapRef& pixmap) {
  if (!pixmap || !pixmap->pixels || pixmap->width <= 0 || pixmap->height <= 0) return QImage();
  QImage::Format format;
  switch (pixmap->format) {
    case PF_RGBA8888:
      format = QImage::Format_RGBA8888;
      break;
    // Format_ARGB32 describes a 32-bit word, which a little-endian machine stores as the bytes B,
    // G, R, A. Format_RGBA8888 describes the bytes in memory order instead.
    case PF_BGRA8888:
      format = QImage::Format_ARGB32;
      break;
    case PF_RGB888:
      format = QImage::Format_RGB888;
      break;
    case PF_BGR888:
      format = QImage::Format_BGR888;
      break;
    case PF_A8:
      format = QImage::Format_Alpha8;
      break;
    default:
      return QImage();
  }
  // A deep copy: the pixmap may change or go away while the gadget shows it.
  return QImage(pixmap->pixels, pixmap->width, pixmap->height, pixmap->pitch, format).copy();
}

// A panel's picture, made ready to paint: premultiplied ARGB, the form the
// window's back buffer blends without converting. Converted here, once per
// SetPixmap, by a plain loop: Qt converts an RGBA image at every paint, and
// for pictures of a few thousand pixels hands that to its thread pool, whose
// wake-ups cost more than the work (the colour picker repaints several per
// drag step).
QImage PanelImageFromPixmap(const TPixmapRef& pixmap, bool& opaque) {
  // Set on each path: false for a missing picture or an unknown format, true for the three-byte
  // formats, which have no alpha, and otherwise worked out from the pixels below.
  opaque = false;
  if (!pixmap || !pixmap->pixels || pixmap->width <= 0 || pixmap->height <= 0) return QImage();
  const int32_t f = pixmap->format;
  if (f == PF_RGB888 || f == PF_BGR888) opaque = true;
  if (f != PF_RGBA8888 && f != PF_BGRA8888 && f != PF_A8) return ImageFromPixmap(pixmap);
  const int32_t w = pixmap->width;
  QImage image(w, pixmap->height, QImage::Format_ARGB32_Premultiplied);
  // Gathers the alphas by AND: the top byte stays 0xFF only while each pixel so far has full
  // alpha. A single pixel with alpha 0x80 leaves 0x80 there, and the picture does not count as
  // opaque.
  uint32_t alphas = 0xFF000000u;
  for (int32_t y = 0; y < pixmap->height; ++y) {
    const uint8_t* in = pixmap->PixelPtr(0, y);
    auto* out = reinterpret_cast<uint32_t*>(image.scanLine(y));
    // First the words as they are for opaque pixels (bytes B, G, R, A in
    // memory), in a loop the compiler vectorises...
    if (f == PF_A8) {
      // An alpha-only pixel becomes black with that alpha: 0x40 gives 0x40000000. With its colour
      // parts at zero this is already premultiplied, so the later pass does not change it.
      for (int32_t x = 0; x < w; ++x) out[x] = uint32_t(in[x]) << 24;
    } else {
      for (int32_t x = 0; x < w; ++x) {
        uint32_t p;
        std::memcpy(&p, in + 4 * x, 4);
        // Swaps red and blue and leaves green and alpha in place. The bytes 11 22 33 FF (R, G, B,
        // A) load as 0xFF332211 and become 0xFF112233.
        if (f == PF_RGBA8888) p = (p & 0xFF00FF00u) | (p & 0xFFu) << 16 | ((p >> 16) & 0xFFu);
        out[x] = p;
      }
    }
    // Kept per row so that a fully opaque row skips the premultiplying loop, even in a picture
    // that has transparency elsewhere.
    uint32_t rowAlphas = 0xFF000000u;
    for (int32_t x = 0; x < w; ++x) rowAlphas &= out[x];
    alphas &= rowAlphas;
    // ...then premultiplied where a pixel is not opaque.
    if ((rowAlphas & 0xFF000000u) != 0xFF000000u)
      for (int32_t x = 0; x < w; ++x)
        if (qAlpha(out[x]) != 255) out[x] = qPremultiply(out[x]);
  }
  opaque = (alphas & 0xFF000000u) == 0xFF000000u;
  return image;
}

// The ratio is rounded to the nearest whole factor, at least 1: 1.25 gives 1, while 1.5 gives 2. A
// 16 by 16 icon at factor 2 becomes 32 by 32 device pixels.
QImage ScaledForScreen(const QImage& image, qreal ratio) {
  const int factor = std::max(1, static_cast<int>(std::lround(ratio)));
  if (factor == 1 || image.isNull()) return image;
  // Each pixel becomes a square of whole device pixels: the pictures are
  // drawn pixel by pixel and would blur if the painter stretched them.
  QImage scaled = image.scaled(image.width() * factor, image.height() * factor,
                               Qt::IgnoreAspectRatio, Qt::FastTransformation);
  // Without this mark the painter would take the extra pixels for a larger picture and draw it at
  // twice or three times its size.
  scaled.setDevicePixelRatio(factor);
  return scaled;
}

// A size of 0 or less is replaced by GUIFONT_PIXELS here, whereas LoadGuiFont stores the size as
// given and leaves such a value for QtFontOf to ignore.
TGuiFontRef LookupGuiFont(int32_t kind, double size, int32_t style) {
  auto font = std::make_shared<TGuiFont>();
  // The system and sans-serif kinds are the interface font.
  if (kind == GUIFONT_MONOSPACED)
    font->name = QFontDatabase::systemFont(QFontDatabase::FixedFont).family().toStdString();
  font->size = size > 0 ? size : GUIFONT_PIXELS;
  font->style = style;
  return font;
}

// Does not check that the family exists, so the result is not null for an unknown name; Qt picks a
// substitute when the font is used.
TGuiFontRef LoadGuiFont(const std::string& name, double size, int32_t style) {
  auto font = std::make_shared<TGuiFont>();
  font->name = name;
  font->size = size;
  font->style = style;
  return font;
}

// Cuts the strip into squares whose side is its height. A strip of 70 by 16 gives icons at 0, 16,
// 32 and 48; the next would end at 80, so the last 6 columns are dropped. A missing strip, or one
// narrower than it is high, gives an empty set of icons, not null.
TIconStripRef LoadIconStrip(const TPixmapRef& strip) {
  auto icons = std::make_shared<TIconStrip>();
  if (!strip || strip->height <= 0 || strip->width < strip->height) return icons;
  icons->size = strip->height;
  for (int32_t x = 0; x + strip->height <= strip->width; x += strip->height)
    icons->icons.push_back(strip->Window(x, 0, strip->height, strip->height));
  return icons;
}

// ---- TGadget ----

TGadget::TGadget(int32_t kind_, int32_t style_)
    : kind(kind_), style(style_), impl(std::make_unique<TGadgetImpl>()) {}

// Unbinds and releases the Qt objects of a gadget. Deleted later: the gadget
// may go away inside a callback of its own widget. At exit, once the toolkit
// is torn down, they are only let go of.
static void ReleaseToolkitObjects(TGadgetImpl& impl) {
  // The table entries go at once although the widget is deleted later: events that reach the
  // widget in between must not find a gadget that may be gone.
  if (!ToolkitTornDown()) {
    if (impl.client) BoundWidgets().remove(impl.client.data());
    if (impl.widget) {
      BoundWidgets().remove(impl.widget.data());
      // deleteLater acts when control returns to the event loop, so the widget is hidden now to
      // leave the screen without that delay.
      impl.widget->hide();
      impl.widget->deleteLater();
    }
    if (impl.action) impl.action->deleteLater();
    if (impl.menu) impl.menu->deleteLater();
  }
  // With the pointers cleared, later calls on the gadget find no widget and do nothing. The
  // destructor can therefore run this again after Free.
  impl.widget.clear();
  impl.client.clear();
  impl.action.clear();
  impl.menu.clear();
}

TGadget::~TGadget() {
  if (impl) ReleaseToolkitObjects(*impl);
}

// The limit of 16 steps keeps a ring of proxies from looping for ever. The result is null when a
// proxy has nothing in it, which is why the operations below test it before touching impl.
TGadget* TGadget::Target() {
  TGadget* g = this;
  // A proxy may stand for another proxy.
  for (int depth = 0; g && g->kind == GADGET_PROXY && depth < 16; ++depth)
    g = static_cast<TProxyGadget*>(g)->inner.get();
  return g;
}

// The opposite direction to Target: climbs from an inner gadget to its outermost proxy, so that
// the program sees events from the gadget it holds. The gadget must be owned by a shared_ptr.
TGadgetRef TGadget::EventSource() {
  if (TGadgetRef owner = proxyOwner.lock()) return owner->EventSource();
  return shared_from_this();
}

// The old inner gadget is unlinked first, so its events carry its own identity again. The proxy
// owns the inner gadget, and the link back is weak, so the two do not keep each other alive.
void TProxyGadget::SetProxy(const TGadgetRef& innerGadget) {
  if (inner) inner->proxyOwner.reset();
  inner = innerGadget;
  if (inner) inner->proxyOwner = std::static_pointer_cast<TGadget>(shared_from_this());
}

void TGadget::SetShape(int32_t x, int32_t y, int32_t w, int32_t h) {
  TGadget* t = Target();
  if (!t || !t->impl->widget) return;
  if (t->kind == GADGET_WINDOW) {
    auto* window = static_cast<QuWindow*>(t->impl->widget.data());
    if (!(window->flags & WINDOW_CLIENTCOORDS)) {
      window->SetOuterShape(x, y, w, h);
      return;
    }
    window->SetClientShape(x, y, w, h);
    return;
  }
  QRect rect(x, y, std::max(0, w), std::max(0, h));
  t->impl->widget->setGeometry(rect);
  // A move by the program becomes the new basis for anchoring. With the old rectangle still
  // recorded, the next resize of the parent would put the control back where it was.
  if (t->impl->anchored) {
    t->impl->anchorRect = rect;
    if (QWidget* p = t->impl->widget->parentWidget()) t->impl->anchorParentSize = p->size();
  }
}

// A window reports the position of its outer frame; other gadgets report theirs within the parent
// widget. A gadget without a widget gives 0, which cannot be told from a real 0.
int32_t TGadget::X() {
  TGadget* t = Target();
  if (!t || !t->impl->widget) return 0;
  if (t->kind == GADGET_WINDOW)
    return static_cast<QuWindow*>(t->impl->widget.data())->OuterGeometry().x();
  return t->impl->widget->x();
}

int32_t TGadget::Y() {
  TGadget* t = Target();
  if (!t || !t->impl->widget) return 0;
  if (t->kind == GADGET_WINDOW)
    return static_cast<QuWindow*>(t->impl->widget.data())->OuterGeometry().y();
  return t->impl->widget->y();
}

int32_t TGadget::Width() {
  TGadget* t = Target();
  if (!t || !t->impl->widget) return 0;
  if (t->kind == GADGET_WINDOW)
    return static_cast<QuWindow*>(t->impl->widget.data())->ShapeSize().width();
  return t->impl->widget->width();
}

int32_t TGadget::Height() {
  TGadget* t = Target();
  if (!t || !t->impl->widget) return 0;
  if (t->kind == GADGET_WINDOW)
    return static_cast<QuWindow*>(t->impl->widget.data())->ShapeSize().height();
  return t->impl->widget->height();
}

// For gadgets with an inner panel this is the room children have, which may be less than Width. If
// the client has gone, the widget's own size stands in.
int32_t TGadget::ClientWidth() {
  TGadget* t = Target();
  if (!t || !t->impl->widget) return 0;
  if (t->kind == GADGET_WINDOW)
    return static_cast<QuWindow*>(t->impl->widget.data())->ClientSize().width();
  return t->impl->client ? t->impl->client->width() : t->impl->widget->width();
}

int32_t TGadget::ClientHeight() {
  TGadget* t = Target();
  if (!t || !t->impl->widget) return 0;
  if (t->kind == GADGET_WINDOW)
    return static_cast<QuWindow*>(t->impl->widget.data())->ClientSize().height();
  return t->impl->client ? t->impl->client->height() : t->impl->widget->height();
}

// The order is left, right, top, bottom, and ApplyChildLayouts reads the entries as the pairs 0, 1
// and 2, 3. The present geometry is recorded too, so the control should have its shape before this
// call, or get it later through SetShape.
void TGadget::SetLayout(int32_t left, int32_t right, int32_t top, int32_t bottom) {
  TGadget* t = Target();
  if (!t || !t->impl->widget || t->kind == GADGET_WINDOW) return;
  t->impl->edges[0] = left;
  t->impl->edges[1] = right;
  t->impl->edges[2] = top;
  t->impl->edges[3] = bottom;
  t->impl->anchored = true;
  t->impl->anchorRect = t->impl->widget->geometry();
  QWidget* p = t->impl->widget->parentWidget();
  // Without a parent the recorded size is empty, and ApplyChildLayouts passes over the control.
  t->impl->anchorParentSize = p ? p->size() : QSize();
}

namespace {

// One axis of the anchoring: the new start and length from the distances
// recorded when the layout was set.
void AnchorAxis(int32_t startEdge, int32_t endEdge, int start0, int length0, int parent0,
                int parent, int& start, int& length) {
  // The distance from the control's end to the parent's end. For a control at 150 with length 40
  // in a parent of 200 it is 10. If the parent grows to 300 and the end is aligned, the new end is
  // 290: a free start moves to 250 and keeps the length 40, while an aligned start stays at 150
  // and the length grows to 140.
  int endGap0 = parent0 - (start0 + length0);
  start = start0;
  length = length0;
  // Scales with the parent: a start of 150 in 200 becomes 225 in 300. The test on parent0 prevents
  // a division by zero.
  if (startEdge == EDGE_RELATIVE && parent0 > 0)
    start = static_cast<int>(std::lround(double(start0) * parent / parent0));
  int end = start + length;
  if (endEdge == EDGE_ALIGNED) {
    end = parent - endGap0;
  } else if (endEdge == EDGE_RELATIVE && parent0 > 0) {
    end = static_cast<int>(std::lround(double(start0 + length0) * parent / parent0));
  } else {
    // With the far end tied to nothing, the original length stays, so a relative start moves the
    // control without stretching it.
    return;
  }
  if (startEdge == EDGE_FREE) {
    start = end - length0;  // only the far edge is tied: the control moves
  }
  // A parent shrunk too far would give a negative length: in the example above, a parent of 100
  // puts the end at 90, before the start at 150, and the length becomes 0.
  length = std::max(0, end - start);
}

}  // namespace

// Works from the rectangles recorded by SetLayout and SetShape, not from the present ones.
// Rounding therefore does not add up over many resizes, and a control squeezed to nothing returns
// when the parent grows.
void ApplyChildLayouts(QWidget* parentClient) {
  for (QObject* child : parentClient->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    // Owned dialogs and tool windows are children in Qt as well, but they have their own place on
    // the screen and must not move with the layout.
    if (!widget || widget->isWindow()) continue;
    TGadget* gadget = GadgetOfWidget(widget);
    if (!gadget || !gadget->impl->anchored || gadget->impl->anchorParentSize.isEmpty()) continue;
    const TGadgetImpl& im = *gadget->impl;
    int x, w, y, h;
    AnchorAxis(im.edges[0], im.edges[1], im.anchorRect.x(), im.anchorRect.width(),
               im.anchorParentSize.width(), parentClient->width(), x, w);
    AnchorAxis(im.edges[2], im.edges[3], im.anchorRect.y(), im.anchorRect.height(),
               im.anchorParentSize.height(), parentClient->height(), y, h);
    // Set on the widget directly: SetShape would record this result as the new basis and lose the
    // original distances.
    widget->setGeometry(x, y, w, h);
  }
}

void TGadget::Show() {
  TGadget* t = Target();
  if (!t) return;
  if (t->kind == GADGET_MENU) {
    if (t->impl->action) t->impl->action->setVisible(true);
    return;
  }
  if (t->impl->widget) t->impl->widget->show();
}

void TGadget::Hide() {
  TGadget* t = Target();
  if (!t) return;
  if (t->kind == GADGET_MENU) {
    if (t->impl->action) t->impl->action->setVisible(false);
    return;
  }
  if (t->impl->widget) t->impl->widget->hide();
}

// For a button that is shown inside a hidden panel, the recursive question gives true and the
// plain one false, since isHidden looks at the widget's own state. A gadget without a widget
// counts as hidden.
bool TGadget::Hidden(bool recursive) {
  TGadget* t = Target();
  if (!t || !t->impl->widget) return true;
  if (recursive) return !t->impl->widget->isVisible();
  return t->impl->widget->isHidden();
}

namespace {

// Disabling a window only makes it refuse input: disabling its widgets would
// repaint them all greyed, and disabling the window widget would take its
// owned tool windows and dialogs with it.
void SetGadgetEnabled(TGadget* t, bool enabled) {
  if (!t) return;
  // A menu gadget with an action is switched through it; one without falls back to its widget, if
  // it has one.
  if (t->kind == GADGET_MENU) {
    if (t->impl->action)
      t->impl->action->setEnabled(enabled);
    else if (t->impl->widget)
      t->impl->widget->setEnabled(enabled);
    return;
  }
  if (!t->impl->widget) return;
  if (t->kind == GADGET_WINDOW) {
    static_cast<QuWindow*>(t->impl->widget.data())->takesNoInput = !enabled;
    return;
  }
  t->impl->widget->setEnabled(enabled);
}

}  // namespace

void TGadget::Enable() {
  SetGadgetEnabled(Target(), true);
}
void TGadget::Disable() {
  SetGadgetEnabled(Target(), false);
}

bool TGadget::Disabled(bool recursive) {
  TGadget* t = Target();
  if (!t) return true;
  if (t->kind == GADGET_MENU && t->impl->action) return !t->impl->action->isEnabled();
  QWidget* w = t->impl->widget.data();
  if (!w) return true;
  // Answers from the flag SetGadgetEnabled keeps, because the window widget itself stays enabled
  // in Qt.
  if (t->kind == GADGET_WINDOW) return static_cast<QuWindow*>(w)->takesNoInput;
  // WA_ForceDisabled marks a widget that was disabled itself, as opposed to one that inherits it
  // from a parent. The recursive answer must also ask about the window, as a disabled window
  // leaves its widgets enabled.
  return recursive ? !w->isEnabled() || InDisabledWindow(w)
                   : w->testAttribute(Qt::WA_ForceDisabled);
}

void TGadget::Free() {
  // Set before anything else so that a repeated call ends here. Freeing a proxy frees its inner
  // gadget, which in turn frees its proxy: that second call returns at once instead of recursing.
  if (freed) return;
  freed = true;
  // Leaving the parent's list may drop the last other reference, which would destroy the gadget in
  // the middle of this function.
  TGadgetRef keep = shared_from_this();
  // Loops over a copy because each kid takes itself out of the kids list while it is freed, which
  // would invalidate the iteration.
  for (const TGadgetRef& kid : std::vector<TGadgetRef>(kids)) kid->Free();
  kids.clear();
  if (kind == GADGET_PROXY) {
    auto* proxy = static_cast<TProxyGadget*>(this);
    if (proxy->inner) proxy->inner->Free();
    proxy->inner.reset();
  }
  ReleaseToolkitObjects(*impl);
  impl->scrollClient.reset();
  impl->pixmapSource.reset();
  if (parent) {
    auto& siblings = parent->kids;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    parent = nullptr;
  }
  // The proxy standing for this gadget goes with it.
  if (TGadgetRef proxy = proxyOwner.lock()) proxy->Free();
  // Last, while `keep` holds this gadget: the extra may be the group that
  // owns it.
  TObjectRef dropped = std::move(extra);
}

// A canvas is drawn by the program, so it asks for a render. For other widgets update() only
// queues a paint, and several calls before it runs are merged into one.
void TGadget::Redraw() {
  TGadget* t = Target();
  if (t && t->kind == GADGET_CANVAS)
    RequestCanvasRender(t);
  else if (QWidget* w = WidgetOf(this))
    w->update();
}

void TGadget::Activate() {
  TGadget* t = Target();
  if (!t || !t->impl->widget) return;
  if (t->kind == GADGET_WINDOW) {
    // A window with the keyboard stands in front already. Asked again, some
    // window managers mark it as wanting the user's attention: icewm one
    // raised, dwm one asked for that it did not give the keyboard itself.
    // The X server tells: on a busy machine Qt may not have read yet that
    // the window manager gave the window the keyboard.
    QWidget* window = t->impl->widget.data();
    if (HoldsKeyboard(window)) return;
    window->raise();
    window->activateWindow();
    return;
  }
  t->impl->widget->setFocus(Qt::OtherFocusReason);
}

// Asks about the gadget's own widget; FocusedGadget can also name a gadget when the focus is on an
// unbound widget inside it.
bool TGadget::HasFocus() {
  QWidget* w = WidgetOf(this);
  return w && w->hasFocus();
}

// Composite controls may give the focus to an inner widget, so the search climbs to the nearest
// bound one. It stops at the window: a dialog's owner is its parent in Qt but does not have the
// focus.
TGadgetRef FocusedGadget() {
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
    if (TGadget* g = GadgetOfWidget(w)) return g->EventSource();
    if (w->isWindow()) break;
  }
  return nullptr;
}

void TGadget::SetTooltip(const std::string& text) {
  TGadget* t = Target();
  if (!t) return;
  if (t->impl->action)
    t->impl->action->setToolTip(QString::fromStdString(text));
  else if (t->impl->widget)
    t->impl->widget->setToolTip(QString::fromStdString(text));
}

void TGadget::SetColor(int32_t r, int32_t g, int32_t b) {
  TGadget* t = Target();
  if (!t || !t->impl->widget) return;
  t->impl->hasColor = true;
  t->impl->color = ColorFromRgb(r, g, b);
  // A window's colour goes on its client panel, the area the program fills.
  QWidget* w = t->kind == GADGET_WINDOW ? t->impl->client.data() : t->impl->widget.data();
  QPalette palette = w->palette();
  // Kinds of widget take their background from different roles: Window for plain areas, Base for
  // text fields and lists, Button for buttons. Setting the three lets one call serve them.
  palette.setColor(QPalette::Window, t->impl->color);
  palette.setColor(QPalette::Base, t->impl->color);
  palette.setColor(QPalette::Button, t->impl->color);
  w->setPalette(palette);
  // Panels paint their colour themselves (under their pixmap).
  w->setAutoFillBackground(t->kind != GADGET_PANEL);
  if (auto* panel = dynamic_cast<QuPanel*>(w)) panel->UpdateOpaqueness();
  w->update();
}

void TGadget::RemoveColor() {
  TGadget* t = Target();
  if (!t || !t->impl->widget) return;
  t->impl->hasColor = false;
  QWidget* w = t->kind == GADGET_WINDOW ? t->impl->client.data() : t->impl->widget.data();
  // An empty palette makes the widget inherit its colours again, which includes a text colour set
  // on the same widget.
  w->setPalette(QPalette());
  w->setAutoFillBackground(false);
  if (auto* panel = dynamic_cast<QuPanel*>(w)) panel->UpdateOpaqueness();
  w->update();
}

void TGadget::SetTextColor(int32_t r, int32_t g, int32_t b) {
  QWidget* w = WidgetOf(this);
  if (!w) return;
  // Starts from the present palette so that a background set by SetColor stays. Three roles are
  // set because labels, fields and buttons each draw their text from a different one.
  QPalette palette = w->palette();
  QColor c = ColorFromRgb(r, g, b);
  palette.setColor(QPalette::WindowText, c);
  palette.setColor(QPalette::Text, c);
  palette.setColor(QPalette::ButtonText, c);
  w->setPalette(palette);
}

void TGadget::SetFont(const TGuiFontRef& font) {
  if (QWidget* w = WidgetOf(this); w && font) w->setFont(QtFontOf(*font));
}

void TGadget::SetText(const std::string& text) {
  TGadget* t = Target();
  if (!t) return;
  QString q = QString::fromStdString(text);
  // A gadget with an action has its text there, so this comes before the widget is looked at.
  if (t->impl->action) {
    t->impl->action->setText(q);
    return;
  }
  QWidget* w = t->impl->widget;
  if (!w) return;
  // Keeps the widget from reporting the program's own change as if the user had typed it. The
  // setters for state, range, value and items block signals for the same reason.
  const QSignalBlocker blocker(w);
  if (auto* b = qobject_cast<QAbstractButton*>(w))
    b->setText(q);
  else if (auto* l = qobject_cast<QLabel*>(w)) {
    // The text is escaped before it goes into the link, so "a<b" shows as written instead of being
    // read as markup. Text() turns the markup back into the plain text.
    if (t->kind == GADGET_HYPERLINK)
      l->setText(QStringLiteral("<a href=\"link\">%1</a>").arg(q.toHtmlEscaped()));
    else
      l->setText(q);
  } else if (auto* f = qobject_cast<QLineEdit*>(w))
    f->setText(q);
  else if (auto* a = qobject_cast<QPlainTextEdit*>(w))
    a->setPlainText(q);
  else if (auto* g = qobject_cast<QGroupBox*>(w))
    g->setTitle(q);
  else if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable())
    c->setEditText(q);
  else if (t->kind == GADGET_WINDOW)
    w->setWindowTitle(q);
}

std::string TGadget::Text() {
  TGadget* t = Target();
  if (!t) return {};
  if (t->impl->action) return t->impl->action->text().toStdString();
  QWidget* w = t->impl->widget;
  if (!w) return {};
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text().toStdString();
  if (auto* f = qobject_cast<QLineEdit*>(w)) return f->text().toStdString();
  if (auto* a = qobject_cast<QPlainTextEdit*>(w)) return a->toPlainText().toStdString();
  if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title().toStdString();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText().toStdString();
  if (auto* l = qobject_cast<QLabel*>(w)) {
    if (t->kind == GADGET_HYPERLINK) {
      // The label holds the link markup built by SetText; reading it through a document gives back
      // the words alone, with escapes such as &lt; undone.
      QTextDocument doc;
      doc.setHtml(l->text());
      return doc.toPlainText().toStdString();
    }
    return l->text().toStdString();
  }
  if (t->kind == GADGET_WINDOW) return w->windowTitle().toStdString();
  return {};
}

void TGadget::SetState(int32_t state) {
  if (auto* b = WidgetAs<QAbstractButton>(this)) {
    const QSignalBlocker blocker(b);
    // The other radios are cleared before this one is checked. State 0 skips this and may leave
    // the whole group unchecked.
    if (state && qobject_cast<QRadioButton*>(b))
      UncheckSiblingRadios(static_cast<QRadioButton*>(b));
    // The low three bits of the style hold the kind of button. Push-like radios are QPushButtons,
    // which UncheckSiblingRadios does not find, so they are cleared here. The test on each
    // sibling's style leaves ordinary push buttons in the same parent as they are.
    if (state && (Target()->style & 7) == BUTTON_RADIO && (Target()->style & BUTTON_PUSHLIKE)) {
      for (auto* other :
           b->parentWidget()->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (other != b && GadgetOfWidget(other) &&
            (GadgetOfWidget(other)->style & 7) == BUTTON_RADIO)
          other->setChecked(false);
    }
    b->setChecked(state != 0);
  }
}

int32_t TGadget::State() {
  auto* b = WidgetAs<QAbstractButton>(this);
  return b && b->isChecked() ? 1 : 0;
}

void TGadget::SetPixmap(const TPixmapRef& pixmap, int32_t flags) {
  TGadget* t = Target();
  if (!t || !t->impl->widget) return;
  // The conversion fills pixmapOpaque as it goes, and enlarging whole pixels does not alter that
  // answer. A null pixmap gives a null image, which removes the picture.
  t->impl->pixmap = ScaledForScreen(PanelImageFromPixmap(pixmap, t->impl->pixmapOpaque),
                                    t->impl->widget->devicePixelRatioF());
  // Kept so that Pixmap() returns the very object it was given. The panel shows a converted copy,
  // so later changes to the source's pixels appear only after another SetPixmap.
  t->impl->pixmapSource = pixmap;
  t->impl->pixmapFlags = flags;
  // Comes after the image and its opaque flag are stored, so that the panel judges the new picture
  // and not the old one.
  if (auto* panel = dynamic_cast<QuPanel*>(t->impl->widget.data())) panel->UpdateOpaqueness();
  t->impl->widget->update();
}

TPixmapRef TGadget::Pixmap() {
  TGadget* t = Target();
  return t ? t->impl->pixmapSource : nullptr;
}

void TGadget::SetRange(int32_t low, int32_t high) {
  if (auto* s = WidgetAs<QAbstractSlider>(this)) {
    const QSignalBlocker blocker(s);
    // Bounds given in reverse are put in order: 10 and 0 give the range 0 to 10. Qt moves a value
    // outside the new range to the nearest bound, and the blocker keeps that quiet.
    s->setRange(std::min(low, high), std::max(low, high));
  }
}

void TGadget::SetValue(int32_t value) {
  if (auto* s = WidgetAs<QAbstractSlider>(this)) {
    const QSignalBlocker blocker(s);
    // Qt holds the value within the range: 15 in a range of 0 to 10 becomes 10. Set the range
    // first, or a value meant for the new range is cut to the old one.
    s->setValue(value);
  }
}

int32_t TGadget::Value() {
  auto* s = WidgetAs<QAbstractSlider>(this);
  return s ? s->value() : 0;
}

// The context is stored as a plain pointer and not owned, so it must live for as long as the
// filter is set.
void TGadget::SetFilter(TKeyFilter filter, TObject* context) {
  TGadget* t = Target();
  if (!t) return;
  t->impl->filter = filter;
  t->impl->filterContext = context;
}

void TGadget::SelectAll() {
  if (auto* f = WidgetAs<QLineEdit>(this))
    f->selectAll();
  else if (auto* a = WidgetAs<QPlainTextEdit>(this))
    a->selectAll();
}

void TGadget::SetSelection(int32_t position, int32_t length) {
  if (auto* f = WidgetAs<QLineEdit>(this)) {
    f->setSelection(position, length);
  } else if (auto* a = WidgetAs<QPlainTextEdit>(this)) {
    QTextCursor cursor = a->textCursor();
    // characterCount includes the final paragraph mark: for "hello" it is 6, and the last valid
    // position is 5. Position 2 with length 10 is thus cut to 2 through 5, because QTextCursor
    // refuses positions beyond the end.
    int end = static_cast<int>(a->document()->characterCount()) - 1;
    cursor.setPosition(std::clamp(position, 0, end));
    // The first setPosition placed the anchor as well; KeepAnchor now moves only the cursor, and
    // the text between them becomes the selection.
    cursor.setPosition(std::clamp(position + length, 0, end), QTextCursor::KeepAnchor);
    a->setTextCursor(cursor);
  }
}

// With a selection this is its start, wherever the caret stands, so that together with
// SelectionLength it gives the pair SetSelection takes.
int32_t TGadget::CursorPosition() {
  if (auto* f = WidgetAs<QLineEdit>(this))
    return f->hasSelectedText() ? f->selectionStart() : f->cursorPosition();
  if (auto* a = WidgetAs<QPlainTextEdit>(this)) return a->textCursor().selectionStart();
  return 0;
}

int32_t TGadget::SelectionLength() {
  if (auto* f = WidgetAs<QLineEdit>(this)) return static_cast<int32_t>(f->selectedText().size());
  if (auto* a = WidgetAs<QPlainTextEdit>(this)) {
    QTextCursor c = a->textCursor();
    return c.selectionEnd() - c.selectionStart();
  }
  return 0;
}

// ---- items ----

namespace {

QIcon IconOf(TGadget* t, int32_t icon) {
  // An index of -1 or one past the end of the strip means no icon and is not an error.
  if (!t->impl->iconStrip || icon < 0 ||
      icon >= static_cast<int32_t>(t->impl->iconStrip->icons.size()))
    return QIcon();
  const qreal ratio = t->impl->widget ? t->impl->widget->devicePixelRatioF() : qreal(1);
  return QIcon(
      QPixmap::fromImage(ScaledForScreen(ImageFromPixmap(t->impl->iconStrip->icons[icon]), ratio)));
}

}  // namespace

// Items get their icon when they are added or modified, so the strip has to be set before them;
// existing items keep the icons they have. The icon size is in interface pixels and holds for
// enlarged icons too.
void TGadget::SetIconStrip(const TIconStripRef& strip) {
  TGadget* t = Target();
  if (!t) return;
  t->impl->iconStrip = strip;
  if (auto* c = WidgetAs<QComboBox>(this); c && strip && strip->size > 0)
    c->setIconSize(QSize(strip->size, strip->size));
  if (auto* l = WidgetAs<QListWidget>(this); l && strip && strip->size > 0)
    l->setIconSize(QSize(strip->size, strip->size));
}

void TGadget::AddItem(const std::string& text, int32_t flags, int32_t icon,
                      const std::string& tooltip, TObjectRef itemExtra) {
  TGadget* t = Target();
  if (!t) return;
  QString q = QString::fromStdString(text);
  if (auto* c = WidgetAs<QComboBox>(this)) {
    const QSignalBlocker blocker(c);
    c->addItem(IconOf(t, icon), q);
    int index = c->count() - 1;
    if (!tooltip.empty()) c->setItemData(index, QString::fromStdString(tooltip), Qt::ToolTipRole);
    // itemExtras runs parallel to the widget's items: whatever adds, removes or clears an item
    // must do the same here, or ItemExtra returns the object of another item.
    t->impl->itemExtras.push_back(std::move(itemExtra));
    // Qt selects the first item added to an empty combo box by itself. That is undone, so nothing
    // is selected until the program or the user chooses.
    if (flags & GADGETITEM_SELECTED)
      c->setCurrentIndex(index);
    else if (index == 0)
      c->setCurrentIndex(-1);
  } else if (auto* l = WidgetAs<QListWidget>(this)) {
    const QSignalBlocker blocker(l);
    // Passing the list to the constructor appends the item and makes the list its owner.
    auto* item = new QListWidgetItem(IconOf(t, icon), q, l);
    if (!tooltip.empty()) item->setToolTip(QString::fromStdString(tooltip));
    t->impl->itemExtras.push_back(std::move(itemExtra));
    if (flags & GADGETITEM_SELECTED) l->setCurrentItem(item);
  }
}

// Replaces text, icon, tooltip and extra together, so an empty tooltip removes the old one.
// Without GADGETITEM_SELECTED the selection stays as it is; the flag does not work in reverse.
void TGadget::ModifyItem(int32_t index, const std::string& text, int32_t flags, int32_t icon,
                         const std::string& tooltip, TObjectRef itemExtra) {
  TGadget* t = Target();
  if (!t || index < 0 || index >= CountItems()) return;
  QString q = QString::fromStdString(text);
  t->impl->itemExtras[index] = std::move(itemExtra);
  if (auto* c = WidgetAs<QComboBox>(this)) {
    const QSignalBlocker blocker(c);
    c->setItemText(index, q);
    c->setItemIcon(index, IconOf(t, icon));
    c->setItemData(index, QString::fromStdString(tooltip), Qt::ToolTipRole);
    if (flags & GADGETITEM_SELECTED) c->setCurrentIndex(index);
  } else if (auto* l = WidgetAs<QListWidget>(this)) {
    const QSignalBlocker blocker(l);
    QListWidgetItem* item = l->item(index);
    item->setText(q);
    item->setIcon(IconOf(t, icon));
    item->setToolTip(QString::fromStdString(tooltip));
    if (flags & GADGETITEM_SELECTED) l->setCurrentRow(index);
  }
}

void TGadget::RemoveItem(int32_t index) {
  TGadget* t = Target();
  if (!t || index < 0 || index >= CountItems()) return;
  // Erasing moves the later extras down as the items themselves move: after item 1 of three is
  // removed, what was at 2 is found at 1 in both.
  t->impl->itemExtras.erase(t->impl->itemExtras.begin() + index);
  if (auto* c = WidgetAs<QComboBox>(this)) {
    const QSignalBlocker blocker(c);
    c->removeItem(index);
  } else if (auto* l = WidgetAs<QListWidget>(this)) {
    const QSignalBlocker blocker(l);
    // takeItem removes the item from the list and hands over its ownership, so it has to be
    // deleted here.
    delete l->takeItem(index);
  }
}

void TGadget::ClearItems() {
  TGadget* t = Target();
  if (!t) return;
  t->impl->itemExtras.clear();
  if (auto* c = WidgetAs<QComboBox>(this)) {
    const QSignalBlocker blocker(c);
    c->clear();
  } else if (auto* l = WidgetAs<QListWidget>(this)) {
    const QSignalBlocker blocker(l);
    l->clear();
  }
}

int32_t TGadget::CountItems() {
  if (auto* c = WidgetAs<QComboBox>(this)) return c->count();
  if (auto* l = WidgetAs<QListWidget>(this)) return l->count();
  return 0;
}

void TGadget::SelectItem(int32_t index) {
  if (auto* c = WidgetAs<QComboBox>(this)) {
    const QSignalBlocker blocker(c);
    // An index out of range, not just -1, clears the selection.
    c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
  } else if (auto* l = WidgetAs<QListWidget>(this)) {
    const QSignalBlocker blocker(l);
    if (index >= 0 && index < l->count()) {
      l->setCurrentRow(index);
    } else {
      // A list tracks its current row and its selected rows separately, so both are cleared.
      l->setCurrentRow(-1);
      l->clearSelection();
    }
  }
}

int32_t TGadget::SelectedItem() {
  if (auto* c = WidgetAs<QComboBox>(this)) return c->currentIndex();
  if (auto* l = WidgetAs<QListWidget>(this)) {
    // The current item may be one that only has the keyboard position; it counts here only if it
    // is selected too.
    QListWidgetItem* item = l->currentItem();
    return item && item->isSelected() ? l->row(item) : -1;
  }
  return -1;
}

// An index out of range gives an empty string, the same as an item without text; CountItems tells
// the two apart.
std::string TGadget::ItemText(int32_t index) {
  if (auto* c = WidgetAs<QComboBox>(this); c && index >= 0 && index < c->count())
    return c->itemText(index).toStdString();
  if (auto* l = WidgetAs<QListWidget>(this); l && index >= 0 && index < l->count())
    return l->item(index)->text().toStdString();
  return {};
}

TObjectRef TGadget::ItemExtra(int32_t index) {
  TGadget* t = Target();
  if (!t || index < 0 || index >= static_cast<int32_t>(t->impl->itemExtras.size())) return nullptr;
  return t->impl->itemExtras[index];
}

// ---- scroll panels ----

TGadgetRef TGadget::ScrollClient() {
  TGadget* t = Target();
  return t ? t->impl->scrollClient : nullptr;
}

void TGadget::SetScrollClientSize(int32_t w, int32_t h) {
  TGadget* t = Target();
  if (!t || !t->impl->scrollClient) return;
  // Resizes the inner client, not the scroll panel itself, whose visible size is set by SetShape.
  // Negative measures become 0.
  if (QWidget* c = t->impl->scrollClient->impl->widget) c->resize(std::max(0, w), std::max(0, h));
  if (auto* area = dynamic_cast<QuScrollArea*>(t->impl->widget.data())) area->FitClientWidth();
}

void TGadget::ScrollTo(int32_t x, int32_t y) {
  if (auto* area = WidgetAs<QScrollArea>(this)) {
    // The scroll bars limit the position: if the vertical bar ends at 300, asking for 400 gives
    // 300. ScrollX and ScrollY return what was reached, not what was asked.
    area->horizontalScrollBar()->setValue(x);
    area->verticalScrollBar()->setValue(y);
  }
}

int32_t TGadget::ScrollX() {
  auto* area = WidgetAs<QScrollArea>(this);
  return area ? area->horizontalScrollBar()->value() : 0;
}

int32_t TGadget::ScrollY() {
  auto* area = WidgetAs<QScrollArea>(this);
  return area ? area->verticalScrollBar()->value() : 0;
}

void TGadget::SetPointerHidden(bool hidden) {
  // Showing the pointer again removes the widget's own cursor instead of setting an arrow, so it
  // follows its parent's cursor.
  if (QWidget* w = WidgetOf(this)) {
    if (hidden)
      w->setCursor(Qt::BlankCursor);
    else
      w->unsetCursor();
  }
}
