// TURestoreMergedLayers: the undo half of merging a layer into the one below
// ("rmle": the top layer's chunk, then the bottom layer's, both as they were
// before the merge). Undo puts the top layer back above the bottom one.
#pragma once

#include <memory>
#include <string>

#include "document/undo_state.h"

class TBitmapLayer;

class TURestoreMergedLayers : public TUndoState {
 public:
  std::shared_ptr<TBitmapLayer> TopLayer;
  std::weak_ptr<TBitmapLayer> BottomLayer;
  std::string saveName;
  std::string saveSignature = "rmle";

  static std::shared_ptr<TURestoreMergedLayers> Make(int32_t kind, TBitmapLayer* top,
                                                     TBitmapLayer* bottom);
  int32_t Action(int32_t kind) override;
  int32_t Different(const TUndoState* other) override;
  int32_t DeleteData() override;
};
