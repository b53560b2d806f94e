// TUJoinSplines: a spline as it was after a join (or before a split), with
// the tiles of both parts. Its Action takes the twin split record's part
// out of the layer and keeps it; when the pair leaves the history with the
// part still out, the part's surfaces are freed.
#pragma once

#include <memory>

#include "document/records/undo_state.h"
#include "vector/splines/spline.h"

class TUJoinSplines : public TUndoState {
 public:
  TSplineRef Spline, SplineData;
  TTileList StoredTiles;

  static std::shared_ptr<TUJoinSplines> Make(int32_t kind, const TSplineRef& spline,
                                             const TTileList& tiles);
  static std::shared_ptr<TUJoinSplines> MakeB(int32_t kind, const TSplineRef& spline,
                                              const TSplineRef& data, const TTileList& tiles);
  int32_t Action(int32_t kind) override;
  int32_t Different(const TUndoState*) override { return 1; }
  int32_t DeleteData() override;
};
