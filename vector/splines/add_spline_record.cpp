/*
 * Returns a spline to the layer it belongs to and has the affected tiles redrawn. The record
 * shares ownership of the spline, which keeps it alive while no layer lists it.
 */
#include "vector/splines/add_spline_record.h"

#include "foundation/run_log.h"
#include "vector/splines/splines_layer.h"

std::shared_ptr<TUaddSpline> TUaddSpline::Make(int32_t kind, const TSplineRef& spline) {
  auto record = std::make_shared<TUaddSpline>();
  TSplinesLayer* layer = spline->Layer();
  record->nameID = "AddSpline SplinesLayer:" + (layer ? layer->name : std::string());
  record->nameDebug = record->nameID;
  record->kind = kind;
  record->Spline = spline;
  return record;
}

int32_t TUaddSpline::Action(int32_t) {
  TSplinesLayer* layer = Spline ? Spline->Layer() : nullptr;
  if (!layer) return 0;
  layer->Splines.push_back(Spline);
  // The bitmaps are rebuilt before the tiles are refreshed, so that the refresh shows the restored
  // spline.
  Spline->UpdateBitmaps();
  layer->RefreshTiles(Spline->StoredTiles, 0);
  Spline->DeletingUndoState.reset();
  return 0;
}

int32_t TUaddSpline::Different(const TUndoState* other) {
  auto* same = dynamic_cast<const TUaddSpline*>(other);
  // Zero means the same: two records match when they hold the very same spline object.
  return same && same->Spline == Spline ? 0 : 1;
}

int32_t TUaddSpline::DeleteData() {
  DebugLine("TUaddSpline/DeleteData ", nameID);
  Spline = nullptr;
  return 0;
}
