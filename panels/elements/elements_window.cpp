/*
 * Shows the active board's elements as rows of a tree, with buttons, an add box and one parameter
 * panel below it. Row and element find each other through a shared TElementTreeNode: UpdateTree
 * makes the rows that are missing, and RemoveNode and ClearRows cut the links again. What is shown
 * follows the global SelectedElement and the Active... globals, so a change of selection comes
 * first and UpdateGadgets after it. Row events toggle an eye, finish a drop marked by
 * TreeNodesMouseOverLogic, or select. The model reaches the window through the hooks installed
 * near the end, and the commands press its buttons.
 */
#include "panels/elements/elements_window.h"

#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "document/active_elements.h"
#include "document/base_bitmap_layer.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/document_hooks.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "document/panel_element_group.h"
#include "document/picture_panel.h"
#include "document/records/undo_manager.h"
#include "document/snap_system.h"
#include "document/view_state.h"
#include "foundation/gui_font.h"
#include "foundation/input_state.h"
#include "foundation/list_item.h"
#include "panels/elements/add_element_combo.h"
#include "panels/elements/element_operations.h"
#include "panels/elements/layer_clipping.h"
#include "panels/elements/parameters_panels.h"
#include "panels/panels_hooks.h"
#include "platform/canvas_painter.h"
#include "platform/runtime_error.h"
#include "widgets/base/commands.h"
#include "widgets/base/event_routing.h"
#include "widgets/base/interface_globals.h"
#include "widgets/base/interface_images.h"
#include "widgets/base/status_text.h"
#include "widgets/base/ui_colors.h"
#include "widgets/controls/image_button.h"
#include "widgets/controls/pixmap_text_panel.h"
#include "widgets/toolbar/toolbar.h"
#include "widgets/toolboxes/element_toolboxes.h"

// Null while there is no window. The hooks and commands below test it each time they run instead
// of keeping a copy.
std::shared_ptr<TGGtreeView> GGtreeView;
int32_t SaveDeletedElementData = 1;

namespace {

// Null for a null node, for a node of another class, and for a node whose row is gone, since Row
// is a weak reference.
TgtNodeRef RowOf(TElementNode* node) {
  auto* treeNode = dynamic_cast<TElementTreeNode*>(node);
  return treeNode ? treeNode->Row.lock() : nullptr;
}

// Every element of a removed subtree forgets its row; one that waited for
// its deferred composite no longer does.
void ForgetRows(TgtNode* row) {
  // The kids are visited even when this row has lost its element, so a dead link in the middle
  // does not shield the rows under it.
  if (!row) return;
  if (TLayerElementRef element = RowElement(row)) {
    element->Node = nullptr;
    if (DeferredRefreshElement == element) DeferredRefreshElement = nullptr;
  }
  for (const TgtNodeRef& kid : row->Kids) ForgetRows(kid.get());
}

TImageButton* EyeOf(const TgtNode* row) {
  return row ? dynamic_cast<TImageButton*>(row->Gadget1.get()) : nullptr;
}

// Swaps an eye's idle looks for its grey one, or takes its own back.
void GreyEye(TImageButton* eye, bool grey) {
  // Only the pixmaps change here; nothing is redrawn, so a caller has to repaint the eye.
  // NormalStored keeps the eye's own look, which lets the grey be undone.
  if (!eye || !eye->IconPixmaps) return;
  TIconPixmaps& icons = *eye->IconPixmaps;
  const TPixmapRef& look = grey ? icons.Greyed : icons.NormalStored;
  icons.Normal = look;
  icons.MouseOver = look;
}

// The detour through -1 makes the second call a real change of state, although the eye ends in the
// state it started with.
void RepaintEye(TImageButton* eye) {
  if (!eye) return;
  const int32_t state = eye->state;
  eye->SetState(-1);
  eye->SetState(state);
}

// Accepts null and elements without a row, so callers can pass an optional mask unchecked.
void ShowHiddenState(TLayerElement* element) {
  if (!element) return;
  if (TImageButton* eye = EyeOf(ElementRow(element).get()))
    eye->SetState(element->hidden == 1 ? TImageButton::ACTIVE : TImageButton::NORMAL);
}

TBitmapLayer* AsLayer(TLayerElement* element) {
  return dynamic_cast<TBitmapLayer*>(element);
}

// A border layer is known by being the one its panel holds as BorderSplineLayer, not by its class.
// It passes AsLayer as well, so code that treats it apart must ask this before it handles ordinary
// layers.
bool IsBorderLayer(TLayerElement* element) {
  auto* layer = AsLayer(element);
  if (!layer) return false;
  auto* panel = dynamic_cast<TPicturePanel*>(layer->GetPanel());
  return panel && panel->BorderSplineLayer.get() == layer;
}

// Two nulls do not match: with nothing selected, an unset active element must not count as the
// selection.
bool Is(TLayerElement* selected, const TLayerElementRef& active) {
  return selected && active && selected == active.get();
}
template <class T>
bool Is(TLayerElement* selected, const std::shared_ptr<T>& active) {
  // The cast brings the active element to the same base class before the addresses are compared.
  return selected && active && selected == static_cast<TLayerElement*>(active.get());
}

// The kind icon of an element's row: its kind's template's.
int32_t KindIcon(TLayerElement* element) {
  // The order of the tests matters: the border check stands before AsLayer, which would accept a
  // border layer too. An element that fits no test keeps the TemplateLayer icon, and a template
  // that is not set gives 0.
  const TLayerElementRef* kind = &TemplateLayer;
  if (dynamic_cast<TSuperPanel*>(element))
    kind = &TemplatePanel;
  else if (dynamic_cast<TMask*>(element))
    kind = &TemplateMask;
  else if (IsBorderLayer(element))
    kind = &TemplateBorder;
  else if (auto* layer = AsLayer(element))
    kind = layer->HoldsSplines() ? &TemplateSplinesLayer : &TemplateLayer;
  else if (dynamic_cast<TSuperLayersGroup*>(element))
    kind = &TemplateLayersGroup;
  else if (auto* group = dynamic_cast<TPanelElementsGroup*>(element))
    kind = group->GroupKind() == POSES_GROUP   ? &TemplatePoses
           : group->GroupKind() == TEXTS_GROUP ? &TemplateTexts
                                               : &TemplatePerspectives;
  else if (auto* item = dynamic_cast<TPanelGroupItem*>(element)) {
    // An item that has no group is given the text icon.
    TPanelElementsGroup* group = item->GetGroup();
    const TPanelGroupKind k = group ? group->GroupKind() : TEXTS_GROUP;
    kind = k == POSES_GROUP   ? &TemplatePose
           : k == TEXTS_GROUP ? &TemplateText
                              : &TemplatePerspective;
  }
  return *kind ? (*kind)->iconID : 0;
}

void SetButtonState(const TGadgetRef& button, int32_t state) {
  SetLook(button, state);
}

// The panel's name as drawn on the canvas: the row's label picture.
void MakePanelNameImage(TPicturePanel* panel, TgtNode* row) {
  // Without a row or label the panel keeps the name image it has; a label without a picture clears
  // it. The picture is copied, so the image on the canvas does not share the label's pixmap.
  auto* label = row ? dynamic_cast<TPixmapTextPanel*>(row->Gadget3.get()) : nullptr;
  if (!panel || !label || !label->Panel) return;
  TPixmapRef picture = label->Panel->Pixmap();
  panel->NameImage = picture ? TImage::Create(picture->Copy()) : nullptr;
}

}  // namespace

// The reverse of ElementRow. The link refers to its element weakly, so a row can outlive its
// element and then gives null.
TLayerElementRef RowElement(const TgtNode* row) {
  auto* node = row ? dynamic_cast<TElementTreeNode*>(row->Extra.get()) : nullptr;
  return node ? node->Element.lock() : nullptr;
}

TgtNodeRef ElementRow(const TLayerElement* element) {
  return element ? RowOf(element->Node.get()) : nullptr;
}

// ---- making ----

std::shared_ptr<TGGtreeView> TGGtreeView::Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                               TGadget* parent) {
  auto view = MakeFillingGroup<TGGtreeView>(x, y, width, height, parent);
  TGadget* panel = view->Group.get();
  const int32_t W = parent ? parent->ClientWidth() : width;
  // The heights below are chained by hand. With H = 600 the tree takes 5 to 415, the button strip
  // starts at 417, the Add line at 446 and the parameter panels at 478, ending at 598. A change to
  // 190 or to one of the steps moves everything after it.
  const int32_t H = parent ? parent->ClientHeight() : height;

  view->Tree = std::make_shared<TGadgetsTreeB>();
  view->Tree->MakeGadgetsTreeB(3, 5, W - 4, H - 190, panel, LoadInterfacePixmap("i_expanded.png"),
                               LoadInterfacePixmap("i_collapsed.png"));
  view->Tree->SetOffsets(16, 5, 10);
  view->Tree->Owner = view;
  const auto bottom = [](const TGadgetRef& g) {
    g->SetLayout(EDGE_ALIGNED, EDGE_FREE, EDGE_FREE, EDGE_ALIGNED);
    return g;
  };

  const int32_t stripY = 5 + H - 190 + 2;
  // Five pixels narrower than the client area, so the centring gives x = 5 / 2 = 2 at any width.
  // With W = 240 the strip is 235 wide and Delete, placed at 206, ends 5 pixels before its right
  // edge.
  const int32_t stripWidth = W - 5;
  view->ButtonsStrip = bottom(CreatePanel((W - stripWidth) / 2, stripY, stripWidth, 24, panel));
  const TPixmapRef strip = LoadInterfacePixmap("i_layer_manipulation.png");
  // The cell number picks the picture from the strip and is also handed to the button. The x
  // values step by 24 within a cluster and by 29 between clusters: 0, 24, then 53, 77, 101, then
  // 130.
  const auto button = [&](int32_t cell, int32_t bx, const char* tooltip) -> TGadgetRef {
    auto icons =
        TIconPixmaps::MakeNormalButtonPixmaps(strip, cell, 24, PixmapMouseOver, PixmapActive);
    return TImageButton::Make(icons, bx, 0, 24, 24, view->ButtonsStrip.get(), cell, view, tooltip);
  };
  view->BMoveUpElement = button(0, 0, "Move up");
  view->BMoveDownElement = button(1, 24, "Move down");
  view->BCopyElement = button(2, 53, "Copy");
  view->BCutElement = button(3, 77, "Cut");
  view->BPasteElement = button(4, 101, "Paste");
  view->BMergeElement = button(5, 130, "Merge");
  view->BDeleteElement = button(6, stripWidth - 29, "Delete");

  const int32_t addY = stripY + 24 + 5;
  view->BAddElement = bottom(CreateButton("Add", 10, addY + 2, 50, 22, panel));
  view->BAddElement->extra = view;
  view->CBElementKind = bottom(CreateComboBox(65, addY + 2, 168, 22, panel));
  view->CBElementKind->SetIconStrip(IconStripTreeView);
  view->CBElementKind->extra = view;

  const int32_t py = addY + 32;
  const int32_t pw = W - 4;
  // All twelve parameter panels take the same rectangle. They therefore start hidden through the
  // loop below, and ShowParametersPanel shows one at a time; a panel added here has to join that
  // loop as well.
  view->ParametersPanel = TParametersPanel::Make(3, py, pw, 120, panel);
  view->ParametersPanelBorder = TParametersPanelBorder::Make(3, py, pw, 120, panel);
  view->ParametersLayersGroup = TParametersLayersGroup::Make(3, py, pw, 120, panel);
  view->ParametersBitmapLayer = TParametersBitmapLayer::Make(3, py, pw, 120, panel);
  view->ParametersSplinesLayer = TParametersSplinesLayer::Make(3, py, pw, 120, panel);
  view->ParametersMaskLayer = TParametersMaskLayer::Make(3, py, pw, 120, panel);
  view->ParametersTextsGroup = TParametersTextsGroup::Make(3, py, pw, 120, panel);
  view->ParametersText = TParametersText::Make(3, py, pw, 120, panel);
  view->ParametersPosesGroup = TParametersPosesGroup::Make(3, py, pw, 120, panel);
  view->ParametersPose = TParametersPose::Make(3, py, pw, 120, panel);
  view->ParametersPerspectivesGroup = TParametersPerspectivesGroup::Make(3, py, pw, 120, panel);
  view->ParametersPerspective = TParametersPerspective::Make(3, py, pw, 120, panel);
  for (const auto& p :
       {view->ParametersPanel, view->ParametersPanelBorder, view->ParametersLayersGroup,
        view->ParametersBitmapLayer, view->ParametersSplinesLayer, view->ParametersMaskLayer,
        view->ParametersTextsGroup, view->ParametersText, view->ParametersPosesGroup,
        view->ParametersPose, view->ParametersPerspectivesGroup, view->ParametersPerspective})
    p->Group->Hide();
  return view;
}

// ---- rows ----

TgtNodeRef TGGtreeView::AddElementTreeNode(const TgtNodeRef& parent, int32_t position,
                                           int32_t iconId, const std::string& name,
                                           const TLayerElementRef& element,
                                           const TColorRef& background,
                                           const TColorRef& textColor) {
  // The link is held by the element as Node and read back from the row as Extra, while it refers
  // to both of them weakly. That avoids a cycle that would keep rows and elements alive. The
  // element must not be null.
  auto link = std::make_shared<TElementTreeNode>();
  link->Element = element;
  TgtNodeRef row = Tree->AddNode(nodeHeight, parent, position, link);
  link->Row = row;
  element->Node = link;
  int32_t r = 0, g = 0, b = 0;
  if (background) {
    background->Get(r, g, b);
    row->redBack = r, row->greenBack = g, row->blueBack = b;
    row->SetBackColor();
  }
  // From here r, g and b hold the text colour, black unless one is given. The label takes them
  // from these variables, but its background has to come from the row's fields.
  r = g = b = 0;
  (textColor ? textColor : ColorBlack)->Get(r, g, b);
  row->redText = r, row->greenText = g, row->blueText = b;

  TGadget* group = row->Group.get();
  // Each row gets its own copy of the eye icons, because GreyEye and the clipping code overwrite
  // looks in the set; with a shared set one hidden group would grey the eyes of all rows.
  auto eye = TImageButton::Make(IconsEye->Copy(), 3, 0, 16, 16, group, 0, nullptr, "");
  row->Gadget1 = row->AddGadget(eye, 1);
  TPixmapRef icon;
  // An icon number outside the strip leaves the icon null. The button is made all the same, so the
  // row has its second gadget either way.
  if (IconStripTreeView && iconId >= 0 &&
      iconId < static_cast<int32_t>(IconStripTreeView->icons.size()))
    icon = IconStripTreeView->icons[iconId];
  auto kind = TSimpleImageButton::Make(icon, 3 + 16 + 5, 0, 12, 12, group, 0, nullptr, "");
  row->Gadget2 = row->AddGadget(kind, 3);
  // The gadgets are laid out by adding widths and gaps: eye at 3, kind icon at 3 + 16 + 5 = 24,
  // label at 24 + 12 + 2 = 38. The label becomes Gadget3, where MakePanelNameImage and
  // ShowLayerClippingInRow look for it.
  auto label =
      TPixmapTextPanelWithExtraPixmap::Make(name, 3 + 16 + 5 + 12 + 2, 0, 105, nodeHeight, group,
                                            PANEL_ACTIVE, GuiFont, PixmapClipping, r, g, b);
  label->Panel->SetColor(row->redBack, row->greenBack, row->blueBack);
  row->Gadget3 = row->AddGadget(label, 3);
  return row;
}

// Can be called again at any time: an element that already has a row keeps it, unmoved, and only
// missing rows are added. A parent's row is found or made before its children's, since they are
// hung under it.
void TGGtreeView::AddPanelRows(const TLayerElementRef& panelElement, int32_t position) {
  auto* panel = dynamic_cast<TPicturePanel*>(panelElement.get());
  if (!panel) return;
  TgtNodeRef panelRow = ElementRow(panel);
  if (!panelRow) {
    panelRow = AddElementTreeNode(nullptr, position, KindIcon(panel), panel->name, panelElement,
                                  ColorLightGray, nullptr);
    MakePanelNameImage(panel, panelRow.get());
  }
  // Counts the rows directly under the panel, those that exist already included, so a new row gets
  // its proper index. With a poses group, no perspectives, a texts group and a border, these get
  // 0, 1 and 2, and the last stored layers group gets 3.
  int32_t groupPos = 0;
  // The items of a group, last first.
  const auto addItems = [&](const TLayerElementRef& group, const TgtNodeRef& groupRow) {
    auto* elements = dynamic_cast<TPanelElementsGroup*>(group.get());
    if (!elements) return;
    TElementListRef items = elements->Items();
    int32_t pos = 0;
    // Lists are walked from the end because the last stored element is shown on top: items A, B, C
    // get rows 2, 1 and 0. The position also advances over items that have a row.
    for (auto it = items->rbegin(); it != items->rend(); ++it, ++pos)
      if (!(*it)->Node)
        AddElementTreeNode(groupRow, pos, KindIcon(it->get()), (*it)->name, *it, nullptr, nullptr);
  };
  for (const TElementListRef& list :
       {panel->PosesGroups, panel->PerspectivesGroups, panel->TextsGroups}) {
    if (list->empty()) continue;
    // Only the first group of each of these lists gets a row.
    const TLayerElementRef& group = list->front();
    TgtNodeRef row = ElementRow(group.get());
    if (!row)
      row = AddElementTreeNode(panelRow, groupPos, KindIcon(group.get()), group->name, group,
                               nullptr, nullptr);
    addItems(group, row);
    groupPos++;
  }
  if (const auto& border = panel->BorderSplineLayer) {
    TgtNodeRef row = ElementRow(border.get());
    if (!row)
      row = AddElementTreeNode(panelRow, groupPos, KindIcon(border.get()), border->name, border,
                               nullptr, nullptr);
    if (border->Mask && !border->Mask->Node)
      AddElementTreeNode(row, 0, KindIcon(border->Mask.get()), border->Mask->name, border->Mask,
                         nullptr, nullptr);
    groupPos++;
  }
  for (auto it = panel->LayersGroups->rbegin(); it != panel->LayersGroups->rend();
       ++it, ++groupPos) {
    auto* group = dynamic_cast<TSuperLayersGroup*>(it->get());
    if (!group) continue;
    TgtNodeRef row = ElementRow(group);
    if (!row)
      row = AddElementTreeNode(panelRow, groupPos, KindIcon(group), group->name, *it, nullptr,
                               group->kind == 1 ? ColorDarkRed : ColorBlack);
    int32_t pos = 0;
    for (auto l = group->Layers->rbegin(); l != group->Layers->rend(); ++l, ++pos) {
      TgtNodeRef layerRow = ElementRow(l->get());
      if (!layerRow) {
        // The panel's source layer is marked from the start.
        const bool source = panel->SelectionSourceLayer.lock().get() == l->get();
        layerRow = AddElementTreeNode(row, pos, KindIcon(l->get()),
                                      (source ? "S:" : "") + (*l)->name, *l, nullptr, nullptr);
      }
      // Checked outside the test for a new row, so a mask given to a layer that is already in the
      // tree still gets its row.
      auto* layer = AsLayer(l->get());
      if (layer && layer->Mask && !layer->Mask->Node)
        AddElementTreeNode(layerRow, 0, KindIcon(layer->Mask.get()), layer->Mask->name, layer->Mask,
                           nullptr, nullptr);
    }
    // Comes after the group's rows are made, because the clipping mark is drawn on a row's label
    // and there is nothing to mark before that.
    UpdateLayersClippingHook(group);
  }
}

int32_t TGGtreeView::UpdateTree(int32_t eyeIcons) {
  // SelectedElement has to be set beforehand: without a selection the tree is emptied at the end,
  // rows just made included. Selecting the row and UpdateGadgets come after the rows are made,
  // since both look the row up through the element.
  if (!ActiveBoard || !Tree) return 0;
  int32_t position = 0;
  const TElementListRef panels = ActiveBoard->Panels;
  for (auto it = panels->rbegin(); it != panels->rend(); ++it, ++position)
    AddPanelRows(*it, position);
  if (eyeIcons == 1) UpdateTreeEyeIcons();
  if (SelectedElement) {
    if (TgtNodeRef row = ElementRow(SelectedElement.get())) {
      Tree->SelectNode(row);
      Tree->ExpandNodeParents(row->Parent);
    }
  } else {
    ClearRows();
  }
  Tree->Refresh();
  UpdateGadgets();
  return 0;
}

void TGGtreeView::ClearRows() {
  if (!Tree || !Tree->Root) return;
  // The links are cut while the rows can still be walked. An element that kept its Node would be
  // taken by AddPanelRows as already shown, and items and masks would get no row at the next
  // build.
  for (const TgtNodeRef& kid : Tree->Root->Kids) ForgetRows(kid.get());
  // Without a selected or hovered row the tree need not search each removed
  // subtree for them: clearing stays linear in the rows.
  Tree->SelectNode(nullptr);
  Tree->MouseOverNode = nullptr;
  Tree->Clear();
  // The window keeps its own reference to the hovered row, which would otherwise hold a removed
  // row.
  MouseOverNode = nullptr;
}

int32_t TGGtreeView::MoveNode(TElementNode* node, TElementNode* parentNode, int32_t index) {
  TgtNodeRef row = RowOf(node);
  if (!Tree || !row) return 0;
  // No parent node means the top level, where the panels are. A parent that is given but has no
  // row stops the move, so the row does not land at the top level by mistake.
  TgtNodeRef parent = parentNode ? RowOf(parentNode) : Tree->Root;
  if (!parent) return 0;
  Tree->MoveNode(row, parent, index);
  return 0;
}

int32_t TGGtreeView::RemoveNode(TElementNode* node, int32_t flag) {
  TgtNodeRef row = RowOf(node);
  if (!Tree || !row) return 0;
  // Must run before the tree drops the row, for it walks the row's kids to unlink the whole
  // subtree.
  ForgetRows(row.get());
  if (MouseOverNode == row) MouseOverNode = nullptr;
  Tree->RemoveNode(row, flag);
  return 0;
}

int32_t TGGtreeView::RefreshTree() {
  if (Tree) Tree->Refresh();
  return 0;
}

// ---- eyes ----

int32_t TGGtreeView::UpdateTreeEyeIcons() {
  if (!ActiveBoard) return 0;
  for (const auto& element : *ActiveBoard->Panels) {
    auto* panel = dynamic_cast<TPicturePanel*>(element.get());
    if (!panel) continue;
    ShowHiddenState(panel);
    if (const auto& border = panel->BorderSplineLayer) {
      ShowHiddenState(border.get());
      ShowHiddenState(border->Mask.get());
    }
    for (const auto& g : *panel->LayersGroups) {
      ShowHiddenState(g.get());
      if (auto* group = dynamic_cast<TSuperLayersGroup*>(g.get()))
        for (const auto& l : *group->Layers) {
          ShowHiddenState(l.get());
          if (auto* layer = AsLayer(l.get())) ShowHiddenState(layer->Mask.get());
          SetGreyedEyeIconForClippedlayers(l.get());
        }
    }
    for (const TElementListRef& list :
         {panel->TextsGroups, panel->PosesGroups, panel->PerspectivesGroups})
      for (const auto& g : *list) {
        ShowHiddenState(g.get());
        if (auto* group = dynamic_cast<TPanelElementsGroup*>(g.get()))
          for (const auto& item : *group->Items()) ShowHiddenState(item.get());
      }
    // The order counts. Greying the kids resets the looks of clipped layers as well, so the
    // clipping pass has to follow it, and it copies the base layer's look, which is right only
    // after this step.
    SetGreyedEyeIconForKids(ElementRow(panel).get());
    SetGreyedEyeIconForClippedLayersA(panel);
  }
  return 0;
}

int32_t TGGtreeView::SetGreyedEyeIconForKids(TgtNode* node) {
  if (!node) return 0;
  TLayerElementRef element = RowElement(node);
  // One answer serves all kids of the node; the recursion then asks again for each kid's own kids.
  // A row without an element counts as not hidden, so its kids get their normal look back.
  const bool hidden = element && GetParentsHidden(element.get()) == 1;
  for (const TgtNodeRef& kid : node->Kids) {
    TImageButton* eye = EyeOf(kid.get());
    GreyEye(eye, hidden);
    TLayerElementRef kidElement = RowElement(kid.get());
    // Only the idle looks were swapped, so only the eye of an element that is not hidden itself
    // needs repainting.
    if (kidElement && kidElement->hidden == 0) RepaintEye(eye);
    SetGreyedEyeIconForKids(kid.get());
  }
  return 0;
}

// Finds the layers that a change to the element can touch: those of a whole panel, those of one
// group, or the single layer. Masks, text, pose and perspective elements and the border layer fall
// through and change nothing.
int32_t TGGtreeView::SetGreyedEyeIconForClippedLayersA(TLayerElement* element) {
  if (auto* panel = dynamic_cast<TSuperPanel*>(element)) {
    for (const auto& g : *panel->LayersGroups)
      if (auto* group = dynamic_cast<TSuperLayersGroup*>(g.get()))
        for (const auto& l : *group->Layers) SetGreyedEyeIconForClippedlayers(l.get());
  } else if (auto* group = dynamic_cast<TSuperLayersGroup*>(element)) {
    for (const auto& l : *group->Layers) SetGreyedEyeIconForClippedlayers(l.get());
  } else if (AsLayer(element) && !IsBorderLayer(element)) {
    SetGreyedEyeIconForClippedlayers(element);
  }
  return 0;
}

int32_t TGGtreeView::SetGreyedEyeIconForClippedlayers(TLayerElement* baseElement) {
  auto* base = AsLayer(baseElement);
  // Only a layer that is not clipped itself can be a base; for a clipped one there is nothing to
  // pass on.
  if (!base || base->ClippingLayer.lock()) return 0;
  TSuperLayersGroup* group = base->GetLayersGroup();
  if (!group) return 0;
  TImageButton* baseEye = EyeOf(ElementRow(base).get());
  auto it = ListFindLink(*group->Layers, baseElement);
  if (it == group->Layers->end()) return 0;
  // The layers clipped to a base follow it directly in the list, so the walk ends at the first
  // layer without a clipping layer. With A, B and C clipped to A, then D unclipped, base A reaches
  // B and C and stops at D. Hidden layers are passed over, because their eye shows the hidden
  // state.
  for (++it; it != group->Layers->end(); ++it) {
    auto* layer = AsLayer(it->get());
    if (!layer) break;
    auto clip = layer->ClippingLayer.lock();
    if (!clip) break;
    if (clip.get() != base || layer->hidden == 1) continue;
    TImageButton* eye = EyeOf(ElementRow(layer).get());
    if (!eye || !eye->IconPixmaps) continue;
    // A hidden base greys the eye. Otherwise the base's current look is copied, which may itself
    // be grey: in a hidden group A is grey already, and B clipped to it turns grey too. If the
    // base has no eye, the layer takes back its own look.
    TPixmapRef look = base->hidden == 1                 ? eye->IconPixmaps->Greyed
                      : baseEye && baseEye->IconPixmaps ? baseEye->IconPixmaps->Normal
                                                        : eye->IconPixmaps->NormalStored;
    eye->IconPixmaps->Normal = look;
    eye->IconPixmaps->MouseOver = look;
    eye->SetState(-1);
    eye->SetState(TImageButton::NORMAL);
  }
  return 0;
}

// ---- events ----

int32_t TGGtreeView::ManageEvent(const TEventRef& event) {
  if (!event) return 0;
  // Row events carry a TgtEvent and are told apart by it before the event id is looked at. The row
  // is held weakly, so an event whose row has been removed meanwhile is dropped.
  if (auto rowEvent = std::dynamic_pointer_cast<TgtEvent>(event->extra)) {
    if (rowEvent->marker == 1) return 0;
    TgtNodeRef row = rowEvent->Node.lock();
    if (!row) return 0;
    return ManageTreeEvent(event, row.get());
  }
  if (event->id != EVENT_GADGET_ACTION && event->id != EVENT_GADGET_SELECT) return 0;
  auto source = std::dynamic_pointer_cast<TGadget>(event->source);
  if (!source) return 0;
  // An event from a button that is pressed or disabled is ignored, so the states set by
  // UpdateGadgets also decide which operations can start.
  const auto normal = [](const TGadgetRef& button) {
    auto* image = dynamic_cast<TImageButton*>(button.get());
    return image && image->state == TImageButton::NORMAL;
  };
  TLayerElement* selected = SelectedElement.get();
  if (source == BMoveUpElement || source == BMoveDownElement) {
    // Up on the screen is toward the end of the stored list, since rows are shown last first;
    // hence 1 for the upper button.
    if (normal(source) && selected) MoveElement(selected, source == BMoveUpElement ? 1 : -1);
  } else if (source == BCopyElement) {
    if (normal(source) && selected) CopyElement(selected);
    // Copy and Cut can change what CPelement holds, and the look of the Paste button depends on
    // it.
    UpdateGadgets();
  } else if (source == BCutElement) {
    if (normal(source) && selected) CutElement(selected);
    UpdateGadgets();
  } else if (source == BPasteElement) {
    if (normal(source)) PasteElement();
  } else if (source == BMergeElement) {
    if (normal(source) && selected) MergeElement(selected);
  } else if (source == BDeleteElement) {
    if (normal(source) && selected) DeleteElement(selected);
  } else if (source == BAddElement) {
    AddElementOfChosenKind();
  } else if (source == CBElementKind) {
    const int32_t item = CBElementKind->SelectedItem();
    // The kinds on offer carry their template as the item's extra. When no item is chosen, or the
    // chosen one has no extra, the list is filled anew.
    if (item < 0 || !CBElementKind->ItemExtra(item)) UpdateComboBox();
  }
  return 0;
}

int32_t TGGtreeView::ManageTreeEvent(const TEventRef& event, TgtNode* row) {
  TLayerElementRef element = RowElement(row);
  if (!element) return 0;
  auto source = std::dynamic_pointer_cast<TGadget>(event->source);
  // The eye is tested first, so clicking it neither selects the row nor completes a drop.
  if (source && source == row->Gadget1) {
    ToggleEye(row, element.get());
    return 0;
  }
  // A marked parent means that a drop target is showing. The target and index come from the marks,
  // not from the row that sent this event.
  if (MarkedElementParent && SelectedElement) {
    DropElement(SelectedElement.get(), MarkedElementParent.get(), markedElementPos);
    return 0;
  }
  SelectRow(element.get());
  return 0;
}

void TGGtreeView::ToggleEye(TgtNode* row, TLayerElement* element) {
  element->hidden = element->hidden == 1 ? 0 : 1;
  BoardModified = 1;
  if (TImageButton* eye = EyeOf(row))
    eye->SetState(element->hidden == 1 ? TImageButton::ACTIVE : TImageButton::NORMAL);
  // Same order as in UpdateTreeEyeIcons: the kids first, then the clipped layers, which copy the
  // looks just set.
  SetGreyedEyeIconForKids(row);
  SetGreyedEyeIconForClippedLayersA(element);
  if (auto* panel = dynamic_cast<TPicturePanel*>(element)) {
    if (SnapSystem && (ShowPanelsGuides == 1 || ShowPanelsOuterFrame == 1))
      SnapSystem->UpdateSnapLines();
    return;
  }
  TSuperPanel* panel = PanelOfElement(element);
  if (!panel) return;
  // A panel other than the active one is composited with the cache bypassed. The flag is added to
  // the border flags below, so it applies to a border mask too.
  const int32_t away = panel == ActivePanel.get() ? 0 : COMPOSITE_BYPASS_CACHE;
  if (auto* mask = dynamic_cast<TMask*>(element)) {
    if (IsBorderLayer(mask->BitmapLayer.lock().get()))
      panel->UpdateCompositeTiles(nullptr, away + COMPOSITE_BORDER_LINES + COMPOSITE_RENDER_BORDER);
    else
      panel->UpdateCompositeTiles(&mask->GetUsedTilesList(), away);
  } else if (auto* layer = AsLayer(element)) {
    panel->UpdateCompositeTiles(&layer->GetUsedTilesList(), away);
  } else if (dynamic_cast<TSuperLayersGroup*>(element)) {
    panel->UpdateCompositeTiles(nullptr, away);
  }
}

void TGGtreeView::SelectRow(TLayerElement* element) {
  if (element != SelectedElement.get()) {
    // The panel is found before the selection changes, because leaving a mask matters as much as
    // entering one and the old SelectedElement is gone afterwards. It is composited only after the
    // change, so that the mask tint matches the new selection.
    TSuperPanel* tinted = nullptr;
    if (ColorizeMask == 1) {
      if (dynamic_cast<TMask*>(element))
        tinted = PanelOfElement(element);
      else if (dynamic_cast<TMask*>(SelectedElement.get()))
        tinted = PanelOfElement(SelectedElement.get());
    }
    ChangeSelectedElementHook(element);
    UpdateGadgets();
    if (tinted) tinted->UpdateCompositeTiles(nullptr, 0);
  }
  // Has to follow UpdateGadgets, which clears LayerThumbnailImage. It also runs when the selected
  // row is clicked again.
  if (auto* raster = dynamic_cast<TBaseBitmapLayer*>(SelectedElement.get()))
    if (!IsBorderLayer(raster)) raster->MakeLayerThumbnailImage();
}

// ---- showing the selection ----

void TGGtreeView::ShowParametersPanel(const std::shared_ptr<TGadgetsGroup>& panel) {
  if (SelectedParametersGroup == panel) return;
  // The old panel is hidden before the new one shows, as they lie on the same spot. Passing null
  // leaves none visible.
  if (SelectedParametersGroup && SelectedParametersGroup->Group)
    SelectedParametersGroup->Group->Hide();
  SelectedParametersGroup = panel;
  if (panel && panel->Group) panel->Group->Show();
}

bool TGGtreeView::SelectionShown() const {
  // shownSelection is weak and gives null both when nothing was shown and when the shown element
  // has been destroyed. shownNothing tells the two apart: after a deletion that leaves no
  // selection it is still false, so the window is refreshed.
  return SelectedElement ? shownSelection.lock() == SelectedElement : shownNothing;
}

int32_t TGGtreeView::ShowChangedSelection() {
  if (SelectionShown()) return 0;
  // An element the model made and selected may have no row yet: the rows
  // are made first (which shows the selection), as after an Add.
  if (SelectedElement && !ElementRow(SelectedElement.get())) UpdateTree(0);
  // UpdateTree ends with UpdateGadgets, so the second check avoids showing the same selection
  // twice.
  if (!SelectionShown()) UpdateGadgets();
  return 0;
}

int32_t TGGtreeView::UpdateGadgets() {
  shownSelection = SelectedElement;
  shownNothing = !SelectedElement;
  TLayerElement* s = SelectedElement.get();
  const TgtNodeRef row = ElementRow(s);
  // Each button starts at 2 and a branch sets to 0 those that apply to the selected kind. The
  // branches compare with the active elements rather than with classes, so a selection that is not
  // the active one of its kind gets no buttons and no parameter panel.
  int32_t move = 2, copy = 2, merge = 2, del = 2;
  std::shared_ptr<TGadgetsGroup> parameters;
  auto* mask = dynamic_cast<TMask*>(s);
  auto* maskOwner = mask ? mask->BitmapLayer.lock().get() : nullptr;
  if (!s || !row) {
  } else if (Is(s, ActivePanel)) {
    move = 0, copy = 0, del = 0, parameters = ParametersPanel;
  } else if (Is(s, ActiveLayersGroup)) {
    move = 0, del = 0, parameters = ParametersLayersGroup;
  } else if (Is(s, ActiveBorderSplineLayer)) {
    parameters = ParametersPanelBorder;
  } else if (Is(s, ActiveBitmapLayer) || Is(s, ActiveSplinesLayer)) {
    move = copy = merge = del = 0;
    parameters = Is(s, ActiveBitmapLayer) ? ParametersBitmapLayer : ParametersSplinesLayer;
  } else if (Is(s, ActiveMask)) {
    parameters = ParametersMaskLayer;
    // The border's mask offers neither Merge nor Delete. The mask of a layer that holds splines
    // can be deleted but not merged; other masks allow both.
    if (IsBorderLayer(maskOwner)) {
    } else if (maskOwner && maskOwner->HoldsSplines()) {
      del = 0;
    } else {
      merge = 0, del = 0;
    }
  } else if (Is(s, ActiveTextsGroup)) {
    del = 0, parameters = ParametersTextsGroup;
  } else if (Is(s, ActiveText)) {
    move = copy = del = 0, parameters = ParametersText;
  } else if (Is(s, ActivePerspectivesGroup)) {
    del = 0, parameters = ParametersPerspectivesGroup;
  } else if (Is(s, ActivePerspective)) {
    move = copy = del = 0, parameters = ParametersPerspective;
  } else if (Is(s, ActivePosesGroup)) {
    del = 0, parameters = ParametersPosesGroup;
  } else if (Is(s, ActivePose)) {
    move = copy = del = 0, parameters = ParametersPose;
  }
  const bool selectedRow = s && row;
  int32_t paste = CPelement ? 0 : 2;
  // Without a selected row only a panel can be pasted, as the other kinds need a place inside a
  // panel.
  if (!selectedRow) paste = dynamic_cast<TSuperPanel*>(CPelement.get()) ? 0 : 2;
  SetButtonState(BMoveUpElement, move);
  SetButtonState(BMoveDownElement, move);
  SetButtonState(BCopyElement, copy);
  SetButtonState(BCutElement, copy);
  SetButtonState(BPasteElement, paste);
  SetButtonState(BMergeElement, merge);
  SetButtonState(BDeleteElement, del);
  if (selectedRow) {
    Tree->SelectNode(row);
    UpdateComboBox();
    if (ActiveBoard) BAddElement->Enable();
  } else {
    // With no selected row the box offers just the panel kind, and nothing at all without a board.
    // The tool modes go back to "none", since they would refer to an element that is no longer
    // selected.
    if (CBElementKind) {
      CBElementKind->ClearItems();
      if (ActiveBoard) {
        CBElementKind->AddItem(TemplatePanel->name, GADGETITEM_SELECTED, TemplatePanel->iconID, "",
                               std::make_shared<TTemplateItem>(TemplatePanel));
        CBElementKind->Enable();
      } else {
        CBElementKind->Disable();
      }
    }
    if (ActiveBoard)
      BAddElement->Enable();
    else
      BAddElement->Disable();
    TransformMode = "none";
    ViewToolMode = "none";
    SetStatusTextCenter("");
  }
  // Sets SelectedParametersGroup, which is refreshed two steps later; in the other order the panel
  // being left would be updated instead.
  ShowParametersPanel(parameters);
  ShowElementToolbox();
  if (SelectedParametersGroup) SelectedParametersGroup->UpdateGadgets();
  if (GGToolbar) GGToolbar->UpdateGadgets();
  UpdateBySelectedElementHook();
  LayerThumbnailImage = nullptr;
  return 0;
}

int32_t TGGtreeView::Init() {
  if (!Tree) return 0;
  // The marks hold references to elements, possibly of the board shown before, so they are dropped
  // first.
  ResetMarkedMouseOverNodes();
  if (!ActiveBoard) {
    // UpdateGadgets is not called on this path, so buttons, parameter panel, toolbox and tool
    // modes are all reset here.
    ClearRows();
    BAddElement->Disable();
    CBElementKind->ClearItems();
    CBElementKind->Disable();
    for (const TGadgetRef& b : {BMoveUpElement, BMoveDownElement, BCopyElement, BCutElement,
                                BPasteElement, BMergeElement, BDeleteElement})
      SetButtonState(b, TImageButton::DISABLED);
    ShowParametersPanel(nullptr);
    if (ActiveToolbox && ActiveToolbox->Group) ActiveToolbox->Group->Hide();
    ActiveToolbox = nullptr;
    TransformMode = "none";
    ViewToolMode = "none";
    Tree->Refresh();
    return 0;
  }
  BAddElement->Enable();
  // Precedes UpdateTree, which empties the tree if it finds no selected element.
  ActiveBoard->SetActiveElements();
  // Rows built under a hidden tree are laid out once, when it shows again,
  // instead of once per row made.
  Tree->ContainerPanel->Hide();
  ClearRows();
  ActiveBoard->ResetGuiNodes();
  UpdateTree(1);
  Tree->ContainerPanel->Show();
  return 0;
}

// ---- dragging rows ----

namespace {

void ShowDropLines(const TLayerElementRef& element, bool up, bool down) {
  // Null and rowless elements are skipped, which lets ResetMarkedMouseOverNodes pass its marks
  // unchecked.
  TgtNodeRef row = ElementRow(element.get());
  if (!row) return;
  for (const auto& [line, shown] :
       {std::pair{row->MouseOverMarkerUp, up}, std::pair{row->MouseOverMarkerDown, down}}) {
    if (!line) continue;
    if (shown)
      line->Show();
    else
      line->Hide();
  }
  row->Redraw();
}

bool SamePanel(TLayerElement* a, TLayerElement* b) {
  // Two elements without a panel do not count as being in the same one.
  return PanelOfElement(a) && PanelOfElement(a) == PanelOfElement(b);
}

}  // namespace

int32_t TGGtreeView::ResetMarkedMouseOverNodes() {
  // The lines are hidden while the marks still tell which rows carry them; only then are the marks
  // cleared.
  ShowDropLines(MarkedElementTop, false, false);
  ShowDropLines(MarkedElementBottom, false, false);
  MarkedElementTop = MarkedElementBottom = MarkedElementParent = nullptr;
  if (Tree) Tree->skipSelectingNode = 0;
  return 0;
}

int32_t TGGtreeView::TreeNodesMouseOverLogic() {
  if (!Tree) return 0;
  MouseOverNode = Tree->MouseOverNode;
  selectingNodeBefore = Tree->selectingNodeBefore;
  TLayerElementRef hovered = MouseOverNode ? RowElement(MouseOverNode.get()) : nullptr;
  if (KeyDownBuffered(162) == 0 || !hovered || !SelectedElement) return ResetMarkedMouseOverNodes();
  // Keeps the tree from selecting rows while a drag is on. ResetMarkedMouseOverNodes sets it back
  // to 0, so each exit that leaves no target goes through it.
  Tree->skipSelectingNode = 1;
  TLayerElement* s = SelectedElement.get();
  TLayerElement* h = hovered.get();
  auto* hoveredLayer = AsLayer(h);
  auto* selectedLayer = AsLayer(s);
  const auto sameClassSameGroup = [&] {
    auto* a = dynamic_cast<TPanelGroupItem*>(s);
    auto* b = dynamic_cast<TPanelGroupItem*>(h);
    return a && b && typeid(*a) == typeid(*b) && a->GetGroup() == b->GetGroup();
  };
  bool drop = false;
  // Decides what may be dropped where: panels beside panels, layers groups within one panel,
  // layers beside non-border layers of the same panel in groups of equal kind, and items only
  // within their own group and class.
  if (Is(s, ActivePanel)) {
    drop = dynamic_cast<TSuperPanel*>(h) != nullptr;
  } else if (Is(s, ActiveLayersGroup)) {
    drop = dynamic_cast<TLayersGroup*>(h) && SamePanel(s, h);
  } else if (Is(s, ActiveBitmapLayer) || Is(s, ActiveSplinesLayer)) {
    drop = hoveredLayer && !IsBorderLayer(h) && SamePanel(s, h) && selectedLayer &&
           hoveredLayer->GetLayersGroup() && selectedLayer->GetLayersGroup() &&
           hoveredLayer->GetLayersGroup()->kind == selectedLayer->GetLayersGroup()->kind;
  } else if (Is(s, ActiveText) || Is(s, ActivePerspective) || Is(s, ActivePose)) {
    drop = sameClassSameGroup();
  }
  TLayerElementRef top, bottom, parent;
  int32_t position = 0;
  if (drop) {
    TElementListRef list = GetElementStorageHook(h);
    if (!list) RuntimeError("TGGTReeView/TreeNodesMouseOverLogic  List=null! for:" + h->name);
    position = ListGetObjectIndex(*list, h);
    TLayerElement* hp = h->GetParent();
    // A panel has no parent element, so parent stays null for it. The check further down lets only
    // panels through like that.
    parent = hp ? hp->shared_from_this() : nullptr;
    auto link = ListFindLink(*list, h);
    // Picks the gap on one side of the hovered row. With A, B, C, D stored and C hovered, 0 means
    // the gap between B and C, index 2; otherwise it is the gap between C and D, index 3. At
    // either end of the list the missing neighbour stays null.
    if (selectingNodeBefore == 0) {
      top = hovered;
      bottom = link != list->begin() ? *std::prev(link) : nullptr;
    } else {
      bottom = hovered;
      top = std::next(link) != list->end() ? *std::next(link) : nullptr;
      position++;
    }
    const int32_t own = ListGetObjectIndex(*list, s);
    // The index must hold after the selected element has been taken out of the list. Moving A from
    // A, B, C, D into the gap below C gives 2 - 1 = 1, that is B, A, C, D. An element from another
    // list, or one stored after the hovered row, needs no correction.
    if (own >= 0 && own < ListGetObjectIndex(*list, h)) position--;
  } else {
    auto* group = dynamic_cast<TLayersGroup*>(h);
    auto* raster = dynamic_cast<TBaseBitmapLayer*>(s);
    // An empty group has no layer row to hover, so the group itself becomes the target at index 0.
    // Both tile sizes must agree and the group must be in the same panel.
    if ((Is(s, ActiveBitmapLayer) || Is(s, ActiveSplinesLayer)) && group &&
        group->Layers->empty() && raster && group->tileSize == raster->tileSize &&
        SamePanel(s, h)) {
      top = hovered;
      parent = hovered;
      position = 0;
    } else {
      return ResetMarkedMouseOverNodes();
    }
  }
  if (!parent && !dynamic_cast<TSuperPanel*>(h)) return ResetMarkedMouseOverNodes();
  // The same gap can be reached from the row above or the row below it. The lines are then right
  // already and only the index is stored again, which avoids redrawing on each move of the mouse.
  if (top == MarkedElementTop && bottom == MarkedElementBottom) {
    markedElementPos = position;
    return 0;
  }
  ShowDropLines(MarkedElementTop, false, false);
  ShowDropLines(MarkedElementBottom, false, false);
  MarkedElementTop = top;
  MarkedElementBottom = bottom;
  // For a panel the hovered panel stands in as the parent, because ManageTreeEvent takes a null
  // mark to mean that no drop is waiting.
  MarkedElementParent = parent ? parent : hovered;
  markedElementPos = position;
  // A gap next to the selected element would leave it where it is, so it is not offered.
  if (top.get() == s || bottom.get() == s) return ResetMarkedMouseOverNodes();
  // One line marks the gap: on the upper edge of the row below it or, if the gap is the lowest
  // one, on the lower edge of the row above.
  if (bottom)
    ShowDropLines(bottom, true, false);
  else if (top)
    ShowDropLines(top, false, true);
  return 0;
}

// ---- hooks ----

void InstallElementsWindowHooks() {
  // The window is looked up at each call, so the hooks can be installed before it exists and do
  // nothing while it is absent.
  UpdateTreeHook = [](int32_t flag) {
    if (GGtreeView) GGtreeView->UpdateTree(flag);
  };
  MoveNodeHook = [](TElementNode* node, TElementNode* parent, int32_t index) {
    if (GGtreeView) GGtreeView->MoveNode(node, parent, index);
  };
  RemoveNodeHook = [](TElementNode* node, int32_t flag) {
    if (GGtreeView) GGtreeView->RemoveNode(node, flag);
  };
  RefreshTreeHook = [] {
    if (GGtreeView) GGtreeView->RefreshTree();
  };
  UpdateLayersClippingHook = UpdateLayersClipping;
  ShowLayerClippingInRow = [](TSuperBitmapLayer& layer) {
    const TgtNodeRef row = ElementRow(&layer);
    auto* label =
        row ? dynamic_cast<TPixmapTextPanelWithExtraPixmap*>(row->Gadget3.get()) : nullptr;
    const int32_t clipped = LayerShowsClipping(layer) ? 1 : 0;
    // A label that already shows the right state is left alone, which saves a redraw for each
    // layer whose clipping did not change.
    if (!label || label->useExtraPixmap == clipped) return;
    label->SetUseExtraPixmap(clipped);
    label->SetTextColor(label->R, label->G, label->B);  // redraws with the mark
  };
  ShowSelectedLayerClipping = [] {
    if (!GGtreeView) return;
    auto* shown = dynamic_cast<TParametersLayer*>(GGtreeView->SelectedParametersGroup.get());
    auto* layer = dynamic_cast<TSuperBitmapLayer*>(SelectedElement.get());
    auto* button = shown ? dynamic_cast<TImageButton*>(shown->IBclipping.get()) : nullptr;
    // A disabled button is left as it is; setting a look here would make it take presses again.
    if (!layer || !button || button->state == TImageButton::DISABLED) return;
    SetLook(shown->IBclipping,
            LayerShowsClipping(*layer) ? TImageButton::ACTIVE : TImageButton::NORMAL);
  };
}

namespace {

// A button of the window that is neither pressed nor disabled.
bool ButtonNormal(const TGadgetRef& button) {
  // Image buttons are judged by their state, which also rules out a pressed one; other gadgets
  // only by whether they are disabled.
  if (!button) return false;
  if (auto* image = dynamic_cast<TImageButton*>(button.get()))
    return image->state == TImageButton::NORMAL;
  return !button->Disabled();
}

// A button of the window; a press carries the window's group and happens
// only while the button takes presses.
TCommand ButtonCommand(std::string name, TGadgetRef TGGtreeView::*button) {
  TCommand command;
  command.name = std::move(name);
  // The button is kept as a member pointer and resolved at each call, so a command may be
  // registered before the window is made. The get() is needed because shared_ptr has no ->*
  // operator.
  command.enabled = [button] { return GGtreeView && ButtonNormal(GGtreeView.get()->*button); };
  command.run = [button] {
    // Tested again, since run can be called without enabled having been asked.
    if (GGtreeView && ButtonNormal(GGtreeView.get()->*button))
      PressControl(GGtreeView.get()->*button, GGtreeView);
  };
  command.gadget = [button]() -> TGadgetRef {
    return GGtreeView ? GGtreeView.get()->*button : nullptr;
  };
  return command;
}

// The clipping button of a layer parameters panel, while it takes presses
// (it is pressed when the layer clips, disabled on a hi-res layer).
TCommand ClippingCommand(std::string name, std::shared_ptr<TGadgetsGroup> TGGtreeView::*panel) {
  const auto button = [panel]() -> TGadgetRef {
    auto* layerPanel =
        GGtreeView ? dynamic_cast<TParametersLayer*>((GGtreeView.get()->*panel).get()) : nullptr;
    return layerPanel ? layerPanel->IBclipping : nullptr;
  };
  const auto takesPresses = [button] {
    auto* image = dynamic_cast<TImageButton*>(button().get());
    // Unlike ButtonNormal this accepts the pressed state, so that a press can also turn clipping
    // off.
    return image && image->state != TImageButton::DISABLED;
  };
  TCommand command;
  command.name = std::move(name);
  command.enabled = takesPresses;
  command.run = [panel, button, takesPresses] {
    // takesPresses is false without a window, so GGtreeView is set when it is dereferenced. The
    // press carries the parameter panel as its group, not the window.
    if (takesPresses()) PressControl(button(), GGtreeView.get()->*panel);
  };
  command.gadget = button;
  return command;
}

}  // namespace

void RegisterElementsCommands() {
  // Bitmap and splines layers have separate parameter panels, each with its own clipping button,
  // hence two commands.
  RegisterCommand(
      ClippingCommand("elements.clip-bitmap-layer", &TGGtreeView::ParametersBitmapLayer));
  RegisterCommand(
      ClippingCommand("elements.clip-splines-layer", &TGGtreeView::ParametersSplinesLayer));
  RegisterCommand(ButtonCommand("elements.copy", &TGGtreeView::BCopyElement));
  RegisterCommand(ButtonCommand("elements.cut", &TGGtreeView::BCutElement));
  RegisterCommand(ButtonCommand("elements.paste", &TGGtreeView::BPasteElement));
  RegisterCommand(ButtonCommand("elements.merge", &TGGtreeView::BMergeElement));
}
