// TURestoreLayerMask: the undo half of applying a layer mask ("rlma": the
// layer's chunk with its mask, before the mask was applied). Undo gives the
// layer its pixels and its mask back.
#pragma once

#include <memory>

#include "document/layer_undo_file.h"

class TMask;

class TURestoreLayerMask : public TULayersFileRecord {
 public:
  std::weak_ptr<TBitmapLayer> Layer;
  std::shared_ptr<TMask> Mask;

  TURestoreLayerMask() { saveSignature = "rlma"; }
  static std::shared_ptr<TURestoreLayerMask> Make(int32_t kind, TBitmapLayer* layer,
                                                  const std::shared_ptr<TMask>& mask);
  int32_t Action(int32_t kind) override;
  int32_t Different(const TUndoState* other) override;
  int32_t DeleteData() override;
};
