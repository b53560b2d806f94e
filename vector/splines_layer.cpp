/*
 * Keeps a bitmap layer whose content comes from a list of splines. The control points are the
 * source, and RecalculateSplines derives the rest from them after a load, a transform or a merge
 * restore. In PF_A8 a second layer, FillLayer, must keep the same grid and lifetime, so the
 * overrides for the grid, the pixmaps and the data pass each call on to it.
 */
#include "vector/splines_layer.h"

#include <algorithm>

#include "document/chunk_io.h"
#include "document/layer_mask.h"
#include "raster/pixmap_pools.h"
#include "raster/start_up_limits.h"
#include "vector/splines_chunk.h"

void TSplinesLayer::MakeFillLayer(TSuperLayersGroup* group) {
  // Dropped first, so a layer reused with another format does not keep an old plane.
  FillLayer = nullptr;
  if (format != PF_A8) return;
  FillLayer = std::make_shared<TBaseBitmapLayer>();
  FillLayer->name = "SplinesLayer_FillLayer";
  if (group)
    FillLayer->LayersGroup =
        std::dynamic_pointer_cast<TSuperLayersGroup>(group->weak_from_this().lock());
  FillLayer->format = format;
  FillLayer->tileSize = tileSize;
  FillLayer->tileSizeFactor = tileSizeFactor;
  FillLayer->MakeGrid(1);
}

TBitmapLayer* TSplinesLayer::Make(TSuperLayersGroup* group) {
  TBitmapLayer::Make(group);
  MakeFillLayer(group);
  return this;
}

int32_t TSplinesLayer::MakeGrid(int32_t withMask) {
  TBitmapLayer::MakeGrid(withMask);
  if (FillLayer) FillLayer->MakeGrid(withMask);
  return 0;
}

std::shared_ptr<TSplinesLayer> TSplinesLayer::CopySplinesLayer(
    TSuperLayersGroup* group, std::shared_ptr<TSplinesLayer> target) {
  auto copy = target ? target : std::make_shared<TSplinesLayer>();
  // The target is emptied before the variables go in. MakeFillLayer reads the copy's format and
  // tile size, so it comes after them, and the splines are copied with the new layer as owner.
  if (target) target->DeleteData();
  CopyVariablesInto(*copy, group);
  copy->MakeFillLayer(group);
  copy->MakeGrid(1);
  for (const auto& spline : Splines) copy->Splines.push_back(spline->Copy(copy.get()));
  if (Mask) copy->Mask = Mask->Copy(copy.get());
  return copy;
}

TBitmapLayerRef TSplinesLayer::PasteCopyInto(TSuperLayersGroup* group) {
  auto pasted = std::make_shared<TSplinesLayer>();
  pasted->MakeSplinesLayer(group);
  pasted->name = name;
  pasted->opacity = opacity;
  pasted->blend = blend;
  pasted->lockedTransparency = lockedTransparency;
  pasted->hidden = 0;
  for (const auto& spline : Splines) pasted->Splines.push_back(spline->Copy(pasted.get()));
  TSuperPanel* panel = group ? group->GetPanel() : nullptr;
  // A mask whose grid differs from the panel's tile counts is left out, for its tiles would not
  // line up with the panel's.
  if (Mask && panel && Mask->Columns() == panel->nTilesX && Mask->Rows() == panel->nTilesY)
    pasted->Mask = Mask->Copy(pasted.get());
  for (const auto& spline : pasted->Splines) spline->UpdateBitmaps();
  pasted->UpdatePixmapTiles(nullptr, 0);
  return pasted;
}

int32_t TSplinesLayer::RecalculateSplines() {
  for (const auto& spline : Splines) {
    spline->CalculateSpline();
    spline->UpdateBitmaps();
  }
  return 0;
}

void TSplinesLayer::MoveSplinePoints(const TSplinesTransform& t, double scaleX, double scaleY) {
  // ForEachPoint visits a closing point once. A plain loop over CPoints would shift the shared
  // point twice.
  ForEachPoint([&](TControlPoint& p) {
    p.x -= t.xOldCentre;
    p.y -= t.yOldCentre;
  });
  for (const auto& spline : Splines) {
    switch (t.kind) {
      case TSplinesTransform::TRANSLATE:
        TransformControlPoints(spline->CPoints, 0, 0, t.dx, t.dy, 0, 0, 0);
        break;
      case TSplinesTransform::SCALE:
        // The scale arguments are changes, with 0 for none, hence the - 1. With scale 2, old
        // centre 100 and new centre 150, x 110 becomes 10, then 20, then 170.
        TransformControlPoints(spline->CPoints, 0, 0, 0, 0, 0, scaleX - 1, scaleY - 1);
        break;
      case TSplinesTransform::ROTATE:
        TransformControlPoints(spline->CPoints, 0, 0, 0, 0, t.angle, 0, 0);
        break;
      case TSplinesTransform::MIRROR:
        MirrorControlPoints(spline->CPoints, 0, 0, t.mirror);
        break;
      case TSplinesTransform::NONE:
        break;
    }
  }
  ForEachPoint([&](TControlPoint& p) {
    p.x += t.xNewCentre;
    p.y += t.yNewCentre;
  });
  RecalculateSplines();
}

int32_t TSplinesLayer::TransformSplines(const TSplinesTransform& t) {
  if (t.kind == TSplinesTransform::SCALE)
    ForEachPoint([&](TControlPoint& p) {
      // Clamping makes scaling lossy: size 3 at scale 0.25 gives 0.75, which is raised to 1, and
      // the inverse scale does not bring the 3 back.
      p.size = std::clamp(p.size * t.scale, 1.0, static_cast<double>(MaxSplineBrushSize));
    });
  // Runs last, because it ends by recalculating the splines and must see the new sizes.
  MoveSplinePoints(t, t.scale, t.scale);
  return 0;
}

void TSplinesLayer::RestoreMergedContent(TBitmapLayer& temp) {
  // Just the mask tiles are taken from temp; the content is rebuilt from Splines on a new grid.
  MakeGrid(0);
  RecalculateSplines();
  if (Mask && temp.Mask) Mask->TakeTilesOf(*temp.Mask);
  UpdatePixmapTiles(nullptr, 0);
}

int32_t TSplinesLayer::Save(TChunkWriter& writer) {
  writer.Begin("spla");
  SaveVariables(writer);
  if (!Splines.empty()) {
    writer.Begin("spl1");
    TSDSplinesLoader_spl1().Make(this).Save(writer);
    writer.End();
  }
  SaveMask(writer);
  writer.End();
  return 0;
}

int32_t TSplinesLayer::Load(TChunkReader& reader) {
  TChunkReader::THandlers handlers = VariablesAndMaskHandlers();
  handlers["spl1"] = [this](TChunkReader& r, int32_t) {
    return TSDSplinesLoader_spl1().Make(this).Load(r);
  };
  if (reader.ReadElementChunk("Load Splines layer", "spla", handlers) != 1) return -1;
  // The chunk holds points only, so the splines are calculated before the tiles are updated.
  RecalculateSplines();
  UpdatePixmapTiles(nullptr, 0);
  SetOneColorPixmapsAndDeleteEmptyTiles();
  GetMemoryUsage();
  return 1;
}

int32_t TSplinesLayer::DeletePixmaps() {
  TBitmapLayer::DeletePixmaps();
  if (FillLayer) FillLayer->DeletePixmaps();
  return 0;
}

int32_t TSplinesLayer::DeleteData() {
  TBitmapLayer::DeleteData();
  if (FillLayer) FillLayer->DeleteData();
  // DeletePixmaps keeps this list, so the layer can still be recalculated; here the content itself
  // goes.
  Splines.clear();
  return 0;
}
