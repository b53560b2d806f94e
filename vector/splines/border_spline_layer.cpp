/*
 * Keeps a panel's frame as a single closed spline: its stroke is the border line and its fill
 * covers the inside of the panel. The spline comes from the panel's rectangle, given points,
 * another layer or a chunk, and is held both in Spline and as the one entry of Splines. Shape
 * changes set the points, recalculate the curve, rebuild the bitmaps and clear the stored tiles,
 * in that order. For compositing, the panel asks tile by tile for the coloured line and for the
 * area outside the fill, both with the mask erased.
 */
#include "vector/splines/border_spline_layer.h"

#include <algorithm>

#include "brushes/spline_brush_tool.h"
#include "document/chunk_io.h"
#include "document/layer_mask.h"
#include "document/picture_panel.h"
#include "document/records/undo_manager.h"
#include "document/view_state.h"
#include "foundation/numbers.h"
#include "platform/runtime_error.h"
#include "raster/application_buffers.h"
#include "raster/halving.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_utilities.h"
#include "raster/same_size_operations.h"
#include "raster/start_up_limits.h"
#include "vector/splines/change_spline_record.h"
#include "vector/splines/splines_chunk.h"

// Starting values for the next new frame; UpdateSpline and ChangeLineWidth write the latest colour
// and width back here.
int32_t PanelFrameColor = -16777216;
int32_t PanelFrameLineWidth = 5;

namespace {
// A fixed id for the frame. Copying a spline may give it another id, so CopyBorderSplineLayer sets
// this one again.
constexpr int32_t kFrameSplineId = -999;
}  // namespace

void TBorderSplineLayer::SetUp(TSuperLayersGroup* group) {
  // A plain layer's set-up: the frame has no fill plane of its own.
  TBitmapLayer::Make(group);
  Mask = TMask::Make(this);
  Mask->name = "Expanded Area";
  MakeGrid(1);
}

void TBorderSplineLayer::MakeBorderSplineLayer(TSuperLayersGroup* group) {
  SetUp(group);
  lineWidth = PanelFrameLineWidth;
  ColorLine = std::make_shared<TColor>(TColor::CreateFromRGBA(PanelFrameColor));
  MakeBorderFrameSpline({});
  SetOneColorPixmapsAndDeleteEmptyTiles();
}

// Makes no spline: Load has to supply it.
void TBorderSplineLayer::MakeBorderSplineLayerForLoadedData(TSuperLayersGroup* group) {
  SetUp(group);
}

int32_t TBorderSplineLayer::MakeBorderFrameSpline(const TControlPointArray& points) {
  if (Spline) {
    // The old frame leaves the list before its data is released, so the layer does not end up with
    // two frames.
    Splines.remove(Spline);
    Spline->DeleteData();
    Spline = nullptr;
  }
  Spline = std::make_shared<TSpline>();
  Spline->id = kFrameSplineId;
  // Needs the layer to be owned by a shared_ptr already, so this cannot run from a constructor.
  Spline->SplinesLayer = std::dynamic_pointer_cast<TSplinesLayer>(SharedThis());
  Spline->MakeSurfaces(this);
  Spline->LineColor = ColorLine;
  TSuperPanel* panel = GetPanel();
  if (panel && panel->Color) Spline->FillColor = panel->Color;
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
  TSuperPanel* panel = GetPanel();
  TSuperBoard* board = panel ? panel->GetBoard() : nullptr;
  if (!Spline || !panel || !board || board->scale == 0) return 0;
  const double f = tileSizeFactor;
  // From board to tile pixels: take off the grid's origin, undo the zoom, then multiply by the
  // tile factor. With the panel at 300, the grid at 100, zoom 2 and factor 2, x0 is (300 - 100) /
  // 2 * 2 = 200. The scale of 0 was turned away above because of this division.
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
  // The curve is closed by listing the first point again, not a copy of it: five entries share
  // four points, so moving that corner moves both ends.
  Spline->CPoints.push_back(Spline->CPoints.front());
  Spline->CalculateSpline();
  Spline->UpdateBitmaps(true);
  Spline->StoredTiles.clear();
  return 0;
}

void TBorderSplineLayer::SetPointSizes() {
  if (!Spline) return;
  for (const auto& point : Spline->CPoints)
    if (point) point->size = lineWidth;
}

int32_t TBorderSplineLayer::SetNewControlPoints(const TControlPointArray& points) {
  if (!Spline) return 0;
  // The list is copied but the points are shared with the caller, so the opacity and size set
  // below change the caller's points too.
  Spline->CPoints = points;
  for (const auto& point : Spline->CPoints)
    if (point) point->opacity = 1;
  SetPointSizes();
  Spline->CalculateSpline();
  Spline->UpdateBitmaps(true);
  Spline->StoredTiles.clear();
  return 0;
}

std::shared_ptr<TBorderSplineLayer> TBorderSplineLayer::CopyBorderSplineLayer(
    TSuperLayersGroup* group, std::shared_ptr<TBorderSplineLayer> target) {
  // A given target is emptied and refilled, so whoever holds it sees the new content. It must not
  // be this layer, whose data would be gone before it was copied.
  auto copy = target ? target : std::make_shared<TBorderSplineLayer>();
  if (target) target->DeleteData();
  CopyVariablesInto(*copy, group);
  copy->ColorLine = std::make_shared<TColor>(ColorLine->Copy());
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

// Expects the new width in lineWidth already, and carries it to the brush, the points, the drawn
// curve, the panel and the default for later frames.
int32_t TBorderSplineLayer::ChangeLineWidth() {
  if (BorderSplineBrushTool) BorderSplineBrushTool->sizeDefault = lineWidth;
  SetPointSizes();
  if (Spline) {
    Spline->CalculateSpline();
    Spline->UpdateBitmaps();
    Spline->StoredTiles.clear();
  }
  if (TSuperPanel* panel = GetPanel()) panel->UpdateCompositeTiles(nullptr, COMPOSITE_BORDER_LINES);
  PanelFrameLineWidth = lineWidth;
  return 0;
}

int32_t TBorderSplineLayer::ResetShape() {
  if (!Spline) return 0;
  // The state before the reset must be stored first, since the old points are dropped by the next
  // call; the state after it is added at the end as the other half.
  StoreSplineChangeState(Spline, nullptr);
  SetDefaultControlPoints();
  if (TSuperPanel* panel = GetPanel()) panel->UpdateCompositeTiles(nullptr, COMPOSITE_BORDER_LINES);
  UndoManager->AddStoredState(TUchangeSpline::Make(Spline, nullptr));
  return 0;
}

int32_t TBorderSplineLayer::UpdateSpline() {
  TSuperPanel* panel = GetPanel();
  if (!Spline || !panel) return 0;
  // Only colours change here, so the curve is not recalculated, just drawn again.
  if (panel->Color) {
    Spline->FillColor = panel->Color;
    PanelBackgroundColor = panel->Color->RGBA;
  }
  Spline->LineColor = ColorLine;
  PanelFrameColor = ColorLine->RGBA;
  Spline->UpdateBitmaps();
  Spline->StoredTiles.clear();
  panel->UpdateCompositeTiles(nullptr, COMPOSITE_BORDER_LINES);
  return 0;
}

// ---- the two tile operations of the panel ----

TPixmapRef TBorderSplineLayer::ExpandedAreaTile(int32_t column, int32_t row, int32_t mode) {
  // Null means the mask has no tile here and callers skip the erasing. Mode 0 halves the tile into
  // the shared MaskTileBuffer, so that result must be used before the buffer is written again.
  TPixmapRef mask = GetMaskTilePixmap(column, row);
  if (!mask) return nullptr;
  return mode == 0 ? HalveApixmap(mask, MaskTileBuffer) : mask;
}

TPixmapRef TBorderSplineLayer::GetLineTilePixmapForComposite(int32_t column, int32_t row,
                                                             int32_t mode) {
  if (!Spline || !Spline->LineLayer || (mode != 0 && mode != 1)) return nullptr;
  const TSplineSurfaceLayer& surface = *Spline->LineLayer;
  if (surface.format != PF_A8)
    RuntimeError("TBorderSplineLayer/GetLineTileRGBAPixmap Spline.LineLayer.format<>PF_A8!");
  if (surface.tileSize != pixmapTileSizeHires)
    RuntimeError(
        "TBorderSplineLayer/GetLineTileRGBAPixmap Spline.LineLayer.tileSize<>pixmapTileSizeHires!");
  TPixmapTile* tile = surface.TileAt(column, row);
  if (!tile || !tile->Pixmap) return nullptr;
  const uint32_t color = static_cast<uint32_t>(ColorLine->RGBA);
  // The full-size line needs a tile of its own: the shared RGBA scratch
  // tile holds only a 64-pixel tile.
  TPixmapRef image =
      mode == 0 ? HalveApixmapToRGBA(tile->Pixmap, color, LayerTileBuffer)
                : ConvertPixmapAlphaToRGBA(
                      tile->Pixmap, color,
                      TPixmap::Create(pixmapTileSizeHires, pixmapTileSizeHires, PF_RGBA8888));
  // The mask is asked for in the same mode as the line, because the erase needs two pixmaps of one
  // size: both halved for mode 0, both full for mode 1.
  if (TPixmapRef mask = ExpandedAreaTile(column, row, mode))
    SameSizePixmapsWriter->EraseWithAlphaPixels(image, mask);
  return image;
}

// Gives the line's alpha without colour, at full size, in the caller's pixmap, which must
// therefore have the size of a full tile.
TPixmapRef TBorderSplineLayer::GetLineTilePixmap(int32_t column, int32_t row,
                                                 const TPixmapRef& destination) {
  TPixmapTile* tile =
      Spline && Spline->LineLayer ? Spline->LineLayer->TileAt(column, row) : nullptr;
  if (!tile || !tile->Pixmap || !destination) return nullptr;
  CopyPixmapPixels(tile->Pixmap, destination);
  if (TPixmapRef mask = ExpandedAreaTile(column, row, 1))
    SameSizePixmapsWriter->EraseWithAlphaPixels(destination, mask);
  return destination;
}

TPixmapRef TBorderSplineLayer::GetOutsideAreaTilePixmapAforComposite(int32_t column, int32_t row,
                                                                     int32_t mode) {
  if (!Spline || !Spline->FillLayer || (mode != 0 && mode != 1)) return nullptr;
  TPixmapTile* fill = Spline->FillLayer->TileAt(column, row);
  // A shared scratch tile: in mode 1 it is itself the result, so the caller has to use it before
  // the next call overwrites it.
  const TPixmapRef& buffer = HiresAlphaTileBuffer;
  if (!fill || !fill->Pixmap) {
    // No fill tile means the frame does not reach here, so the whole tile counts as outside.
    ClearPixmap(buffer, 255);
  } else {
    // Wholly inside: nothing is outside. A shared one-colour pixmap holds its
    // colour in every pixel, so its first pixel tells it without reading the
    // whole tile (every tile of the panel asks this when it is composited).
    if (fill->sharedOneColorPixmap == 1 && (fill->Pixmap->ReadPixel(0, 0) & 255) == 255)
      return nullptr;
    // Outside is the reverse of the fill: alpha 255 becomes 0, and an edge pixel of 55 becomes
    // 200.
    SameSizePixmapsWriter->ColorizeWithInvertedSelection(buffer, fill->Pixmap, 0);
  }
  // Always the full-size mask, whatever the mode, because the buffer is halved only in the last
  // step.
  if (TPixmapRef mask = ExpandedAreaTile(column, row, 1))
    SameSizePixmapsWriter->EraseWithAlphaPixels(buffer, mask);
  return mode == 0 ? HalveApixmap(buffer, MaskTileBuffer) : buffer;
}

// ---- transforms and the chunk ----

int32_t TBorderSplineLayer::TransformSplines(const TSplinesTransform& t) {
  // The line grows or shrinks only when the board itself is resized. A width of 5 scaled by 2
  // becomes 10; scaled by 0.05 it would round to 0, and the clamp keeps it at 1.
  if (t.kind == TSplinesTransform::SCALE && t.boardResizing == 1) {
    lineWidth =
        std::clamp(RoundToInt(static_cast<float>(lineWidth * t.scale)), 1, MaxBorderLineWidth);
    SetPointSizes();
  }
  MoveSplinePoints(t, t.scaleX, t.scaleY);
  return 0;
}

int32_t TBorderSplineLayer::Save(TChunkWriter& writer) {
  writer.Begin(BorderSplineLayerSignature);
  writer.Begin(VariablesChunkSignature);
  writer.String(name);
  writer.Byte(locked);
  writer.Byte(hidden);
  writer.Int(ColorLine->RGBA);
  writer.Int(lineWidth);
  // Ten zeros follow the width; Load's handler stops after the width and does not read them.
  for (int k = 0; k < 10; k++) writer.Int(0);
  writer.End();
  SaveSplinesAndMask(writer);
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
    ColorLine = std::make_shared<TColor>(TColor::CreateFromRGBA(color));
    // A width from a file may be anything: zero and negative values become 1, large ones the
    // maximum.
    lineWidth = std::clamp(lineWidth, 1, MaxBorderLineWidth);
    return 1;
  };
  bool splinesRead = false;
  handlers["spl1"] = [this, &splinesRead](TChunkReader& r, int32_t) {
    if (TSDSplinesLoader_spl1().Make(this).Load(r) != 1) return -1;
    // A frame is one spline.
    if (Splines.size() != 1) return r.Fail(r.prefix + " error! Wrong spline data");
    splinesRead = true;
    Spline = Splines.front();
    return 1;
  };
  // The mask made with the layer is replaced by the one read.
  bool maskRead = false;
  // This chunk is optional: without it the layer keeps the mask it already has.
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
  // Without this test a file lacking the spline chunk would reach the lines below with no spline
  // to use.
  if (!splinesRead) {
    return reader.Fail("Load border spline layer error! Missing chunk:spl1");
  }
  // The outside area is what the fill leaves uncovered.
  Spline->filled = 1;
  // The variables handler made a new colour object, so the spline is pointed at it here, after all
  // chunks are read and whatever their order.
  Spline->LineColor = ColorLine;
  TSuperPanel* panel = GetPanel();
  if (panel && panel->Color) Spline->FillColor = panel->Color;
  RecalculateSplines();
  // Must follow the recalculation, since only drawn tiles can show which are empty or of one
  // colour.
  SetOneColorPixmapsAndDeleteEmptyTiles();
  GetMemoryUsage();
  return 1;
}
