/*
 * Removes a spline from its layer's list and recomposites without it, while the record's reference
 * keeps it alive. Whatever puts the spline back must clear or replace its DeletingUndoState, or
 * DeleteData here would free a spline in use.
 */
#include "vector/splines/remove_spline_record.h"

#include "foundation/run_log.h"
#include "vector/splines/splines_layer.h"

std::shared_ptr<TUremoveSpline> TUremoveSpline::Make(int32_t kind, const TSplineRef& spline) {
  auto record = std::make_shared<TUremoveSpline>();
  TSplinesLayer* layer = spline->Layer();
  record->nameID = "RemoveSpline SplinesLayer:" + (layer ? layer->name : std::string());
  record->nameDebug = record->nameID;
  record->kind = kind;
  record->Spline = spline;
  return record;
}

int32_t TUremoveSpline::Action(int32_t) {
  TSplinesLayer* layer = Spline ? Spline->Layer() : nullptr;
  if (!layer) return 0;
  layer->Splines.remove(Spline);
  layer->Recomposite(nullptr, 0);
  // The mark is weak because the record already holds the spline; a strong one would make a cycle.
  Spline->DeletingUndoState = weak_from_this();
  return 0;
}

int32_t TUremoveSpline::Different(const TUndoState* other) {
  auto* same = dynamic_cast<const TUremoveSpline*>(other);
  return same && same->Spline == Spline ? 0 : 1;
}

int32_t TUremoveSpline::DeleteData() {
  DebugLine("TUremoveSpline/DeleteData ", nameID);
  if (Spline && Spline->DeletingUndoState.lock().get() == this) Spline->DeleteData();
  Spline = nullptr;
  return 0;
}
