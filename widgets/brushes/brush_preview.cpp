#include "widgets/brushes/brush_preview.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "brushes/spline_brush_tool.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/saved_bitmap.h"
#include "foundation/function_trace.h"
#include "raster/alpha_curves.h"
#include "raster/application_buffers.h"
#include "raster/pixmap_pools.h"
#include "raster/raster_services.h"
#include "raster/stroke_compositor.h"
#include "tools/degrees.h"
#include "vector/engines/spline_shape_constructor.h"

// An alpha-max dab paints a pixel it passes from the pixel before the stroke
// and the pixel's new stroke byte alone, and a stroke byte only grows; so the
// last dab to pass a pixel paints it from the stroke's final byte, and what
// the dabs before painted there does not count. While the preview strokes,
// its dabs therefore only raise the stroke bytes (a byte maximum, no colour
// work), and Finish paints each touched tile once from the final bytes with
// the shared kernel: the same bytes for a fraction of the work at the
// preview's many overlapping dabs. A dab this cannot take (a selection mask,
// another colour, a tile met with other buffers) first has what is pending
// painted, then goes the ordinary way. The preview's stroke uses one kind of
// dab throughout, so no other operation meets a tile with bytes pending.
class TCoverageFirstWrite : public TPixmapsWriteOptimized {
 public:
  int32_t DrawStroke_AlphaMax(const TPixmapRef& stroke, const TPixmapRef& old, double opacity,
                              int32_t color, const TPixmapRef& mask,
                              int32_t lockedTransparency) override {
    if (!ready)
      return TPixmapsWriteOptimized::DrawStroke_AlphaMax(stroke, old, opacity, color, mask,
                                                         lockedTransparency);
    if (!Defer(stroke, old, color, mask, lockedTransparency)) {
      if (!pending_.empty()) {
        const TPixmapRef bottom = BottomPixmap, top = TopPixmap;
        const int32_t xb = xWorldBottomArea, yb = yWorldBottomArea;
        const int32_t xt = xWorldTopArea, yt = yWorldTopArea;
        Finish();
        SetPixmapOnPixmap(bottom, xb, yb, top, xt, yt);
      }
      return TPixmapsWriteOptimized::DrawStroke_AlphaMax(stroke, old, opacity, color, mask,
                                                         lockedTransparency);
    }
    // The stroke bytes as their own bottom: each keeps the larger of itself
    // and the dab's q(o x curve), the rule of the full operation.
    const TPixmapRef bottom = BottomPixmap;
    BottomPixmap = stroke;
    TPixmapsWrite::DrawStrokeGreyscaleSplines_AlphaMax(stroke, nullptr, opacity);
    BottomPixmap = bottom;
    return 0;
  }

  // Paints every tile with stroke bytes pending: the final bytes become the
  // top of one full-tile dab through the linear curve at full opacity (which
  // gives each byte back), over the stroke bytes as they were before the
  // stroke, so exactly the pixels some dab passed are painted, from their
  // final bytes.
  void Finish() {
    if (pending_.empty()) return;
    const int32_t* curve = StrokeAlphaCurve;
    StrokeAlphaCurve = LinearAlphaCurve;
    try {
      for (TPending& tile : pending_) {
        if (!coverage_ || coverage_->width != tile.stroke->width ||
            coverage_->height != tile.stroke->height)
          coverage_ = TPixmap::Create(tile.stroke->width, tile.stroke->height, PF_A8);
        CopyBytes(*tile.stroke, *coverage_);
        CopyBytes(*tile.before, *tile.stroke);
        SetPixmapOnPixmap(tile.bottom, 0, 0, coverage_, 0, 0);
        TPixmapsWriteOptimized::DrawStroke_AlphaMax(tile.stroke, tile.old, 1.0, color_, mask_,
                                                    locked_);
      }
    } catch (...) {
      StrokeAlphaCurve = curve;
      pending_.clear();
      throw;
    }
    StrokeAlphaCurve = curve;
    pending_.clear();
  }

  // Forgets what a stroke that threw left pending.
  void Discard() { pending_.clear(); }

  // The copies for `tiles` A8 stroke pixmaps of side `size`, made up front so
  // that strokes allocate nothing.
  void Reserve(int32_t tiles, int32_t size) {
    before_.resize(static_cast<size_t>(std::max(tiles, 0)));
    for (TPixmapRef& copy : before_) copy = TPixmap::Create(size, size, PF_A8);
    coverage_ = TPixmap::Create(size, size, PF_A8);
  }

 private:
  struct TPending {
    TPixmapRef bottom, stroke, old, before;
  };

  static void CopyBytes(const TPixmap& from, TPixmap& to) {
    for (int32_t y = 0; y < from.height; y++)
      std::memcpy(to.PixelPtr(0, y), from.PixelPtr(0, y), static_cast<size_t>(from.width));
  }

  static bool Covers(const TPixmapRef& p, const TPixmap& bottom, int32_t format) {
    return p && p->pixels && p->format == format && p->width >= bottom.width &&
           p->height >= bottom.height;
  }

  // Takes the placed dab's tile on the list (its stroke bytes kept as they
  // were) when only its stroke bytes need to change now.
  bool Defer(const TPixmapRef& stroke, const TPixmapRef& old, int32_t color, const TPixmapRef& mask,
             int32_t locked) {
    if (!BottomPixmap || BottomPixmap->format != PF_RGBA8888 || !TopPixmap ||
        TopPixmap->format != PF_A8 || !Covers(stroke, *BottomPixmap, PF_A8) ||
        !Covers(old, *BottomPixmap, PF_RGBA8888) || stroke == BottomPixmap || old == BottomPixmap ||
        (mask && mask != FullAlphaTile) || !StrokeAlphaCurve ||
        !IsLinearAlphaCurve(LinearAlphaCurve))
      return false;
    if (pending_.empty()) {
      color_ = color;
      mask_ = mask;
      locked_ = locked;
    } else if (color != color_ || mask != mask_ || locked != locked_) {
      return false;
    }
    for (const TPending& tile : pending_)
      if (tile.bottom == BottomPixmap) return tile.stroke == stroke && tile.old == old;
    for (const TPending& tile : pending_)
      if (tile.stroke == stroke || tile.old == old) return false;
    const size_t n = pending_.size();
    if (before_.size() <= n) before_.resize(n + 1);
    TPixmapRef& before = before_[n];
    if (!before || before->width != stroke->width || before->height != stroke->height)
      before = TPixmap::Create(stroke->width, stroke->height, PF_A8);
    CopyBytes(*stroke, *before);
    pending_.push_back({BottomPixmap, stroke, old, before});
    return true;
  }

  std::vector<TPending> pending_;
  std::vector<TPixmapRef> before_;  // reused from stroke to stroke
  TPixmapRef coverage_;
  TPixmapRef mask_;
  int32_t color_ = 0, locked_ = 0;
};

namespace {

// What a stroke leaves on its brush and on the stroke globals, put back when
// the preview is done (also when the stroke throws), so that previewing
// never changes the brush nor the next stroke on the canvas.
class TStrokeStateKeeper {
 public:
  TStrokeStateKeeper(TSuperBrushTool& brush, const std::shared_ptr<TCoverageFirstWrite>& writer)
      : brush_(brush),
        sizeDefault_(brush.sizeDefault),
        noSplinesBrush_(brush.noSplinesBrush),
        distToNextDab_(brush.distToNextDab),
        alphaCurve_(StrokeAlphaCurve),
        dabCounter_(StrokeDabCounter),
        writer_(PixmapsWriter) {
    writer->Discard();
    PixmapsWriter = writer;
  }
  ~TStrokeStateKeeper() {
    PixmapsWriter = writer_;
    brush_.sizeDefault = sizeDefault_;
    brush_.noSplinesBrush = noSplinesBrush_;
    brush_.distToNextDab = distToNextDab_;
    // A dab cached while previewing has the preview's size, not the brush's.
    brush_.FixedSizeDabPixmap = nullptr;
    StrokeAlphaCurve = alphaCurve_;
    StrokeDabCounter = dabCounter_;
  }
  TStrokeStateKeeper(const TStrokeStateKeeper&) = delete;
  TStrokeStateKeeper& operator=(const TStrokeStateKeeper&) = delete;

 private:
  TSuperBrushTool& brush_;
  int32_t sizeDefault_, noSplinesBrush_;
  double distToNextDab_;
  const int32_t* alphaCurve_;
  int32_t dabCounter_;
  std::shared_ptr<TPixmapsWriteOptimized> writer_;
};

TBrushPointRef NewPoint(double x, double y, double pressure) {
  auto point = std::make_shared<TBrushPoint>();
  point->MakeFromData(x, y, 0, pressure);
  return point;
}

// |v|^e with the sign of v.
double SignedPower(double v, double e) {
  const double magnitude = std::pow(std::fabs(v), e);
  return v < 0 ? -magnitude : magnitude;
}

}  // namespace

TPreviewBrushPanel::~TPreviewBrushPanel() {
  if (Layer) Layer->DeleteData();
}

void TPreviewBrushPanel::MakeDocument(int32_t columns, int32_t rows) {
  // Made plain, not through the board factory: nothing of it is registered,
  // selected or shown.
  Board = std::make_shared<TBoard>();
  Panel = std::make_shared<TPicturePanel>();
  Panel->Board = Board;
  Panel->nTilesX = columns;
  Panel->nTilesY = rows;
  Board->Panels->push_back(Panel);
  LayersGroup = std::make_shared<TLayersGroup>();
  LayersGroup->Make(Panel.get(), 0);
  Panel->LayersGroups->push_back(LayersGroup);
  Layer = std::make_shared<TBitmapLayer>();
  Layer->Make(LayersGroup.get());
  LayersGroup->Layers->push_back(Layer);
  // Every tile up front, so an update only clears and paints.
  for (int32_t i = 0; i < Layer->Columns(); i++)
    for (int32_t j = 0; j < Layer->Rows(); j++) Layer->WritableTile(i, j);
  Pixmap = AllocatePixmap(columns * pixmapTileSize, rows * pixmapTileSize, PF_RGBA8888, 4);
  if (Pixmap && Pixmap->pixels) Pixmap->ClearPixels(0);
  Black = std::make_shared<TColor>(TColor::Create(0, 0, 0, 1.0f));
  Writer = std::make_shared<TCoverageFirstWrite>();
  Writer->Reserve(columns * rows, pixmapTileSize);
}

TPreviewBrushPanel* TPreviewBrushPanel::Make() {
  TAFdebugScope af("TPreviewBrushPanel/Make");
  MakeDocument(6, 2);
  // A curve that rises fast and levels off, in 10-pixel steps of x, with no
  // pressure at its ends and full pressure in the middle.
  BrushPoints = std::make_shared<TBrushPointArray>();
  for (double t = 0; t <= 1.01; t += 10.0 / 290) {
    const double pressure = std::max(0.0, 1 - 4 * (t - 0.5) * (t - 0.5));
    BrushPoints->push_back(NewPoint(30 + 290 * t, 75 - 50 * SinDegrees(90 * t), pressure));
  }
  return this;
}

int32_t TPreviewBrushPanel::Update(const std::shared_ptr<TSuperBrushTool>& brush) {
  TAFdebugScope af("TPreviewBrushPanel/Update");
  if (!Layer || !Writer) return 0;
  Layer->ClearTiles();
  if (!brush || !BrushPoints || BrushPoints->empty()) return 0;
  TStrokeStateKeeper keeper(*brush, Writer);
  brush->sizeDefault = std::min(brush->sizeDefault, PreviewMaxBrushSize);
  // The spline pen takes its size from the brush, not from spline points.
  if (IsSplinePen(brush.get())) brush->noSplinesBrush = 1;
  // A dab the brush cached at its full size must not be reused here.
  brush->FixedSizeDabPixmap = nullptr;
  Layer->InitStroke(brush, Black, 0);
  // Painted, even with an eraser or the pen's eraser end.
  Layer->operation = 1;
  Polygon.SetPoints(BrushPoints);
  Polygon.InitStroke(Layer);
  Polygon.FullStroke(Layer, 0);
  Writer->Finish();
  // The end of a stroke without its undo records and without refreshing a
  // panel nobody draws.
  for (auto& tile : Layer->StoredTiles) tile->FinishStroke();
  Layer->strokeBlocked = 0;
  Layer->ClearTileLists();
  Layer->Reset();
  Polygon.Reset();
  if (PanelBuffer) PanelBuffer->ResetPosition();
  return 0;
}

TPixmapRef TPreviewBrushPanel::GetPixmap() {
  if (!Layer || !Pixmap || !Pixmap->pixels) return Pixmap;
  TBitmapTarget target;
  target.pixmap = Pixmap;
  int32_t x = 0, y = 0;
  Layer->MakePixmapFromTiles(target, x, y, 0);
  return Pixmap;
}

TPreviewOvalPanel* TPreviewOvalPanel::MakePreviewOvalPanel() {
  TAFdebugScope af("TPreviewOvalPanel/MakePreviewOvalPanel");
  MakeDocument(2, 1);
  return this;
}

int32_t TPreviewOvalPanel::UpdateOval() {
  TAFdebugScope af("TPreviewOvalPanel/UpdateOval");
  BrushPoints = std::make_shared<TBrushPointArray>();
  const double n = SuperElipseConstructor ? SuperElipseConstructor->n : 0;
  if (!(n > 0) || !std::isfinite(n)) {
    // Nothing to outline: the preview shows an empty layer.
    if (Layer) Layer->ClearTiles();
    return 0;
  }
  const double e = 2 / n;
  double xLast = -99999, yLast = -99999;
  for (int32_t a = 0; a <= 360; a++) {
    const double x = 42 + 35 * SignedPower(CosDegrees(a), e);
    const double y = 26 + 22 * SignedPower(SinDegrees(a), e);
    // Both ends always, so the outline closes; between, points at least
    // 5 pixels apart.
    if (a != 0 && a != 360 && std::hypot(x - xLast, y - yLast) < 5) continue;
    BrushPoints->push_back(NewPoint(x, y, 1.0));
    xLast = x;
    yLast = y;
  }
  return Update(PixelBrushTool);
}
