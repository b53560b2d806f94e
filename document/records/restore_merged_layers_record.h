// TURestoreMergedLayers: the undo half of merging a layer into the one below
// ("rmle": the top layer's chunk, then the bottom layer's, both as they were
// before the merge). Undo puts the top layer back above the bottom one.
#pragma once

#include <memory>

#include "document/layer_undo_file.h"

class TURestoreMergedLayers : public TULayersFileRecord {
 public:
  std::shared_ptr<TBitmapLayer> TopLayer;
  std::weak_ptr<TBitmapLayer> BottomLayer;

  TURestoreMergedLayers() { saveSignature = "rmle"; }
  static std::shared_ptr<TURestoreMergedLayers> Make(int32_t kind, TBitmapLayer* top,
                                                     TBitmapLayer* bottom);
  int32_t Action(int32_t kind) override;
  int32_t Different(const TUndoState*) override { return 1; }
  int32_t DeleteData() override;
};
