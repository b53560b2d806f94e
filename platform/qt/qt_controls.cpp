// The control classes and the functions that create gadgets: panels,
// canvases, labels, buttons, text fields and areas, combo and list boxes,
// sliders and scroll panels.
#include <QApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSlider>
#include <QStylePainter>
#include <QTimer>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/dialog_responder.h"
#include "platform/gui_requesters.h"
#include "platform/pixmap.h"
#include "platform/qt/qt_canvas_access.h"
#include "platform/qt/qt_painter_internal.h"
#include "platform/qt/qt_widgets.h"

namespace {

void EmitAction(TGadget* gadget, int32_t id, int32_t data) {
  if (!gadget) return;
  EmitFromToolkit(TEvent::Make(id, gadget->EventSource(), data));
}

}  // namespace

// ---- panels ----

namespace {

// A panel picture's size in interface pixels.
QSize PanelImageSize(const QImage& image) {
  const int ratio = std::max(1, static_cast<int>(image.devicePixelRatio()));
  return QSize(image.width() / ratio, image.height() / ratio);
}

}  // namespace

void QuPanel::paintEvent(QPaintEvent* event) {
  // Most panels only hold others: no frame, colour or picture, nothing to
  // paint, so no painter is made (a window repaints many of them at once).
  if (frameShape() != QFrame::NoFrame) QFrame::paintEvent(event);
  TGadget* g = GadgetOfWidget(this);
  if (!g || (!g->impl->hasColor && g->impl->pixmap.isNull())) return;
  QPainter painter(this);
  if (g->impl->hasColor) painter.fillRect(contentsRect(), g->impl->color);
  const QImage& image = g->impl->pixmap;
  if (image.isNull()) return;
  // Enlarged by a whole number, the picture fits the device pixels exactly;
  // on a screen scaled by a fraction it is scaled down the rest of the way.
  if (image.devicePixelRatio() != devicePixelRatioF())
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (g->impl->pixmapFlags == PANELPIXMAP_TILE) {
    painter.drawTiledPixmap(contentsRect(), QPixmap::fromImage(image));
  } else {
    // Drawn at its size in interface pixels (the image knows its ratio).
    const QSize size = PanelImageSize(image);
    painter.drawImage((width() - size.width()) / 2, (height() - size.height()) / 2, image);
  }
}

void QuPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  ApplyChildLayouts(this);
  UpdateOpaqueness();
}

void QuPanel::UpdateOpaqueness() {
  TGadget* g = GadgetOfWidget(this);
  bool opaque = false;
  if (g && frameShape() == QFrame::NoFrame) {
    const QSize size = PanelImageSize(g->impl->pixmap);
    opaque = g->impl->hasColor ||
             (g->impl->pixmapOpaque && (g->impl->pixmapFlags == PANELPIXMAP_TILE ||
                                        (size.width() >= width() && size.height() >= height())));
  }
  setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

bool PassActivationOn(QWidget* widget, QEvent* event,
                      std::initializer_list<QPalette::ColorRole> roles) {
  if (event->type() != QEvent::WindowActivate && event->type() != QEvent::WindowDeactivate)
    return false;
  const QPalette& palette = widget->palette();
  for (QPalette::ColorRole role : roles)
    if (palette.brush(QPalette::Active, role) != palette.brush(QPalette::Inactive, role))
      return false;
  for (QObject* child : widget->children()) {
    auto* kid = qobject_cast<QWidget*>(child);
    if (kid && kid->isVisible() && !kid->isWindow()) QCoreApplication::sendEvent(kid, event);
  }
  return true;
}

bool QuPanel::event(QEvent* event) {
  // Its colour and picture are its own; a frame is drawn in the palette's.
  if (frameShape() == QFrame::NoFrame
          ? PassActivationOn(this, event, {})
          : PassActivationOn(this, event,
                             {QPalette::Window, QPalette::WindowText, QPalette::Light,
                              QPalette::Midlight, QPalette::Mid, QPalette::Dark, QPalette::Shadow,
                              QPalette::Base, QPalette::Button}))
    return true;
  // A disabled panel (itself or through a parent) reports nothing: the base
  // class then refuses the input, and the mouse goes on to the parent.
  if (active && isEnabled()) {
    if (TGadget* g = GadgetOfWidget(this); g && HandleInputEvent(g, this, event)) return true;
  }
  return QFrame::event(event);
}

QuGroupPanel::QuGroupPanel(QWidget* parent) : QGroupBox(parent), inner(new QuPanel(this)) {}

void QuGroupPanel::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  inner->setGeometry(contentsRect());
}

void QuGroupPanel::paintEvent(QPaintEvent* event) {
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  const TLook look{option.state,
                   option.rect,
                   option.text,
                   static_cast<int>(option.textAlignment),
                   option.textColor.rgba(),
                   option.palette.cacheKey(),
                   font(),
                   devicePixelRatioF(),
                   style(),
                   static_cast<int>(option.features),
                   option.lineWidth,
                   option.midLineWidth,
                   static_cast<int>(option.subControls)};
  if (drawn.isNull() || !(look == drawnLook)) {
    // The style's frame alone on a clear picture of the same pixel size;
    // its parts do not overlap, so copying it gives the pixels drawing it
    // gives.
    drawn = QPixmap((QSizeF(size()) * look.ratio).toSize());
    drawn.setDevicePixelRatio(look.ratio);
    drawn.fill(Qt::transparent);
    QStyleOptionGroupBox frame = option;
    frame.subControls &= QStyle::SC_GroupBoxFrame;
    QStylePainter framePainter(&drawn, this);
    framePainter.drawComplexControl(QStyle::CC_GroupBox, frame);
    framePainter.end();
    // The band across the top holding the title and the check box.
    QRect title =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    title |=
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, this);
    titleBand = QRect(0, 0, width(), title.bottom() + 1 + TitleBandMargin);
    drawnLook = look;
  }
  QStylePainter painter(this);
  // Piece by piece of the repainted region, in bands of fewer than 96 device
  // rows: the painter hands a copy of more rows than that to its worker
  // threads, whose wake-ups cost more than the copy.
  const int band = std::max(1, static_cast<int>(64 / look.ratio));
  for (const QRect& rect : event->region()) {
    for (int top = rect.top(); top <= rect.bottom(); top += band) {
      const QRect piece(rect.left(), top, rect.width(), std::min(band, rect.bottom() + 1 - top));
      painter.setClipRect(piece);
      painter.drawPixmap(
          QRectF(piece), drawn,
          QRectF(QPointF(piece.topLeft()) * look.ratio, QSizeF(piece.size()) * look.ratio));
    }
  }
  painter.setClipping(false);
  // The title and check box as the group draws them, where the repainted
  // part reaches them.
  option.subControls &= ~QStyle::SC_GroupBoxFrame;
  if (event->region().intersects(titleBand))
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}

TGadgetRef CreatePanel(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* parent, int32_t style,
                       const std::string& title) {
  QWidget* host = ClientWidgetOf(parent);
  if ((style & 3) == PANEL_GROUP) {
    auto* group = new QuGroupPanel(host);
    group->setTitle(QString::fromStdString(title));
    if (style & PANEL_ACTIVE) {
      group->inner->active = true;
      group->inner->setMouseTracking(true);
      group->inner->setFocusPolicy(Qt::ClickFocus);
    }
    auto gadget = AttachGadget(GADGET_PANEL, style, parent, group, x, y, w, h, group->inner);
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

namespace {

// A canvas's pictures (its back buffer and the frame last presented) are
// mapped apart from the heap, which keeps blocks of their size (see
// SetHeapLimits): large and long-lived, each would otherwise leave its size
// of freed memory resident in the heap after a resize.
QImage CanvasImage(QSize size, QImage::Format format) {
  const int depth = QImage::toPixelFormat(format).bitsPerPixel();
  const qsizetype bytesPerLine = (qsizetype(size.width()) * depth + 31) / 32 * 4;
  const size_t bytes = static_cast<size_t>(bytesPerLine) * static_cast<size_t>(size.height());
  void* block = AllocateZeroedMemoryBlock(bytes);
  if (!block) return QImage(size, format);
  // Every pixel is written at once: the pages are made in one go.
  PopulateMemoryPages(block, bytes);
  return QImage(
      static_cast<uchar*>(block), size.width(), size.height(), bytesPerLine, format,
      [](void* info) {
        const auto* mapped = static_cast<std::pair<void*, size_t>*>(info);
        FreeZeroedMemoryBlock(mapped->first, mapped->second);
        delete mapped;
      },
      new std::pair<void*, size_t>(block, bytes));
}

QSize BackBufferSize(const QWidget& canvas) {
  const qreal ratio = canvas.devicePixelRatioF();
  return QSize(std::max(1, int(std::lround(canvas.width() * ratio))),
               std::max(1, int(std::lround(canvas.height() * ratio))));
}

// Gives the back buffer the canvas's size in device pixels, keeping what it
// showed.
void FitBackBuffer(const QWidget& canvas, TGadget& g) {
  g.impl->backBufferStale = false;
  const QSize size = BackBufferSize(canvas);
  if (g.impl->backBuffer.size() == size) return;
  EndCanvasPainting(&g);
  QImage buffer = CanvasImage(size, QImage::Format_ARGB32_Premultiplied);
  buffer.fill(Qt::black);
  if (!g.impl->backBuffer.isNull()) {
    // Pixel for pixel, whatever ratio the old one was marked with to show.
    buffer.setDevicePixelRatio(g.impl->backBuffer.devicePixelRatio());
    QPainter painter(&buffer);
    painter.drawImage(0, 0, g.impl->backBuffer);
  }
  g.impl->backBuffer = buffer;
  g.impl->presented = QImage();
}

}  // namespace

void QuCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  TGadget* g = GadgetOfWidget(this);
  if (!g || g->impl->backBuffer.size() == BackBufferSize(*this)) return;
  // A hidden canvas (its window being laid out before it shows) gets its
  // buffer when it is next drawn or shown, not one for every size it passes.
  if (isVisible())
    FitBackBuffer(*this, *g);
  else
    g->impl->backBufferStale = true;
  RequestCanvasRender(g);
}

void QuCanvas::paintEvent(QPaintEvent* event) {
  TGadget* g = GadgetOfWidget(this);
  if (!g) return;
  // The screen shows the last frame presented; the program draws frames
  // when asked to (RequestCanvasRender), not when the window system asks
  // for pixels.
  FitBackBuffer(*this, *g);
  QPainter painter(this);
  QImage& buffer = g->impl->backBuffer;
  if (buffer.isNull()) {
    painter.fillRect(rect(), Qt::black);
    return;
  }
  buffer.setDevicePixelRatio(devicePixelRatioF());
  painter.setClipRegion(event->region());
  painter.drawImage(0, 0, buffer);
}

namespace {

// Draws a frame: the paint hooks draw into the back buffer and flip it.
void RenderCanvas(const std::weak_ptr<TGadget>& weak) {
  TGadgetRef g = weak.lock();
  if (!g || g->freed || !g->impl->widget) return;
  g->impl->renderQueued = false;
  // With a modal box open the last frame stays on screen.
  if (ModalDepth > 0 || g->impl->painting) return;
  FitBackBuffer(*g->impl->widget, *g);
  g->impl->painting = true;
  ++PaintDepth;
  EmitFromToolkit(TEvent::Make(EVENT_GADGET_PAINT, g->EventSource()));
  --PaintDepth;
  g->impl->painting = false;
  // A message raised while painting is shown once the paint is over.
  if (PaintDepth == 0 && PendingNoticeCount() > 0)
    QTimer::singleShot(0, qApp, [] { ShowPendingNotices(); });
}

// The parts of the buffer that differ from what is on screen, in tiles of
// this side; the copy on screen takes them over.
constexpr int PresentTile = 64;

QRegion ChangedRegion(const QImage& buffer, QImage& presented) {
  if (presented.size() != buffer.size() || presented.format() != buffer.format()) {
    presented = CanvasImage(buffer.size(), buffer.format());
    const size_t bytes = static_cast<size_t>(buffer.width()) * (buffer.depth() / 8);
    for (int y = 0; y < buffer.height(); ++y)
      std::memcpy(presented.scanLine(y), buffer.constScanLine(y), bytes);
    return QRegion(buffer.rect());
  }
  QRegion changed;
  const int bytesPerPixel = buffer.depth() / 8;
  for (int ty = 0; ty < buffer.height(); ty += PresentTile) {
    const int rows = std::min(PresentTile, buffer.height() - ty);
    for (int tx = 0; tx < buffer.width(); tx += PresentTile) {
      const int columns = std::min(PresentTile, buffer.width() - tx);
      const size_t offset = static_cast<size_t>(tx) * bytesPerPixel;
      const size_t bytes = static_cast<size_t>(columns) * bytesPerPixel;
      int row = 0;
      while (row < rows && std::memcmp(buffer.constScanLine(ty + row) + offset,
                                       presented.constScanLine(ty + row) + offset, bytes) == 0)
        ++row;
      if (row == rows) continue;
      for (; row < rows; ++row)
        std::memcpy(presented.scanLine(ty + row) + offset, buffer.constScanLine(ty + row) + offset,
                    bytes);
      changed += QRect(tx, ty, columns, rows);
    }
  }
  return changed;
}

}  // namespace

void RequestCanvasRender(TGadget* canvas) {
  TGadget* t = canvas ? canvas->Target() : nullptr;
  if (!t || t->kind != GADGET_CANVAS || !t->impl->widget || t->impl->renderQueued) return;
  t->impl->renderQueued = true;
  std::weak_ptr<TGadget> weak = t->shared_from_this();
  QMetaObject::invokeMethod(
      t->impl->widget, [weak] { RenderCanvas(weak); }, Qt::QueuedConnection);
}

// Focus shows nowhere on the canvas: gaining or losing it (each time a
// dialog opens or closes) repaints nothing.
void QuCanvas::focusInEvent(QFocusEvent*) {}
void QuCanvas::focusOutEvent(QFocusEvent*) {}

bool QuCanvas::event(QEvent* event) {
  // It shows the frame the program presented, whatever the activation.
  if (PassActivationOn(this, event, {})) return true;
  // Keys and buttons released while another window had the focus never
  // arrive here: the program hears that the canvas lost it.
  if (event->type() == QEvent::FocusOut)
    if (TGadget* g = GadgetOfWidget(this)) EmitAction(g, EVENT_GADGET_LOST_FOCUS, 0);
  if (!isEnabled()) return QWidget::event(event);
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
  if (t->impl->backBufferStale && !t->impl->painting) FitBackBuffer(*t->impl->widget, *t);
  return &t->impl->backBuffer;
}

void FlipCanvas(TGadget* canvas) {
  TGadget* t = canvas ? canvas->Target() : nullptr;
  if (!t || t->kind != GADGET_CANVAS || !t->impl->widget || t->impl->backBuffer.isNull()) return;
  const QRegion changed = ChangedRegion(t->impl->backBuffer, t->impl->presented);
  t->impl->presentedPixels = 0;
  for (const QRect& rect : changed)
    t->impl->presentedPixels += int64_t(rect.width()) * rect.height();
  if (changed.isEmpty()) return;
  const qreal ratio = t->impl->widget->devicePixelRatioF();
  if (ratio == 1.0) {
    t->impl->widget->update(changed);
    return;
  }
  // The widget repaints in interface pixels: each changed tile widened to
  // the whole interface pixels it touches.
  QRegion area;
  for (const QRect& rect : changed) {
    const int left = static_cast<int>(std::floor(rect.x() / ratio));
    const int top = static_cast<int>(std::floor(rect.y() / ratio));
    const int right = static_cast<int>(std::ceil((rect.x() + rect.width()) / ratio));
    const int bottom = static_cast<int>(std::ceil((rect.y() + rect.height()) / ratio));
    area += QRect(left, top, right - left, bottom - top);
  }
  t->impl->widget->update(area);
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

void QuStepper::sliderChange(SliderChange change) {
  if (change == SliderValueChange) {
    const bool end = value() == minimum() || value() == maximum();
    const bool wasEnd = atEnd;
    atEnd = end;
    if (!end && !wasEnd) return;
  }
  QScrollBar::sliderChange(change);
}

QRect QuTrackbar::HandleRect() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

void QuTrackbar::paintEvent(QPaintEvent* event) {
  paintedHandle = HandleRect();
  QSlider::paintEvent(event);
}

void QuTrackbar::sliderChange(SliderChange change) {
  if (change != SliderValueChange || paintedHandle.isEmpty()) {
    QSlider::sliderChange(change);
    return;
  }
  QRect strip = paintedHandle.united(HandleRect());
  if (orientation() == Qt::Horizontal) {
    strip.setTop(0);
    strip.setBottom(height() - 1);
  } else {
    strip.setLeft(0);
    strip.setRight(width() - 1);
  }
  update(strip);
}

TGadgetRef CreateSlider(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* parent,
                        int32_t style) {
  QWidget* host = ClientWidgetOf(parent);
  Qt::Orientation orientation = style & SLIDER_VERTICAL ? Qt::Vertical : Qt::Horizontal;
  QAbstractSlider* slider;
  if (style & SLIDER_TRACKBAR) {
    slider = new QuTrackbar(orientation, host);
  } else if (style & SLIDER_STEPPER) {
    slider = new QuStepper(orientation, host);
    slider->setPageStep(1);
  } else {
    slider = new QScrollBar(orientation, host);
  }
  slider->setSingleStep(1);
  auto gadget = AttachGadget(GADGET_SLIDER, style, parent, slider, x, y, w, h);
  TGadget* g = gadget.get();
  QObject::connect(slider, &QAbstractSlider::valueChanged, slider,
                   [g](int value) { EmitAction(g, EVENT_GADGET_ACTION, value); });
  return gadget;
}

// ---- scroll panels ----

QuScrollArea::QuScrollArea(QWidget* parent, bool fitWidth)
    : QScrollArea(parent), fitWidth(fitWidth) {
  if (fitWidth) setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void QuScrollArea::FitClientWidth() {
  QWidget* client = widget();
  if (!fitWidth || !client) return;
  const int width = viewport()->width();
  if (client->width() != width) client->resize(width, client->height());
}

// The viewport's own resizes (the vertical bar coming or going) arrive here
// too.
void QuScrollArea::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  FitClientWidth();
}

bool QuScrollArea::eventFilter(QObject* watched, QEvent* event) {
  const bool result = QScrollArea::eventFilter(watched, event);
  if (watched == widget() && event->type() == QEvent::Resize) FitClientWidth();
  return result;
}

TGadgetRef CreateScrollPanel(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* parent,
                             int32_t style) {
  auto* area = new QuScrollArea(ClientWidgetOf(parent), style & SCROLLPANEL_VERTICAL);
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
