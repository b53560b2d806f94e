/*
 * Restores a spline to an earlier state by writing a private data copy into the live object, then
 * redrawing. StoreSplineChangeState has to run before the edit, since Make copies the spline as it
 * stands. Action hands out fresh copies of the stored data, so a record can be applied repeatedly.
 */
#include "vector/splines/change_spline_record.h"

#include <algorithm>

#include "document/records/undo_manager.h"
#include "foundation/run_log.h"
#include "vector/splines/border_spline_layer.h"

// The record keeps data itself, not a copy, and its DeleteData clears it, so the caller must not
// share that object with a live spline.
std::shared_ptr<TUchangeSpline> TUchangeSpline::MakeB(const TSplineRef& spline,
                                                      const TSplineRef& data,
                                                      const TTileList* tiles) {
  auto record = std::make_shared<TUchangeSpline>();
  TSplinesLayer* layer = spline->Layer();
  record->nameID = "ChangeSpline splineLayer:" + (layer ? layer->name : std::string());
  record->nameDebug = record->nameID;
  record->Spline = spline;
  record->SplineData = data;
  if (tiles) {
    record->StoredTiles = TilePositions(*tiles);
  } else if (layer) {
    record->StoredTiles = layer->AllGridDummyTiles();
  }
  return record;
}

std::shared_ptr<TUchangeSpline> TUchangeSpline::Make(const TSplineRef& spline,
                                                     const TTileList* tiles) {
  return MakeB(spline, spline->CopyDataOnly(), tiles);
}

int32_t TUchangeSpline::Action(int32_t kind) {
  TSplinesLayer* layer = Spline ? Spline->Layer() : nullptr;
  if (!layer || !SplineData) return 0;
  // Works on a local list, so the neighbour's tiles do not pile up in the record with each run.
  TTileList tiles = StoredTiles;
  // The neighbouring snapshot's tiles too: the extent the curve leaves.
  auto& history = UndoManager->StoredStates;
  // In a history A, B, C, running B with kind 1 adds the tiles of C, with another kind those of A.
  // A record not in the list refreshes just its own tiles.
  auto self = std::find_if(history.begin(), history.end(),
                           [this](const TUndoStateRef& r) { return r.get() == this; });
  if (self != history.end()) {
    auto other = self;
    if (kind == 1) {
      ++other;
    } else if (other != history.begin()) {
      --other;
    } else {
      other = history.end();
    }
    if (other != history.end() && other != self)
      if (auto* change = dynamic_cast<TUchangeSpline*>(other->get()))
        ListAddMissingTiles(change->StoredTiles, tiles);
  }
  // Compared before filled is overwritten below, or the change would go unnoticed.
  const bool fillChanged = Spline->filled != SplineData->filled;
  // A frame keeps its colours linked to the line colour and the panel.
  if (!dynamic_cast<TBorderSplineLayer*>(layer)) {
    Spline->LineColor = std::make_shared<TColor>(SplineData->LineColor->Copy());
    Spline->FillColor = std::make_shared<TColor>(SplineData->FillColor->Copy());
  }
  Spline->filled = SplineData->filled;
  Spline->CPoints = SplineData->CopyControlPoints();
  Spline->CalculateSpline();
  // Going from 0 to 1 builds the fill, leaving 1 empties an existing fill layer, and an unchanged
  // flag redraws the bitmaps from the recalculated curve.
  if (fillChanged) {
    if (Spline->filled == 1) {
      Spline->UpdateFillLayer();
    } else if (Spline->FillLayer) {
      Spline->FillLayer->ResetGrid();
    }
  } else {
    Spline->UpdateBitmaps();
  }
  Spline->StoredTiles.clear();
  layer->Recomposite(&tiles, 0);
  return 0;
}

int32_t TUchangeSpline::Different(const TUndoState* other) {
  auto* same = dynamic_cast<const TUchangeSpline*>(other);
  return same && same->Spline == Spline ? 0 : 1;
}

int32_t TUchangeSpline::DeleteData() {
  DebugLine("TUchangeSpline/DeleteData ", nameID);
  Spline = nullptr;
  if (SplineData) SplineData->DeleteData();
  SplineData = nullptr;
  StoredTiles.clear();
  return 0;
}

bool LastStateIsChangeOf(const TSpline* spline) {
  auto* last = dynamic_cast<TUchangeSpline*>(UndoManager->LastState.get());
  return last && last->Spline.get() == spline;
}

// A run of edits to one spline keeps the first snapshot, and tiles passed by the later calls are
// ignored.
void StoreSplineChangeState(const TSplineRef& spline, const TTileList* tiles) {
  if (LastStateIsChangeOf(spline.get())) return;
  UndoManager->AddStoredState(TUchangeSpline::Make(spline, tiles));
}
