/*
 * Stores two layers in one file before a merge and undoes the merge by refilling both and
 * relisting the top one. The order top, then bottom is fixed in Make and repeated in Action, where
 * read[0] is the top layer and read[1] the bottom. The top layer is owned here because the merge
 * takes it out of the group, while the bottom one is only watched.
 */
#include "document/records/restore_merged_layers_record.h"

#include "document/document_hooks.h"
#include "foundation/list_item.h"

std::shared_ptr<TURestoreMergedLayers> TURestoreMergedLayers::Make(int32_t recordKind,
                                                                   TBitmapLayer* top,
                                                                   TBitmapLayer* bottom) {
  auto record = std::make_shared<TURestoreMergedLayers>();
  record->nameID = record->nameDebug =
      "RestoreMergedLayers TopLayer" + top->name + " BottomLayer:" + bottom->name;
  record->kind = recordKind;
  record->TopLayer = top->SharedThis();
  record->BottomLayer = bottom->SharedThis();
  top->DeletingUndoState.reset();
  record->SaveLayers("TURestoreMergedLayers", {top, bottom});
  return record;
}

int32_t TURestoreMergedLayers::Action(int32_t) {
  auto bottom = BottomLayer.lock();
  // With either layer gone there is nothing to restore; 1 is not a failure, so the history
  // survives.
  if (!bottom || !TopLayer) return 1;
  TSuperLayersGroup* group = bottom->GetLayersGroup();
  auto read = ReadLayers("TURestoreMergedLayers", group,
                         {{TopLayer.get(), TopLayer->Mask != nullptr,
                           "Load Undo Data error 1 for TURestoreMergedLayers/Action!"},
                          {bottom.get(), bottom->Mask != nullptr,
                           "Load Undo Data error 2 for TURestoreMergedLayers/Action!"}});
  if (read.empty()) return -1;
  TopLayer->RestoreMergedContent(*read[0]);
  bottom->TakeTilesOf(*read[1]);
  bottom->opacity = read[1]->opacity;
  for (const auto& temp : read) ReleaseUndoFileLayer(temp);
  if (group) {
    // Removing the top layer first keeps it from being listed twice if it is already there. A
    // group holding bottom, X then becomes bottom, top, X.
    group->Layers->remove_if([&](const TLayerElementRef& e) { return e == TopLayer; });
    ListInsertObjectAfter(*group->Layers, TLayerElementRef(TopLayer), bottom.get());
  }
  TopLayer->DeletingUndoState.reset();
  ChangeSelectedElementHook(bottom.get());
  UpdateGUIHook(nullptr, 0);
  bottom->UpdatePanel(nullptr, 0);
  return 1;
}

int32_t TURestoreMergedLayers::DeleteData() {
  TopLayer = nullptr;
  BottomLayer.reset();
  return TULayersFileRecord::DeleteData();
}
