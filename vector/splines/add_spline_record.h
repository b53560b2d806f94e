// TUaddSpline: puts a spline back into its layer (on top of the others).
// Paired with TUremoveSpline: a new spline stores remove as undo and add as
// redo, a deleted one the reverse.
#pragma once

#include <memory>

#include "document/records/undo_state.h"
#include "vector/splines/spline.h"

class TUaddSpline : public TUndoState {
 public:
  TSplineRef Spline;

  static std::shared_ptr<TUaddSpline> Make(int32_t kind, const TSplineRef& spline);
  int32_t Action(int32_t kind) override;
  int32_t Different(const TUndoState* other) override;
  int32_t DeleteData() override;
};
