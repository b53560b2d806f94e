/*
 * Keeps a panel's frame as a closed spline on a layer of its own, with a mask beside it. A new
 * frame is built from the panel's rectangle, a loaded one from the splines read, and a copy from
 * the source's spline. Spline points at an object that Splines holds too, so the two have to
 * change together. ChangeLineWidth and UpdateSpline pass a change to the spline, have it rendered
 * and then refresh the panel composite; they also store the width or colour in globals, from which
 * later frames start.
 */
#include "vector/border_spline_layer.h"

#include <algorithm>

#include "document/chunk_io.h"
#include "document/layer_mask.h"
#include "document/picture_panel.h"
#include "document/view_state.h"
#include "foundation/numbers.h"
#include "raster/start_up_limits.h"
#include "vector/splines_chunk.h"

int32_t PanelFrameColor = -16777216;
int32_t PanelFrameLineWidth = 5;

namespace {
constexpr int32_t kFrameSplineId = -999;
}  // namespace

TSuperPanel* TBorderSplineLayer::Panel() const {
  return GetPanel();
}

void TBorderSplineLayer::SetUp(TSuperLayersGroup* group) {
  // A plain layer's set-up: the frame has no fill plane of its own.
  TBitmapLayer::Make(group);
  Mask = TMask::Make(this);
  Mask->name = "Expanded Area";
  MakeGrid(1);
}

void TBorderSplineLayer::MakeBorderSplineLayer(TSuperLayersGroup* group) {
  SetUp(group);
  // Width and colour come before the spline, which takes both over as it is built; the tiles are
  // reduced only after it is rendered.
  lineWidth = PanelFrameLineWidth;
  ColorLine = TColor::CreateFromRGBA(PanelFrameColor);
  MakeBorderFrameSpline({});
  SetOneColorPixmapsAndDeleteEmptyTiles();
}

void TBorderSplineLayer::MakeBorderSplineLayerForLoadedData(TSuperLayersGroup* group) {
  SetUp(group);
}

int32_t TBorderSplineLayer::MakeBorderFrameSpline(const TControlPointArray& points) {
  if (Spline) {
    // The old frame has to leave the list too, or the layer would hold two frames.
    Splines.remove(Spline);
    Spline = nullptr;
  }
  Spline = std::make_shared<TSpline>();
  Spline->id = kFrameSplineId;
  Spline->SplinesLayer = std::dynamic_pointer_cast<TSplinesLayer>(SharedThis());
  Spline->LineColor = ColorLine;
  TSuperPanel* panel = Panel();
  if (panel && panel->Color) Spline->FillColor = *panel->Color;
  Spline->filled = 1;
  if (points.empty()) {
    SetDefaultControlPoints();
  } else {
    SetNewControlPoints(points);
  }
  Splines.push_back(Spline);
  return 0;
}

int32_t TBorderSplineLayer::SetDefaultControlPoints() {
  TSuperPanel* panel = Panel();
  TSuperBoard* board = panel ? panel->GetBoard() : nullptr;
  if (!Spline || !panel || !board) return 0;
  const double f = tileSizeFactor;
  // Canvas to layer pixels: a panel edge 20 canvas pixels right of the grid origin, at board scale
  // 2 and factor 4, gives 40.
  const double x0 = (panel->x - panel->xBitmapGridFloat) / board->scale * f;
  const double y0 = (panel->y - panel->yBitmapGridFloat) / board->scale * f;
  const double w = panel->w / board->scale * f, h = panel->h / board->scale * f;
  Spline->CPoints.clear();
  for (auto [px, py] : {std::pair{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}}) {
    auto point = std::make_shared<TControlPoint>();
    point->MakeControlPoint(px, py, lineWidth, 1);
    point->cornerPoint = 1;
    Spline->CPoints.push_back(point);
  }
  // The first point is added again as the same object, not a copy, so the closed outline has five
  // entries but four points, and moving that corner moves both ends.
  Spline->CPoints.push_back(Spline->CPoints.front());
  Spline->CalculateSpline();
  Spline->UpdateBitmaps();
  return 0;
}

void TBorderSplineLayer::SetPointSizes() {
  if (!Spline) return;
  for (const auto& point : Spline->CPoints)
    if (point) point->size = lineWidth;
}

int32_t TBorderSplineLayer::SetNewControlPoints(const TControlPointArray& points) {
  if (!Spline) return 0;
  // The pointers are copied, not the points, so the opacity and size set below also show in the
  // caller's points.
  Spline->CPoints = points;
  for (const auto& point : Spline->CPoints)
    if (point) point->opacity = 1;
  SetPointSizes();
  Spline->CalculateSpline();
  Spline->UpdateBitmaps();
  return 0;
}

std::shared_ptr<TBorderSplineLayer> TBorderSplineLayer::CopyBorderSplineLayer(
    TSuperLayersGroup* group, std::shared_ptr<TBorderSplineLayer> target) {
  auto copy = target ? target : std::make_shared<TBorderSplineLayer>();
  if (target) target->DeleteData();
  CopyVariablesInto(*copy, group);
  copy->ColorLine = ColorLine.Copy();
  copy->lineWidth = lineWidth;
  copy->MakeGrid(1);
  if (Spline) {
    copy->Spline = Spline->Copy(copy.get());
    copy->Spline->id = kFrameSplineId;
    copy->Splines.push_back(copy->Spline);
  }
  if (Mask) {
    copy->Mask = Mask->Copy(copy.get());
    copy->Mask->name = Mask->name;
  }
  return copy;
}

int32_t TBorderSplineLayer::ChangeLineWidth() {
  SetPointSizes();
  if (Spline) {
    Spline->CalculateSpline();
    Spline->UpdateBitmaps();
  }
  UpdatePixmapTiles(nullptr, 0);
  if (TSuperPanel* panel = Panel()) panel->UpdateCompositeTiles(nullptr, COMPOSITE_BORDER_LINES);
  PanelFrameLineWidth = lineWidth;
  return 0;
}

int32_t TBorderSplineLayer::UpdateSpline() {
  TSuperPanel* panel = Panel();
  if (!Spline || !panel) return 0;
  if (panel->Color) {
    Spline->FillColor = *panel->Color;
    PanelBackgroundColor = panel->Color->RGBA;
  }
  Spline->LineColor = ColorLine;
  PanelFrameColor = ColorLine.RGBA;
  // Colours do not alter the geometry, so the spline is rendered again without CalculateSpline.
  Spline->UpdateBitmaps();
  panel->UpdateCompositeTiles(nullptr, COMPOSITE_BORDER_LINES);
  return 0;
}

int32_t TBorderSplineLayer::TransformSplines(const TSplinesTransform& t) {
  if (t.kind == TSplinesTransform::SCALE && t.boardResizing == 1) {
    // Only a scale that comes from a board resize changes the line width, and the clamp keeps it
    // at least 1: width 5 at scale 0.02 is 0.1, which rounds to 0 and becomes 1.
    lineWidth =
        std::clamp(RoundToInt(static_cast<float>(lineWidth * t.scale)), 1, MaxBorderLineWidth);
    SetPointSizes();
  }
  MoveSplinePoints(t, t.scaleX, t.scaleY);
  return 0;
}

int32_t TBorderSplineLayer::Save(TChunkWriter& writer) {
  writer.Begin(BorderSplineLayerSignature);
  // Load reads these fields in the same order: name, locked, hidden, colour, width. It does not
  // read the ten zeros that follow them.
  writer.Begin(VariablesChunkSignature);
  writer.String(name);
  writer.Byte(locked);
  writer.Byte(hidden);
  writer.Int(ColorLine.RGBA);
  writer.Int(lineWidth);
  for (int k = 0; k < 10; k++) writer.Int(0);
  writer.End();
  if (!Splines.empty()) {
    writer.Begin("spl1");
    TSDSplinesLoader_spl1().Make(this).Save(writer);
    writer.End();
  }
  SaveMask(writer);
  writer.End();
  return 0;
}

int32_t TBorderSplineLayer::Load(TChunkReader& reader) {
  TChunkReader::THandlers handlers;
  handlers[VariablesChunkSignature] = [this](TChunkReader& r, int32_t) {
    int32_t lockedByte, hiddenByte, color;
    if (!r.String(name) || !r.Byte(lockedByte) || !r.Byte(hiddenByte) || !r.Int(color) ||
        !r.Int(lineWidth))
      return -1;
    locked = lockedByte;
    hidden = hiddenByte;
    ColorLine = TColor::CreateFromRGBA(color);
    return 1;
  };
  handlers["spl1"] = [this](TChunkReader& r, int32_t) {
    if (TSDSplinesLoader_spl1().Make(this).Load(r) != 1) return -1;
    Spline = Splines.empty() ? nullptr : Splines.front();
    return 1;
  };
  // The mask made with the layer is replaced by the one read.
  bool maskRead = false;
  handlers["lmsk"] = [this, &maskRead](TChunkReader& r, int32_t) {
    if (maskRead) return r.Fail(r.prefix + " error! Duplicate chunk:lmsk");
    maskRead = true;
    if (Mask) Mask->DeleteData();
    Mask = TMask::Make(this);
    return Mask->Load(r);
  };
  if (reader.ReadElementChunk("Load border spline layer", BorderSplineLayerSignature, handlers) !=
      1)
    return -1;
  // Colours are applied after the whole element is read, so the result does not depend on whether
  // the variables or the splines came first.
  if (Spline) {
    Spline->LineColor = ColorLine;
    TSuperPanel* panel = Panel();
    if (panel && panel->Color) Spline->FillColor = *panel->Color;
  }
  // The order matters: the splines are recalculated, then the tiles are updated from them, and
  // only then can tiles be judged empty or of one colour.
  RecalculateSplines();
  UpdatePixmapTiles(nullptr, 0);
  SetOneColorPixmapsAndDeleteEmptyTiles();
  GetMemoryUsage();
  return 1;
}
