// The canvas painter bound to a canvas gadget: its graphics draws into the
// canvas' back buffer and its flip presents it. There is one graphics per
// canvas, so the drawing state (origin, view rotation, ...) lasts from frame
// to frame as the pointer mapping expects.
#include <map>

#include "platform/canvas_painter.h"
#include "platform/gadgets.h"
#include "platform/qt/qt_canvas_access.h"
#include "platform/qt/qt_painter_internal.h"

namespace {

class TCanvasGraphics : public TQtGraphics {
 public:
  explicit TCanvasGraphics(const TGadgetRef& canvas) : Canvas(canvas) {}
  ~TCanvasGraphics() override { EndPainting(); }

  QImage* Target() override { return View(); }
  const QImage* Target() const override { return View(); }
  int Width() const override {
    const QImage* buffer = Buffer();
    return buffer ? buffer->width() : 0;
  }
  int Height() const override {
    const QImage* buffer = Buffer();
    return buffer ? buffer->height() : 0;
  }
  void Present() override {
    if (TGadgetRef canvas = Canvas.lock(); canvas && !canvas->freed) FlipCanvas(canvas.get());
  }

 private:
  QImage* Buffer() const {
    TGadgetRef canvas = Canvas.lock();
    QImage* buffer = canvas && !canvas->freed ? CanvasBackBuffer(canvas.get()) : nullptr;
    return buffer && !buffer->isNull() ? buffer : nullptr;
  }

  // The back buffer in device pixels. The canvas marks it with the screen's
  // pixel ratio to show it, and QPainter would scale everything by that ratio;
  // a view over the same pixels with ratio 1 draws pixel for pixel. The view
  // follows the buffer when the canvas reallocates it on a resize, and stays
  // the same object otherwise (a painter may be open on it).
  QImage* View() const {
    QImage* buffer = Buffer();
    if (!buffer) return nullptr;
    uchar* bits = buffer->bits();
    if (view.isNull() || view.constBits() != bits || view.size() != buffer->size() ||
        view.bytesPerLine() != buffer->bytesPerLine() || view.format() != buffer->format()) {
      const_cast<TCanvasGraphics*>(this)->EndPainting();
      view =
          QImage(bits, buffer->width(), buffer->height(), buffer->bytesPerLine(), buffer->format());
    }
    return &view;
  }

  std::weak_ptr<TGadget> Canvas;
  mutable QImage view;
};

// The graphics made for each canvas. An entry whose canvas is gone is made
// anew when a new gadget turns up at its address.
std::map<const TGadget*, std::pair<std::weak_ptr<TGadget>, TGraphicsRef>> CanvasGraphicsMap;

}  // namespace

TGraphicsRef CanvasGraphics(TGadget* canvas) {
  if (!canvas || canvas->freed || !CanvasBackBuffer(canvas)) return nullptr;
  auto& entry = CanvasGraphicsMap[canvas];
  if (!entry.second || entry.first.expired()) {
    const TGadgetRef ref = canvas->shared_from_this();
    entry = {ref, std::make_shared<TCanvasGraphics>(ref)};
  }
  return entry.second;
}

void EndCanvasPainting(TGadget* canvas) {
  auto it = CanvasGraphicsMap.find(canvas);
  if (it == CanvasGraphicsMap.end() || !it->second.second) return;
  if (auto* graphics = dynamic_cast<TQtGraphics*>(it->second.second.get())) graphics->EndPainting();
}

void SetGraphics(TGadget* canvas) {
  SetGraphics(CanvasGraphics(canvas));
}
