// TSpline: rendering of the line and fill surfaces. A full render strokes
// every segment as one stroke and scan-fills the polygon of all brush
// points. While a point is dragged, the segments the edit cannot change are
// committed once per edit and only the floated segments around the selected
// points are stroked again each step, as an open stroke that RemoveStroke
// takes back exactly.
#include <algorithm>
#include <cmath>

#include "brushes/spline_brush_tool.h"
#include "document/rasterizer.h"
#include "raster/pixmap_pools.h"
#include "vector/splines/border_spline_layer.h"
#include "vector/splines/spline.h"

namespace {

std::shared_ptr<TSuperBrushTool> Pen() {
  return SplineBrushTool ? SplineBrushTool : SplinesLayerBrushTool;
}

// Walks the polygon's points on the surface as one stroke. Where no dab can
// reach the surface the walk jumps ahead, so a curve reaching far beyond the
// panel costs what its part over the panel costs.
void StrokeOnSurface(const std::shared_ptr<TSplineSurfaceLayer>& surface, int32_t skipFirst) {
  TRPolygon& polygon = *RasterPolygon;
  const auto pen = Pen();
  if (pen && !TSplineSurfaceLayer::PenJitters(*pen)) {
    double size = 0;
    for (const auto& point : *polygon.Points) size = std::max(size, std::fabs(point->size));
    const double reach = surface->DabReach(size) + 1;
    polygon.SetWalkClip(-reach, -reach,
                        static_cast<double>(surface->Columns()) * surface->tileSize + reach,
                        static_cast<double>(surface->Rows()) * surface->tileSize + reach);
  }
  {
    TKeptTemplates kept(surface->BrushTool.get());
    polygon.FullStroke(surface, skipFirst);
  }
  polygon.ClearWalkClip();
}

void MoveStoredTiles(TBaseBitmapLayer& surface, TTileList& into) {
  ListAddMissingTiles(surface.StoredTiles, into);
  surface.StoredTiles.clear();
}

}  // namespace

void TSpline::StrokeRasterizedPoints() {
  LineLayer->InitStroke(Pen(), LineColor, 0);
  StrokeOnSurface(LineLayer, 0);
  LineLayer->FinishStroke(0);
  MoveStoredTiles(*LineLayer, StoredTiles);
}

void TSpline::RenderFill(bool compact) {
  TRPolygon& polygon = *RasterPolygon;
  polygon.Reset();
  const size_t n = Closed() ? CPoints.size() - 1 : CPoints.size();
  for (size_t i = 0; i < n; i++) polygon.AddPoints(CPoints[i]->BrushPoints);
  FillLayer->ClearTiles();
  // The mask never outgrows the surface's grid.
  const int32_t oldWidth = polygon.areaLimitWidth, oldHeight = polygon.areaLimitHeight;
  polygon.SetAreaLimit(FillLayer->Columns() * FillLayer->tileSize,
                       FillLayer->Rows() * FillLayer->tileSize);
  polygon.MakeAreaMask(PanelBuffer.get(), 1);
  polygon.SetAreaLimit(oldWidth, oldHeight);
  if (PanelBuffer) PanelBuffer->ResetPosition();
  if (polygon.FillPixmap)
    FillLayer->PasteSplineFillPixmap(polygon.FillPixmap, polygon.xArea, polygon.yArea, compact);
  polygon.Reset();
  MoveStoredTiles(*FillLayer, StoredTiles);
}

int32_t TSpline::UpdateBitmaps(bool unlisted) {
  if (!LineLayer || !FillLayer) return 0;
  RasterPolygon->Reset();
  for (const auto& point : CPoints) RasterPolygon->AddPoints(point->BrushPoints);
  LineLayer->ClearTiles();
  StrokeRasterizedPoints();
  RasterPolygon->Reset();
  if (filled == 1) {
    // A frame's fill is compacted at once, so it may as well be pasted so.
    const bool frame = dynamic_cast<TBorderSplineLayer*>(Layer()) != nullptr;
    RenderFill(frame && unlisted);
    if (frame) FillLayer->SetOneColorPixmapsAndDeleteEmptyTiles();
  }
  return 0;
}

int32_t TSpline::UpdateFillLayer() {
  if (!FillLayer) return 0;
  RenderFill();
  return 0;
}

int32_t TSpline::UpdateStaticBitmaps2() {
  if (staticBitmapsUpdated == 1 || !LineLayer) return 0;
  LineLayer->ClearTiles();
  RasterPolygon->Reset();
  for (const auto& point : CPoints) {
    if (point->floated == 0) {
      RasterPolygon->AddPoints(point->BrushPoints);
    } else if (!RasterPolygon->Points->empty()) {
      StrokeRasterizedPoints();
      RasterPolygon->Reset();
    }
  }
  if (!RasterPolygon->Points->empty()) StrokeRasterizedPoints();
  RasterPolygon->Reset();
  staticBitmapsUpdated = 1;
  return 1;
}

int32_t TSpline::UpdateFloatingBitmaps() {
  if (!LineLayer) return 0;
  RasterPolygon->Reset();
  for (const auto& point : FloatedPoints) RasterPolygon->AddPoints(point->BrushPoints);
  if (!RasterPolygon->Points->empty()) {
    LineLayer->InitStroke(Pen(), LineColor, 0);
    StrokeOnSurface(LineLayer, CPoints.size() > 3 ? 1 : 0);
    RasterPolygon->Reset();
    ListAddMissingTiles(LineLayer->StoredTiles, StoredTiles);
  }
  return 0;
}

int32_t TSpline::StoreUsedTiles() {
  StoredTiles.clear();
  for (const auto* surface : {LineLayer.get(), FillLayer.get()}) {
    if (!surface) continue;
    for (const auto& column : surface->PixmapTiles)
      for (const auto& tile : column)
        if (tile) StoredTiles.push_back(tile);
  }
  return 0;
}

int32_t TSpline::DeletePixmaps() {
  if (LineLayer) LineLayer->DeletePixmaps();
  if (FillLayer) FillLayer->DeletePixmaps();
  return 0;
}

int32_t TSpline::DeleteData() {
  SplinesLayer.reset();
  if (LineLayer) LineLayer->DeleteData();
  if (FillLayer) FillLayer->DeleteData();
  LineLayer = FillLayer = nullptr;
  CPoints.clear();
  FloatedPoints.clear();
  CPselected = nullptr;
  StoredTiles.clear();
  return 0;
}
