/*
 * Saves the top and the bottom layer of a merge in one temporary file and rebuilds both from it on
 * undo. Both are loaded completely before either live layer changes, so a damaged file leaves the
 * merged result in place. The record owns the top layer, which has no other sure owner while
 * merged, and holds the bottom one weakly.
 */
#include "document/restore_merged_layers_record.h"

#include "document/bitmap_layer.h"
#include "document/document_hooks.h"
#include "document/layer_undo_file.h"
#include "document/temp_data_file.h"
#include "foundation/list_item.h"
#include "foundation/run_log.h"
#include "platform/dialog_responder.h"

namespace {
constexpr const char* kWho = "TURestoreMergedLayers/Action";
}

std::shared_ptr<TURestoreMergedLayers> TURestoreMergedLayers::Make(int32_t recordKind,
                                                                   TBitmapLayer* top,
                                                                   TBitmapLayer* bottom) {
  auto record = std::make_shared<TURestoreMergedLayers>();
  record->nameID = record->nameDebug =
      "RestoreMergedLayers TopLayer" + top->name + " BottomLayer:" + bottom->name;
  record->kind = recordKind;
  record->TopLayer = top->SharedThis();
  record->BottomLayer = bottom->SharedThis();
  // Cuts the tie to an earlier removal record, so that record's cleanup does not release the layer
  // kept here.
  top->DeletingUndoState.reset();
  record->saveName =
      SaveLayersUndoFile(record->saveSignature, "TURestoreMergedLayers", {top, bottom});
  return record;
}

int32_t TURestoreMergedLayers::Action(int32_t) {
  auto bottom = BottomLayer.lock();
  if (!bottom || !TopLayer) return 1;
  TStreamRef stream = OpenTempDataFile(saveName, saveSignature, kWho);
  if (!stream) return -1;
  TSuperLayersGroup* group = bottom->GetLayersGroup();
  TBitmapLayerRef top = LoadUndoFileLayer(*stream, group);
  // The stream is read in the order Make wrote it, so the second layer can be read only if the
  // first one was.
  TBitmapLayerRef below = top ? LoadUndoFileLayer(*stream, group) : nullptr;
  stream->Close();
  if (!top || !below) {
    Notify(std::string(top ? "Load Undo Data error 2 for " : "Load Undo Data error 1 for ") + kWho +
           "!");
    ReleaseUndoFileLayer(top);
    return -1;
  }
  TopLayer->RestoreMergedContent(*top);
  bottom->ResetGrid();
  bottom->PixmapTiles = below->PixmapTiles;
  // Opacity is restored along with the tiles, since the bottom layer must look as it did before
  // the merge.
  bottom->opacity = below->opacity;
  ReleaseUndoFileLayer(top);
  ReleaseUndoFileLayer(below);
  if (group) {
    // Taking the top layer out before inserting it prevents a double entry. It then follows the
    // bottom layer directly, so bottom, X becomes bottom, top, X.
    group->Layers->remove_if([&](const TLayerElementRef& e) { return e == TopLayer; });
    ListInsertObjectAfter(*group->Layers, TLayerElementRef(TopLayer), bottom.get());
  }
  TopLayer->DeletingUndoState.reset();
  ChangeSelectedElementHook(bottom.get());
  UpdateGUIHook(nullptr, 0);
  bottom->UpdatePanel(nullptr, 0);
  return 1;
}

// Merge records never count as snapshots of the same object, not even for the same two layers.
int32_t TURestoreMergedLayers::Different(const TUndoState*) {
  return 1;
}

int32_t TURestoreMergedLayers::DeleteData() {
  DebugLine("DELETE DATA id:", id, " name:", nameDebug);
  TopLayer = nullptr;
  BottomLayer.reset();
  TwinState.reset();
  DeleteTempDataFile(saveName);
  saveName.clear();
  return 0;
}
