// The canvas painter on QPainter. One painter per graphics stays open across
// the calls of a frame (opening one per call cost more than many of the
// calls themselves); it ends when the frame is shown, read back or left, and
// before a canvas reallocates its buffer.
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/canvas_painter.h"
#include "platform/image_font.h"
#include "platform/qt/qt_painter_internal.h"
#include "platform/runtime_error.h"

TQtGraphics::~TQtGraphics() {
  EndPainting();
}

QPainter* TQtGraphics::FramePainter() {
  QImage* target = Target();
  if (!target || target->isNull()) {
    EndPainting();
    return nullptr;
  }
  if (painter.isActive() && painter.device() != target) painter.end();
  if (!painter.isActive()) {
    if (!painter.begin(target)) return nullptr;
    clipped = false;
    // A new frame: the copies of runs the last one did not draw go.
    if (runCopies.size() > runIndex) runCopies.resize(runIndex);
    runIndex = 0;
  }
  return &painter;
}

void TQtGraphics::SetClip(const QRect* rect) {
  if (!rect) {
    if (clipped) painter.setClipping(false);
    clipped = false;
    return;
  }
  if (clipped && clip == *rect) return;
  painter.setClipRect(*rect);
  clip = *rect;
  clipped = true;
}

void TQtGraphics::EndPainting() {
  if (painter.isActive()) painter.end();
}

int TQtGraphics::Width() const {
  const QImage* image = Target();
  return image ? image->width() : 0;
}

int TQtGraphics::Height() const {
  const QImage* image = Target();
  return image ? image->height() : 0;
}

namespace {

class TOffscreenGraphics : public TQtGraphics {
 public:
  ~TOffscreenGraphics() override { EndPainting(); }
  QImage image;
  QImage* Target() override { return &image; }
  const QImage* Target() const override { return &image; }
};

TGraphicsRef Current;
TQtGraphics* CurrentQt = nullptr;
// The state the calls use while no graphics is current.
TDrawState DetachedState;

TDrawState& State() {
  return Current ? Current->state : DetachedState;
}

// Sine and cosine of degrees, exact at multiples of 90 so that quarter turns
// move whole pixels onto whole pixels.
void SinCosDegrees(double degrees, double& s, double& c) {
  const double turns = degrees / 90.0;
  if (turns == std::floor(turns) && std::fabs(turns) < 1e9) {
    static const double kSin[4] = {0, 1, 0, -1};
    static const double kCos[4] = {1, 0, -1, 0};
    const int q = static_cast<int>(((static_cast<long long>(turns) % 4) + 4) % 4);
    s = kSin[q], c = kCos[q];
    return;
  }
  const double r = degrees * M_PI / 180.0;
  s = std::sin(r), c = std::cos(r);
}

// The device transform for an object drawn at (x, y): local point v lands at
// focus + R(-view) * ((x, y) + origin + R(rotation) * S(scale) * (v - handle)).
QTransform ObjectTransform(const TDrawState& st, double x, double y, double xHandle, double yHandle,
                           bool withLocal = true) {
  double vs, vc, rs = 0, rc = 1;
  SinCosDegrees(st.viewRotation, vs, vc);
  vs = -vs;                           // the view turns the other way
  double a = 1, b = 0, c = 0, d = 1;  // local matrix: x' = a x + c y, y' = b x + d y
  if (withLocal) {
    SinCosDegrees(st.rotation, rs, rc);
    a = rc * st.xScale, c = -rs * st.yScale;
    b = rs * st.xScale, d = rc * st.yScale;
  }
  // L = Rview * local
  const double la = vc * a - vs * b, lc = vc * c - vs * d;
  const double lb = vs * a + vc * b, ld = vs * c + vc * d;
  const double px = x + st.xOrigin, py = y + st.yOrigin;
  double tx = st.xFocus + vc * px - vs * py - (la * xHandle + lc * yHandle);
  double ty = st.yFocus + vs * px + vc * py - (lb * xHandle + ld * yHandle);
  const QTransform view(la, lb, lc, ld, tx, ty);
  if (!st.projectionSet || !Current) return view;
  return view * QTransform::fromScale(Current->Width() / static_cast<double>(st.projectionWidth),
                                      Current->Height() / static_cast<double>(st.projectionHeight));
}

bool Solid() {
  return State().blend == BLEND_SOLID;
}

void DrawRun();

// The frame's painter of the current target, set for one call: the
// viewport clip, the alpha, no antialiasing, plain compositing, no pen or
// brush and no transform; null when there is nothing to draw into. Image
// drawing sets its own filtering. The painter lasts the whole frame, so
// only what differs is set: each change costs the raster engine a state
// update, and a frame draws hundreds of tiles with the same state.
QPainter* BeginPaint() {
  if (!CurrentQt) return nullptr;
  // Anything else drawn while a run gathers goes over the run's images.
  if (CurrentQt->runOpen) DrawRun();
  const TDrawState& st = State();
  if (st.viewportSet && (st.wViewport <= 0 || st.hViewport <= 0)) return nullptr;
  QPainter* painter = CurrentQt->FramePainter();
  if (!painter) return nullptr;
  // The clip is given in device pixels: the last call's transform must not
  // turn it.
  if (painter->transform().type() != QTransform::TxNone) painter->setTransform(QTransform());
  if (st.viewportSet) {
    const QRect viewport(st.xViewport, st.yViewport, st.wViewport, st.hViewport);
    CurrentQt->SetClip(&viewport);
  } else {
    CurrentQt->SetClip(nullptr);
  }
  const double opacity = Solid() ? 1.0 : std::clamp(static_cast<double>(st.alpha), 0.0, 1.0);
  if (painter->opacity() != opacity) painter->setOpacity(opacity);
  if (painter->testRenderHint(QPainter::Antialiasing))
    painter->setRenderHint(QPainter::Antialiasing, false);
  if (painter->compositionMode() != QPainter::CompositionMode_SourceOver)
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (painter->pen().style() != Qt::NoPen) painter->setPen(Qt::NoPen);
  if (painter->brush().style() != Qt::NoBrush) painter->setBrush(Qt::NoBrush);
  return painter;
}

QColor DrawColor() {
  const TDrawState& st = State();
  return QColor(std::clamp(st.red, 0, 255), std::clamp(st.green, 0, 255),
                std::clamp(st.blue, 0, 255));
}

// The pixel under a device point: pixel (i, j) stands for the point (i, j),
// as in the painter's aliased lines and fills.
QPoint PixelAt(double x, double y) {
  return QPoint(static_cast<int>(std::floor(x + 0.5)), static_cast<int>(std::floor(y + 0.5)));
}

void FillPixel(QPainter& painter, const QPointF& device) {
  painter.setTransform(QTransform());
  painter.fillRect(QRect(PixelAt(device.x(), device.y()), QSize(1, 1)), DrawColor());
}

void SetSmooth(QPainter& painter, bool smooth) {
  if (painter.testRenderHint(QPainter::SmoothPixmapTransform) != smooth)
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

bool IsWhole(double v) {
  return v == std::floor(v);
}

bool IsWholeRect(const QRectF& r) {
  return IsWhole(r.x()) && IsWhole(r.y()) && IsWhole(r.width()) && IsWhole(r.height());
}

// True when no pixel of the frame's picture lets the target show.
bool PictureOpaque(TImage::TFrame& frame, bool solid) {
  if (solid) return true;  // the opaque copy; a tinted one keeps the alpha
  if (frame.imageOpaque < 0) {
    frame.imageOpaque = 1;
    for (int y = 0; y < frame.image.height() && frame.imageOpaque; ++y) {
      auto* p = reinterpret_cast<const QRgb*>(frame.image.constScanLine(y));
      for (int x = 0; x < frame.image.width(); ++x)
        if (qAlpha(p[x]) != 255) {
          frame.imageOpaque = 0;
          break;
        }
    }
  }
  return frame.imageOpaque == 1;
}

void DrawDirectly(QPainter& painter, const TImageDraw& draw) {
  SetSmooth(painter, draw.smooth);
  painter.setTransform(draw.transform);
  painter.drawImage(draw.target, draw.picture, draw.source);
}

// The pixels an aliased scaled draw covers, as the raster engine rounds them.
QRect ScaledFootprint(const TImageDraw& draw) {
  const QPointF a = draw.transform.map(draw.target.topLeft());
  const QPointF b = draw.transform.map(draw.target.bottomRight());
  const int x1 = qRound(a.x()), y1 = qRound(a.y()), x2 = qRound(b.x()), y2 = qRound(b.y());
  return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
               QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
}

// Whether the run's pixels, made over transparency and copied over the
// target, are the pixels its images drawn one by one give: every image at
// full opacity within the same clip, and wherever two images meet the later
// one opaque (at turned views tiles overlap; unturned they only touch).
// Runs only moved by whole pixels are not worth a copy.
bool RunCopyable(const std::vector<TImageDraw>& run) {
  bool allOpaque = true, allScaled = true, anyResampled = false;
  for (const TImageDraw& draw : run) {
    if (draw.opacity != 1.0 || draw.drawable != run.front().drawable) return false;
    allOpaque = allOpaque && draw.opaque;
    allScaled = allScaled && draw.transform.type() <= QTransform::TxScale;
    anyResampled = anyResampled || draw.transform.type() > QTransform::TxTranslate;
  }
  return anyResampled && (allOpaque || allScaled);
}

// For a run of scaled images: false when two of them meet (only those that
// let the target show, or all).
bool FootprintsApart(const std::vector<TImageDraw>& run, bool translucentOnly) {
  std::vector<QRect> footprints;
  for (const TImageDraw& draw : run)
    if (!translucentOnly || !draw.opaque) footprints.push_back(ScaledFootprint(draw));
  std::sort(footprints.begin(), footprints.end(),
            [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
  for (size_t i = 0; i < footprints.size(); ++i)
    for (size_t j = i + 1; j < footprints.size() && footprints[j].left() <= footprints[i].right();
         ++j)
      if (footprints[i].intersects(footprints[j])) return false;
  return true;
}

// Whether two runs put their images at the same places.
bool SamePlaces(const std::vector<TImageRunCopy::TKey>& a,
                const std::vector<TImageRunCopy::TKey>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].transform != b[i].transform || a[i].target != b[i].target ||
        a[i].source != b[i].source || a[i].smooth != b[i].smooth)
      return false;
  return true;
}

// Brings the copy up to date when only some images changed (a stroke
// changes a few tiles each frame) and no two images meet: the changed
// ones replace their pixels in it, under the same clip as a direct draw.
void UpdateRunCopy(TImageRunCopy& copy, const std::vector<TImageDraw>& run,
                   const std::vector<TImageRunCopy::TKey>& keys, const QRect& drawable) {
  if (copy.pixels.isNull() || !copy.apart || copy.drawable != drawable ||
      !SamePlaces(copy.keys, keys))
    return;
  std::vector<size_t> changed;
  for (size_t i = 0; i < keys.size(); ++i)
    if (copy.keys[i].picture != keys[i].picture) changed.push_back(i);
  if (changed.empty()) return;
  QPainter made(&copy.pixels);
  made.setClipRect(drawable);
  made.setCompositionMode(QPainter::CompositionMode_Source);
  for (size_t i : changed) DrawDirectly(made, run[i]);
  made.end();
  copy.keys = keys;
}

// The whole-pixel move (dx, dy) that takes every image of the copy's run to
// where the new run puts it, the images themselves unchanged; false when
// the runs differ otherwise.
bool MovedByWholePixels(const std::vector<TImageRunCopy::TKey>& before,
                        const std::vector<TImageRunCopy::TKey>& now, int& dx, int& dy) {
  if (before.size() != now.size() || before.empty()) return false;
  const QTransform& a = before.front().transform;
  const QTransform& b = now.front().transform;
  const double mx = b.dx() - a.dx(), my = b.dy() - a.dy();
  dx = static_cast<int>(std::lround(mx)), dy = static_cast<int>(std::lround(my));
  // Positions reach the painter as floats: a whole-pixel move of a tile
  // near x = 1024 lands 1/8192 of a pixel off. Such a move still counts; the
  // copy is made anew once the view rests (see TImageRunCopy::exact).
  constexpr double kSlack = 1.0 / 1024;
  const auto moved = [&](const QTransform& from, const QTransform& to) {
    return from.m11() == to.m11() && from.m12() == to.m12() && from.m21() == to.m21() &&
           from.m22() == to.m22() && from.m13() == to.m13() && from.m23() == to.m23() &&
           from.m33() == to.m33() && std::fabs(to.dx() - from.dx() - dx) < kSlack &&
           std::fabs(to.dy() - from.dy() - dy) < kSlack;
  };
  for (size_t i = 0; i < now.size(); ++i)
    if (before[i].picture != now[i].picture || before[i].target != now[i].target ||
        before[i].source != now[i].source || before[i].smooth != now[i].smooth ||
        !moved(before[i].transform, now[i].transform))
      return false;
  return true;
}

// The pixels a run covers within the clip, with a pixel of margin.
QRect RunArea(const std::vector<TImageDraw>& run, const QRect& drawable) {
  QRect area;
  for (const TImageDraw& draw : run)
    area |= draw.transform.mapRect(draw.target).toAlignedRect().adjusted(-1, -1, 1, 1);
  return area & drawable;
}

// Brings the copy to a run moved by whole pixels, or drawn under another
// clip, while the view pans: the pixels still in sight move within the
// copy, and only those newly in sight are drawn, under a clip of their
// own. The result is not that of a draw of the whole run under the frame's
// clip in every last bit (each span's first pixel depends on where the clip
// cuts it), so the copy is marked for remaking once the view rests. False
// when the copy cannot follow (too far a move, or not enough memory).
// Whether the copy's run can follow to the new one by moving its pixels:
// the same images, moved by whole pixels (dx, dy) less than the clip's size,
// or only drawn under another clip.
bool RunFollows(const TImageRunCopy& copy, const std::vector<TImageDraw>& run,
                const std::vector<TImageRunCopy::TKey>& keys, const QRect& drawable, int& dx,
                int& dy) {
  if (copy.drawn || !MovedByWholePixels(copy.keys, keys, dx, dy)) return false;
  if (std::abs(dx) >= drawable.width() || std::abs(dy) >= drawable.height()) return false;
  // Turned images drawn without filtering do not move with the view in
  // every pixel: Qt picks some of their samples differently a pixel away.
  return (dx == 0 && dy == 0) || std::none_of(run.begin(), run.end(), [](const TImageDraw& draw) {
           return !draw.smooth && draw.transform.type() > QTransform::TxScale;
         });
}

bool ScrollRunCopy(TQtGraphics& graphics, TImageRunCopy& copy, const std::vector<TImageDraw>& run,
                   std::vector<TImageRunCopy::TKey>& keys, const QRect& drawable) {
  int dx = 0, dy = 0;
  if (copy.pixels.isNull() || !RunFollows(copy, run, keys, drawable, dx, dy)) return false;
  const QRect area = RunArea(run, drawable);
  // What the copy knows for the new frame: the old clip moved along.
  const QRect known = copy.drawable.translated(dx, dy) & drawable;
  const QRect kept = copy.area.translated(dx, dy) & area;
  QImage& pixels = copy.pixels;
  if (!area.isEmpty() && (pixels.width() <= area.right() || pixels.height() <= area.bottom())) {
    int64_t others = 0;
    for (const TImageRunCopy& other : graphics.runCopies)
      if (&other != &copy) others += int64_t(other.pixels.width()) * other.pixels.height();
    const int w = std::max(pixels.width(), area.right() + 1);
    const int h = std::max(pixels.height(), area.bottom() + 1);
    if (others + int64_t(w) * h > 2 * int64_t(graphics.Width()) * graphics.Height()) return false;
    QImage larger(w, h, QImage::Format_ARGB32_Premultiplied);
    if (larger.isNull()) return false;
    for (int y = copy.area.top(); y <= copy.area.bottom(); ++y)
      std::copy_n(reinterpret_cast<const QRgb*>(pixels.constScanLine(y)) + copy.area.left(),
                  copy.area.width(),
                  reinterpret_cast<QRgb*>(larger.scanLine(y)) + copy.area.left());
    pixels = std::move(larger);
  }
  // Rows move in the order that reads each one before it is overwritten.
  if (!kept.isEmpty()) {
    const int rowBytes = kept.width() * 4;
    const auto move = [&](int y) {
      std::memmove(pixels.scanLine(y) + kept.left() * 4,
                   pixels.constScanLine(y - dy) + (kept.left() - dx) * 4, rowBytes);
    };
    if (dy > 0) {
      for (int y = kept.bottom(); y >= kept.top(); --y) move(y);
    } else {
      for (int y = kept.top(); y <= kept.bottom(); ++y) move(y);
    }
  }
  // Everything else in the area is clear, then what is newly in sight is
  // drawn over it: the band above or below the known part, and the one
  // beside it.
  for (int y = area.top(); y <= area.bottom(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
    if (y < kept.top() || y > kept.bottom() || kept.isEmpty()) {
      std::fill_n(line + area.left(), area.width(), 0u);
      continue;
    }
    std::fill(line + area.left(), line + kept.left(), 0u);
    std::fill(line + kept.right() + 1, line + area.right() + 1, 0u);
  }
  // The parts of the area outside the known rectangle: above, below, and
  // left and right of it.
  QRect bands[4] = {area, {}, {}, {}};
  if (!known.isEmpty()) {
    bands[0] = QRect(QPoint(area.left(), area.top()), QPoint(area.right(), known.top() - 1));
    bands[1] = QRect(QPoint(area.left(), known.bottom() + 1), QPoint(area.right(), area.bottom()));
    const int top = std::max(area.top(), known.top());
    const int bottom = std::min(area.bottom(), known.bottom());
    bands[2] = QRect(QPoint(area.left(), top), QPoint(known.left() - 1, bottom));
    bands[3] = QRect(QPoint(known.right() + 1, top), QPoint(area.right(), bottom));
  }
  QPainter made(&pixels);
  for (const QRect& band : bands) {
    const QRect clip = band & area;
    if (clip.isEmpty()) continue;
    made.setClipRect(clip);
    for (const TImageDraw& draw : run)
      if (draw.transform.mapRect(draw.target)
              .toAlignedRect()
              .adjusted(-1, -1, 1, 1)
              .intersects(clip))
        DrawDirectly(made, draw);
  }
  made.end();
  copy.keys = std::move(keys);
  copy.drawable = drawable;
  copy.area = area;
  copy.exact = false;
  return true;
}

// Draws the gathered run: from its copy when it comes as in the frame
// before, else image by image. The copy is anchored at the target's origin
// and made under the same clip, so resampling computes every pixel exactly
// as a direct draw does.
void DrawRun() {
  TQtGraphics& graphics = *CurrentQt;
  graphics.runOpen = false;
  std::vector<TImageDraw> run = std::move(graphics.run);
  graphics.run.clear();
  if (run.empty()) return;
  QPainter* active = BeginPaint();
  if (!active) return;
  QPainter& painter = *active;
  const size_t index = graphics.runIndex++;
  if (graphics.runCopies.size() <= index) graphics.runCopies.resize(index + 1);
  TImageRunCopy& copy = graphics.runCopies[index];
  auto drawAll = [&] {
    const QRect* clip = nullptr;
    for (const TImageDraw& draw : run) {
      if (painter.opacity() != draw.opacity) painter.setOpacity(draw.opacity);
      if (!clip || *clip != draw.drawable) {
        // The clip is given in device pixels.
        painter.setTransform(QTransform());
        graphics.SetClip(&draw.drawable);
        clip = &draw.drawable;
      }
      DrawDirectly(painter, draw);
    }
  };
  if (!RunCopyable(run)) {
    copy = TImageRunCopy();
    drawAll();
    return;
  }
  std::vector<TImageRunCopy::TKey> keys;
  keys.reserve(run.size());
  for (const TImageDraw& draw : run)
    keys.push_back(
        {draw.picture.cacheKey(), draw.transform, draw.target, draw.source, draw.smooth});
  const QRect drawable = run.front().drawable;
  const bool allScaled = std::all_of(run.begin(), run.end(), [](const TImageDraw& draw) {
    return draw.transform.type() <= QTransform::TxScale;
  });
  UpdateRunCopy(copy, run, keys, drawable);
  const auto drawCopy = [&] {
    if (painter.opacity() != 1.0) painter.setOpacity(1.0);
    painter.setTransform(QTransform());
    graphics.SetClip(&drawable);
    SetSmooth(painter, false);
    if (!copy.area.isEmpty()) painter.drawImage(copy.area.topLeft(), copy.pixels, copy.area);
  };
  if ((copy.drawable != drawable || copy.keys != keys) &&
      ScrollRunCopy(graphics, copy, run, keys, drawable)) {
    drawCopy();
    return;
  }
  // A moved copy is made anew as soon as the view rests.
  if (!copy.exact) {
    copy.pixels = QImage();
    copy.exact = true;
  }
  // A copy is made when the run comes a second time at the same places:
  // with the same images, or with others when no two images meet (then
  // the images that change later are redrawn alone); or the same images
  // moved, as the view pans, so that the frames after it can move it along.
  int dx = 0, dy = 0;
  if (copy.drawable != drawable || !SamePlaces(copy.keys, keys) ||
      (copy.keys != keys &&
       !(copy.pixels.isNull() && !copy.drawn && allScaled && FootprintsApart(run, false)))) {
    if (!copy.pixels.isNull() || !RunFollows(copy, run, keys, drawable, dx, dy)) {
      copy = TImageRunCopy{std::move(keys), drawable, {}, {}, false, false};
      drawAll();
      return;
    }
    copy.drawable = drawable;
  }
  copy.keys = std::move(keys);
  if (copy.pixels.isNull()) {
    if (copy.drawn || (allScaled && !FootprintsApart(run, true))) {
      copy.drawn = true;
      drawAll();
      return;
    }
    const QRect area = RunArea(run, drawable);
    if (area.isEmpty()) return;  // all outside the clip
    // The copies of a frame together stay within twice the target.
    int64_t kept = 0;
    for (const TImageRunCopy& other : graphics.runCopies)
      kept += int64_t(other.pixels.width()) * other.pixels.height();
    const int64_t size = int64_t(area.right() + 1) * (area.bottom() + 1);
    if (kept + size > 2 * int64_t(graphics.Width()) * graphics.Height()) {
      drawAll();
      return;
    }
    QImage pixels(area.right() + 1, area.bottom() + 1, QImage::Format_ARGB32_Premultiplied);
    if (pixels.isNull()) {
      drawAll();
      return;
    }
    for (int y = area.top(); y <= area.bottom(); ++y)
      std::fill_n(reinterpret_cast<QRgb*>(pixels.scanLine(y)) + area.left(), area.width(), 0u);
    QPainter made(&pixels);
    made.setClipRect(drawable);
    for (const TImageDraw& draw : run) DrawDirectly(made, draw);
    made.end();
    copy.area = area;
    copy.pixels = std::move(pixels);
    copy.apart = allScaled && FootprintsApart(run, false);
  }
  drawCopy();
}

// Where drawing can land under the current state: the viewport within the
// target.
QRect StateDrawable() {
  const TDrawState& st = State();
  const QRect all(0, 0, CurrentQt->Width(), CurrentQt->Height());
  return st.viewportSet ? QRect(st.xViewport, st.yViewport, st.wViewport, st.hViewport) & all : all;
}

void DrawImageFrame(const TImageRef& image, int frame, const QTransform& transform,
                    const QRectF& target, const QRectF* source) {
  if (!CurrentQt) return;
  TImage::TFrame* f = image->Frame(frame);
  if (!f || f->image.isNull()) return;
  const TDrawState& st = State();
  TImageDraw draw;
  draw.picture = FrameImageForDrawing(*f, st.red, st.green, st.blue, Solid());
  draw.transform = transform;
  draw.target = target;
  draw.source = source ? *source : QRectF(0, 0, draw.picture.width(), draw.picture.height());
  draw.smooth = (image->flags & (IMAGE_FILTERED | IMAGE_MIPMAPPED)) != 0;
  // Whole pixels onto whole pixels: filtering changes nothing, and without
  // it the painter copies the pixels on its fast path.
  if (draw.smooth && transform.type() <= QTransform::TxTranslate && IsWhole(transform.dx()) &&
      IsWhole(transform.dy()) && IsWholeRect(target) && IsWholeRect(draw.source) &&
      target.size() == draw.source.size())
    draw.smooth = false;
  if (CurrentQt->runOpen) {
    if (st.viewportSet && (st.wViewport <= 0 || st.hViewport <= 0)) return;
    draw.opaque = PictureOpaque(*f, Solid());
    draw.opacity = Solid() ? 1.0 : std::clamp(static_cast<double>(st.alpha), 0.0, 1.0);
    draw.drawable = StateDrawable();
    CurrentQt->run.push_back(std::move(draw));
    return;
  }
  QPainter* painter = BeginPaint();
  if (painter) DrawDirectly(*painter, draw);
}

void CheckFrame(const TImageRef& image, int frame) {
  if (frame < 0 || frame >= image->FrameCount()) RuntimeError("DrawImage frame out of range");
}

}  // namespace

TGraphicsRef CreateOffscreenGraphics(int width, int height) {
  if (width < 1 || height < 1) return nullptr;
  auto graphics = std::make_shared<TOffscreenGraphics>();
  graphics->image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
  if (graphics->image.isNull()) return nullptr;
  graphics->image.fill(qRgba(0, 0, 0, 255));
  return graphics;
}

void SetGraphics(const TGraphicsRef& graphics) {
  if (CurrentQt && graphics != Current) {
    if (CurrentQt->runOpen) DrawRun();
    CurrentQt->EndPainting();
  }
  Current = graphics;
  CurrentQt = dynamic_cast<TQtGraphics*>(graphics.get());
}

TGraphicsRef CurrentGraphics() {
  return Current;
}
int GraphicsWidth() {
  return Current ? Current->Width() : 0;
}
int GraphicsHeight() {
  return Current ? Current->Height() : 0;
}
TDrawState& DrawState() {
  return State();
}

void SetDrawColor(int red, int green, int blue) {
  TDrawState& st = State();
  st.red = red, st.green = green, st.blue = blue;
}
void GetDrawColor(int& red, int& green, int& blue) {
  const TDrawState& st = State();
  red = st.red, green = st.green, blue = st.blue;
}
void SetDrawAlpha(float alpha) {
  State().alpha = alpha;
}
float GetDrawAlpha() {
  return State().alpha;
}
void SetDrawBlend(int blend) {
  State().blend = blend;
}
int GetDrawBlend() {
  return State().blend;
}
void SetLineWidth(float width) {
  State().lineWidth = width;
}
float GetLineWidth() {
  return State().lineWidth;
}
void SetDrawOrigin(float x, float y) {
  State().xOrigin = x, State().yOrigin = y;
}
void GetDrawOrigin(float& x, float& y) {
  x = State().xOrigin, y = State().yOrigin;
}
void SetDrawHandle(float x, float y) {
  State().xHandle = x, State().yHandle = y;
}
void GetDrawHandle(float& x, float& y) {
  x = State().xHandle, y = State().yHandle;
}
void SetDrawRotation(float degrees) {
  State().rotation = degrees;
}
float GetDrawRotation() {
  return State().rotation;
}
void SetDrawScale(float xScale, float yScale) {
  State().xScale = xScale, State().yScale = yScale;
}
void GetDrawScale(float& xScale, float& yScale) {
  xScale = State().xScale, yScale = State().yScale;
}
void SetViewRotation(float degrees) {
  State().viewRotation = degrees;
}
float GetViewRotation() {
  return State().viewRotation;
}
void SetViewFocus(float x, float y) {
  State().xFocus = x, State().yFocus = y;
}
void GetViewFocus(float& x, float& y) {
  x = State().xFocus, y = State().yFocus;
}

void SetDrawViewport(int x, int y, int width, int height) {
  TDrawState& st = State();
  st.viewportSet = true;
  st.xViewport = x, st.yViewport = y, st.wViewport = width, st.hViewport = height;
}

void GetDrawViewport(int& x, int& y, int& width, int& height) {
  const TDrawState& st = State();
  if (!st.viewportSet) {
    x = y = 0, width = GraphicsWidth(), height = GraphicsHeight();
    return;
  }
  x = st.xViewport, y = st.yViewport, width = st.wViewport, height = st.hViewport;
}

void SetDrawProjection(float width, float height) {
  TDrawState& st = State();
  st.projectionSet = width > 0 && height > 0;
  st.projectionWidth = st.projectionSet ? width : 0;
  st.projectionHeight = st.projectionSet ? height : 0;
}

void ClearDrawProjection() {
  SetDrawProjection(0, 0);
}

bool GetDrawProjection(float& width, float& height) {
  const TDrawState& st = State();
  width = st.projectionWidth, height = st.projectionHeight;
  return st.projectionSet;
}

void SetClearColor(int red, int green, int blue) {
  TDrawState& st = State();
  st.clearRed = red, st.clearGreen = green, st.clearBlue = blue;
}

void GetClearColor(int& red, int& green, int& blue) {
  const TDrawState& st = State();
  red = st.clearRed, green = st.clearGreen, blue = st.clearBlue;
}

void ClearGraphics() {
  QPainter* active = BeginPaint();
  if (!active) return;
  QPainter& painter = *active;
  const TDrawState& st = State();
  painter.setOpacity(1.0);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(QRect(0, 0, GraphicsWidth(), GraphicsHeight()),
                   QColor(std::clamp(st.clearRed, 0, 255), std::clamp(st.clearGreen, 0, 255),
                          std::clamp(st.clearBlue, 0, 255)));
}

void MapDrawPoint(float x, float y, float& xScreen, float& yScreen) {
  const QPointF p = ObjectTransform(State(), x, y, 0, 0, false).map(QPointF(0, 0));
  xScreen = static_cast<float>(p.x()), yScreen = static_cast<float>(p.y());
}

void DrawPlot(float x, float y) {
  QPainter* active = BeginPaint();
  if (!active) return;
  QPainter& painter = *active;
  FillPixel(painter, ObjectTransform(State(), x, y, 0, 0, false).map(QPointF(0, 0)));
}

namespace {

// One line in local coordinates under the transform, in the drawing colour
// and line width.
void StrokeSegment(QPainter& painter, const QTransform& transform, const QPointF& from,
                   const QPointF& to, bool lastPixel) {
  const double width = std::max(0.0f, State().lineWidth);
  QPen pen(DrawColor());
  pen.setCosmetic(true);  // the width is in device pixels whatever the scale
  pen.setWidthF(width);
  // Only a clip change needs the painter's state saved: the next call's
  // BeginPaint sets the pen and the transform again.
  const bool clipChange = width <= 1.0 && !lastPixel;
  if (clipChange) painter.save();
  if (width <= 1.0) {
    // A thin line covers both end pixels; the last one is cut away by the
    // clip, whichever way the line runs.
    pen.setCapStyle(Qt::SquareCap);
    if (!lastPixel) {
      const QPointF end = transform.map(to);
      painter.setTransform(QTransform());
      QRegion allowed = painter.hasClipping() ? painter.clipRegion()
                                              : QRegion(0, 0, GraphicsWidth(), GraphicsHeight());
      allowed -= QRegion(QRect(PixelAt(end.x(), end.y()), QSize(1, 1)));
      painter.setClipRegion(allowed);
    }
    lastPixel = false;
  } else {
    // A wide line is a band from end to end, as long as the line.
    pen.setCapStyle(Qt::FlatCap);
  }
  painter.setPen(pen);
  painter.setTransform(transform);
  painter.drawLine(from, to);
  if (clipChange) painter.restore();
  if (lastPixel) FillPixel(painter, transform.map(to));
}

}  // namespace

void DrawLine(float x1, float y1, float x2, float y2, bool lastPixel) {
  QPainter* active = BeginPaint();
  if (!active) return;
  QPainter& painter = *active;
  const TDrawState& st = State();
  const QTransform transform = ObjectTransform(st, x1, y1, st.xHandle, st.yHandle);
  StrokeSegment(painter, transform, QPointF(0, 0), QPointF(x2 - x1, y2 - y1), lastPixel);
}

void DrawRect(float x, float y, float width, float height, bool filled) {
  if (!filled) {
    DrawLine(x, y, x + width, y, true);
    DrawLine(x + width, y, x + width, y + height, true);
    DrawLine(x + width, y + height, x, y + height, true);
    DrawLine(x, y + height, x, y, true);
    return;
  }
  QPainter* active = BeginPaint();
  if (!active) return;
  QPainter& painter = *active;
  const TDrawState& st = State();
  painter.setTransform(ObjectTransform(st, x, y, st.xHandle, st.yHandle));
  painter.setPen(Qt::NoPen);
  painter.setBrush(DrawColor());
  painter.drawPolygon(
      QPolygonF({QPointF(0, 0), QPointF(width, 0), QPointF(width, height), QPointF(0, height)}));
}

void DrawOval(float x, float y, float width, float height) {
  QPainter* active = BeginPaint();
  if (!active) return;
  QPainter& painter = *active;
  const TDrawState& st = State();
  painter.setTransform(ObjectTransform(st, x, y, st.xHandle, st.yHandle));
  QPainterPath path;
  path.addEllipse(QRectF(0, 0, width, height));
  painter.fillPath(path, DrawColor());
}

void DrawPoly(const std::vector<float>& xy, bool filled) {
  const size_t n = xy.size() / 2;
  if (n == 0) return;
  QPolygonF polygon;
  polygon.reserve(static_cast<int>(n));
  for (size_t i = 0; i < n; ++i) polygon << QPointF(xy[2 * i], xy[2 * i + 1]);
  QPainter* active = BeginPaint();
  if (!active) return;
  QPainter& painter = *active;
  const TDrawState& st = State();
  painter.setTransform(ObjectTransform(st, 0, 0, st.xHandle, st.yHandle));
  if (filled) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(DrawColor());
    painter.drawPolygon(polygon, Qt::WindingFill);
    return;
  }
  // Each edge leaves its end to the next one, so every corner is drawn once.
  const QTransform transform = painter.transform();
  for (size_t i = 0; i < n; ++i)
    StrokeSegment(painter, transform, polygon[int(i)], polygon[int((i + 1) % n)], n == 1);
}

void DrawImage(const TImageRef& image, float x, float y, int frame) {
  if (!image) return;
  CheckFrame(image, frame);
  const QTransform transform = ObjectTransform(State(), x, y, image->xHandle, image->yHandle);
  DrawImageFrame(image, frame, transform, QRectF(0, 0, image->width, image->height), nullptr);
}

void DrawImageRect(const TImageRef& image, float x, float y, float width, float height, int frame) {
  if (!image) return;
  CheckFrame(image, frame);
  // The handle stretches with the image.
  const double xHandle = image->width ? image->xHandle * width / image->width : 0;
  const double yHandle = image->height ? image->yHandle * height / image->height : 0;
  const QTransform transform = ObjectTransform(State(), x, y, xHandle, yHandle);
  DrawImageFrame(image, frame, transform, QRectF(0, 0, width, height), nullptr);
}

void DrawSubImageRect(const TImageRef& image, const TDrawRect& destination, const TDrawRect& source,
                      int frame) {
  if (!image) return;
  CheckFrame(image, frame);
  const QTransform transform = ObjectTransform(State(), destination.x, destination.y, 0, 0);
  const QRectF from(source.x, source.y, source.width, source.height);
  DrawImageFrame(image, frame, transform, QRectF(0, 0, destination.width, destination.height),
                 &from);
}

namespace {

// The interface font embedded with the program, used until a font is set.
TImageFontRef DefaultFont() {
  static bool tried = false;
  static TImageFontRef font;
  if (!tried) {
    tried = true;
    font = TImageFont::Load("incbin::data/fonts/verdana.ttf", 13, IMAGEFONT_SMOOTH);
  }
  return font;
}

TImageFontRef ActiveFont() {
  const TImageFontRef& font = State().Font;
  return font ? font : DefaultFont();
}

}  // namespace

void SetImageFont(const TImageFontRef& font) {
  State().Font = font;
}
TImageFontRef GetImageFont() {
  return ActiveFont();
}

void DrawText(const std::string& text, float x, float y) {
  const TImageFontRef font = ActiveFont();
  if (!font || !CurrentQt) return;
  const TDrawState& st = State();
  const QTransform transform = ObjectTransform(st, x, y, st.xHandle, st.yHandle);
  double pen = 0;
  for (uint32_t character : Utf8ToCodePoints(text)) {
    const int index = font->CharToGlyph(character);
    if (index < 0) continue;
    const TImageGlyph* glyph = font->Glyph(index);
    if (!glyph) continue;
    if (glyph->Image) {
      const QRectF box(pen + glyph->x, glyph->y, glyph->width, glyph->height);
      DrawImageFrame(glyph->Image, 0, transform, box, nullptr);
    }
    pen += glyph->advance;
  }
}

int TextWidth(const std::string& text) {
  const TImageFontRef font = ActiveFont();
  return font ? font->TextWidth(text) : 0;
}

int TextHeight(const std::string&) {
  const TImageFontRef font = ActiveFont();
  return font ? font->Height() : 0;
}

void BeginImageRun() {
  if (!CurrentQt) return;
  if (CurrentQt->runOpen) DrawRun();
  CurrentQt->runOpen = true;
}

void EndImageRun() {
  if (CurrentQt && CurrentQt->runOpen) DrawRun();
}

void FlipGraphics() {
  if (!CurrentQt) return;
  if (CurrentQt->runOpen) DrawRun();
  CurrentQt->EndPainting();
  CurrentQt->Present();
}

TPixmapRef GrabGraphicsPixmap(int x, int y, int width, int height) {
  if (CurrentQt && CurrentQt->runOpen) DrawRun();
  if (CurrentQt) CurrentQt->EndPainting();
  const QImage* target = CurrentQt ? CurrentQt->Target() : nullptr;
  if (!target || target->isNull()) return TPixmap::Create(0, 0, PF_RGBA8888);
  const QRect area = QRect(x, y, std::max(width, 0), std::max(height, 0)) & target->rect();
  TPixmapRef pixmap = TPixmap::Create(area.width(), area.height(), PF_RGBA8888);
  if (!pixmap->pixels || area.isEmpty()) return pixmap;
  // Qt's RGBA8888 is R, G, B, A in memory with straight alpha: our layout.
  const QImage straight = target->copy(area).convertToFormat(QImage::Format_RGBA8888);
  for (int row = 0; row < area.height(); ++row)
    std::copy_n(straight.constScanLine(row), area.width() * 4, pixmap->PixelPtr(0, row));
  return pixmap;
}

TPixmapRef GrabGraphicsPixmap() {
  return GrabGraphicsPixmap(0, 0, GraphicsWidth(), GraphicsHeight());
}
