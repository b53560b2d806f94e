/*
 * Puts a spline back to its stored data while the part created by the twin split record leaves the
 * layer. The twin is reached through a weak link, so either record may go first. The part's
 * DeletingUndoState names the record that took it out, and DeleteData reads that mark to decide
 * whether the part is freed here.
 */
#include "vector/splines/join_splines_record.h"

#include "foundation/run_log.h"
#include "vector/splines/splines_layer.h"
#include "vector/splines/split_spline_record.h"

std::shared_ptr<TUJoinSplines> TUJoinSplines::MakeB(int32_t kind, const TSplineRef& spline,
                                                    const TSplineRef& data,
                                                    const TTileList& tiles) {
  auto record = std::make_shared<TUJoinSplines>();
  TSplinesLayer* layer = spline->Layer();
  record->nameID = "JoinSplines Spline:" + std::to_string(spline->id) +
                   " splineLayer:" + (layer ? layer->name : std::string());
  record->nameDebug = record->nameID;
  record->kind = kind;
  record->Spline = spline;
  record->SplineData = data;
  record->StoredTiles = TilePositions(tiles);
  return record;
}

std::shared_ptr<TUJoinSplines> TUJoinSplines::Make(int32_t kind, const TSplineRef& spline,
                                                   const TTileList& tiles) {
  return MakeB(kind, spline, spline->CopyDataOnly(), tiles);
}

int32_t TUJoinSplines::Action(int32_t) {
  TSplinesLayer* layer = Spline ? Spline->Layer() : nullptr;
  if (!layer) return 0;
  // An expired twin or one of another type gives null; the spline is then restored without
  // removing a part.
  auto twin = std::dynamic_pointer_cast<TUSplitSpline>(TwinState.lock());
  if (twin && twin->SplineNew) {
    layer->Splines.remove(twin->SplineNew);
    twin->SplineNew->DeletingUndoState = weak_from_this();
  }
  Spline->RestoreFromData(*SplineData);
  Spline->StoredTiles.clear();
  // Runs after both the removal and the restore, so the tiles are composited from the final list
  // of splines.
  layer->Recomposite(&StoredTiles, 1);
  return 0;
}

int32_t TUJoinSplines::DeleteData() {
  DebugLine("TUJoinSplines/DeleteData ", nameID);
  Spline = nullptr;
  if (SplineData) SplineData->DeleteData();
  SplineData = nullptr;
  // The part is freed only while its mark still points here; a part marked by another record, or
  // by none, is left alone. The lock succeeds only while a shared_ptr owns this record, so this
  // has to run before its destruction.
  auto twin = std::dynamic_pointer_cast<TUSplitSpline>(TwinState.lock());
  if (twin && twin->SplineNew && twin->SplineNew->DeletingUndoState.lock().get() == this) {
    if (twin->SplineNewData) twin->SplineNewData->DeleteData();
    twin->SplineNewData = nullptr;
    twin->SplineNew->DeleteData();
    twin->SplineNew = nullptr;
  }
  return 0;
}
