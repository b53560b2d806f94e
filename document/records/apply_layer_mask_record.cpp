/*
 * Reapplies a mask that was merged into its layer by reading the finished layer back from an undo
 * file, so no mask arithmetic is repeated. Make has to run once the layer holds the result,
 * because it saves the layer as it is then. From that point the record owns the mask, and the
 * mask's DeletingUndoState names the record responsible for releasing it.
 */
#include "document/records/apply_layer_mask_record.h"

#include "document/document_hooks.h"
#include "document/layer_mask.h"

std::shared_ptr<TUApplyLayerMask> TUApplyLayerMask::Make(int32_t recordKind, TBitmapLayer* layer,
                                                         const std::shared_ptr<TMask>& mask) {
  auto record = std::make_shared<TUApplyLayerMask>();
  record->nameID = record->nameDebug = "ApplyLayerMask Layer:" + layer->name;
  record->kind = recordKind;
  record->Layer = layer->SharedThis();
  record->Mask = mask;
  if (mask) mask->DeletingUndoState = record;
  record->SaveLayers("TUApplyLayerMask", {layer});
  return record;
}

int32_t TUApplyLayerMask::Action(int32_t) {
  auto layer = Layer.lock();
  if (!layer) return 1;
  // The file holds the layer with its mask applied, and no mask.
  auto read =
      ReadLayers("TUApplyLayerMask", layer->GetLayersGroup(),
                 {{layer.get(), false, "Load Undo Data error for TUApplyLayerMask/Action!"}});
  // Nothing has been changed yet, so a failed read leaves the layer and its mask as they were.
  if (read.empty()) return -1;
  layer->TakeTilesOf(*read[0]);
  if (Mask) {
    // Frees the pixels but keeps the mask object, which the record still refers to.
    Mask->DeletePixmaps();
    Mask->DeletingUndoState = shared_from_this();
  }
  layer->Mask = nullptr;
  ReleaseUndoFileLayer(read[0]);
  ChangeSelectedElementHook(layer.get());
  UpdateGUIHook(Mask.get(), 0);
  layer->UpdatePanel(nullptr, 0);
  return 1;
}

int32_t TUApplyLayerMask::Different(const TUndoState* other) {
  auto* same = dynamic_cast<const TUApplyLayerMask*>(other);
  return same && same->Layer.lock() == Layer.lock() ? 0 : 1;
}

int32_t TUApplyLayerMask::DeleteData() {
  // A mask whose DeletingUndoState was cleared or passed to another record keeps its data; this
  // record then just lets go of its reference.
  if (Mask && Mask->DeletingUndoState.lock().get() == this) Mask->DeleteData();
  Mask = nullptr;
  Layer.reset();
  return TULayersFileRecord::DeleteData();
}
