#include "widgets/brushes/brush_preview.h"

#include <algorithm>
#include <cmath>

#include "brushes/spline_brush_tool.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/saved_bitmap.h"
#include "foundation/function_trace.h"
#include "raster/alpha_curves.h"
#include "raster/pixmap_pools.h"
#include "raster/raster_services.h"
#include "tools/degrees.h"
#include "vector/engines/spline_shape_constructor.h"

namespace {

// What a stroke leaves on its brush and on the stroke globals, put back when
// the preview is done (also when the stroke throws), so that previewing
// never changes the brush nor the next stroke on the canvas.
class TStrokeStateKeeper {
 public:
  explicit TStrokeStateKeeper(TSuperBrushTool& brush)
      : brush_(brush),
        sizeDefault_(brush.sizeDefault),
        noSplinesBrush_(brush.noSplinesBrush),
        distToNextDab_(brush.distToNextDab),
        alphaCurve_(StrokeAlphaCurve),
        dabCounter_(StrokeDabCounter) {}
  ~TStrokeStateKeeper() {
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
  if (!Layer) return 0;
  Layer->ClearTiles();
  if (!brush || !BrushPoints || BrushPoints->empty()) return 0;
  TStrokeStateKeeper keeper(*brush);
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
