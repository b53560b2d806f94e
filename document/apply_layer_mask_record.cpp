/*
 * Keeps a layer's pixels in a temp file, so that the layer can later be put back without its mask.
 * Make writes the layer to the file and marks the mask with the new record. Action reads the file
 * back, swaps the tiles in and detaches the mask. DeleteData drops the file and the references,
 * and with them the mask's data if the mask still carries this record's mark.
 */
#include "document/apply_layer_mask_record.h"

#include "document/bitmap_layer.h"
#include "document/document_hooks.h"
#include "document/layer_mask.h"
#include "document/layer_undo_file.h"
#include "document/temp_data_file.h"
#include "foundation/run_log.h"
#include "platform/dialog_responder.h"

namespace {
constexpr const char* kWho = "TUApplyLayerMask/Action";
}

std::shared_ptr<TUApplyLayerMask> TUApplyLayerMask::Make(int32_t recordKind, TBitmapLayer* layer,
                                                         const std::shared_ptr<TMask>& mask) {
  auto record = std::make_shared<TUApplyLayerMask>();
  record->nameID = record->nameDebug = "ApplyLayerMask Layer:" + layer->name;
  record->kind = recordKind;
  record->Layer = layer->SharedThis();
  record->Mask = mask;
  if (mask) mask->DeletingUndoState = record;
  record->saveName = SaveLayersUndoFile(record->saveSignature, "TUApplyLayerMask", {layer});
  return record;
}

int32_t TUApplyLayerMask::Action(int32_t) {
  auto layer = Layer.lock();
  if (!layer) return 1;
  TStreamRef stream = OpenTempDataFile(saveName, saveSignature, kWho);
  if (!stream) return -1;
  // The layer is touched only after the whole file has loaded, so a failure returns -1 with its
  // tiles and mask as they were.
  TBitmapLayerRef temp = LoadUndoFileLayer(*stream, layer->GetLayersGroup());
  stream->Close();
  if (!temp) {
    Notify("Load Undo Data error for " + std::string(kWho) + "!");
    return -1;
  }
  layer->ResetGrid();
  layer->PixmapTiles = temp->PixmapTiles;
  if (Mask) {
    Mask->DeletePixmaps();
    Mask->DeletingUndoState = shared_from_this();
  }
  layer->Mask = nullptr;
  ReleaseUndoFileLayer(temp);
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
  DebugLine("DELETE DATA id:", id, " name:", nameDebug);
  // A mask that another record has marked since keeps its data.
  if (Mask && Mask->DeletingUndoState.lock().get() == this) Mask->DeleteData();
  Mask = nullptr;
  Layer.reset();
  TwinState.reset();
  DeleteTempDataFile(saveName);
  saveName.clear();
  return 0;
}
