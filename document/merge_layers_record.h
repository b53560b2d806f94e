// TUMergeLayers: the redo half of merging a layer into the one below
// ("mlay": the bottom layer after the merge). It keeps the merged-away top
// layer alive and releases it when it leaves the history.
#pragma once

#include <memory>
#include <string>

#include "document/undo_state.h"

class TBitmapLayer;

class TUMergeLayers : public TUndoState {
 public:
  std::weak_ptr<TBitmapLayer> BottomLayer;
  std::shared_ptr<TBitmapLayer> TopLayer;
  std::string saveName;
  std::string saveSignature = "mlay";

  static std::shared_ptr<TUMergeLayers> Make(int32_t kind, TBitmapLayer* bottom, TBitmapLayer* top);
  int32_t Action(int32_t kind) override;
  int32_t Different(const TUndoState* other) override;
  int32_t DeleteData() override;
};
