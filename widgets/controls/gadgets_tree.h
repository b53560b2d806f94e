// The panel-built tree view behind the Elements window: every row is a panel
// of controls placed at an indentation that follows its depth, with a +/-
// marker that folds its children, inside a scroll panel. Every control of a
// row carries a TgtEvent in its extra; that is how the tree and the main
// loop recognise row events. The tree reports nothing itself: its rows'
// controls report, and the routing hands those reports (whose extra is the
// TgtEvent) to the tree's ManageEvent, by then with the selection updated.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/events.h"
#include "platform/gadgets.h"

class TGadgetsGroup;
class TGadgetsTree;
class TgtNode;
using TgtNodeRef = std::shared_ptr<TgtNode>;

// The extra of every row control.
class TgtEvent : public TObject {
 public:
  std::weak_ptr<TGadgetsTree> GadgetsTree;
  std::weak_ptr<TgtNode> Node;  // the row; empty for the marker controls
  int32_t nodeSelector = 0;     // 1: clicking the control selects the row
  int32_t marker = 0;           // 1: the marker area or the marker
};

class TgtNode : public TObject, public std::enable_shared_from_this<TgtNode> {
 public:
  TGadgetsTree* GadgetsTree = nullptr;
  TgtNode* Parent = nullptr;  // null for the root
  std::vector<TgtNodeRef> Kids;
  int32_t id = 0;  // place among its siblings
  int32_t depth = 0;
  int32_t kidsExpanded = 0;
  TGadgetRef Group;  // the row panel
  std::vector<TGadgetRef> Gadgets;
  TGadgetRef Gadget1, Gadget2, Gadget3;  // kept by the owner for direct access
  // 10 x 2 drop markers at the row's top and bottom, hidden; the owner shows
  // one while dragging.
  TGadgetRef MouseOverMarkerUp, MouseOverMarkerDown;
  TGadgetRef MarkerArea;  // left of the row, markerAreaWidth wide
  TGadgetRef Marker;      // the +/- image, vertically centred
  TObjectRef Extra;       // the owner's object (the document element)
  int32_t redText = 0, greenText = 0, blueText = 0;
  int32_t redTextSelected = 255, greenTextSelected = 255, blueTextSelected = 255;
  int32_t redBack = 255, greenBack = 255, blueBack = 255;
  int32_t redBackSelected = 0, greenBackSelected = 0, blueBackSelected = 128;

  // Places a control made in the row panel: anchored left and top; flag 1
  // centres it vertically; flag 2 makes a click on it select the row. The
  // row panel widens to hold it. Returns the control.
  TGadgetRef AddGadget(const TGadgetRef& control, int32_t flags);
  void MarkAsSelected();
  void MarkAsUnselected();
  void SetBackColor();
  void Redraw();
  // Depth-first search of the subtree; found becomes 1.
  void FindKid(const TgtNode* node, int32_t& found) const;
  // Frees the row's controls and its whole subtree.
  void RemoveData();

 private:
  void PaintRow(int32_t rBack, int32_t gBack, int32_t bBack, int32_t rText, int32_t gText,
                int32_t bText);
};

class TGadgetsTree : public TObject, public std::enable_shared_from_this<TGadgetsTree> {
 public:
  TGadgetRef ContainerPanel;
  TGadgetRef ScrollPanel;
  TGadgetRef Panel;  // the scroll panel's client; every row lives in it
  TgtNodeRef Root;
  TgtNodeRef SelectedNode;
  TPixmapRef PixmapKidsExpanded, PixmapKidsCollapsed;
  int32_t markerAreaWidth = 20;
  int32_t xBorderOffset = 10, yBorderOffset = 10;
  int32_t rBack = 255, gBack = 255, bBack = 255;
  int32_t rBackSelected = 0, gBackSelected = 0, bBackSelected = 128;
  int32_t rText = 0, gText = 0, bText = 0;
  int32_t rTextSelected = 255, gTextSelected = 255, bTextSelected = 255;
  int32_t nodesWidth = 0, nodesHeight = 0;
  int32_t skipSelectingNode = 0;
  // Set by the main loop's routing: the row under the pointer and whether
  // the pointer is in its upper half (the owner reads both for dragging).
  TgtNodeRef MouseOverNode;
  int32_t selectingNodeBefore = 0;
  // The group the tree's row reports go to.
  std::weak_ptr<TGadgetsGroup> Owner;

  ~TGadgetsTree() override;
  // A row's report, routed here by the main loop: the owner's ManageEvent.
  virtual int32_t ManageEvent(const TEventRef& event);

  void SetBackColors(int32_t r, int32_t g, int32_t b, int32_t rSelected, int32_t gSelected,
                     int32_t bSelected);
  void SetTextColors(int32_t r, int32_t g, int32_t b, int32_t rSelected, int32_t gSelected,
                     int32_t bSelected);
  void SetOffsets(int32_t markerWidth, int32_t xOffset, int32_t yOffset);

  // Inserts among the parent's kids at position (clamped to 0..count) and
  // renumbers the siblings.
  void AddNodeToList(const TgtNodeRef& node, int32_t position);
  void RemoveNode(const TgtNodeRef& node, int32_t refresh);
  // Every row removed (no refresh), no selection.
  void Clear();
  void MoveNode(const TgtNodeRef& node, const TgtNodeRef& newParent, int32_t position);
  // Paints the row selected and the previous one not; emits nothing.
  void SelectNode(const TgtNodeRef& node);
  void FocusNodeView(const TgtNodeRef& node);
  // Lays every row out again and sizes the scrolled panel to them.
  void Refresh();
  int32_t RefreshNode(TgtNode* node);
  void ExpandNodeKids(TgtNode* node);
  void ExpandNodeParents(TgtNode* node);
  void HideKids(TgtNode* node);

 protected:
  void RegisterHook();

 private:
  static TEventRef EventHook(const TEventRef& event, TObject* context);
  void OnEvent(const TEventRef& event);
  bool hooked = false;
};

class TGadgetsTreeB : public TGadgetsTree {
 public:
  // Builds the tree into this object (made by make_shared, possibly as a
  // derived class): the container at (x, y, w, h) anchored on every edge,
  // the scroll panel filling it, the invisible root, the marker images.
  std::shared_ptr<TGadgetsTreeB> MakeGadgetsTreeB(int32_t x, int32_t y, int32_t w, int32_t h,
                                                  TGadget* group, const TPixmapRef& pixmapExpanded,
                                                  const TPixmapRef& pixmapCollapsed);
  // A new row under parent at position; the owner adds its controls with
  // AddGadget and then calls Refresh.
  TgtNodeRef AddNode(int32_t rowHeight, const TgtNodeRef& parent, int32_t position,
                     const TObjectRef& extra);
};
