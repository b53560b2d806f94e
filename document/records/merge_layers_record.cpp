/*
 * Repeats a layer merge by loading the merged bottom layer from an undo file and taking the top
 * layer out of the group. Make must run after the merge, as it saves the bottom layer in its
 * current state. The record holds the top layer strongly and the bottom one weakly, and the top
 * layer's DeletingUndoState names the record that has to release it.
 */
#include "document/records/merge_layers_record.h"

#include "document/document_hooks.h"
#include "document/layer_mask.h"

std::shared_ptr<TUMergeLayers> TUMergeLayers::Make(int32_t recordKind, TBitmapLayer* bottom,
                                                   TBitmapLayer* top) {
  auto record = std::make_shared<TUMergeLayers>();
  record->nameID = record->nameDebug = "MergeLayers BottomLayer:" + bottom->name;
  record->kind = recordKind;
  record->BottomLayer = bottom->SharedThis();
  record->TopLayer = top->SharedThis();
  top->DeletingUndoState = record;
  record->SaveLayers("TUMergeLayers", {bottom});
  return record;
}

int32_t TUMergeLayers::Action(int32_t) {
  auto bottom = BottomLayer.lock();
  if (!bottom || !TopLayer) return 1;
  auto read = ReadLayers(
      "TUMergeLayers", bottom->GetLayersGroup(),
      {{bottom.get(), bottom->Mask != nullptr, "Load Undo Data error for TUMergeLayers/Action!"}});
  // Leaves both layers unchanged when the file cannot be read.
  if (read.empty()) return -1;
  const TBitmapLayerRef& temp = read[0];
  bottom->TakeTilesOf(*temp);
  bottom->opacity = temp->opacity;
  if (bottom->Mask && temp->Mask) bottom->Mask->TakeTilesOf(*temp->Mask);
  // Compares references, so a different layer with the same name stays in the group.
  if (TSuperLayersGroup* group = bottom->GetLayersGroup())
    group->Layers->remove_if([&](const TLayerElementRef& e) { return e == TopLayer; });
  // Frees the pixels while TopLayer keeps the element itself alive.
  TopLayer->DeletePixmaps();
  TopLayer->DeletingUndoState = shared_from_this();
  // The loaded layer is released last, after its tiles, opacity and mask have been taken over.
  ReleaseUndoFileLayer(temp);
  ChangeSelectedElementHook(bottom.get());
  UpdateGUIHook(TopLayer.get(), 0);
  bottom->UpdatePanel(nullptr, 0);
  return 1;
}

int32_t TUMergeLayers::DeleteData() {
  // If another record has taken charge of the top layer, or it was cleared, its data is left
  // alone.
  if (TopLayer && TopLayer->DeletingUndoState.lock().get() == this) TopLayer->DeleteData();
  TopLayer = nullptr;
  BottomLayer.reset();
  return TULayersFileRecord::DeleteData();
}
