// TUMergeLayers: the redo half of merging a layer into the one below
// ("mlay": the bottom layer after the merge). It keeps the merged-away top
// layer alive and releases it when it leaves the history.
#pragma once

#include <memory>

#include "document/layer_undo_file.h"

class TUMergeLayers : public TULayersFileRecord {
 public:
  std::weak_ptr<TBitmapLayer> BottomLayer;
  std::shared_ptr<TBitmapLayer> TopLayer;

  TUMergeLayers() { saveSignature = "mlay"; }
  static std::shared_ptr<TUMergeLayers> Make(int32_t kind, TBitmapLayer* bottom, TBitmapLayer* top);
  int32_t Action(int32_t kind) override;
  int32_t Different(const TUndoState*) override { return 1; }
  int32_t DeleteData() override;
};
