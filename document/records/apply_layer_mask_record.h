// TUApplyLayerMask: the redo half of applying a layer mask ("alma": the
// layer's chunk after the mask went into its pixels, without the mask). It
// keeps the applied mask alive and releases it when it leaves the history.
#pragma once

#include <memory>

#include "document/layer_undo_file.h"

class TMask;

class TUApplyLayerMask : public TULayersFileRecord {
 public:
  std::weak_ptr<TBitmapLayer> Layer;
  std::shared_ptr<TMask> Mask;

  TUApplyLayerMask() { saveSignature = "alma"; }
  static std::shared_ptr<TUApplyLayerMask> Make(int32_t kind, TBitmapLayer* layer,
                                                const std::shared_ptr<TMask>& mask);
  int32_t Action(int32_t kind) override;
  int32_t Different(const TUndoState* other) override;
  int32_t DeleteData() override;
};
