// TUSplitSpline: a spline and the part split off it, both as they were
// after the split. Paired with TUJoinSplines: erasing an inner segment
// stores join as undo and split as redo; joining two splines the reverse.
#pragma once

#include <memory>

#include "document/records/undo_state.h"
#include "vector/splines/spline.h"

class TUSplitSpline : public TUndoState {
 public:
  TSplineRef Spline, SplineData;
  TSplineRef SplineNew, SplineNewData;
  TTileList StoredTiles;

  static std::shared_ptr<TUSplitSpline> Make(int32_t kind, const TSplineRef& spline,
                                             const TSplineRef& splineNew, const TTileList& tiles);
  int32_t Action(int32_t kind) override;
  int32_t Different(const TUndoState*) override { return 1; }
  int32_t DeleteData() override;
};
