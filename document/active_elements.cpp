/*
 * Tracks which document element is selected and keeps a set of globals pointing at it and its
 * surroundings. ChangeSelectedElementB finishes off the element being left, clears every global,
 * sets those that fit the new element's kind and finally SelectedElement. The two lookups at the
 * end find the list an element is stored in and whether it or a parent is hidden. Both tell kinds
 * apart by dynamic cast and treat an unknown kind as an error.
 */
#include "document/active_elements.h"

#include "document/bitmap_layer.h"
#include "document/border_frame.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "document/panel_element_group.h"
#include "document/picture_panel.h"
#include "platform/runtime_error.h"
#include "raster/pixmap_pools.h"

std::shared_ptr<TSuperPanel> ActivePanel;
std::shared_ptr<TLayersGroup> ActiveLayersGroup;
TLayerElementRef ActiveLayer;
std::shared_ptr<TBitmapLayer> ActiveBitmapLayer;
std::shared_ptr<TBitmapLayer> ActiveSplinesLayer;
std::shared_ptr<TBitmapLayer> ActiveBorderSplineLayer;
std::shared_ptr<TMask> ActiveMask;
TLayerElementRef ActiveTextsGroup, ActiveText, ActivePosesGroup, ActivePose,
    ActivePerspectivesGroup, ActivePerspective;

namespace {
// The selected element as MarkSelectedLayerCompact found it; weak, so a
// deleted layer never lends its address to a new one.
std::weak_ptr<TLayerElement> KnownCompact;
}  // namespace

// Also forgets the compact mark, so that mark has to be read before this runs.
int32_t ClearActiveElements() {
  KnownCompact.reset();
  SelectedElement = nullptr;
  ActivePanel = nullptr;
  ActiveLayersGroup = nullptr;
  ActiveLayer = nullptr;
  ActiveBitmapLayer = ActiveSplinesLayer = ActiveBorderSplineLayer = nullptr;
  ActiveMask = nullptr;
  ActiveTextsGroup = ActiveText = ActivePosesGroup = ActivePose = nullptr;
  ActivePerspectivesGroup = ActivePerspective = nullptr;
  return 0;
}

namespace {

// Shares ownership with the existing owners, so the element must already be held by a shared_ptr.
// Null, or an element of another type, gives null.
template <class T>
std::shared_ptr<T> SharedOf(TLayerElement* element) {
  return element ? std::dynamic_pointer_cast<T>(element->shared_from_this()) : nullptr;
}

// The kind-specific global of a raster layer (border, splines or plain).
std::shared_ptr<TBitmapLayer>& LayerGlobal(TBitmapLayer& layer) {
  // The border test comes first, so a border frame that also holds splines counts as a border.
  if (AsBorderFrame(&layer)) return ActiveBorderSplineLayer;
  if (layer.HoldsSplines()) return ActiveSplinesLayer;
  return ActiveBitmapLayer;
}

// Sets group and item together; a null item means the group itself is selected.
void SetGroupGlobals(TPanelGroupKind kind, const TLayerElementRef& group,
                     const TLayerElementRef& item) {
  switch (kind) {
    case TEXTS_GROUP:
      ActiveTextsGroup = group;
      ActiveText = item;
      break;
    case POSES_GROUP:
      ActivePosesGroup = group;
      ActivePose = item;
      break;
    case PERSPECTIVES_GROUP:
      ActivePerspectivesGroup = group;
      ActivePerspective = item;
      break;
  }
}

std::shared_ptr<TSuperPanel> SharedPanel(TSuperPanel* panel) {
  return panel ? std::dynamic_pointer_cast<TSuperPanel>(panel->shared_from_this()) : nullptr;
}

}  // namespace

void MarkSelectedLayerCompact() {
  // Lets the next selection change skip compacting this layer, provided it is still the selected
  // one. Call it only when the layer's tiles have just been compacted, and again after later
  // changes.
  KnownCompact = SelectedElement;
}

// Selecting the current element again does nothing. Null clears the selection, though the layer
// being left is still compacted.
int32_t ChangeSelectedElementB(TLayerElement* element) {
  if (element == SelectedElement.get()) return 0;
  // Must be read before the reset below and before ClearActiveElements drops SelectedElement.
  const bool compact = KnownCompact.lock().get() == SelectedElement.get();
  KnownCompact.reset();
  if (auto* left = dynamic_cast<TBaseBitmapLayer*>(SelectedElement.get()))
    if (!compact) left->SetOneColorPixmapsAndDeleteEmptyTiles();
  // The globals let go of their references here, so the new element must be owned elsewhere, as by
  // its parent's list.
  ClearActiveElements();
  TLayerElementRef selected = element ? element->shared_from_this() : nullptr;
  TSuperPanel* panel = nullptr;
  TPanelGroupItem* item = nullptr;
  if (auto* p = dynamic_cast<TSuperPanel*>(element)) {
    ActivePanel = SharedPanel(p);
    if (auto* picture = dynamic_cast<TPicturePanel*>(p))
      picture->UpdateCompositeTilesOnPanelSelect();
  } else if (auto* group = dynamic_cast<TLayersGroup*>(element)) {
    ActiveLayersGroup = SharedOf<TLayersGroup>(group);
    panel = group->GetPanel();
  } else if (auto* mask = dynamic_cast<TMask*>(element)) {
    ActiveMask = SharedOf<TMask>(mask);
    auto owner = mask->BitmapLayer.lock();
    if (!owner)
      RuntimeError("F:ChangeSelectedElementB TMask(NewElement).BitmapLayer <> TBitmapLayer!");
    // A selected mask also makes its layer the active one of its kind, but ActiveLayer stays null.
    LayerGlobal(*owner) = owner;
    ActiveLayersGroup = SharedOf<TLayersGroup>(owner->GetLayersGroup());
    if (ActiveLayersGroup) panel = ActiveLayersGroup->GetPanel();
  } else if (auto* layer = dynamic_cast<TBitmapLayer*>(element)) {
    ActiveLayer = selected;
    LayerGlobal(*layer) = SharedOf<TBitmapLayer>(layer);
    ActiveLayersGroup = SharedOf<TLayersGroup>(layer->GetLayersGroup());
    if (ActiveLayersGroup) panel = ActiveLayersGroup->GetPanel();
  } else if (auto* group = dynamic_cast<TPanelElementsGroup*>(element)) {
    SetGroupGlobals(group->GroupKind(), selected, nullptr);
    panel = group->GetPanel();
  } else if ((item = dynamic_cast<TPanelGroupItem*>(element))) {
    // An item without a group leaves the group globals and the panel null.
    if (TPanelElementsGroup* group = item->GetGroup()) {
      SetGroupGlobals(group->GroupKind(), group->shared_from_this(), selected);
      panel = group->GetPanel();
    }
  }
  // For anything but a panel, the active panel is the one found through the parents.
  if (!ActivePanel) ActivePanel = SharedPanel(panel);
  // Runs with the other globals in place but SelectedElement still null, as it is set last.
  if (item) item->UpdateOnSelect(PanelBuffer.get());
  if (ActivePanel)
    if (TSuperBoard* board = ActivePanel->GetBoard()) board->ElementSelectedStored = selected;
  SelectedElement = selected;
  return 0;
}

// Returns the list that holds the element, or null when a parent on the way is missing. A null
// element or an unknown kind is an error instead.
TElementListRef GetElementStorageB(TLayerElement* element) {
  if (auto* panel = dynamic_cast<TSuperPanel*>(element)) {
    TSuperBoard* board = panel->GetBoard();
    return board ? board->Panels : nullptr;
  }
  if (auto* group = dynamic_cast<TSuperLayersGroup*>(element)) {
    TSuperPanel* panel = group->GetPanel();
    return panel ? panel->LayersGroups : nullptr;
  }
  // A mask has no list of its own here; it gives the list its layer is in.
  if (auto* mask = dynamic_cast<TMask*>(element)) {
    auto owner = mask->BitmapLayer.lock();
    TSuperLayersGroup* group = owner ? owner->GetLayersGroup() : nullptr;
    return group ? group->Layers : nullptr;
  }
  if (auto* layer = dynamic_cast<TSuperBitmapLayer*>(element)) {
    TSuperLayersGroup* group = layer->GetLayersGroup();
    return group ? group->Layers : nullptr;
  }
  if (auto* group = dynamic_cast<TPanelElementsGroup*>(element)) {
    TSuperPanel* panel = group->GetPanel();
    if (!panel) return nullptr;
    switch (group->GroupKind()) {
      case POSES_GROUP:
        return panel->PosesGroups;
      case PERSPECTIVES_GROUP:
        return panel->PerspectivesGroups;
      case TEXTS_GROUP:
        return panel->TextsGroups;
    }
  }
  if (auto* item = dynamic_cast<TPanelGroupItem*>(element)) {
    TPanelElementsGroup* group = item->GetGroup();
    return group ? group->Items() : nullptr;
  }
  RuntimeError("F:GetElementStorageB wrong object:" + (element ? element->name : std::string()));
}

int32_t GetParentsHidden(TLayerElement* element) {
  const bool known =
      dynamic_cast<TSuperPanel*>(element) || dynamic_cast<TSuperLayersGroup*>(element) ||
      dynamic_cast<TSuperBitmapLayer*>(element) || dynamic_cast<TPanelElementsGroup*>(element) ||
      dynamic_cast<TPanelGroupItem*>(element);
  if (!known)
    RuntimeError("F:GetParentsHidden wrong object:" + (element ? element->name : std::string()));
  int32_t sum = 0;
  // Starts at the element itself, so its own flag counts too. The walk ends after the panel's
  // flag, and whatever lies above the panel has no effect.
  for (TLayerElement* e = element; e; e = e->GetParent()) {
    sum += e->hidden;
    if (dynamic_cast<TSuperPanel*>(e)) break;
  }
  return sum > 0 ? 1 : 0;
}
