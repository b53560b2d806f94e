/*
 * Carries out the element commands: move, drop, copy, cut, paste, merge and delete. Move, drop and
 * merge take the undo record before they change anything and the redo record afterwards, then
 * store the two as a pair; when a move or merge comes to nothing, its undo record gets DeleteData.
 * Delete stores its pair first, while the element is still in place, and paste relies on the
 * records of the calls it makes. CPelement carries the copied element from copy or cut to paste.
 * The commands return 1 for done and 0 for nothing done.
 */
#include "panels/elements/element_operations.h"

#include <iterator>
#include <string>

#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/border_frame.h"
#include "document/chunk_io.h"
#include "document/document_hooks.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "document/panel_element_group.h"
#include "document/picture_panel.h"
#include "document/records/added_element_record.h"
#include "document/records/apply_layer_mask_record.h"
#include "document/records/element_list_position_record.h"
#include "document/records/merge_layers_record.h"
#include "document/records/removed_element_record.h"
#include "document/records/restore_layer_mask_record.h"
#include "document/records/restore_merged_layers_record.h"
#include "document/records/undo_manager.h"
#include "document/selection.h"
#include "document/temp_data_file.h"
#include "document/view_state.h"
#include "foundation/foundation_hooks.h"
#include "foundation/list_item.h"
#include "panels/elements/elements_window.h"
#include "platform/runtime_error.h"
#include "raster/pixmap_pools.h"
#include "vector/poses/pose.h"
#include "vector/poses/poses_group.h"
#include "vector/text/text.h"
#include "vector/text/texts_group.h"

namespace {

TBitmapLayer* AsLayer(TLayerElement* element) {
  return dynamic_cast<TBitmapLayer*>(element);
}

TLayerElementRef Shared(TLayerElement* element) {
  return element ? element->shared_from_this() : nullptr;
}

TElementListRef StorageOrError(TLayerElement* element, const std::string& what) {
  TElementListRef list = GetElementStorageHook(element);
  if (!list) RuntimeError(what + element->name);
  return list;
}

void StorePair(const TUndoStateRef& undo, const TUndoStateRef& redo) {
  UndoManager->AddActionStates(undo, redo);
}

TPicturePanel* ActivePicturePanel() {
  return dynamic_cast<TPicturePanel*>(ActivePanel.get());
}

// The layers group of that kind a new layer of the kind goes into: the
// selected group, else the panel's topmost one, else none.
std::shared_ptr<TLayersGroup> GroupOfKind(TPicturePanel& panel, int32_t kind) {
  // An active group of another panel doesn't qualify, so a paste stays in the active panel.
  if (ActiveLayersGroup && ActiveLayersGroup->kind == kind &&
      ActiveLayersGroup->GetPanel() == &panel)
    return ActiveLayersGroup;
  for (auto it = panel.LayersGroups->rbegin(); it != panel.LayersGroups->rend(); ++it) {
    auto group = std::dynamic_pointer_cast<TLayersGroup>(*it);
    if (group && group->kind == kind) return group;
  }
  return nullptr;
}

// The temporary file of a deleted element: its record tag, or "" for the
// kinds that stay in memory.
const char* DeletedFileTag(TLayerElement* element) {
  // Must name the same kinds as SaveDeletedElement: a tag without a branch there means a failed
  // save, and a branch without a tag is never reached.
  if (dynamic_cast<TMask*>(element)) return "lmsk";
  if (auto* layer = AsLayer(element)) return layer->HoldsSplines() ? "spla" : "laye";
  if (dynamic_cast<TLayersGroup*>(element)) return "lygr";
  if (dynamic_cast<TPicturePanel*>(element)) return "panl";
  return "";
}

bool SaveDeletedElement(TLayerElement* element, TChunkWriter& writer) {
  if (auto* mask = dynamic_cast<TMask*>(element)) return mask->Save(writer) >= 0;
  if (auto* layer = AsLayer(element)) return layer->Save(writer) >= 0;
  if (auto* group = dynamic_cast<TLayersGroup*>(element)) return group->Save(writer) >= 0;
  if (auto* panel = dynamic_cast<TPicturePanel*>(element)) return panel->Save(writer) >= 0;
  return false;
}

}  // namespace

int32_t MoveElement(TLayerElement* element, int32_t direction) {
  if (!element) return 0;
  TElementListRef list =
      StorageOrError(element, direction > 0 ? "BMoveUpElement  List=null! for:"
                                            : "BMoveDownElement  List=null! for:");
  TLayerElementRef shared = Shared(element);
  auto undo = TSelementListPosition::Make(1, shared, list);
  // Up means towards the back of the list, where the topmost element is; ListPushDownObject moves
  // it that way.
  const int32_t moved =
      direction > 0 ? ListPushDownObject(*list, element) : ListPushUpObject(*list, element);
  if (moved == 1) {
    SetElementListPositionHook(shared, element->GetParent(), ListGetObjectIndex(*list, element));
    StorePair(undo, TSelementListPosition::Make(2, shared, list));
    return 1;
  }
  // The element is already at the end of its list in that direction. Only a layer can go on, into
  // the neighbouring group; other elements stay.
  auto* layer = AsLayer(element);
  TSuperLayersGroup* group = layer ? layer->GetLayersGroup() : nullptr;
  TSuperPanel* panel = group ? group->GetPanel() : nullptr;
  if (!panel || !dynamic_cast<TLayersGroup*>(group)) {
    undo->DeleteData();
    return 0;
  }
  auto link = ListFindLink(*panel->LayersGroups, group);
  TLayerElementRef target;
  if (link != panel->LayersGroups->end()) {
    if (direction > 0 && std::next(link) != panel->LayersGroups->end())
      target = *std::next(link);
    else if (direction < 0 && link != panel->LayersGroups->begin())
      target = *std::prev(link);
  }
  auto* targetGroup = dynamic_cast<TSuperLayersGroup*>(target.get());
  // Only the direct neighbour is considered: a colour layer next to a hi-res group stays, even
  // with a colour group beyond it.
  if (!targetGroup || targetGroup->kind != group->kind) {
    undo->DeleteData();
    return 0;
  }
  // Moving up enters at the bottom, index 0; moving down enters on top, so a group of 3 layers
  // gives index 3.
  const int32_t position = direction > 0 ? 0 : static_cast<int32_t>(targetGroup->Layers->size());
  SetElementListPositionHook(shared, targetGroup, position);
  StorePair(undo, TSelementListPosition::Make(2, shared, targetGroup->Layers));
  return 1;
}

int32_t DropElement(TLayerElement* element, TLayerElement* parent, int32_t position) {
  if (!element || !parent) return 0;
  TElementListRef list = StorageOrError(element, "BMoveUpElement  List=null! for:");
  TLayerElementRef shared = Shared(element);
  auto undo = TSelementListPosition::Make(1, shared, list);
  SetElementListPositionHook(shared, parent, position);
  // Asked for again, because the drop may have put the element into another parent's list.
  StorePair(undo, TSelementListPosition::Make(2, shared, GetElementStorageHook(element)));
  return 1;
}

int32_t CopyElement(TLayerElement* element) {
  if (!element) return 0;
  element->MakeCPelement();
  return 1;
}

int32_t CutElement(TLayerElement* element) {
  if (!element) return 0;
  auto* layer = AsLayer(element);
  // With selected pixels in the layer's panel only those pixels are cut and the layer stays;
  // otherwise the whole element is copied and deleted.
  if (layer && Selection && !Selection->Tiles.empty() &&
      Selection->GetPanel() == layer->GetPanel()) {
    layer->MakeCPelement_CutSourcePixels();
    return 1;
  }
  // The copy comes first because DeleteElement may drop the pixels.
  element->MakeCPelement();
  return DeleteElement(element);
}

int32_t PasteElement() {
  TLayerElementRef clip = CPelement;
  if (!clip || !ActiveBoard) return 0;
  TLayerElementRef pasted;
  if (dynamic_cast<TPicturePanel*>(clip.get())) {
    pasted = ActiveBoard->CPpaste(1);
    if (pasted) TransformMode = "translate";
  } else {
    TPicturePanel* panel = ActivePicturePanel();
    if (!panel) return 0;
    const TLayerElementRef before = SelectedElement;
    // Marks the end of the undo history, so a failed paste can drop just the states added since.
    const TUndoStateRef lastBefore = UndoManager->LastState;
    // A group made for the paste goes again, with its undo pair, when the
    // paste fails.
    TLayerElementRef madeGroup;
    TElementListRef madeIn;
    const auto firstOrNew = [&](const TElementListRef& list, auto make) -> TLayerElementRef {
      if (!list->empty()) return list->front();
      madeGroup = make();
      madeIn = list;
      return madeGroup;
    };
    if (dynamic_cast<TPose*>(clip.get())) {
      TLayerElementRef group =
          firstOrNew(panel->PosesGroups, [&] { return panel->AddPosesGroup(1); });
      // A new group has its own undo pair, which then covers the pasted element too; hence 0 here
      // and 1 for an existing group.
      if (group) pasted = group->CPpaste(madeGroup ? 0 : 1);
      if (pasted) TransformMode = "translate";
    } else if (dynamic_cast<TText*>(clip.get())) {
      TLayerElementRef group =
          firstOrNew(panel->TextsGroups, [&] { return panel->AddTextsGroup(1); });
      if (group) pasted = group->CPpaste(madeGroup ? 0 : 1);
    } else if (auto* layer = AsLayer(clip.get())) {
      // The kind comes from the tile size of the copy, so a hi-res layer lands in a hi-res group.
      const int32_t kind = layer->tileSize == pixmapTileSizeHires ? 1 : 0;
      std::shared_ptr<TLayersGroup> group = GroupOfKind(*panel, kind);
      if (!group) {
        group = panel->AddLayersGroup(1, kind);
        madeGroup = group;
        madeIn = panel->LayersGroups;
      }
      pasted = group->CPpaste(madeGroup ? 0 : 1);
    } else {
      return 0;
    }
    // Takes the new group out of the list, the history and the tree, then selects what was
    // selected before. A group that existed already is left alone.
    if (!pasted && madeGroup) {
      madeIn->remove(madeGroup);
      while (UndoManager->LastState && UndoManager->LastState != lastBefore)
        UndoManager->RemoveLastState();
      if (madeGroup->Node) RemoveNodeHook(madeGroup->Node.get(), 0);
      madeGroup->DeleteNodes();
      if (before)
        ChangeSelectedElementHook(before.get());
      else
        ClearActiveElements();
    }
  }
  UpdateTreeHook(1);
  if (auto* panel = dynamic_cast<TPicturePanel*>(pasted.get())) {
    if (TBorderFrame* border = panel->Border()) border->ChangeLineWidth();
  } else if (auto* layer = AsLayer(pasted.get())) {
    // Stored compact at once, as a layer is once the selection leaves it,
    // so a redo of the paste gives the same bytes back.
    layer->SetOneColorPixmapsAndDeleteEmptyTiles();
    if (TSuperPanel* panel = layer->GetPanel())
      panel->UpdateCompositeTiles(&layer->GetUsedTilesList(), 0);
  }
  PointerShapeCallback(0);
  return pasted ? 1 : 0;
}

int32_t MergeElement(TLayerElement* element) {
  if (auto* mask = dynamic_cast<TMask*>(element)) {
    auto owner = mask->BitmapLayer.lock();
    // Merging a mask means applying it to the pixels of its layer, which is refused for a splines
    // layer.
    if (!owner || owner->HoldsSplines()) return 0;
    auto maskRef = std::dynamic_pointer_cast<TMask>(Shared(mask));
    auto undo = TURestoreLayerMask::Make(1, owner.get(), maskRef);
    // ApplyMask needs the mask's pixels, so they are deleted only afterwards. maskRef keeps the
    // mask alive once the owner lets go of it, for the records and the lines below.
    owner->ApplyMask();
    mask->DeletePixmaps();
    owner->Mask = nullptr;
    auto redo = TUApplyLayerMask::Make(2, owner.get(), maskRef);
    StorePair(undo, redo);
    mask->DeletingUndoState = redo;
    if (mask->Node) RemoveNodeHook(mask->Node.get(), 0);
    mask->DeleteNodes();
    ChangeSelectedElementHook(owner.get());
    UpdateTreeHook(0);
    if (TSuperPanel* panel = owner->GetPanel()) panel->UpdateCompositeTiles(nullptr, 0);
    return 1;
  }
  auto* layer = AsLayer(element);
  if (!layer || layer->hidden == 1) return 0;
  auto* group = dynamic_cast<TLayersGroup*>(layer->GetLayersGroup());
  if (!group) return 0;
  auto link = ListFindLink(*group->Layers, element);
  // The bottom layer of a group has nothing to merge into, even when another group lies below.
  if (link == group->Layers->end() || link == group->Layers->begin()) return 0;
  auto below = std::dynamic_pointer_cast<TBitmapLayer>(*std::prev(link));
  // Only the lower layer must hold no splines; the upper one may.
  if (!below || below->hidden == 1 || below->HoldsSplines()) return 0;
  // Keeps the layer alive after the list drops it, as it is still used below.
  TLayerElementRef keep = Shared(layer);
  auto undo = TURestoreMergedLayers::Make(1, layer, below.get());
  if (!group->MergeLayerDown(layer)) {
    undo->DeleteData();
    return 0;
  }
  auto redo = TUMergeLayers::Make(2, below.get(), layer);
  StorePair(undo, redo);
  if (layer->Node) RemoveNodeHook(layer->Node.get(), 0);
  layer->DeleteNodes();
  group->Layers->remove(keep);
  layer->DeletePixmaps();
  layer->DeletingUndoState = redo;
  // The panel must not go on naming a layer that has left its group as the source of its
  // selection.
  if (TSuperPanel* panel = group->GetPanel())
    if (panel->SelectionSourceLayer.lock().get() == layer) panel->SelectionSourceLayer.reset();
  ChangeSelectedElementHook(below.get());
  UpdateTreeHook(0);
  if (ActivePanel) ActivePanel->UpdateCompositeTiles(nullptr, 0);
  return 1;
}

int32_t DeleteElement(TLayerElement* element) {
  if (!element) return 0;
  TElementListRef list = StorageOrError(element, "BDeleteElement List=null! for:");
  TLayerElementRef shared = Shared(element);
  // The element just before it in the list tells undo where to put it back; a mask gets none.
  TLayerElementRef below =
      dynamic_cast<TMask*>(element) ? nullptr : ListGetPreviousObject(*list, element);
  auto undo = TSAddedElement::Make(1, shared, below);
  auto redo = TSRemovedElement::Make(2, shared);
  StorePair(undo, redo);
  // Only a complete file lets the element drop its pixels; without one
  // they stay in memory until the record goes.
  const std::string tag = DeletedFileTag(element);
  if (SaveDeletedElementData == 1 && !tag.empty()) {
    const std::string saveName = TakeTempFileName();
    // saveName is set only when the writing, including Finish, succeeded; a partly written file
    // leaves it empty.
    if (WriteTempDataFile(saveName, tag, [&](TStream& stream) {
          TChunkWriter writer(stream);
          return SaveDeletedElement(element, writer) && writer.Finish();
        }))
      undo->saveName = saveName;
  }
  // An empty saveName tells the hook that no file holds the pixels.
  DeleteElementHook(shared, undo->saveName);
  // Measured after the hook, so that it counts what the element still holds once its pixels may be
  // gone; shared keeps the element alive until then.
  undo->memoryUsage = element->GetMemoryUsage();
  return 1;
}
