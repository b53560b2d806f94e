// TGGtreeView: the content of the Elements window: the element tree of the
// board being edited with its buttons and the parameters panel of the
// selected element. Made by the application object; the shell rebuilds it
// when a board opens or closes (Init) and after the model changed the tree
// (UpdateTree).
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/base/gadgets_group.h"

class TElementNode;
class TGadgetsTree;

class TGGtreeView : public TGadgetsGroup {
 public:
  std::shared_ptr<TGadgetsTree> Tree;
  // The parameters panel shown now, and the panels by element kind.
  std::shared_ptr<TGadgetsGroup> SelectedParametersGroup;
  std::shared_ptr<TGadgetsGroup> ParametersBitmapLayer, ParametersSplinesLayer, ParametersPanel,
      ParametersPanelBorder;
  TGadgetRef BCopyElement, BCutElement, BPasteElement, BMergeElement;

  static std::shared_ptr<TGGtreeView> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                           TGadget* parent);
  // Rebuilds the window for the board being edited (empty without one).
  virtual int32_t Init();
  // Rebuilds the tree rows; eyeIcons 1 also refreshes the visibility icons.
  virtual int32_t UpdateTree(int32_t eyeIcons);
  // One element's row moved under its parent's row to an index, one row
  // removed, the tree redrawn.
  virtual int32_t MoveNode(TElementNode* node, TElementNode* parentNode, int32_t index);
  virtual int32_t RemoveNode(TElementNode* node, int32_t flag);
  virtual int32_t RefreshTree();
  // The hover highlight of the row under the pointer, once per logic step.
  virtual int32_t TreeNodesMouseOverLogic();
};

extern std::shared_ptr<TGGtreeView> GGtreeView;

// The commands of the window's buttons ("elements.copy", "elements.cut",
// "elements.paste", "elements.merge"): each presses its button while it
// takes presses. Called by the panels' initialiser.
void RegisterElementsCommands();

// 1: a deleted mask, splines layer or bitmap layer is written to a temporary
// file first, so its removal can be undone (start-up sets it).
extern int32_t SaveDeletedElementData;
