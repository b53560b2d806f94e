/*
 * Saves a layer together with its mask to a file, and on undo reads both back into the existing
 * objects. The record owns the mask, so the same mask object returns to the layer with its tiles
 * refilled from the file. File handling comes from the TULayersFileRecord base.
 */
#include "document/records/restore_layer_mask_record.h"

#include "document/document_hooks.h"
#include "document/layer_mask.h"

std::shared_ptr<TURestoreLayerMask> TURestoreLayerMask::Make(int32_t recordKind,
                                                             TBitmapLayer* layer,
                                                             const std::shared_ptr<TMask>& mask) {
  auto record = std::make_shared<TURestoreLayerMask>();
  record->nameID = record->nameDebug = "RestoreLayerMask Layer:" + layer->name;
  record->kind = recordKind;
  record->Layer = layer->SharedThis();
  record->Mask = mask;
  // The mask is no longer tied to an earlier removal record, whose cleanup could otherwise claim
  // it.
  if (mask) mask->DeletingUndoState.reset();
  record->SaveLayers("TURestoreLayerMask", {layer});
  return record;
}

int32_t TURestoreLayerMask::Action(int32_t) {
  auto layer = Layer.lock();
  if (!layer) return 1;
  auto read = ReadLayers(
      "TURestoreLayerMask", layer->GetLayersGroup(),
      {{layer.get(), Mask != nullptr, "Load Undo Data error for TURestoreLayerMask/Action!"}});
  // Nothing in the layer has changed yet, and -1 makes the undo manager discard its history.
  if (read.empty()) return -1;
  layer->TakeTilesOf(*read[0]);
  layer->Mask = Mask;
  if (Mask) {
    Mask->ResetGrid();
    if (read[0]->Mask) Mask->PixmapTiles = read[0]->Mask->PixmapTiles;
    Mask->DeletingUndoState.reset();
  }
  // The temporary layer may go only after its tiles and its mask's tiles have been taken over.
  ReleaseUndoFileLayer(read[0]);
  ChangeSelectedElementHook(layer.get());
  UpdateGUIHook(nullptr, 0);
  layer->UpdatePanel(nullptr, 0);
  return 1;
}

int32_t TURestoreLayerMask::Different(const TUndoState* other) {
  auto* same = dynamic_cast<const TURestoreLayerMask*>(other);
  return same && same->Layer.lock() == Layer.lock() ? 0 : 1;
}

int32_t TURestoreLayerMask::DeleteData() {
  Mask = nullptr;
  Layer.reset();
  return TULayersFileRecord::DeleteData();
}
