// TUchangeSpline: a snapshot of one spline's colours, fill flag and points,
// with the tiles it covered. Undo and redo restore the neighbouring
// snapshot of the same spline and refresh the tiles of both, so the old and
// the new extent of the curve are redrawn.
#pragma once

#include <memory>

#include "document/records/undo_state.h"
#include "vector/splines/spline.h"

class TUchangeSpline : public TUndoState {
 public:
  TSplineRef Spline;
  TSplineRef SplineData;  // data-only copy
  TTileList StoredTiles;

  // tiles null: every position of the layer's grid.
  static std::shared_ptr<TUchangeSpline> Make(const TSplineRef& spline, const TTileList* tiles);
  static std::shared_ptr<TUchangeSpline> MakeB(const TSplineRef& spline, const TSplineRef& data,
                                               const TTileList* tiles);
  int32_t Action(int32_t kind) override;
  int32_t Different(const TUndoState* other) override;
  int32_t DeleteData() override;
};

// Keeps the state before a change: a snapshot of the spline, unless the
// newest record already is one.
void StoreSplineChangeState(const TSplineRef& spline, const TTileList* tiles);
// True when the newest record of the history is a snapshot of the spline.
bool LastStateIsChangeOf(const TSpline* spline);
