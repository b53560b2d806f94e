// The panel-built tree: row order and layout, folding, selection by clicks,
// hover tracking through the routing, and removing a row from inside the
// handler of its own control.
#include "widgets/controls/gadgets_tree.h"

#include "widgets/base/interface_images.h"
#include "widgets/controls/image_button.h"
#include "widgets_test_setup.h"

namespace {

class GadgetsTree : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    expanded = TPixmap::Create(11, 11, PF_RGBA8888);
    expanded->ClearPixels(0xFF000000u);
    collapsed = TPixmap::Create(11, 11, PF_RGBA8888);
    collapsed->ClearPixels(0xFFFFFFFFu);
    tree = std::make_shared<TGadgetsTreeB>();
    tree->MakeGadgetsTreeB(0, 0, 300, 250, window.get(), expanded, collapsed);
    tree->SetOffsets(16, 5, 10);
    tree->Owner = owner;
  }
  void TearDown() override {
    tree.reset();
    WidgetTest::TearDown();
  }
  // A row with a selecting label named `name` and an eye button.
  TgtNodeRef Row(const TgtNodeRef& parent, int32_t position, const std::string& name) {
    TgtNodeRef node = tree->AddNode(18, parent, position, nullptr);
    auto eye =
        TImageButton::Make(IconsEye->Copy(), 3, 0, 16, 16, node->Group.get(), 0, nullptr, "");
    node->Gadget1 = node->AddGadget(eye, 1);
    node->Gadget3 = node->AddGadget(CreateLabel(name, 24, 0, 80, 18, node->Group.get()), 2);
    return node;
  }
  std::vector<std::string> Names(const TgtNodeRef& parent) {
    std::vector<std::string> names;
    for (const TgtNodeRef& kid : (parent ? parent : tree->Root)->Kids) {
      names.push_back(kid->Gadget3->Text());
      EXPECT_EQ(kid->id, int32_t(names.size() - 1));
    }
    return names;
  }
  TPixmapRef expanded, collapsed;
  std::shared_ptr<TGadgetsTreeB> tree;
};

TEST_F(GadgetsTree, RowsKeepTheirOrderAndLayOutByDepth) {
  TgtNodeRef panel = Row(nullptr, 0, "Panel");
  TgtNodeRef group = Row(panel, 0, "Group");
  TgtNodeRef top = Row(group, 0, "Top");
  Row(group, 99, "Last");   // beyond the count: appended
  Row(group, -4, "First");  // negative: first
  Row(group, 1, "Second");
  EXPECT_EQ(Names(group), (std::vector<std::string>{"First", "Second", "Top", "Last"}));
  EXPECT_EQ(top->depth, 3);
  tree->ExpandNodeKids(tree->Root.get());
  tree->Refresh();
  // The first level starts one pixel below the root; rows follow each other.
  EXPECT_EQ(panel->MarkerArea->X(), 5);
  EXPECT_EQ(panel->Group->X(), 5 + 16);
  EXPECT_EQ(panel->Group->Y(), 11);
  EXPECT_EQ(group->Group->X(), 5 + 2 * 16);
  EXPECT_EQ(group->Group->Y(), 29);
  EXPECT_EQ(group->kidsExpanded, 1);
  EXPECT_EQ(tree->nodesHeight, 1 + 6 * 18);
  EXPECT_EQ(tree->nodesWidth, 5 + 3 * 16 + 104);  // the deepest row's right edge
  EXPECT_EQ(panel->Marker->Pixmap(), expanded);
  EXPECT_TRUE(top->Marker->Hidden());
  EXPECT_EQ(panel->Group->Width(), 104);  // widened to the label's right edge

  tree->MoveNode(top, panel, 0);
  EXPECT_EQ(Names(panel), (std::vector<std::string>{"Top", "Group"}));
  EXPECT_EQ(Names(group), (std::vector<std::string>{"First", "Second", "Last"}));
  EXPECT_EQ(top->depth, 2);
}

TEST_F(GadgetsTree, FoldingHidesTheSubtreeAndMovesTheRowsBelowUp) {
  TgtNodeRef a = Row(nullptr, 0, "A");
  TgtNodeRef a1 = Row(a, 0, "A1");
  TgtNodeRef a11 = Row(a1, 0, "A11");
  TgtNodeRef b = Row(nullptr, 1, "B");
  tree->ExpandNodeKids(tree->Root.get());
  tree->Refresh();
  EXPECT_EQ(b->Group->Y(), 11 + 3 * 18);
  // A click on A's marker folds it; the row is not selected by it.
  SimulateMousePress(a->Marker.get(), 1, 3, 3);
  Pump();
  EXPECT_EQ(a->kidsExpanded, 0);
  EXPECT_EQ(a->Marker->Pixmap(), collapsed);
  EXPECT_TRUE(a1->Group->Hidden());
  EXPECT_TRUE(a11->MarkerArea->Hidden());
  EXPECT_EQ(b->Group->Y(), 11 + 18);
  EXPECT_EQ(tree->SelectedNode, nullptr);
  SimulateMousePress(a->Marker.get(), 1, 3, 3);
  EXPECT_EQ(b->Group->Y(), 11 + 3 * 18);
  EXPECT_FALSE(a11->Group->Hidden());
  tree->ExpandNodeParents(a11.get());
  EXPECT_EQ(a1->kidsExpanded, 1);
}

TEST_F(GadgetsTree, ClicksSelectRowsAndReachTheOwnerAfterwards) {
  TgtNodeRef a = Row(nullptr, 0, "A");
  TgtNodeRef b = Row(nullptr, 1, "B");
  tree->Refresh();
  // The eye button does not select (flag 1 only); its report still arrives.
  SimulateMousePress(a->Gadget1.get(), 1, 3, 3);
  SimulateMouseRelease(a->Gadget1.get(), 1, 3, 3);
  Pump();
  EXPECT_EQ(tree->SelectedNode, nullptr);
  ASSERT_EQ(OwnerReports().size(), 1u);
  auto rowEvent = std::dynamic_pointer_cast<TgtEvent>(OwnerReports()[0]->extra);
  ASSERT_TRUE(rowEvent);
  EXPECT_EQ(rowEvent->Node.lock(), a);

  // A selecting control's action selects its row; emitted as a label would.
  EmitEvent(TEvent::Make(EVENT_GADGET_ACTION, b->Gadget3, 0, 0, 0, 0, b->Gadget3->extra));
  EXPECT_EQ(tree->SelectedNode, b);
  tree->skipSelectingNode = 1;
  EmitEvent(TEvent::Make(EVENT_GADGET_ACTION, a->Gadget3, 0, 0, 0, 0, a->Gadget3->extra));
  EXPECT_EQ(tree->SelectedNode, b);
  tree->skipSelectingNode = 0;
  tree->SelectNode(a);
  EXPECT_EQ(tree->SelectedNode, a);
  Pump();
  EXPECT_EQ(OwnerReports().size(), 3u);  // the two label actions reached the owner
}

TEST_F(GadgetsTree, HoverFollowsThePointerThroughTheRouting) {
  TgtNodeRef a = Row(nullptr, 0, "A");
  tree->Refresh();
  auto label = CreatePanel(30, 0, 60, 18, a->Group.get(), PANEL_ACTIVE);
  a->AddGadget(label, 2);
  auto outside = CreatePanel(0, 280, 50, 20, window.get(), PANEL_ACTIVE);
  SimulateMouseMove(label.get(), 5, 9);
  Pump();
  EXPECT_EQ(tree->MouseOverNode, a);
  EXPECT_EQ(tree->selectingNodeBefore, 1);  // 9 <= 18 / 2
  SimulateMouseMove(label.get(), 5, 10);
  Pump();
  EXPECT_EQ(tree->selectingNodeBefore, 0);
  SimulateMouseMove(outside.get(), 5, 5);
  Pump();
  EXPECT_EQ(tree->MouseOverNode, nullptr);
  SimulateMouseMove(label.get(), 5, 5);
  SimulateMouseLeave(label.get());
  Pump();
  EXPECT_EQ(tree->MouseOverNode, nullptr);
}

// Removes the row whose control reported, from inside the owner's handler.
class TRemovingOwner : public TGadgetsGroup {
 public:
  std::weak_ptr<TGadgetsTreeB> tree;
  int removed = 0;
  int32_t ManageEvent(const TEventRef& event) override {
    auto rowEvent = std::dynamic_pointer_cast<TgtEvent>(event->extra);
    if (auto t = tree.lock(); t && rowEvent) {
      if (TgtNodeRef node = rowEvent->Node.lock()) {
        t->RemoveNode(node, 1);
        removed++;
      }
    }
    return 0;
  }
};

TEST_F(GadgetsTree, ARowCanBeRemovedByTheHandlerOfItsOwnControl) {
  auto remover = std::make_shared<TRemovingOwner>();
  remover->tree = tree;
  tree->Owner = remover;
  TgtNodeRef a = Row(nullptr, 0, "A");
  TgtNodeRef a1 = Row(a, 0, "A1");
  TgtNodeRef b = Row(nullptr, 1, "B");
  tree->ExpandNodeKids(tree->Root.get());
  tree->Refresh();
  tree->SelectNode(a1);
  tree->MouseOverNode = a1;
  std::weak_ptr<TGadget> eye = a->Gadget1;
  // Two presses queued: the second report's row is gone when it is routed.
  SimulateMousePress(a->Gadget1.get(), 1, 3, 3);
  SimulateMouseRelease(a->Gadget1.get(), 1, 3, 3);
  SimulateMousePress(a->Gadget1.get(), 1, 3, 3);
  SimulateMouseRelease(a->Gadget1.get(), 1, 3, 3);
  a.reset();
  a1.reset();
  Pump();
  EXPECT_EQ(remover->removed, 1);
  EXPECT_EQ(Names(nullptr), (std::vector<std::string>{"B"}));
  EXPECT_EQ(tree->SelectedNode, nullptr);  // the removed row held the selection
  EXPECT_EQ(tree->MouseOverNode, nullptr);
  EXPECT_EQ(b->Group->Y(), 11);
  ProcessToolkitEvents();
  EXPECT_TRUE(eye.expired() || eye.lock()->freed);
  tree->Clear();
  EXPECT_TRUE(tree->Root->Kids.empty());
}

}  // namespace
