// Gadget operations on Qt widgets, and the panel, canvas and control classes.
#include <QApplication>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QPainter>
#include <QTextDocument>
#include <QUrl>
#include <cmath>

#include "platform/gui_application.h"
#include "platform/gui_requesters.h"
#include "platform/gui_windows.h"
#include "platform/qt/qt_canvas_access.h"
#include "platform/qt/qt_widgets.h"

namespace {

const char* const GadgetProperty = "quilloraGadget";

template <typename T>
T* WidgetAs(TGadget* gadget) {
  TGadget* target = gadget ? gadget->Target() : nullptr;
  if (!target || !target->impl || !target->impl->widget) return nullptr;
  return dynamic_cast<T*>(target->impl->widget.data());
}

QWidget* WidgetOf(TGadget* gadget) {
  return WidgetAs<QWidget>(gadget);
}

void EmitAction(TGadget* gadget, int32_t id, int32_t data, const std::string& text = {}) {
  if (!gadget) return;
  EmitFromToolkit(TEvent::Make(id, gadget->EventSource(), data, 0, 0, 0, nullptr, text));
}

// Radios are exclusive within their parent, yet "none checked" must stay
// possible, which Qt's auto-exclusivity forbids; so it is done here.
void UncheckSiblingRadios(QRadioButton* radio) {
  if (!radio->parentWidget()) return;
  for (QRadioButton* other :
       radio->parentWidget()->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (other != radio) other->setChecked(false);
  }
}

}  // namespace

// ---- registry and helpers ----

TGadget* GadgetOfWidget(QObject* widget) {
  if (!widget) return nullptr;
  QVariant v = widget->property(GadgetProperty);
  if (!v.isValid()) return nullptr;
  return reinterpret_cast<TGadget*>(v.value<quintptr>());
}

void BindWidget(TGadget* gadget, QWidget* widget, QWidget* client) {
  gadget->impl->widget = widget;
  gadget->impl->client = client ? client : widget;
  widget->setProperty(GadgetProperty, QVariant::fromValue(reinterpret_cast<quintptr>(gadget)));
}

QWidget* ClientWidgetOf(TGadget* parent) {
  TGadget* target = parent ? parent->Target() : nullptr;
  if (!target || !target->impl) return nullptr;
  return target->impl->client.data();
}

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
  if (owner && owner->impl && owner->impl->widget) widget->show();
  return gadget;
}

QColor ColorFromRgb(int32_t r, int32_t g, int32_t b) {
  return QColor(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
}

QFont QtFontOf(const TGuiFont& font) {
  QFont f = font.name.empty() ? QApplication::font() : QFont(QString::fromStdString(font.name));
  if (font.size > 0) f.setPointSizeF(font.size);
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

TGuiFontRef LookupGuiFont(int32_t kind, double size, int32_t style) {
  QFont base = kind == GUIFONT_MONOSPACED ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                          : QApplication::font();
  auto font = std::make_shared<TGuiFont>();
  font->name = base.family().toStdString();
  font->size = size > 0 ? size : base.pointSizeF();
  font->style = style;
  return font;
}

TGuiFontRef LoadGuiFont(const std::string& name, double size, int32_t style) {
  auto font = std::make_shared<TGuiFont>();
  font->name = name;
  font->size = size;
  font->style = style;
  return font;
}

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
// may go away inside a callback of its own widget.
static void ReleaseToolkitObjects(TGadgetImpl& impl) {
  if (impl.client) impl.client->setProperty(GadgetProperty, QVariant());
  if (impl.widget) {
    impl.widget->setProperty(GadgetProperty, QVariant());
    impl.widget->hide();
    impl.widget->deleteLater();
  }
  if (impl.action) impl.action->deleteLater();
  if (impl.menu) impl.menu->deleteLater();
  impl.widget.clear();
  impl.client.clear();
  impl.action.clear();
  impl.menu.clear();
}

TGadget::~TGadget() {
  if (impl) ReleaseToolkitObjects(*impl);
}

TGadget* TGadget::Target() {
  TGadget* g = this;
  // A proxy may stand for another proxy.
  for (int depth = 0; g && g->kind == GADGET_PROXY && depth < 16; ++depth)
    g = static_cast<TProxyGadget*>(g)->inner.get();
  return g;
}

TGadgetRef TGadget::EventSource() {
  if (TGadgetRef owner = proxyOwner.lock()) return owner->EventSource();
  return shared_from_this();
}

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
    QSize frameExtra = window->frameGeometry().size() - window->size();
    window->move(x, y);
    QSize size =
        window->flags & WINDOW_CLIENTCOORDS
            ? QSize(std::max(1, w), std::max(1, h + window->BarsHeight()))
            : QSize(std::max(1, w - frameExtra.width()), std::max(1, h - frameExtra.height()));
    // A window the user cannot resize still takes the sizes the program sets.
    if (window->flags & WINDOW_RESIZABLE)
      window->resize(size);
    else
      window->setFixedSize(size);
    return;
  }
  QRect rect(x, y, std::max(0, w), std::max(0, h));
  t->impl->widget->setGeometry(rect);
  if (t->impl->anchored) {
    t->impl->anchorRect = rect;
    if (QWidget* p = t->impl->widget->parentWidget()) t->impl->anchorParentSize = p->size();
  }
}

int32_t TGadget::X() {
  TGadget* t = Target();
  if (!t || !t->impl->widget) return 0;
  if (t->kind == GADGET_WINDOW) return t->impl->widget->frameGeometry().x();
  return t->impl->widget->x();
}

int32_t TGadget::Y() {
  TGadget* t = Target();
  if (!t || !t->impl->widget) return 0;
  if (t->kind == GADGET_WINDOW) return t->impl->widget->frameGeometry().y();
  return t->impl->widget->y();
}

int32_t TGadget::Width() {
  TGadget* t = Target();
  if (!t || !t->impl->widget) return 0;
  if (t->kind == GADGET_WINDOW && !(t->impl->windowFlags & WINDOW_CLIENTCOORDS))
    return t->impl->widget->frameGeometry().width();
  if (t->kind == GADGET_WINDOW) return ClientWidth();
  return t->impl->widget->width();
}

int32_t TGadget::Height() {
  TGadget* t = Target();
  if (!t || !t->impl->widget) return 0;
  if (t->kind == GADGET_WINDOW && !(t->impl->windowFlags & WINDOW_CLIENTCOORDS))
    return t->impl->widget->frameGeometry().height();
  if (t->kind == GADGET_WINDOW) return ClientHeight();
  return t->impl->widget->height();
}

int32_t TGadget::ClientWidth() {
  TGadget* t = Target();
  if (!t || !t->impl->widget) return 0;
  if (t->kind == GADGET_WINDOW) return t->impl->widget->width();
  return t->impl->client ? t->impl->client->width() : t->impl->widget->width();
}

int32_t TGadget::ClientHeight() {
  TGadget* t = Target();
  if (!t || !t->impl->widget) return 0;
  if (t->kind == GADGET_WINDOW) {
    auto* window = static_cast<QuWindow*>(t->impl->widget.data());
    return std::max(0, window->height() - window->BarsHeight());
  }
  return t->impl->client ? t->impl->client->height() : t->impl->widget->height();
}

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
  t->impl->anchorParentSize = p ? p->size() : QSize();
}

namespace {

// One axis of the anchoring: the new start and length from the distances
// recorded when the layout was set.
void AnchorAxis(int32_t startEdge, int32_t endEdge, int start0, int length0, int parent0,
                int parent, int& start, int& length) {
  int endGap0 = parent0 - (start0 + length0);
  start = start0;
  length = length0;
  if (startEdge == EDGE_RELATIVE && parent0 > 0)
    start = static_cast<int>(std::lround(double(start0) * parent / parent0));
  int end = start + length;
  if (endEdge == EDGE_ALIGNED) {
    end = parent - endGap0;
  } else if (endEdge == EDGE_RELATIVE && parent0 > 0) {
    end = static_cast<int>(std::lround(double(start0 + length0) * parent / parent0));
  } else {
    return;
  }
  if (startEdge == EDGE_FREE) {
    start = end - length0;  // only the far edge is tied: the control moves
  }
  length = std::max(0, end - start);
}

}  // namespace

void ApplyChildLayouts(QWidget* parentClient) {
  for (QObject* child : parentClient->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget || widget->isWindow()) continue;
    TGadget* gadget = GadgetOfWidget(widget);
    if (!gadget || !gadget->impl->anchored || gadget->impl->anchorParentSize.isEmpty()) continue;
    const TGadgetImpl& im = *gadget->impl;
    int x, w, y, h;
    AnchorAxis(im.edges[0], im.edges[1], im.anchorRect.x(), im.anchorRect.width(),
               im.anchorParentSize.width(), parentClient->width(), x, w);
    AnchorAxis(im.edges[2], im.edges[3], im.anchorRect.y(), im.anchorRect.height(),
               im.anchorParentSize.height(), parentClient->height(), y, h);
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

bool TGadget::Hidden(bool recursive) {
  TGadget* t = Target();
  if (!t || !t->impl->widget) return true;
  if (recursive) return !t->impl->widget->isVisible();
  return t->impl->widget->isHidden();
}

namespace {

// Disabling a window disables what it holds but not the window widget itself,
// which would take its owned tool windows and dialogs with it.
void SetGadgetEnabled(TGadget* t, bool enabled) {
  if (!t) return;
  if (t->kind == GADGET_MENU) {
    if (t->impl->action)
      t->impl->action->setEnabled(enabled);
    else if (t->impl->widget)
      t->impl->widget->setEnabled(enabled);
    return;
  }
  if (!t->impl->widget) return;
  if (t->kind == GADGET_WINDOW) {
    auto* window = static_cast<QuWindow*>(t->impl->widget.data());
    window->client->setEnabled(enabled);
    if (window->menuBar) window->menuBar->setEnabled(enabled);
    if (window->statusBar) window->statusBar->setEnabled(enabled);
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
  QWidget* w = t->kind == GADGET_WINDOW && t->impl->widget
                   ? static_cast<QuWindow*>(t->impl->widget.data())->client
                   : t->impl->widget.data();
  if (!w) return true;
  return recursive ? !w->isEnabled() : w->testAttribute(Qt::WA_ForceDisabled);
}

void TGadget::Free() {
  if (freed) return;
  freed = true;
  TGadgetRef keep = shared_from_this();
  for (const TGadgetRef& kid : std::vector<TGadgetRef>(kids)) kid->Free();
  kids.clear();
  if (kind == GADGET_PROXY) {
    auto* proxy = static_cast<TProxyGadget*>(this);
    if (proxy->inner) proxy->inner->Free();
    proxy->inner.reset();
  }
  ReleaseToolkitObjects(*impl);
  impl->scrollClient.reset();
  if (parent) {
    auto& siblings = parent->kids;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    parent = nullptr;
  }
}

void TGadget::Redraw() {
  if (QWidget* w = WidgetOf(this)) w->update();
}

void TGadget::Activate() {
  TGadget* t = Target();
  if (!t || !t->impl->widget) return;
  if (t->kind == GADGET_WINDOW) {
    t->impl->widget->raise();
    t->impl->widget->activateWindow();
    return;
  }
  t->impl->widget->setFocus(Qt::OtherFocusReason);
}

bool TGadget::HasFocus() {
  QWidget* w = WidgetOf(this);
  return w && w->hasFocus();
}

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
  QWidget* w = t->kind == GADGET_WINDOW ? t->impl->client.data() : t->impl->widget.data();
  QPalette palette = w->palette();
  palette.setColor(QPalette::Window, t->impl->color);
  palette.setColor(QPalette::Base, t->impl->color);
  palette.setColor(QPalette::Button, t->impl->color);
  w->setPalette(palette);
  // Panels paint their colour themselves (under their pixmap).
  w->setAutoFillBackground(t->kind != GADGET_PANEL);
  w->update();
}

void TGadget::RemoveColor() {
  TGadget* t = Target();
  if (!t || !t->impl->widget) return;
  t->impl->hasColor = false;
  QWidget* w = t->kind == GADGET_WINDOW ? t->impl->client.data() : t->impl->widget.data();
  w->setPalette(QPalette());
  w->setAutoFillBackground(false);
  w->update();
}

void TGadget::SetTextColor(int32_t r, int32_t g, int32_t b) {
  QWidget* w = WidgetOf(this);
  if (!w) return;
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
  if (t->impl->action) {
    t->impl->action->setText(q);
    return;
  }
  QWidget* w = t->impl->widget;
  if (!w) return;
  const QSignalBlocker blocker(w);
  if (auto* b = dynamic_cast<QAbstractButton*>(w))
    b->setText(q);
  else if (auto* l = dynamic_cast<QLabel*>(w)) {
    if (t->kind == GADGET_HYPERLINK)
      l->setText(QStringLiteral("<a href=\"link\">%1</a>").arg(q.toHtmlEscaped()));
    else
      l->setText(q);
  } else if (auto* f = dynamic_cast<QLineEdit*>(w))
    f->setText(q);
  else if (auto* a = dynamic_cast<QPlainTextEdit*>(w))
    a->setPlainText(q);
  else if (auto* g = dynamic_cast<QGroupBox*>(w))
    g->setTitle(q);
  else if (auto* c = dynamic_cast<QComboBox*>(w); c && c->isEditable())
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
  if (auto* b = dynamic_cast<QAbstractButton*>(w)) return b->text().toStdString();
  if (auto* f = dynamic_cast<QLineEdit*>(w)) return f->text().toStdString();
  if (auto* a = dynamic_cast<QPlainTextEdit*>(w)) return a->toPlainText().toStdString();
  if (auto* g = dynamic_cast<QGroupBox*>(w)) return g->title().toStdString();
  if (auto* c = dynamic_cast<QComboBox*>(w)) return c->currentText().toStdString();
  if (auto* l = dynamic_cast<QLabel*>(w)) {
    if (t->kind == GADGET_HYPERLINK) {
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
    if (state && dynamic_cast<QRadioButton*>(b))
      UncheckSiblingRadios(static_cast<QRadioButton*>(b));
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
  t->impl->pixmap = ImageFromPixmap(pixmap);
  t->impl->pixmapFlags = flags;
  t->impl->widget->update();
}

void TGadget::SetRange(int32_t low, int32_t high) {
  if (auto* s = WidgetAs<QAbstractSlider>(this)) {
    const QSignalBlocker blocker(s);
    s->setRange(std::min(low, high), std::max(low, high));
  }
}

void TGadget::SetValue(int32_t value) {
  if (auto* s = WidgetAs<QAbstractSlider>(this)) {
    const QSignalBlocker blocker(s);
    s->setValue(value);
  }
}

int32_t TGadget::Value() {
  auto* s = WidgetAs<QAbstractSlider>(this);
  return s ? s->value() : 0;
}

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
    int end = static_cast<int>(a->document()->characterCount()) - 1;
    cursor.setPosition(std::clamp(position, 0, end));
    cursor.setPosition(std::clamp(position + length, 0, end), QTextCursor::KeepAnchor);
    a->setTextCursor(cursor);
  }
}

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
  if (!t->impl->iconStrip || icon < 0 ||
      icon >= static_cast<int32_t>(t->impl->iconStrip->icons.size()))
    return QIcon();
  return QIcon(QPixmap::fromImage(ImageFromPixmap(t->impl->iconStrip->icons[icon])));
}

}  // namespace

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
    t->impl->itemExtras.push_back(std::move(itemExtra));
    if (flags & GADGETITEM_SELECTED)
      c->setCurrentIndex(index);
    else if (index == 0)
      c->setCurrentIndex(-1);
  } else if (auto* l = WidgetAs<QListWidget>(this)) {
    const QSignalBlocker blocker(l);
    auto* item = new QListWidgetItem(IconOf(t, icon), q, l);
    if (!tooltip.empty()) item->setToolTip(QString::fromStdString(tooltip));
    t->impl->itemExtras.push_back(std::move(itemExtra));
    if (flags & GADGETITEM_SELECTED) l->setCurrentItem(item);
  }
}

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
  t->impl->itemExtras.erase(t->impl->itemExtras.begin() + index);
  if (auto* c = WidgetAs<QComboBox>(this)) {
    const QSignalBlocker blocker(c);
    c->removeItem(index);
  } else if (auto* l = WidgetAs<QListWidget>(this)) {
    const QSignalBlocker blocker(l);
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
    c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
  } else if (auto* l = WidgetAs<QListWidget>(this)) {
    const QSignalBlocker blocker(l);
    if (index >= 0 && index < l->count()) {
      l->setCurrentRow(index);
    } else {
      l->setCurrentRow(-1);
      l->clearSelection();
    }
  }
}

int32_t TGadget::SelectedItem() {
  if (auto* c = WidgetAs<QComboBox>(this)) return c->currentIndex();
  if (auto* l = WidgetAs<QListWidget>(this)) {
    QListWidgetItem* item = l->currentItem();
    return item && item->isSelected() ? l->row(item) : -1;
  }
  return -1;
}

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
  if (QWidget* c = t->impl->scrollClient->impl->widget) c->resize(std::max(0, w), std::max(0, h));
}

void TGadget::ScrollTo(int32_t x, int32_t y) {
  if (auto* area = WidgetAs<QScrollArea>(this)) {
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
  if (QWidget* w = WidgetOf(this)) {
    if (hidden)
      w->setCursor(Qt::BlankCursor);
    else
      w->unsetCursor();
  }
}

// ---- panels ----

void QuPanel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  TGadget* g = GadgetOfWidget(this);
  if (!g) return;
  QPainter painter(this);
  if (g->impl->hasColor) painter.fillRect(contentsRect(), g->impl->color);
  const QImage& image = g->impl->pixmap;
  if (image.isNull()) return;
  if (g->impl->pixmapFlags == PANELPIXMAP_TILE) {
    painter.drawTiledPixmap(contentsRect(), QPixmap::fromImage(image));
  } else {
    painter.drawImage((width() - image.width()) / 2, (height() - image.height()) / 2, image);
  }
}

void QuPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  ApplyChildLayouts(this);
}

bool QuPanel::event(QEvent* event) {
  if (active) {
    if (TGadget* g = GadgetOfWidget(this); g && HandleInputEvent(g, this, event)) return true;
  }
  return QFrame::event(event);
}

QuGroupPanel::QuGroupPanel(QWidget* parent) : QGroupBox(parent), inner(new QuPanel(this)) {}

void QuGroupPanel::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  inner->setGeometry(contentsRect());
}

TGadgetRef CreatePanel(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* parent, int32_t style,
                       const std::string& title) {
  QWidget* host = ClientWidgetOf(parent);
  if ((style & 3) == PANEL_GROUP) {
    auto* group = new QuGroupPanel(host);
    group->setTitle(QString::fromStdString(title));
    group->inner->active = style & PANEL_ACTIVE;
    auto gadget = AttachGadget(GADGET_PANEL, style, parent, group, x, y, w, h, group->inner);
    // The inner panel reports as the group.
    group->inner->setProperty("quilloraGadget",
                              QVariant::fromValue(reinterpret_cast<quintptr>(gadget.get())));
    group->inner->setGeometry(group->contentsRect());
    return gadget;
  }
  auto* panel = new QuPanel(host);
  if ((style & 3) == PANEL_BORDER) panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  if ((style & 3) == PANEL_RAISED) panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  if (style & PANEL_ACTIVE) {
    panel->active = true;
    panel->setMouseTracking(true);
    panel->setFocusPolicy(Qt::ClickFocus);
  }
  return AttachGadget(GADGET_PANEL, style, parent, panel, x, y, w, h);
}

// ---- canvas ----

QuCanvas::QuCanvas(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

void QuCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  TGadget* g = GadgetOfWidget(this);
  if (!g) return;
  qreal ratio = devicePixelRatioF();
  QSize size(std::max(1, int(std::lround(width() * ratio))),
             std::max(1, int(std::lround(height() * ratio))));
  if (g->impl->backBuffer.size() == size) return;
  QImage buffer(size, QImage::Format_ARGB32_Premultiplied);
  buffer.fill(Qt::black);
  if (!g->impl->backBuffer.isNull()) {
    QPainter painter(&buffer);
    painter.drawImage(0, 0, g->impl->backBuffer);
  }
  g->impl->backBuffer = buffer;
}

void QuCanvas::paintEvent(QPaintEvent*) {
  TGadget* g = GadgetOfWidget(this);
  if (!g) return;
  // The paint hooks draw into the back buffer now; with a modal box open they
  // are not run and the last frame is shown again.
  if (ModalDepth == 0 && !g->impl->painting) {
    g->impl->painting = true;
    EmitFromToolkit(TEvent::Make(EVENT_GADGET_PAINT, g->EventSource()));
    g->impl->painting = false;
  }
  QPainter painter(this);
  QImage& buffer = g->impl->backBuffer;
  if (buffer.isNull()) {
    painter.fillRect(rect(), Qt::black);
    return;
  }
  buffer.setDevicePixelRatio(devicePixelRatioF());
  painter.drawImage(0, 0, buffer);
}

bool QuCanvas::event(QEvent* event) {
  if (TGadget* g = GadgetOfWidget(this); g && HandleInputEvent(g, this, event)) return true;
  return QWidget::event(event);
}

TGadgetRef CreateCanvas(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* parent,
                        int32_t style) {
  auto* canvas = new QuCanvas(ClientWidgetOf(parent));
  auto gadget = AttachGadget(GADGET_CANVAS, style, parent, canvas, x, y, w, h);
  QResizeEvent resize(canvas->size(), QSize());
  QApplication::sendEvent(canvas, &resize);
  return gadget;
}

QImage* CanvasBackBuffer(TGadget* canvas) {
  TGadget* t = canvas ? canvas->Target() : nullptr;
  if (!t || t->kind != GADGET_CANVAS || !t->impl->widget) return nullptr;
  return &t->impl->backBuffer;
}

void FlipCanvas(TGadget* canvas) {
  TGadget* t = canvas ? canvas->Target() : nullptr;
  if (!t || t->kind != GADGET_CANVAS || !t->impl->widget) return;
  if (!t->impl->painting) t->impl->widget->update();
}

bool CanvasPainting(TGadget* canvas) {
  TGadget* t = canvas ? canvas->Target() : nullptr;
  return t && t->impl->painting;
}

// ---- labels ----

TGadgetRef CreateLabel(const std::string& text, int32_t x, int32_t y, int32_t w, int32_t h,
                       TGadget* parent, int32_t style) {
  QWidget* host = ClientWidgetOf(parent);
  if ((style & 3) == LABEL_SEPARATOR) {
    auto* line = new QFrame(host);
    line->setFrameStyle((w >= h ? QFrame::HLine : QFrame::VLine) | QFrame::Sunken);
    return AttachGadget(GADGET_LABEL, style, parent, line, x, y, w, h);
  }
  auto* label = new QLabel(QString::fromStdString(text), host);
  Qt::Alignment align = Qt::AlignLeft;
  if (style & LABEL_RIGHT) align = Qt::AlignRight;
  if (style & LABEL_CENTER) align = Qt::AlignHCenter;
  label->setAlignment(align | Qt::AlignVCenter);
  if ((style & 3) == LABEL_FRAME) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return AttachGadget(GADGET_LABEL, style, parent, label, x, y, w, h);
}

TGadgetRef CreateHyperlink(const std::string& url, int32_t x, int32_t y, int32_t w, int32_t h,
                           TGadget* parent, int32_t style, const std::string& text) {
  auto* label = new QLabel(ClientWidgetOf(parent));
  Qt::Alignment align = Qt::AlignLeft;
  if (style & LABEL_RIGHT) align = Qt::AlignRight;
  if (style & LABEL_CENTER) align = Qt::AlignHCenter;
  label->setAlignment(align | Qt::AlignVCenter);
  label->setTextFormat(Qt::RichText);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  label->setCursor(Qt::PointingHandCursor);
  QString target = QString::fromStdString(url);
  // The link text is shown escaped; the URL is opened as given, never
  // interpreted as markup.
  QObject::connect(label, &QLabel::linkActivated, label,
                   [target](const QString&) { OpenDesktopUrl(target.toStdString()); });
  auto gadget = AttachGadget(GADGET_HYPERLINK, style, parent, label, x, y, w, h);
  gadget->SetText(text.empty() ? url : text);
  return gadget;
}

// ---- buttons ----

TGadgetRef CreateButton(const std::string& text, int32_t x, int32_t y, int32_t w, int32_t h,
                        TGadget* parent, int32_t style) {
  QWidget* host = ClientWidgetOf(parent);
  QString q = QString::fromStdString(text);
  int32_t kind = style & 7;
  bool pushLike = style & BUTTON_PUSHLIKE;
  QAbstractButton* button;
  if (kind == BUTTON_CHECKBOX && !pushLike) {
    button = new QCheckBox(q, host);
  } else if (kind == BUTTON_RADIO && !pushLike) {
    button = new QRadioButton(q, host);
    button->setAutoExclusive(false);
  } else {
    auto* push = new QPushButton(q, host);
    if (kind == BUTTON_CHECKBOX || kind == BUTTON_RADIO) push->setCheckable(true);
    if (kind == BUTTON_OK) push->setDefault(true);
    button = push;
  }
  auto gadget = AttachGadget(GADGET_BUTTON, style, parent, button, x, y, w, h);
  TGadget* g = gadget.get();
  QObject::connect(button, &QAbstractButton::clicked, button, [g, button, kind](bool) {
    if (kind == BUTTON_RADIO) {
      // A click on a radio always leaves it checked and its siblings not.
      const QSignalBlocker blocker(button);
      g->SetState(1);
    }
    EmitAction(g, EVENT_GADGET_ACTION, button->isCheckable() ? (button->isChecked() ? 1 : 0) : 0);
  });
  return gadget;
}

// The default (BUTTON_OK) or cancel button of the window holding `widget`.
// The default (BUTTON_OK) or cancel button for a text field: the nearest one,
// looking among the field's siblings first and then outwards, so an own
// widget's hidden OK button answers for its own field only.
static QAbstractButton* NearestButtonOfStyle(QWidget* widget, int32_t kind) {
  for (QWidget* level = widget->parentWidget(); level; level = level->parentWidget()) {
    for (QAbstractButton* b :
         level->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
      TGadget* g = GadgetOfWidget(b);
      if (g && (g->style & 7) == kind && b->isEnabled()) return b;
    }
    if (level->isWindow()) break;
  }
  return nullptr;
}

// ---- text fields ----

void QuTextField::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (TGadget* g = GadgetOfWidget(this)) EmitAction(g, EVENT_GADGET_LOST_FOCUS, 0);
}

void QuTextField::keyPressEvent(QKeyEvent* event) {
  TGadget* g = GadgetOfWidget(this);
  if (g && g->impl->filter) {
    int32_t mods = ModifiersFromQt(event->modifiers());
    bool pass = true;
    GuardToolkitCallback([&] {
      TGadgetRef source = g->EventSource();
      int32_t vk = VirtualKeyFromQt(event);
      if (vk &&
          !g->impl->filter(TEvent::Make(EVENT_KEY_DOWN, source, vk, mods), g->impl->filterContext))
        pass = false;
      for (QChar c : event->text()) {
        if (!pass) break;
        if (c.unicode() < 32 || c.unicode() == 127) continue;
        if (!g->impl->filter(TEvent::Make(EVENT_KEY_CHAR, source, c.unicode(), mods),
                             g->impl->filterContext))
          pass = false;
      }
    });
    if (!pass) {
      event->accept();
      return;
    }
  }
  int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (QAbstractButton* ok = NearestButtonOfStyle(this, BUTTON_OK)) {
      // The button takes the focus first, so the field reports its focus loss
      // (and its owner commits) before the press. A hidden button cannot
      // hold the focus; the field gives it up all the same.
      ok->setFocus(Qt::OtherFocusReason);
      if (hasFocus()) clearFocus();
      ok->click();
      event->accept();
      return;
    }
  }
  if (key == Qt::Key_Escape) {
    if (QAbstractButton* cancel = NearestButtonOfStyle(this, BUTTON_CANCEL)) {
      cancel->click();
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

TGadgetRef CreateTextField(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* parent,
                           int32_t style) {
  auto* field = new QuTextField(ClientWidgetOf(parent));
  if (style & TEXTFIELD_PASSWORD) field->setEchoMode(QLineEdit::Password);
  auto gadget = AttachGadget(GADGET_TEXTFIELD, style, parent, field, x, y, w, h);
  TGadget* g = gadget.get();
  QObject::connect(field, &QLineEdit::textEdited, field,
                   [g](const QString&) { EmitAction(g, EVENT_GADGET_ACTION, 0); });
  return gadget;
}

TGadgetRef CreateTextArea(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* parent,
                          int32_t style) {
  auto* area = new QPlainTextEdit(ClientWidgetOf(parent));
  area->setLineWrapMode(style & TEXTAREA_WORDWRAP ? QPlainTextEdit::WidgetWidth
                                                  : QPlainTextEdit::NoWrap);
  area->setReadOnly(style & TEXTAREA_READONLY);
  auto gadget = AttachGadget(GADGET_TEXTAREA, style, parent, area, x, y, w, h);
  TGadget* g = gadget.get();
  // Code sets the text with signals blocked, so this is the user typing.
  QObject::connect(area, &QPlainTextEdit::textChanged, area,
                   [g] { EmitAction(g, EVENT_GADGET_ACTION, 0); });
  return gadget;
}

// ---- combo and list boxes ----

TGadgetRef CreateComboBox(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* parent,
                          int32_t style) {
  auto* combo = new QComboBox(ClientWidgetOf(parent));
  combo->setEditable(style & COMBOBOX_EDITABLE);
  auto gadget = AttachGadget(GADGET_COMBOBOX, style, parent, combo, x, y, w, h);
  TGadget* g = gadget.get();
  QObject::connect(combo, &QComboBox::activated, combo,
                   [g](int index) { EmitAction(g, EVENT_GADGET_ACTION, index); });
  return gadget;
}

TGadgetRef CreateListBox(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* parent,
                         int32_t style) {
  auto* list = new QListWidget(ClientWidgetOf(parent));
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  auto gadget = AttachGadget(GADGET_LISTBOX, style, parent, list, x, y, w, h);
  TGadget* g = gadget.get();
  QObject::connect(list, &QListWidget::currentRowChanged, list,
                   [g](int row) { EmitAction(g, EVENT_GADGET_SELECT, row); });
  QObject::connect(list, &QListWidget::itemActivated, list, [g, list](QListWidgetItem* item) {
    EmitAction(g, EVENT_GADGET_ACTION, list->row(item));
  });
  return gadget;
}

// ---- sliders ----

TGadgetRef CreateSlider(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* parent,
                        int32_t style) {
  QWidget* host = ClientWidgetOf(parent);
  Qt::Orientation orientation = style & SLIDER_VERTICAL ? Qt::Vertical : Qt::Horizontal;
  QAbstractSlider* slider;
  if (style & SLIDER_TRACKBAR) {
    slider = new QSlider(orientation, host);
  } else {
    slider = new QScrollBar(orientation, host);
    if (style & SLIDER_STEPPER) slider->setPageStep(1);
  }
  slider->setSingleStep(1);
  auto gadget = AttachGadget(GADGET_SLIDER, style, parent, slider, x, y, w, h);
  TGadget* g = gadget.get();
  QObject::connect(slider, &QAbstractSlider::valueChanged, slider,
                   [g](int value) { EmitAction(g, EVENT_GADGET_ACTION, value); });
  return gadget;
}

// ---- scroll panels ----

TGadgetRef CreateScrollPanel(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* parent,
                             int32_t style) {
  auto* area = new QScrollArea(ClientWidgetOf(parent));
  area->setWidgetResizable(false);
  area->setFrameStyle(QFrame::NoFrame);
  auto* client = new QuPanel(nullptr);
  client->resize(std::max(1, w), std::max(1, h));
  area->setWidget(client);
  auto gadget = AttachGadget(GADGET_SCROLLPANEL, style, parent, area, x, y, w, h, client);
  auto clientGadget = std::make_shared<TGadget>(GADGET_PANEL, PANEL_PLAIN);
  BindWidget(clientGadget.get(), client);
  clientGadget->parent = gadget.get();
  gadget->kids.push_back(clientGadget);
  gadget->impl->scrollClient = clientGadget;
  return gadget;
}
