/*
 * Moves elements within or between the document's lists, puts removed ones back and takes them
 * out, keeping lists, tree rows, selection and composite tiles in step. Removal with a saveName
 * drops the element's pixels; insertion with a saveName reads the file into a scratch element,
 * checks that it fits, hands its tiles to the live element and releases the scratch. The live
 * element is linked into its list before the file is read, so a failed read has to unlink it
 * again. InstallElementTreeCallbacks points the hooks at these functions.
 */
#include "document/element_undo_callbacks.h"

#include <iterator>

#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/border_frame.h"
#include "document/chunk_io.h"
#include "document/document_hooks.h"
#include "document/element_kinds.h"
#include "document/layer_mask.h"
#include "document/layer_undo_file.h"
#include "document/layers_group.h"
#include "document/panel_element_group.h"
#include "document/picture_panel.h"
#include "document/selection.h"
#include "document/temp_data_file.h"
#include "foundation/foundation_hooks.h"
#include "foundation/list_item.h"
#include "foundation/run_log.h"
#include "platform/dialog_responder.h"

namespace {

TSuperPanel* PanelOf(TLayerElement* element) {
  return PanelOfElement(element);
}

// A mask of the live layer takes the loaded layer's mask grid.
void TakeMaskTiles(TBitmapLayer& live, TBitmapLayer& loaded) {
  // Does nothing unless both layers have a mask, so callers need not test for one first.
  if (live.Mask && loaded.Mask) live.Mask->TakeTilesOf(*loaded.Mask);
}

// The splines of a live layer rendered again after its pixels were dropped.
void RerenderSplines(TBitmapLayer& live, TBitmapLayer* loaded) {
  // The mask tiles go in after RecalculateSplines and before UpdatePixmapTiles, the same order
  // BInsertElement keeps for a single splines layer.
  live.MakeGrid(0);
  live.RecalculateSplines();
  if (loaded) TakeMaskTiles(live, *loaded);
  live.UpdatePixmapTiles(nullptr, 0);
}

// Whether the two lists are as long and each element of the live one has a
// fitting element of kind T at its place in the loaded one.
template <class T, class Fits>
bool EachFits(const TElementList& loaded, const TElementList& live, Fits fits) {
  // Equal sizes are what let the loop advance through the loaded list without testing for its end;
  // lists of 3 and 2 elements fail here before any element is compared.
  if (loaded.size() != live.size()) return false;
  auto from = loaded.begin();
  for (const auto& element : live) {
    auto* own = dynamic_cast<T*>(element.get());
    auto* read = dynamic_cast<T*>((from++)->get());
    if (!own || !read || !fits(*read, *own)) return false;
  }
  return true;
}

// Whether the group read from a deleted group's file may give its grids to
// the live group: of the same kind, with a fitting layer for each of its
// layers in the same order.
bool LoadedGroupFits(const TLayersGroup& loaded, const TLayersGroup& live) {
  if (loaded.kind == live.kind &&
      EachFits<TBitmapLayer>(*loaded.Layers, *live.Layers, [](const auto& read, const auto& own) {
        return ReadLayerFits(read, own, own.Mask != nullptr);
      }))
    return true;
  DebugLine("Load Undo Data: the group read does not fit ", live.name);
  return false;
}

// The same for a deleted panel's file: the live panel's grid (the board
// reader checked the layers read against the grid the file gives) and a
// fitting group for each of its layers groups. The border always loads
// with the mask it always has.
bool LoadedPanelFits(const TPicturePanel& loaded, const TPicturePanel& live) {
  if (loaded.nTilesX == live.nTilesX && loaded.nTilesY == live.nTilesY &&
      EachFits<TLayersGroup>(*loaded.LayersGroups, *live.LayersGroups, LoadedGroupFits))
    return true;
  DebugLine("Load Undo Data: the panel read does not fit ", live.name);
  return false;
}

// Releases the layers with their preserve flags set before the group's DeleteData runs, since
// their tiles may by now belong to live layers. It serves after a failed read too; an element that
// is not a TBitmapLayer casts to null, which ReleaseUndoFileLayer ignores.
void ReleaseLoadedGroup(TLayersGroup& group) {
  for (const auto& element : *group.Layers)
    ReleaseUndoFileLayer(std::dynamic_pointer_cast<TBitmapLayer>(element));
  group.DeleteData();
}

// What reading an element back from its file needs per kind: the record
// tag and the element's name in the messages.
struct TDataFile {
  const char* tag;
  const char* element;
};

// Whatever is not a mask, bitmap layer or layers group gets the panel's tag, so LoadDataFile must
// be called for those three kinds or a panel.
TDataFile DataFileOf(TLayerElement* element) {
  if (dynamic_cast<TMask*>(element)) return {"lmsk", "TMask(Element)"};
  if (auto* layer = dynamic_cast<TBitmapLayer*>(element))
    return layer->HoldsSplines() ? TDataFile{"spla", "TSplinesLayer(Element)"}
                                 : TDataFile{"laye", "TBitmapLayer(Element)"};
  if (dynamic_cast<TLayersGroup*>(element)) return {"lygr", "TLayersGroup(Element)"};
  return {"panl", "TPicturePanel(Element)"};
}

// Reads the element's data file with read(reader): true when it loaded;
// false after the message box of what failed.
template <class Read>
bool LoadDataFile(TLayerElement* element, const std::string& saveName, Read read) {
  const TDataFile file = DataFileOf(element);
  TStreamRef stream =
      OpenTempDataFile(saveName, file.tag, std::string("Load Undo Data for ") + file.element);
  if (!stream) return false;
  TChunkReader reader(*stream, "Load Undo Data");
  // Anything but 1 counts as a failure, which is why the readers passed in turn a failed fit into
  // -1.
  const bool loaded = read(reader) == 1;
  stream->Close();
  if (!loaded) Notify(std::string("Load Undo Data error for ") + file.element + "!");
  return loaded;
}

}  // namespace

// Pairs the layers by position. A plain layer takes the loaded tiles and mask tiles; a splines
// layer is rendered from its own splines and takes just the mask tiles.
int32_t RestoreLayersGroupPixels(TLayersGroup& live, TLayersGroup& loaded) {
  auto from = loaded.Layers->begin();
  for (const auto& element : *live.Layers) {
    if (from == loaded.Layers->end()) break;
    auto* layer = dynamic_cast<TBitmapLayer*>(element.get());
    auto* source = dynamic_cast<TBitmapLayer*>(from->get());
    // Advanced before the skip below, so that a pair passed over does not shift the ones after it.
    ++from;
    if (!layer || !source) continue;
    if (layer->HoldsSplines() && source->HoldsSplines()) {
      RerenderSplines(*layer, source);
    } else {
      layer->TakeTilesOf(*source);
      TakeMaskTiles(*layer, *source);
    }
    layer->SetOneColorPixmapsAndDeleteEmptyTiles();
  }
  return 0;
}

// An element that already belongs to parent moves within its list and among the tree rows; a
// bitmap layer with another parent leaves its old group for the new one. Any other element with a
// different parent stays where it is.
int32_t BSetElementListPosition(const TLayerElementRef& element, TLayerElement* parent,
                                int32_t position) {
  if (element->GetParent() == parent) {
    TElementListRef list = GetElementStorageHook(element.get());
    ListMoveObjectToIndex(*list, element, position);
    // Rows run opposite to the list: among 5 elements, position 0 gives row 4 and position 4 gives
    // row 0.
    int32_t row = static_cast<int32_t>(list->size()) - 1 - position;
    if (dynamic_cast<TSuperLayersGroup*>(element.get())) {
      if (auto* panel = dynamic_cast<TPicturePanel*>(parent)) {
        // The panel's other children take rows ahead of its layers groups, one for each that is
        // present. With 3 groups, position 2 gives row 0, and a texts group and a border push it
        // to row 2.
        row += panel->PerspectivesGroups->size() == 1;
        row += panel->PosesGroups->size() == 1;
        row += panel->TextsGroups->size() == 1;
        row += panel->BorderSplineLayer != nullptr;
      }
    }
    MoveNodeHook(element->Node.get(), parent ? parent->Node.get() : nullptr, row);
    RefreshTreeHook();
    if (auto* layer = dynamic_cast<TBitmapLayer*>(element.get()))
      UpdateLayersClippingHook(layer->GetLayersGroup());
  } else if (auto* layer = dynamic_cast<TBitmapLayer*>(element.get())) {
    auto* target = dynamic_cast<TSuperLayersGroup*>(parent);
    if (!target) return 0;
    if (TSuperLayersGroup* old = layer->GetLayersGroup()) old->Layers->remove(element);
    // The old row is dropped rather than moved; UpdateTreeHook runs once the list and the back
    // reference both name the new group.
    RemoveNodeHook(element->Node.get(), 0);
    element->DeleteNodes();
    target->Layers->push_back(element);
    ListMoveObjectToIndex(*target->Layers, element, position);
    // The back reference must change together with the list, because GetLayersGroup answers from
    // it and a later move uses that to find the list to leave.
    layer->LayersGroup = std::dynamic_pointer_cast<TSuperLayersGroup>(target->shared_from_this());
    UpdateTreeHook(1);
  }
  // Runs after both kinds of move: a layer passes the list of tiles it uses, a group passes null.
  if (auto* layer = dynamic_cast<TBaseBitmapLayer*>(element.get())) {
    if (TSuperPanel* panel = layer->GetPanel())
      panel->UpdateCompositeTiles(&layer->GetUsedTilesList(), 0);
  } else if (auto* group = dynamic_cast<TSuperLayersGroup*>(element.get())) {
    if (TSuperPanel* panel = group->GetPanel()) panel->UpdateCompositeTiles(nullptr, 0);
  }
  return 0;
}

// Links the element first, then restores it according to its kind, and selects it and refreshes
// the tree and composites once that has succeeded. Without a saveName no file is read, but
// positions, scale and splines are still brought up to date.
int32_t BInsertElement(const TLayerElementRef& element, const TLayerElementRef& elementBelow,
                       const std::string& saveName) {
  TLayerElement* e = element.get();
  auto* mask = dynamic_cast<TMask*>(e);
  std::shared_ptr<TBitmapLayer> owner = mask ? mask->BitmapLayer.lock() : nullptr;
  TElementListRef list;
  if (mask) {
    // A mask sits in no list here: owner->Mask is the link, so elementBelow plays no part, and
    // nothing is linked once the owner is gone.
    if (owner) owner->Mask = std::dynamic_pointer_cast<TMask>(element);
  } else {
    list = GetElementStorageHook(e);
    if (list) ListInsertObjectAfter(*list, element, elementBelow.get());
  }
  // A data file that cannot be read takes the element out again.
  auto undoInsert = [&] {
    // Each failing branch releases its scratch element before calling this, so the link and the
    // pointer shape are what is left to put back.
    if (mask) {
      if (owner) owner->Mask = nullptr;
    } else if (list) {
      list->remove(element);
    }
    PointerShapeCallback(0);
    return -1;
  };
  const bool reload = !saveName.empty();
  if (auto* item = dynamic_cast<TPanelGroupItem*>(e)) {
    item->TransformToStoredPanelPosition();
  } else if (auto* group = dynamic_cast<TPanelElementsGroup*>(e)) {
    group->TransformToStoredPanelPosition();
  } else if (mask) {
    if (reload && owner) {
      // Reading into a scratch mask means that a read breaking off halfway leaves the live mask's
      // tiles as they were.
      TMaskRef scratch = TMask::Make(owner.get());
      const bool loaded =
          LoadDataFile(e, saveName, [&](TChunkReader& r) { return scratch->Load(r); });
      if (loaded) {
        scratch->name += " data copy";
        mask->TakeTilesOf(*scratch);
        // Set before DeleteData because the tiles have just been handed to the live mask; after a
        // failed read it stays unset.
        scratch->preservePixmapTiles = 1;
      }
      scratch->DeleteData();
      if (!loaded) return undoInsert();
    }
  } else if (auto* layer = dynamic_cast<TBitmapLayer*>(e)) {
    TSuperLayersGroup* group = layer->GetLayersGroup();
    // Splines are recalculated with or without a file. The matching UpdatePixmapTiles waits until
    // the mask tiles, if there are some to take, are in place.
    if (layer->HoldsSplines()) {
      PointerShapeCallback(3);
      layer->MakeGrid(0);
      layer->RecalculateSplines();
    }
    if (reload) {
      TBitmapLayerRef scratch;
      const bool loaded = LoadDataFile(e, saveName, [&](TChunkReader& r) {
        scratch = LoadUndoFileLayer(r.stream, group);
        // A layer that reads well but does not fit is deleted and nulled here, so scratch is
        // non-null whenever loaded is true.
        if (scratch && !ReadLayerFits(*scratch, *layer, layer->Mask != nullptr)) {
          scratch->DeleteData();
          scratch = nullptr;
        }
        return scratch ? 1 : -1;
      });
      if (!loaded) return undoInsert();
      PointerShapeCallback(3);
      // A splines layer keeps the grid it has just made and takes the mask tiles alone from the
      // file.
      if (!layer->HoldsSplines()) layer->TakeTilesOf(*scratch);
      TakeMaskTiles(*layer, *scratch);
      ReleaseUndoFileLayer(scratch);
    }
    if (layer->HoldsSplines()) layer->UpdatePixmapTiles(nullptr, 0);
  } else if (auto* group = dynamic_cast<TLayersGroup*>(e)) {
    if (reload) {
      PointerShapeCallback(3);
      auto scratch = std::make_shared<TLayersGroup>();
      scratch->Make(group->GetPanel(), 0);
      const bool loaded = LoadDataFile(e, saveName, [&](TChunkReader& r) {
        // Reading and fitting must both succeed before a single tile moves: if the third layer
        // read lacks its mask, the whole group is refused and the first two live layers stay
        // untouched.
        return scratch->Load(r) == 1 && LoadedGroupFits(*scratch, *group) ? 1 : -1;
      });
      if (loaded) RestoreLayersGroupPixels(*group, *scratch);
      ReleaseLoadedGroup(*scratch);
      if (!loaded) return undoInsert();
    }
  } else if (auto* panel = dynamic_cast<TPicturePanel*>(e)) {
    panel->ScaleToStoredBoardScale(1);
    if (reload) {
      PointerShapeCallback(3);
      auto scratch = std::make_shared<TPicturePanel>();
      scratch->Board = panel->Board;
      const bool loaded = LoadDataFile(e, saveName, [&](TChunkReader& r) {
        return scratch->Load(r, 0) == 1 && LoadedPanelFits(*scratch, *panel) ? 1 : -1;
      });
      if (loaded) {
        auto from = scratch->LayersGroups->begin();
        for (const auto& live : *panel->LayersGroups) {
          if (from == scratch->LayersGroups->end()) break;
          auto* liveGroup = dynamic_cast<TLayersGroup*>(live.get());
          auto* loadedGroup = dynamic_cast<TLayersGroup*>((from++)->get());
          if (liveGroup && loadedGroup) RestoreLayersGroupPixels(*liveGroup, *loadedGroup);
        }
        if (panel->BorderSplineLayer) {
          // The border is recalculated from its own splines; the loaded panel supplies just the
          // mask tiles.
          panel->BorderSplineLayer->MakeGrid(0);
          panel->BorderSplineLayer->RecalculateSplines();
          if (scratch->BorderSplineLayer)
            TakeMaskTiles(*panel->BorderSplineLayer, *scratch->BorderSplineLayer);
        }
        // The counts are the live panel's own, which LoadedPanelFits has matched against the file.
        panel->MakeBitmapGrids(panel->nTilesX, panel->nTilesY);
      }
      // This runs after a failed read too. Groups and border are released with their tiles
      // preserved and then unlinked, so that scratch->DeleteData no longer reaches them and cannot
      // drop tiles the live panel has taken.
      for (const auto& group : *scratch->LayersGroups)
        if (auto* loadedGroup = dynamic_cast<TLayersGroup*>(group.get()))
          ReleaseLoadedGroup(*loadedGroup);
      scratch->LayersGroups->clear();
      if (scratch->BorderSplineLayer) {
        ReleaseUndoFileLayer(scratch->BorderSplineLayer);
        scratch->BorderSplineLayer = nullptr;
      }
      scratch->DeleteData();
      if (!loaded) return undoInsert();
    }
  }
  // Failed reads have returned by now, so they never select the element.
  ChangeSelectedElementHook(e);
  UpdateTreeHook(1);
  if (auto* panel = dynamic_cast<TPicturePanel*>(e)) {
    if (TBorderFrame* border = panel->Border()) border->ChangeLineWidth();
  } else if (mask || dynamic_cast<TBitmapLayer*>(e) || dynamic_cast<TSuperLayersGroup*>(e)) {
    if (TSuperPanel* panel = PanelOf(e)) panel->UpdateCompositeTiles(nullptr, 0);
  }
  PointerShapeCallback(0);
  SetStatusTextLeft("");
  return 1;
}

// Unlinks the element, clears what points at it, removes its tree nodes and chooses the next
// selection. The caller must hold its own reference: passing the list's entry itself would leave
// element dangling once that entry is removed. The back reference to the parent is not cleared,
// and the search for the next selection relies on it.
int32_t BDeleteElement(const TLayerElementRef& element, const std::string& saveName) {
  TLayerElement* e = element.get();
  TElementListRef list = GetElementStorageHook(e);
  if (!list) RuntimeError("BDeleteElement List=null! for:" + e->name);
  DebugLine("REMOVE");
  TSuperPanel* panel = PanelOf(e);
  TLayerElementRef next;
  if (auto* mask = dynamic_cast<TMask*>(e)) {
    auto owner = mask->BitmapLayer.lock();
    if (owner) owner->Mask = nullptr;
    next = owner;
  } else {
    next = ListRemoveObjectGetNeighbour(*list, e);
  }
  // Nothing that stays may point into what left: the panel's selection
  // source, the selection on a panel that left the board.
  if (panel) {
    auto source = panel->SelectionSourceLayer.lock();
    // Walks up from the source layer, so removing a group also clears a source inside it: the
    // layer does not match, its parent group does.
    for (TLayerElement* s = source.get(); s; s = s->GetParent())
      if (s == e) {
        panel->SelectionSourceLayer.reset();
        break;
      }
    if (panel == e && Selection && Selection->GetPanel() == panel) Selection->Reset();
  }
  // With a file name the pixels are expected back from that file in BInsertElement; without one
  // they stay in the element.
  if (!saveName.empty()) e->DeletePixmaps();
  RemoveNodeHook(e->Node.get(), 0);
  e->DeleteNodes();
  // Without a neighbour or mask owner to select, a removed panel gives way to the board's first
  // panel, and another element to its parent.
  if (!next) {
    if (auto* removedPanel = dynamic_cast<TSuperPanel*>(e)) {
      TSuperBoard* board = removedPanel->GetBoard();
      next = board && !board->Panels->empty() ? board->Panels->front() : nullptr;
    } else if (TLayerElement* parent = e->GetParent()) {
      next = parent->shared_from_this();
    }
  }
  if (next) {
    ChangeSelectedElementHook(next.get());
  } else {
    // Reached when nothing is left to select, as after the board's last panel is removed.
    ClearActiveElements();
  }
  UpdateTreeHook(0);
  // A removed panel is left out, since its own composite is no longer on the board.
  if (!dynamic_cast<TSuperPanel*>(e) && panel &&
      (dynamic_cast<TSuperBitmapLayer*>(e) || dynamic_cast<TSuperLayersGroup*>(e)))
    panel->UpdateCompositeTiles(nullptr, 0);
  return 0;
}

void InstallElementTreeCallbacks() {
  ChangeSelectedElementHook = [](TLayerElement* element) { ChangeSelectedElementB(element); };
  GetElementStorageHook = GetElementStorageB;
  SetElementListPositionHook = BSetElementListPosition;
  InsertElementHook = BInsertElement;
  DeleteElementHook = BDeleteElement;
}
