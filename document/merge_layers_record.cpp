/*
 * Redoes a layer merge from a temporary file holding the bottom layer's merged state. Make writes
 * that file, so it has to be called once the pixels are merged; Action reads it back into the live
 * bottom layer and takes the top layer out of the group. The top layer is held strongly and the
 * bottom one weakly, and DeletingUndoState tells which record may release the top layer's data.
 */
#include "document/merge_layers_record.h"

#include "document/bitmap_layer.h"
#include "document/document_hooks.h"
#include "document/layer_mask.h"
#include "document/layer_undo_file.h"
#include "document/temp_data_file.h"
#include "foundation/run_log.h"
#include "platform/dialog_responder.h"

namespace {
constexpr const char* kWho = "TUMergeLayers/Action";
}

std::shared_ptr<TUMergeLayers> TUMergeLayers::Make(int32_t recordKind, TBitmapLayer* bottom,
                                                   TBitmapLayer* top) {
  auto record = std::make_shared<TUMergeLayers>();
  record->nameID = record->nameDebug = "MergeLayers BottomLayer:" + bottom->name;
  record->kind = recordKind;
  record->BottomLayer = bottom->SharedThis();
  record->TopLayer = top->SharedThis();
  top->DeletingUndoState = record;
  record->saveName = SaveLayersUndoFile(record->saveSignature, "TUMergeLayers", {bottom});
  return record;
}

int32_t TUMergeLayers::Action(int32_t) {
  auto bottom = BottomLayer.lock();
  if (!bottom || !TopLayer) return 1;
  // The file is read before any live layer changes, so a failed read returns -1 with both layers
  // as they were.
  TStreamRef stream = OpenTempDataFile(saveName, saveSignature, kWho);
  if (!stream) return -1;
  TBitmapLayerRef temp = LoadUndoFileLayer(*stream, bottom->GetLayersGroup());
  stream->Close();
  if (!temp) {
    Notify("Load Undo Data error for " + std::string(kWho) + "!");
    return -1;
  }
  bottom->ResetGrid();
  bottom->PixmapTiles = temp->PixmapTiles;
  bottom->opacity = temp->opacity;
  if (bottom->Mask && temp->Mask) {
    bottom->Mask->ResetGrid();
    bottom->Mask->PixmapTiles = temp->Mask->PixmapTiles;
  }
  if (TSuperLayersGroup* group = bottom->GetLayersGroup())
    group->Layers->remove_if([&](const TLayerElementRef& e) { return e == TopLayer; });
  TopLayer->DeletePixmaps();
  // Claims the top layer again, as DeleteData releases its data only for the record named here.
  TopLayer->DeletingUndoState = shared_from_this();
  ReleaseUndoFileLayer(temp);
  ChangeSelectedElementHook(bottom.get());
  UpdateGUIHook(TopLayer.get(), 0);
  bottom->UpdatePanel(nullptr, 0);
  return 1;
}

int32_t TUMergeLayers::Different(const TUndoState*) {
  return 1;
}

int32_t TUMergeLayers::DeleteData() {
  DebugLine("DELETE DATA id:", id, " name:", nameDebug);
  // If another record has claimed the layer since, its data stays and only this reference goes.
  if (TopLayer && TopLayer->DeletingUndoState.lock().get() == this) TopLayer->DeleteData();
  TopLayer = nullptr;
  BottomLayer.reset();
  TwinState.reset();
  DeleteTempDataFile(saveName);
  saveName.clear();
  return 0;
}
