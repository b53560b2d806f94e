// TGGtreeView: the content of the Elements window: the element tree of the
// board being edited, the seven element buttons, the Add row and the
// parameters panel of the selected element. Made by the application
// object; the shell rebuilds it when a board opens or closes (Init) and the
// model reaches it through the element-tree hooks (InstallElementsWindowHooks).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "document/element_base.h"
#include "platform/events.h"
#include "widgets/base/gadgets_group.h"
#include "widgets/controls/gadgets_tree.h"

class TParametersBase;

// What an element keeps of its tree row: the row itself, and the element
// for the row (a row's Extra), both weak so neither keeps the other alive.
class TElementTreeNode : public TElementNode, public TObject {
 public:
  std::weak_ptr<TLayerElement> Element;
  std::weak_ptr<TgtNode> Row;
};

// The element a row shows, or null.
TLayerElementRef RowElement(const TgtNode* row);
// The row of an element, or null.
TgtNodeRef ElementRow(const TLayerElement* element);

class TGGtreeView : public TGadgetsGroup {
 public:
  std::shared_ptr<TGadgetsTreeB> Tree;
  int32_t nodeHeight = 18;
  TGadgetRef BMoveUpElement, BMoveDownElement, BCopyElement, BCutElement, BPasteElement,
      BMergeElement, BDeleteElement;
  TGadgetRef ButtonsStrip;
  TGadgetRef CBElementKind;
  TGadgetRef BAddElement;
  std::shared_ptr<TGadgetsGroup> ParametersPanel, ParametersPanelBorder, ParametersLayersGroup,
      ParametersBitmapLayer, ParametersSplinesLayer, ParametersMaskLayer, ParametersTextsGroup,
      ParametersText, ParametersPosesGroup, ParametersPose, ParametersPerspectivesGroup,
      ParametersPerspective;
  // The parameters panel shown now, or null.
  std::shared_ptr<TGadgetsGroup> SelectedParametersGroup;
  // The drop state while rows are dragged with Ctrl held.
  TgtNodeRef MouseOverNode;
  TLayerElementRef MarkedElementTop, MarkedElementBottom;
  int32_t selectingNodeBefore = 0;
  TLayerElementRef MarkedElementParent;
  int32_t markedElementPos = 0;

  static std::shared_ptr<TGGtreeView> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                           TGadget* parent);
  // Rebuilds the window for the board being edited (empty without one).
  virtual int32_t Init();
  // Makes the rows still missing; eyeIcons 1 also refreshes the eye icons.
  virtual int32_t UpdateTree(int32_t eyeIcons);
  // One element's row moved under its parent's row to an index, one row
  // removed (with the Node of every element below it), the tree redrawn.
  virtual int32_t MoveNode(TElementNode* node, TElementNode* parentNode, int32_t index);
  virtual int32_t RemoveNode(TElementNode* node, int32_t flag);
  virtual int32_t RefreshTree();
  // The drop marks while a row is dragged with the left Ctrl key held; run
  // once per logic step while an element is selected.
  virtual int32_t TreeNodesMouseOverLogic();
  virtual int32_t ResetMarkedMouseOverNodes();
  int32_t ManageEvent(const TEventRef& event) override;
  int32_t UpdateGadgets() override;
  // Shows the selection when it is not the one the window showed last (the
  // model selected by itself: a layer added, a pose or a panel picked on
  // the board, an undo): the shell's logic step calls it, so such a change
  // reaches the tree, the parameters panel and the Tools window as a click
  // on its row does.
  int32_t ShowChangedSelection();
  // The Add combo's items for the selection (add_element_combo.cpp).
  virtual int32_t UpdateComboBox();

  int32_t UpdateTreeEyeIcons();
  int32_t SetGreyedEyeIconForKids(TgtNode* node);
  int32_t SetGreyedEyeIconForClippedLayersA(TLayerElement* element);
  int32_t SetGreyedEyeIconForClippedlayers(TLayerElement* base);
  TgtNodeRef AddElementTreeNode(const TgtNodeRef& parent, int32_t position, int32_t iconId,
                                const std::string& name, const TLayerElementRef& element,
                                const TColorRef& background, const TColorRef& textColor);

 private:
  int32_t ManageTreeEvent(const TEventRef& event, TgtNode* row);
  void ToggleEye(TgtNode* row, TLayerElement* element);
  void SelectRow(TLayerElement* element);
  void AddPanelRows(const TLayerElementRef& panelElement, int32_t position);
  void ShowParametersPanel(const std::shared_ptr<TGadgetsGroup>& panel);
  // Creates one element of the kind of the chosen combo item.
  void AddElementOfChosenKind();
  void ClearRows();
  bool SelectionShown() const;
  // The selection UpdateGadgets showed last; nothing shown yet is told
  // apart from nothing selected.
  std::weak_ptr<TLayerElement> shownSelection;
  bool shownNothing = false;
};

extern std::shared_ptr<TGGtreeView> GGtreeView;

// Points the model's tree hooks (UpdateTreeHook, MoveNodeHook,
// RemoveNodeHook, RefreshTreeHook) and UpdateLayersClippingHook at the
// window; the shell calls it at start-up, tests after making the window.
void InstallElementsWindowHooks();

// The commands of the window's buttons ("elements.copy", "elements.cut",
// "elements.paste", "elements.merge"): each presses its button while it
// takes presses. Called by the panels' initialiser.
void RegisterElementsCommands();

// 1: a deleted element's pixels are written to a temporary file first, so
// the pixels need not stay in memory until the removal is undone (start-up
// sets it).
extern int32_t SaveDeletedElementData;
