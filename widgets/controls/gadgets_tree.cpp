/*
 * Keeps a tree of rows and lays it out as a flat list of panels inside one scrolled panel. Nesting
 * exists only in Kids and Parent; Refresh turns it into positions, visibility and the scroll size,
 * so changes to the structure or to expansion show only after it runs. Each row control carries a
 * TgtEvent in its extra, and selection, hover tracking and report routing all find the row and
 * tree through it. Colours and offsets are best set before rows are added, since AddNode copies
 * the colours into each row.
 */
#include "widgets/controls/gadgets_tree.h"

#include <algorithm>

#include "widgets/base/event_routing.h"
#include "widgets/base/gadgets_group.h"
#include "widgets/base/own_widget.h"
#include "widgets/controls/pixmap_text_panel.h"

namespace {

void AnchorLeftTop(TGadget* gadget) {
  gadget->SetLayout(EDGE_ALIGNED, EDGE_FREE, EDGE_ALIGNED, EDGE_FREE);
}

// An own widget is taken down through its Cleanup, any other gadget by a plain Free.
void FreeControl(const TGadgetRef& gadget) {
  if (!gadget) return;
  if (auto* widget = dynamic_cast<TOwnWidget*>(gadget.get()))
    widget->Cleanup();
  else
    gadget->Free();
}

// A node's id is its index among its siblings, which MoveNode relies on, so every change to a Kids
// list has to end with this.
void Renumber(std::vector<TgtNodeRef>& kids) {
  for (size_t i = 0; i < kids.size(); i++) kids[i]->id = static_cast<int32_t>(i);
}

void SetDepths(TgtNode* node, int32_t depth) {
  node->depth = depth;
  for (const TgtNodeRef& kid : node->Kids) SetDepths(kid.get(), depth + 1);
}

}  // namespace

// ---- rows ----

TGadgetRef TgtNode::AddGadget(const TGadgetRef& control, int32_t flags) {
  // The row's Group must exist, and the control should already have its X and size, because the
  // row's width is worked out from them here.
  if (!control) return control;
  AnchorLeftTop(control.get());
  // Flag 1 centres the control vertically: a height of 16 in a row of 24 puts it at y 4.
  if (flags & 1)
    control->SetShape(control->X(), (Group->Height() - control->Height()) / 2, control->Width(),
                      control->Height());
  const int32_t right = control->X() + control->Width();
  // A row only widens: a control at x 20 with width 60 needs 80. The hover lines are stretched
  // along with it.
  if (Group->Width() < right) {
    Group->SetShape(Group->X(), Group->Y(), right, Group->Height());
    for (const TGadgetRef& m : {MouseOverMarkerUp, MouseOverMarkerDown})
      if (m) m->SetShape(m->X(), m->Y(), right, m->Height());
  }
  // This replaces whatever the control had in extra. Each control gets its own event because flag
  // 2, which lets it select the row, is set per control; the references are weak, so a control
  // does not keep its row or tree alive.
  auto rowEvent = std::make_shared<TgtEvent>();
  if (GadgetsTree) rowEvent->GadgetsTree = GadgetsTree->weak_from_this();
  rowEvent->Node = weak_from_this();
  rowEvent->nodeSelector = flags & 2 ? 1 : 0;
  control->extra = rowEvent;
  Gadgets.push_back(control);
  return control;
}

// Only text controls take the row's colours; other gadgets in the row keep their own. A
// TPixmapTextPanel is a wrapper, so its background is set on its inner Panel.
void TgtNode::PaintRow(int32_t rB, int32_t gB, int32_t bB, int32_t rT, int32_t gT, int32_t bT) {
  if (Group) Group->SetColor(rB, gB, bB);
  for (const TGadgetRef& gadget : Gadgets) {
    if (auto* label = dynamic_cast<TPixmapTextPanel*>(gadget.get())) {
      label->Panel->SetColor(rB, gB, bB);
      label->SetTextColor(rT, gT, bT);
    } else if (gadget->kind == GADGET_LABEL) {
      gadget->SetColor(rB, gB, bB);
      gadget->SetTextColor(rT, gT, bT);
    }
  }
}

void TgtNode::MarkAsSelected() {
  PaintRow(redBackSelected, greenBackSelected, blueBackSelected, redTextSelected, greenTextSelected,
           blueTextSelected);
}

void TgtNode::MarkAsUnselected() {
  PaintRow(redBack, greenBack, blueBack, redText, greenText, blueText);
}

void TgtNode::SetBackColor() {
  if (Group) Group->SetColor(redBack, greenBack, blueBack);
}

void TgtNode::Redraw() {
  for (const TGadgetRef& g : {Group, MarkerArea, Marker})
    if (g) g->Redraw();
  for (const TGadgetRef& gadget : Gadgets) gadget->Redraw();
}

// Searches below this node, not the node itself. The caller must set found to 0 first, as a
// nonzero value stops the search at once.
void TgtNode::FindKid(const TgtNode* node, int32_t& found) const {
  for (const TgtNodeRef& kid : Kids) {
    if (found) return;
    if (kid.get() == node) {
      found = 1;
      return;
    }
    kid->FindKid(node, found);
  }
}

// Works from the deepest rows up and frees the controls before the Group that holds them. Marker
// and the hover lines are children of MarkerArea and Group, so their references are just dropped.
// The node stays in its parent's list, which RemoveNode deals with.
void TgtNode::RemoveData() {
  for (const TgtNodeRef& kid : Kids) kid->RemoveData();
  Kids.clear();
  for (const TGadgetRef& gadget : Gadgets) FreeControl(gadget);
  Gadgets.clear();
  Gadget1 = Gadget2 = Gadget3 = nullptr;
  for (const TGadgetRef& g : {Group, MarkerArea}) FreeControl(g);
  Group = MarkerArea = Marker = MouseOverMarkerUp = MouseOverMarkerDown = nullptr;
  Extra = nullptr;
}

// ---- the tree ----

TGadgetsTree::~TGadgetsTree() {
  // The hook was registered with a raw pointer to this tree, so it must not outlive it.
  if (hooked) RemoveEmitEventHook(&TGadgetsTree::EventHook, this);
}

int32_t TGadgetsTree::ManageEvent(const TEventRef& event) {
  if (auto owner = Owner.lock()) return owner->ManageEvent(event);
  return 0;
}

namespace {

// The tree whose hover row the last pointer move set.
std::weak_ptr<TGadgetsTree> HoveredTree;

// A pointer move over a row makes it its tree's hover row, with whether the
// pointer is in the row's upper half; a move elsewhere or a leave of the row
// clears it.
bool TrackTreeHover(const TEventRef& event, const TGadgetRef& source) {
  // Marker events name a tree but no node, so moving onto an expansion marker counts as leaving
  // the rows.
  auto rowEvent = source ? std::dynamic_pointer_cast<TgtEvent>(source->extra) : nullptr;
  TgtNodeRef node = rowEvent ? rowEvent->Node.lock() : nullptr;
  std::shared_ptr<TGadgetsTree> tree = rowEvent ? rowEvent->GadgetsTree.lock() : nullptr;
  if (event->id == EVENT_MOUSE_MOVE) {
    if (node && tree) {
      tree->MouseOverNode = node;
      // The height is that of the control under the pointer: at 20 high, y 0 to 10 counts as the
      // upper half.
      tree->selectingNodeBefore = event->y <= source->Height() / 2 ? 1 : 0;
      // A later move outside any row carries no tree, so the last one is remembered here to have
      // its hover row cleared.
      HoveredTree = tree;
    } else if (auto last = HoveredTree.lock()) {
      last->MouseOverNode = nullptr;
    }
  } else if (node && tree) {
    tree->MouseOverNode = nullptr;
  }
  return false;
}

// A row control's report carries the row event as its extra, which names
// the tree.
bool RouteRowReport(const TEventRef& event, const TGadgetRef&) {
  auto rowEvent = std::dynamic_pointer_cast<TgtEvent>(event->extra);
  if (!rowEvent) return false;
  // The report counts as handled even if the tree is already gone.
  if (auto tree = rowEvent->GadgetsTree.lock()) tree->ManageEvent(event);
  return true;
}

}  // namespace

void TGadgetsTree::RegisterHook() {
  AddGadgetActionRoute(RouteRowReport);
  AddPointerRoute(TrackTreeHover);
  // The flag keeps this tree's own hook from being added twice and tells the destructor whether
  // there is one to remove.
  if (hooked) return;
  AddEmitEventHook(&TGadgetsTree::EventHook, this);
  hooked = true;
}

// Recolours the panels at once, but existing rows keep the colours they copied when they were
// added.
void TGadgetsTree::SetBackColors(int32_t r, int32_t g, int32_t b, int32_t rSelected,
                                 int32_t gSelected, int32_t bSelected) {
  rBack = r, gBack = g, bBack = b;
  rBackSelected = rSelected, gBackSelected = gSelected, bBackSelected = bSelected;
  if (ContainerPanel) ContainerPanel->SetColor(r, g, b);
  if (Panel) Panel->SetColor(r, g, b);
}

void TGadgetsTree::SetTextColors(int32_t r, int32_t g, int32_t b, int32_t rSelected,
                                 int32_t gSelected, int32_t bSelected) {
  rText = r, gText = g, bText = b;
  rTextSelected = rSelected, gTextSelected = gSelected, bTextSelected = bSelected;
}

void TGadgetsTree::SetOffsets(int32_t markerWidth, int32_t xOffset, int32_t yOffset) {
  markerAreaWidth = markerWidth;
  xBorderOffset = xOffset;
  yBorderOffset = yOffset;
  // The root's panel is the origin of the layout, so moving it shifts all the rows at the next
  // Refresh.
  if (Root && Root->Group) Root->Group->SetShape(xBorderOffset, yBorderOffset, 1, 1);
}

// Parent must be set beforehand, as it names the list to insert into. Positions out of range are
// clamped: with 3 kids, 7 appends and -1 puts the node first.
void TGadgetsTree::AddNodeToList(const TgtNodeRef& node, int32_t position) {
  TgtNode* parent = node->Parent;
  if (!parent) return;
  auto& kids = parent->Kids;
  position = std::clamp(position, 0, static_cast<int32_t>(kids.size()));
  kids.insert(kids.begin() + position, node);
  Renumber(kids);
}

void TGadgetsTree::RemoveNode(const TgtNodeRef& node, int32_t refresh) {
  if (!node || !node->Parent) return;
  const auto holds = [&](const TgtNodeRef& row) {
    if (!row) return false;
    int32_t found = row == node ? 1 : 0;
    if (!found) node->FindKid(row.get(), found);
    return found == 1;
  };
  // Selection and hover are dropped if they lie anywhere in the removed branch. This has to come
  // before RemoveData, which empties the Kids lists that the search walks.
  if (holds(SelectedNode)) SelectedNode = nullptr;
  if (holds(MouseOverNode)) MouseOverNode = nullptr;
  auto& siblings = node->Parent->Kids;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
  Renumber(siblings);
  node->Parent = nullptr;
  node->RemoveData();
  // With refresh 0 the remaining rows stay where they are, so that several removals can share one
  // Refresh by the caller.
  if (refresh == 1) Refresh();
}

void TGadgetsTree::Clear() {
  if (!Root) return;
  // Loops over a copy because RemoveNode erases from Root->Kids. The root stays, ready for new
  // rows, and the layout is not refreshed.
  for (const TgtNodeRef& kid : std::vector<TgtNodeRef>(Root->Kids)) RemoveNode(kid, 0);
  SelectedNode = nullptr;
}

// The position counts in the list without the node: moving A to 2 in A B C D gives B C A D. The
// caller has to refresh afterwards.
void TGadgetsTree::MoveNode(const TgtNodeRef& node, const TgtNodeRef& newParent, int32_t position) {
  if (!node || !newParent || !node->Parent) return;
  if (node->Parent == newParent.get() && node->id == position) return;
  auto& siblings = node->Parent->Kids;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
  // Within one parent, AddNodeToList renumbers the same list anyway.
  if (node->Parent != newParent.get()) Renumber(siblings);
  // The new parent must be in place before AddNodeToList, which reads it from the node.
  node->Parent = newParent.get();
  SetDepths(node.get(), newParent->depth + 1);
  AddNodeToList(node, position);
}

// Null clears the selection. Selecting the current node again repaints nothing.
void TGadgetsTree::SelectNode(const TgtNodeRef& node) {
  if (node == SelectedNode) return;
  if (node) node->MarkAsSelected();
  if (SelectedNode) SelectedNode->MarkAsUnselected();
  SelectedNode = node;
}

// A row hidden in a collapsed branch is left alone; to reach it, call ExpandNodeParents and
// Refresh first. The row's Y is the one from the last layout.
void TGadgetsTree::FocusNodeView(const TgtNodeRef& node) {
  if (!node || !node->Group || node->Group->Hidden() || !ScrollPanel) return;
  ScrollPanel->ScrollTo(ScrollPanel->ScrollX(), node->Group->Y());
}

void TGadgetsTree::Refresh() {
  if (!Root) return;
  // RefreshNode only ever raises nodesWidth, so without this reset the scroll width could not
  // shrink after a collapse or a removal.
  nodesWidth = 0;
  nodesHeight = RefreshNode(Root.get());
  if (ScrollPanel)
    ScrollPanel->SetScrollClientSize(nodesWidth + 2 * xBorderOffset,
                                     nodesHeight + 2 * yBorderOffset);
  if (ContainerPanel) ContainerPanel->Redraw();
}

// Places the rows below a node whose own panel is already in position, and returns the height of
// that panel plus the visible rows under it. With rows of 20, an expanded row at y 1 with two
// childless kids returns 60, so its next sibling starts at 61.
int32_t TGadgetsTree::RefreshNode(TgtNode* node) {
  const int32_t x0 = node->Group->X(), y0 = node->Group->Y();
  int32_t y = y0 + node->Group->Height();
  for (const TgtNodeRef& kid : node->Kids) {
    TGadget* area = kid->MarkerArea.get();
    TGadget* row = kid->Group.get();
    area->SetShape(x0, y, area->Width(), area->Height());
    // Each level moves right by the marker area: with x0 4 and a width of 16, the marker area is
    // at 4 and the row at 20, where the next level's marker areas begin.
    row->SetShape(x0 + markerAreaWidth, y, row->Width(), row->Height());
    // An earlier collapse may have hidden these panels.
    area->Show();
    row->Show();
    if (kid->Kids.empty()) {
      kid->Marker->Hide();
      y += row->Height();
    } else if (kid->kidsExpanded == 1) {
      kid->Marker->Show();
      kid->Marker->SetPixmap(PixmapKidsExpanded);
      y += RefreshNode(kid.get());
    } else {
      kid->Marker->Show();
      kid->Marker->SetPixmap(PixmapKidsCollapsed);
      // Panels of deeper rows are not children of this row's panel, so they must be hidden one by
      // one. Their kidsExpanded is kept, and reopening the row restores the branch as it was.
      HideKids(kid.get());
      y += row->Height();
    }
    nodesWidth = std::max(nodesWidth, row->X() + row->Width());
  }
  return y - y0;
}

void TGadgetsTree::ExpandNodeKids(TgtNode* node) {
  if (!node) return;
  node->kidsExpanded = 1;
  for (const TgtNodeRef& kid : node->Kids) ExpandNodeKids(kid.get());
}

// Includes the node itself, so its own kids open too.
void TGadgetsTree::ExpandNodeParents(TgtNode* node) {
  for (; node; node = node->Parent) node->kidsExpanded = 1;
}

void TGadgetsTree::HideKids(TgtNode* node) {
  for (const TgtNodeRef& kid : node->Kids) {
    kid->Group->Hide();
    kid->MarkerArea->Hide();
    HideKids(kid.get());
  }
}

TEventRef TGadgetsTree::EventHook(const TEventRef& event, TObject* context) {
  auto* tree = dynamic_cast<TGadgetsTree*>(context);
  if (!tree || !event) return event;
  // Holds the tree for the length of the call, in case handling the event releases the last other
  // reference to it.
  auto keep = tree->weak_from_this().lock();
  if (keep) tree->OnEvent(event);
  return event;
}

void TGadgetsTree::OnEvent(const TEventRef& event) {
  auto source = std::dynamic_pointer_cast<TGadget>(event->source);
  if (!source) return;
  if (source == ScrollPanel) {
    ScrollPanel->Redraw();
    return;
  }
  auto rowEvent = std::dynamic_pointer_cast<TgtEvent>(source->extra);
  // Every hooked tree sees every event, so rows of other trees are skipped here.
  if (!rowEvent || rowEvent->GadgetsTree.lock().get() != this) return;
  if (rowEvent->marker == 1) {
    if (event->id != EVENT_MOUSE_DOWN) return;
    // The row whose marker (or marker area) it is.
    std::vector<TgtNode*> stack{Root.get()};
    // A marker's event does not name its row, so the tree is searched for the node that owns the
    // panel, with a stack in place of recursion.
    while (!stack.empty()) {
      TgtNode* node = stack.back();
      stack.pop_back();
      for (auto it = node->Kids.rbegin(); it != node->Kids.rend(); ++it) {
        TgtNode* kid = it->get();
        if (kid->Marker == source || kid->MarkerArea == source) {
          // The marker of a childless row is hidden, but its area can still be the source; there
          // is nothing to toggle.
          if (kid->Kids.empty()) return;
          kid->kidsExpanded = kid->kidsExpanded ? 0 : 1;
          Refresh();
          return;
        }
        stack.push_back(kid);
      }
    }
    return;
  }
  TgtNodeRef node = rowEvent->Node.lock();
  if (!node || node->GadgetsTree != this) return;
  // Selection needs a control added with flag 2 and skipSelectingNode at 0. A press and a
  // control's action both count.
  if (rowEvent->nodeSelector == 1 && skipSelectingNode == 0 && node != SelectedNode &&
      (event->id == EVENT_MOUSE_DOWN || event->id == EVENT_GADGET_ACTION))
    SelectNode(node);
}

// ---- the Elements window's tree ----

std::shared_ptr<TGadgetsTreeB> TGadgetsTreeB::MakeGadgetsTreeB(int32_t x, int32_t y, int32_t w,
                                                               int32_t h, TGadget* group,
                                                               const TPixmapRef& pixmapExpanded,
                                                               const TPixmapRef& pixmapCollapsed) {
  // The tree object must already be owned by a shared_ptr, since the last line calls
  // shared_from_this. Colours and offsets set earlier are used from here on.
  ContainerPanel = CreatePanel(x, y, w, h, group);
  ContainerPanel->SetLayout(EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED);
  ContainerPanel->SetColor(rBack, gBack, bBack);
  ScrollPanel = CreateScrollPanel(0, 0, ContainerPanel->ClientWidth(),
                                  ContainerPanel->ClientHeight(), ContainerPanel.get());
  ScrollPanel->SetLayout(EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED);
  Panel = ScrollPanel->ScrollClient();
  Panel->SetColor(rBack, gBack, bBack);
  // The root is an invisible row without markers: its 1 by 1 panel gives RefreshNode a starting
  // point, and it is always expanded.
  Root = std::make_shared<TgtNode>();
  Root->GadgetsTree = this;
  Root->kidsExpanded = 1;
  Root->Group = CreatePanel(xBorderOffset, yBorderOffset, 1, 1, Panel.get());
  Root->Group->Hide();
  PixmapKidsExpanded = pixmapExpanded;
  PixmapKidsCollapsed = pixmapCollapsed;
  RegisterHook();
  return std::static_pointer_cast<TGadgetsTreeB>(shared_from_this());
}

TgtNodeRef TGadgetsTreeB::AddNode(int32_t rowHeight, const TgtNodeRef& parent, int32_t position,
                                  const TObjectRef& extra) {
  // Without a parent the row goes to the top level.
  TgtNodeRef p = parent ? parent : Root;
  auto node = std::make_shared<TgtNode>();
  node->GadgetsTree = this;
  // A plain pointer upwards; ownership runs down through Kids, so parent and kid do not keep each
  // other alive.
  node->Parent = p.get();
  node->depth = p->depth + 1;
  node->Extra = extra;
  node->redText = rText, node->greenText = gText, node->blueText = bText;
  node->redTextSelected = rTextSelected, node->greenTextSelected = gTextSelected;
  node->blueTextSelected = bTextSelected;
  node->redBack = rBack, node->greenBack = gBack, node->blueBack = bBack;
  node->redBackSelected = rBackSelected, node->greenBackSelected = gBackSelected;
  node->blueBackSelected = bBackSelected;

  // The row is a child of the scrolled panel, not of its parent's row, and stays at 0, 0 until
  // Refresh. Its width of 5 is a start that AddGadget extends.
  node->Group = CreatePanel(0, 0, 5, rowHeight, Panel.get());
  AnchorLeftTop(node->Group.get());
  node->SetBackColor();
  node->MarkerArea = CreatePanel(0, 0, markerAreaWidth, rowHeight, Panel.get());
  AnchorLeftTop(node->MarkerArea.get());
  // The expanded picture sets the marker's size for both states, so the collapsed one should match
  // it. Without a picture, 11 in a row of 20 puts the marker at y 4.
  const int32_t mw = PixmapKidsExpanded ? PixmapKidsExpanded->width : 11;
  const int32_t mh = PixmapKidsExpanded ? PixmapKidsExpanded->height : 11;
  node->Marker = CreatePanel(0, (rowHeight - mh) / 2, mw, mh, node->MarkerArea.get(), PANEL_ACTIVE);
  auto markerEvent = std::make_shared<TgtEvent>();
  markerEvent->GadgetsTree = weak_from_this();
  markerEvent->marker = 1;
  // The marker and the area around it share one event, so a press on either toggles the row.
  node->MarkerArea->extra = markerEvent;
  node->Marker->extra = markerEvent;
  for (int32_t i = 0; i < 2; i++) {
    TGadgetRef m = CreatePanel(0, i == 0 ? 0 : rowHeight - 2, 10, 2, node->Group.get());
    m->SetColor(rBackSelected, gBackSelected, bBackSelected);
    m->Hide();
    (i == 0 ? node->MouseOverMarkerUp : node->MouseOverMarkerDown) = m;
  }
  AddNodeToList(node, position);
  return node;
}
