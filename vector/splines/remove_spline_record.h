// TUremoveSpline: takes a spline out of its layer and keeps it while it is
// out; when the record leaves the history with the spline still out, the
// spline's surfaces are freed.
#pragma once

#include <memory>

#include "document/records/undo_state.h"
#include "vector/splines/spline.h"

class TUremoveSpline : public TUndoState {
 public:
  TSplineRef Spline;

  static std::shared_ptr<TUremoveSpline> Make(int32_t kind, const TSplineRef& spline);
  int32_t Action(int32_t kind) override;
  int32_t Different(const TUndoState* other) override;
  int32_t DeleteData() override;
};
