/*
 * Fills the combo of element kinds, picks the row that fits the selection, and makes an element of
 * the kind chosen. Each row that can be added carries a TTemplateItem, which links the row to its
 * kind; separators carry none. AddElementOfChosenKind takes the template from the selected row,
 * hands it to AddElementOfKind and then refreshes the tree. AddElementOfKind tells kinds apart by
 * comparing with the shared Template objects, and knows pose presets by their type. New elements
 * go into the active panel, or into the board for a new panel.
 */
#include "panels/elements/add_element_combo.h"

#include <string>

#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/document_hooks.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/view_state.h"
#include "panels/elements/elements_window.h"
#include "platform/events.h"
#include "vector/perspective/perspectives_group.h"
#include "vector/poses/pose.h"
#include "vector/poses/pose_presets.h"
#include "vector/poses/poses_group.h"
#include "vector/text/texts_group.h"
#include "widgets/toolboxes/splines_toolboxes.h"

namespace {

const char* const Separator = "---------------";

// A null element is never selected, so two nulls don't count as a match.
bool Selected(const TLayerElementRef& element) {
  return SelectedElement && element && SelectedElement.get() == element.get();
}
template <class T>
bool Selected(const std::shared_ptr<T>& element) {
  // Compared as TLayerElement pointers, since a derived pointer may differ in address from its
  // base.
  return SelectedElement && element &&
         SelectedElement.get() == static_cast<TLayerElement*>(element.get());
}

// The kind (0 colour, 1 hi-res) of the group of a layer, or -1.
int32_t GroupKindOf(const TBitmapLayer* layer) {
  // The -1 matches neither kind in UpdateComboBox's loop, so a layer without a group makes no row
  // the default.
  const TSuperLayersGroup* group = layer ? layer->GetLayersGroup() : nullptr;
  return group ? group->kind : -1;
}

// The group of the kind a new layer goes into: the selected group, the
// panel's topmost one, or a new one; made tells which.
std::shared_ptr<TLayersGroup> TargetGroup(TPicturePanel& panel, int32_t kind, bool& made) {
  made = false;
  // The kind alone is not enough: an active group of another panel must not receive the layer.
  if (ActiveLayersGroup && ActiveLayersGroup->kind == kind &&
      ActiveLayersGroup->GetPanel() == &panel)
    return ActiveLayersGroup;
  // Searched from the back, because the topmost group is the last in the list.
  for (auto it = panel.LayersGroups->rbegin(); it != panel.LayersGroups->rend(); ++it) {
    auto group = std::dynamic_pointer_cast<TLayersGroup>(*it);
    if (group && group->kind == kind) return group;
  }
  // The group is added with 1 and its first child then with 0, so that both are one undo step; a
  // child of an existing group is added with 1.
  made = true;
  return panel.AddLayersGroup(1, kind);
}

// The first group of a list, or a new one from make; made tells which.
template <class Make>
TLayerElementRef FirstOrNew(const TElementListRef& list, Make make, bool& made) {
  made = list->empty();
  return made ? make() : list->front();
}

}  // namespace

int32_t TGGtreeView::UpdateComboBox() {
  if (!CBElementKind) return 0;
  TGadget* combo = CBElementKind.get();
  combo->ClearItems();
  int32_t chosen = 0;
  const auto add = [&](const std::string& text, const TLayerElementRef& kind, bool isDefault) {
    const int32_t icon = kind ? kind->iconID : -1;
    if (isDefault) chosen = combo->CountItems();
    combo->AddItem(text, isDefault ? GADGETITEM_SELECTED : 0, icon, "",
                   kind ? std::make_shared<TTemplateItem>(kind) : nullptr);
  };
  const bool bitmapSelected = Selected(ActiveBitmapLayer);
  const bool splinesSelected = Selected(ActiveSplinesLayer);
  const bool maskSelected = Selected(ActiveMask);
  // Only the raw pointer is kept, so the layer must be owned elsewhere; an expired owner gives
  // null and matches no kind.
  const TBitmapLayer* maskOwner = maskSelected ? ActiveMask->BitmapLayer.lock().get() : nullptr;
  add(TemplatePanel->name, TemplatePanel,
      Selected(ActivePanel) || (!SelectedElement && !ActivePanel));
  add(Separator, nullptr, false);
  for (int32_t kind = 0; kind <= 1; kind++) {
    const bool colour = kind == 0;
    add("  " + (colour ? TemplateLayersGroup : TemplateHiresGroup)->name,
        colour ? TemplateLayersGroup : TemplateHiresGroup,
        Selected(ActiveLayersGroup) && ActiveLayersGroup->kind == kind);
    const bool layerDefault = (bitmapSelected && GroupKindOf(ActiveBitmapLayer.get()) == kind) ||
                              (maskSelected && GroupKindOf(maskOwner) == kind);
    add("    " + (colour ? TemplateLayer : TemplateHiresLayer)->name,
        colour ? TemplateLayer : TemplateHiresLayer, layerDefault);
    // A mask can be added only to the selected layer and only while it has none, so the row
    // appears just then, below that layer's row. It shifts the later rows by one.
    if (layerDefault && bitmapSelected && !ActiveBitmapLayer->Mask)
      add("      " + TemplateMask->name, TemplateMask, false);
    const bool splinesDefault = splinesSelected && GroupKindOf(ActiveSplinesLayer.get()) == kind;
    add("    " + (colour ? TemplateSplinesLayer : TemplateHiresSplinesLayer)->name,
        colour ? TemplateSplinesLayer : TemplateHiresSplinesLayer, splinesDefault);
    if (splinesDefault && !ActiveSplinesLayer->Mask)
      add("      " + TemplateMask->name, TemplateMask, false);
  }
  add(Separator, nullptr, false);
  add("  " + TemplateText->name, TemplateText, Selected(ActiveTextsGroup) || Selected(ActiveText));
  add("  " + TemplatePerspective->name, TemplatePerspective,
      Selected(ActivePerspectivesGroup) || Selected(ActivePerspective));
  const bool poseSelected = Selected(ActivePosesGroup) || Selected(ActivePose);
  for (const auto& preset : PosePresets) {
    const int32_t at = combo->CountItems();
    combo->AddItem("  Pose: " + preset->name,
                   poseSelected && preset == CurrentPosePreset ? GADGETITEM_SELECTED : 0,
                   TemplatePose->iconID, "", std::make_shared<TTemplateItem>(preset));
    if (poseSelected && preset == CurrentPosePreset) chosen = at;
  }
  // chosen is still 0, the panel's row, when no row claimed the selection. With a colour bitmap
  // layer selected the rows start with panel 0, separator 1, colour group 2 and layer 3, so 3 is
  // chosen.
  combo->SelectItem(chosen);
  combo->Enable();
  return 0;
}

void TGGtreeView::AddElementOfChosenKind() {
  if (!CBElementKind) return;
  const int32_t item = CBElementKind->SelectedItem();
  auto chosen = std::dynamic_pointer_cast<TTemplateItem>(CBElementKind->ItemExtra(item));
  // A separator has no extra, so choosing one adds nothing.
  if (!chosen) return;
  AddElementOfKind(chosen->Element);
  UpdateTree(0);
  SetGreyedEyeIconForKids(ElementRow(ActivePanel.get()).get());
}

int32_t AddElementOfKind(const TLayerElementRef& kind) {
  if (!kind || !ActiveBoard) return 0;
  if (kind == TemplatePanel) {
    auto panel = ActiveBoard->AddPanel(-1, -1, -1, -1, ADD_PANEL_UNDO | ADD_PANEL_COMPOSITE);
    if (!panel) return 0;
    // A new panel starts with a colour group holding one bitmap layer. Both are added with 0, as
    // the panel's own undo covers them.
    auto group = panel->AddLayersGroup(0, 0);
    group->AddNewBitmapLayer(0);
    ChangeSelectedElementHook(panel.get());
    TransformMode = "translate";
    return 1;
  }
  auto* panel = dynamic_cast<TPicturePanel*>(ActivePanel.get());
  if (!panel) return 0;
  bool made = false;
  if (kind == TemplatePerspective) {
    auto group = std::dynamic_pointer_cast<TPerspectivesGroup>(FirstOrNew(
        panel->PerspectivesGroups, [&] { return panel->AddPerspectivesGroup(1); }, made));
    if (group) group->AddPerspective(made ? 0 : 1);
    TransformMode = "translate";
  } else if (auto preset = std::dynamic_pointer_cast<TPose>(kind)) {
    auto group = std::dynamic_pointer_cast<TPosesGroup>(FirstOrNew(
        panel->PosesGroups, [&] { return panel->AddPosesGroup(1); }, made));
    // Set before AddPose, which is not told the preset.
    CurrentPosePreset = preset;
    if (group) group->AddPose(made ? 0 : 1);
    TransformMode = "translate";
  } else if (kind == TemplateText) {
    auto group = std::dynamic_pointer_cast<TTextsGroup>(FirstOrNew(
        panel->TextsGroups, [&] { return panel->AddTextsGroup(1); }, made));
    if (group) group->AddNewText(made ? 0 : 1);
  } else if (kind == TemplateLayersGroup || kind == TemplateHiresGroup) {
    // Unlike a layer, a group is made even when the panel has one of this kind, and it gets a
    // first layer. The selection then goes to the group and not to that layer.
    auto group = panel->AddLayersGroup(1, kind == TemplateHiresGroup ? 1 : 0);
    group->AddNewBitmapLayer(0);
    ChangeSelectedElementHook(group.get());
  } else if (kind == TemplateLayer || kind == TemplateHiresLayer || kind == TemplateSplinesLayer ||
             kind == TemplateHiresSplinesLayer) {
    const int32_t groupKind = kind == TemplateHiresLayer || kind == TemplateHiresSplinesLayer;
    auto group = TargetGroup(*panel, groupKind, made);
    if (kind == TemplateLayer || kind == TemplateHiresLayer) {
      group->AddNewBitmapLayer(made ? 0 : 1);
    } else {
      group->AddNewSplinesLayer(made ? 0 : 1);
      // The spline tool becomes active as if its button had been clicked.
      if (GGsplinesLayer && GGsplinesLayer->IBmakeSpline)
        EmitEvent(TEvent::Make(EVENT_GADGET_ACTION, GGsplinesLayer->IBmakeSpline, 0, 0, 0, 0,
                               GGsplinesLayer));
    }
  } else if (kind == TemplateMask) {
    if (Selected(ActiveBitmapLayer) && !ActiveBitmapLayer->Mask)
      ActiveBitmapLayer->AddMaskLayer(1);
    else if (Selected(ActiveSplinesLayer) && !ActiveSplinesLayer->Mask)
      ActiveSplinesLayer->AddMaskLayer(1);
  }
  return 1;
}
