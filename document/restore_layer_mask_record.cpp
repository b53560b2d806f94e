/*
 * Writes a layer with its mask to a temporary file and, when run, loads a temporary layer from it
 * whose tiles replace those of the live layer. The mask object itself is held by the record and
 * handed back, with only its tiles coming from the file. The file stays until DeleteData, so the
 * record can be run more than once.
 */
#include "document/restore_layer_mask_record.h"

#include "document/bitmap_layer.h"
#include "document/document_hooks.h"
#include "document/layer_mask.h"
#include "document/layer_undo_file.h"
#include "document/temp_data_file.h"
#include "foundation/run_log.h"
#include "platform/dialog_responder.h"

namespace {
constexpr const char* kWho = "TURestoreLayerMask/Action";
}

std::shared_ptr<TURestoreLayerMask> TURestoreLayerMask::Make(int32_t recordKind,
                                                             TBitmapLayer* layer,
                                                             const std::shared_ptr<TMask>& mask) {
  auto record = std::make_shared<TURestoreLayerMask>();
  record->nameID = record->nameDebug = "RestoreLayerMask Layer:" + layer->name;
  record->kind = recordKind;
  record->Layer = layer->SharedThis();
  record->Mask = mask;
  if (mask) mask->DeletingUndoState.reset();
  record->saveName = SaveLayersUndoFile(record->saveSignature, "TURestoreLayerMask", {layer});
  return record;
}

int32_t TURestoreLayerMask::Action(int32_t) {
  auto layer = Layer.lock();
  // A vanished layer counts as done, not as a failure, which keeps the rest of the history.
  if (!layer) return 1;
  TStreamRef stream = OpenTempDataFile(saveName, saveSignature, kWho);
  if (!stream) return -1;
  TBitmapLayerRef temp = LoadUndoFileLayer(*stream, layer->GetLayersGroup());
  // Closing before the result is checked covers both the good and the failed load.
  stream->Close();
  if (!temp) {
    Notify("Load Undo Data error for " + std::string(kWho) + "!");
    return -1;
  }
  // The live layer is changed only from here on, once the load has succeeded.
  layer->ResetGrid();
  layer->PixmapTiles = temp->PixmapTiles;
  layer->Mask = Mask;
  if (Mask) {
    Mask->ResetGrid();
    if (temp->Mask) Mask->PixmapTiles = temp->Mask->PixmapTiles;
    // The mask belongs to the layer again, so no removal record may keep a claim on it.
    Mask->DeletingUndoState.reset();
  }
  ReleaseUndoFileLayer(temp);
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
  DebugLine("DELETE DATA id:", id, " name:", nameDebug);
  Mask = nullptr;
  Layer.reset();
  TwinState.reset();
  DeleteTempDataFile(saveName);
  saveName.clear();
  return 0;
}
