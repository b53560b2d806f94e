/*
 * Brings a split back: the first spline and the part split off return to the state they had when
 * Make ran. Make takes data-only copies of both, and Action writes those copies into the same
 * spline objects, so pointers to them stay valid.
 */
#include "vector/splines/split_spline_record.h"

#include "foundation/run_log.h"
#include "vector/splines/splines_layer.h"

std::shared_ptr<TUSplitSpline> TUSplitSpline::Make(int32_t kind, const TSplineRef& spline,
                                                   const TSplineRef& splineNew,
                                                   const TTileList& tiles) {
  auto record = std::make_shared<TUSplitSpline>();
  TSplinesLayer* layer = spline->Layer();
  record->nameID = "SplitSpline Spline:" + std::to_string(spline->id) +
                   " splineLayer:" + (layer ? layer->name : std::string());
  record->nameDebug = record->nameID;
  record->kind = kind;
  record->Spline = spline;
  record->SplineData = spline->CopyDataOnly();
  record->SplineNew = splineNew;
  record->SplineNewData = splineNew->CopyDataOnly();
  record->StoredTiles = TilePositions(tiles);
  return record;
}

int32_t TUSplitSpline::Action(int32_t) {
  TSplinesLayer* layer = Spline ? Spline->Layer() : nullptr;
  // After DeleteData Spline is null, so a late call changes nothing.
  if (!layer || !SplineNew) return 0;
  layer->Splines.push_back(SplineNew);
  SplineNew->RestoreFromData(*SplineNewData);
  SplineNew->StoredTiles.clear();
  // The spline is in the layer's list again, so it must not stay marked as deleted by a record.
  SplineNew->DeletingUndoState.reset();
  Spline->RestoreFromData(*SplineData);
  Spline->StoredTiles.clear();
  layer->Recomposite(&StoredTiles, 1);
  return 0;
}

int32_t TUSplitSpline::DeleteData() {
  DebugLine("TUSplitSpline/DeleteData ", nameID);
  if (SplineData) SplineData->DeleteData();
  SplineData = nullptr;
  Spline = nullptr;
  return 0;
}
