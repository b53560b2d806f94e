// TUtransformSplinesLayer: a snapshot of every spline of a layer, stored
// before and after a whole-layer transform. Each copy stays with its own
// spline, so a spline removed or re-added since comes back right.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "document/records/undo_state.h"
#include "vector/splines/spline.h"

class TUtransformSplinesLayer : public TUndoState {
 public:
  std::weak_ptr<TSplinesLayer> SplinesLayer;
  // Each spline with its data-only copy, in list order.
  std::vector<std::pair<TSplineRef, TSplineRef>> SplinesData;

  static std::shared_ptr<TUtransformSplinesLayer> Make(TSplinesLayer* layer);
  int32_t Action(int32_t kind) override;
  int32_t Different(const TUndoState* other) override;
  int32_t DeleteData() override;
};
