// The element buttons on the fixture board, clicked: each change is one
// undo step that gives the board's bytes back and redoes to the same bytes,
// twice over, with the rows following the model; refused cases store
// nothing.
#include <functional>
#include <vector>

#include "document/records/added_element_record.h"
#include "document/records/undo_manager.h"
#include "document/selection.h"
#include "elements_test_setup.h"
#include "foundation/input_state.h"
#include "panels/elements/element_operations.h"

namespace {

// The fixture board gains the group that the cross-group moves need; a test starts with an empty
// history and rows that match the model.
class ElementOperations : public ElementsTest {
 protected:
  void SetUp() override {
    ElementsTest::SetUp();
    MakeFixtureBoard();
    // A second colour group in the lower panel, above "Lower".
    ChangeSelectedElementHook(lower.get());
    // The new group is made with "Lower" selected.
    upper = second->AddLayersGroup(0, 0);
    upper->name = "Upper";
    upperLayer = upper->AddNewBitmapLayer(0);
    upperLayer->name = "U1";
    // Building the board must not count as history, otherwise an Undo in a test could step into
    // the set-up.
    UndoManager->Reset();
    // The group and the names were set straight on the model, so the rows have to be rebuilt
    // before anything looks one up or clicks it.
    GGtreeView->UpdateTree(0);
  }
  std::shared_ptr<TLayersGroup> upper;
  std::shared_ptr<TBitmapLayer> upperLayer;
};

// One row of the case table. The element is found by a function instead of being stored, so it is
// looked up when its case runs: a mask, for instance, is read from its layer after the earlier
// cases were undone. The buttons are member pointers, resolved against the window when clicked.
struct TOperation {
  const char* what;
  std::function<TLayerElementRef()> select;
  // What is clicked before the button (a Copy before a Paste).
  TGadgetRef TGGtreeView::*before;
  TGadgetRef TGGtreeView::*button;
  bool changes;
};

// All cases share one board, so each one must leave it as it found it; a case that does not would
// make the later ones fail for the wrong reason.
TEST_F(ElementOperations, EachOperationIsOneUndoStep) {
  auto* view = GGtreeView.get();
  using V = TGGtreeView;
  const auto panelItem = [](const TElementListRef& list) { return list->front(); };
  // Layer lists run bottom first. "Lower" holds L1 then L2, so moving L1 up swaps inside the
  // group, while moving L2 up has to leave it for "Upper". U1 is alone in "Upper", so moving it
  // down lands in "Lower". "Plain" is the top of its group with the hi-res group above it, and
  // "Painted" is at the bottom with no group below, so both of those moves are refused.
  const std::vector<TOperation> cases = {
      {"move up in a group", [&] { return lowerLayer; }, nullptr, &V::BMoveUpElement, true},
      {"move down in a group", [&] { return lowerTop; }, nullptr, &V::BMoveDownElement, true},
      {"move up into the group above", [&] { return lowerTop; }, nullptr, &V::BMoveUpElement, true},
      {"move down into the group below", [&] { return upperLayer; }, nullptr, &V::BMoveDownElement,
       true},
      {"move up stops at a hi-res group", [&] { return plain; }, nullptr, &V::BMoveUpElement,
       false},
      {"move down from the bottom group", [&] { return painted; }, nullptr, &V::BMoveDownElement,
       false},
      {"move a group up", [&] { return lower; }, nullptr, &V::BMoveUpElement, true},
      {"move a panel down", [&] { return second; }, nullptr, &V::BMoveDownElement, true},
      {"paste a panel", [&] { return first; }, &V::BCopyElement, &V::BPasteElement, true},
      {"paste a layer", [&] { return painted; }, &V::BCopyElement, &V::BPasteElement, true},
      {"paste a hi-res layer", [&] { return hiresLayer; }, &V::BCopyElement, &V::BPasteElement,
       true},
      {"paste a text", [&] { return text; }, &V::BCopyElement, &V::BPasteElement, true},
      {"paste a pose", [&] { return pose; }, &V::BCopyElement, &V::BPasteElement, true},
      {"cut a layer", [&] { return plain; }, nullptr, &V::BCutElement, true},
      {"cut a pose", [&] { return pose; }, nullptr, &V::BCutElement, true},
      {"merge down", [&] { return lowerTop; }, nullptr, &V::BMergeElement, true},
      {"merge onto a splines layer", [&] { return plain; }, nullptr, &V::BMergeElement, false},
      {"apply a mask", [&] { return painted->Mask; }, nullptr, &V::BMergeElement, true},
      {"delete a layer", [&] { return painted; }, nullptr, &V::BDeleteElement, true},
      {"delete a splines layer", [&] { return splines; }, nullptr, &V::BDeleteElement, true},
      {"delete a mask", [&] { return splines->Mask; }, nullptr, &V::BDeleteElement, true},
      {"delete a layers group", [&] { return colour; }, nullptr, &V::BDeleteElement, true},
      {"delete a hi-res group", [&] { return hires; }, nullptr, &V::BDeleteElement, true},
      {"delete a panel", [&] { return first; }, nullptr, &V::BDeleteElement, true},
      {"delete a text", [&] { return text; }, nullptr, &V::BDeleteElement, true},
      {"delete a pose", [&] { return pose; }, nullptr, &V::BDeleteElement, true},
      {"delete a poses group", [&] { return panelItem(second->PosesGroups); }, nullptr,
       &V::BDeleteElement, true},
      {"delete a texts group", [&] { return panelItem(second->TextsGroups); }, nullptr,
       &V::BDeleteElement, true},
      {"delete the border's mask", [&] { return first->BorderSplineLayer->Mask; }, nullptr,
       &V::BDeleteElement, false},
      // Last: it leaves "L1" hidden.
      {"merge onto a hidden layer",
       [&] {
         // This runs inside the selection step, before the bytes are taken, so hiding the layer is
         // not counted as a change made by the button. The function is called twice per case,
         // which is harmless because it sets the same value again.
         lowerLayer->hidden = 1;
         return lowerTop;
       },
       nullptr, &V::BMergeElement, false},
  };
  for (const TOperation& c : cases) {
    SCOPED_TRACE(c.what);
    ClickRow(c.select());
    // A wrong selection would send the button to another element, so the test ends here instead of
    // going on.
    ASSERT_EQ(SelectedElement, c.select());
    // The Copy comes before the snapshot, so only the effect of the Paste is compared.
    if (c.before) Click(view->*c.before);
    const std::string before = BoardBytes();
    // A refused case is judged by this count staying the same, not by an empty history.
    const size_t records = UndoManager->StoredStates.size();
    Click(view->*c.button);
    EXPECT_EQ(TreeText(), ModelText());
    const std::string after = BoardBytes();
    const std::string afterText = ModelText();
    if (!c.changes) {
      // Comparing to a bool keeps a failure from printing the two binary strings.
      EXPECT_TRUE(after == before);
      EXPECT_EQ(UndoManager->StoredStates.size(), records);
      continue;
    }
    // Without a change there is no step to undo, and the rounds below would prove nothing.
    ASSERT_FALSE(after == before);
    // The second round undoes a state that a redo rebuilt, which catches records that work only
    // once or hold on to replaced elements.
    for (int32_t round = 0; round < 2; round++) {
      UndoManager->Undo();
      EXPECT_TRUE(BoardBytes() == before) << "undo " << round;
      EXPECT_EQ(TreeText(), ModelText());
      UndoManager->Redo();
      EXPECT_EQ(ModelText(), afterText);
      EXPECT_TRUE(BoardBytes() == after) << "redo " << round << "\n" << ModelText();
      EXPECT_EQ(TreeText(), ModelText());
    }
    // The rounds end on a redo, so one more Undo is needed to hand the next case the starting
    // board. It is an assert because the remaining cases depend on it.
    UndoManager->Undo();
    ASSERT_TRUE(BoardBytes() == before);
    // Drops the step that could still be redone, so the next case starts with an empty history.
    UndoManager->Reset();
  }
}

// With a selection active, Cut has to fill the clipboard and change pixels while the layer itself
// stays in its group; the "cut a layer" case covers the path without one.
TEST_F(ElementOperations, CutWithASelectionTakesOnlyTheSelectedPixels) {
  ClickRow(painted);
  // Selecting comes before the snapshot, so the comparison sees the cut alone.
  Selection->SelectAllBitmapArea(first.get());
  const std::string before = BoardBytes();
  Click(GGtreeView->BCutElement);
  EXPECT_TRUE(ListContains(*colour->Layers, painted.get()));
  EXPECT_TRUE(CPelement);
  EXPECT_FALSE(BoardBytes() == before);
  UndoManager->Undo();
  EXPECT_TRUE(BoardBytes() == before);
}

// Both panels go, one after the other, to reach the empty board; the window must then drop its
// selection, parameters, toolbox and rows, and disable the buttons that act on an element.
TEST_F(ElementOperations, DeletingTheOnlyPanelLeavesNothingSelected) {
  ClickRow(first);
  Click(GGtreeView->BDeleteElement);
  ClickRow(second);
  Click(GGtreeView->BDeleteElement);
  EXPECT_TRUE(ActiveBoard->Panels->empty());
  EXPECT_EQ(SelectedElement, nullptr);
  EXPECT_EQ(GGtreeView->SelectedParametersGroup, nullptr);
  EXPECT_EQ(ActiveToolbox, nullptr);
  EXPECT_TRUE(GGtreeView->Tree->Root->Kids.empty());
  for (const TGadgetRef& b : {GGtreeView->BMoveUpElement, GGtreeView->BCopyElement,
                              GGtreeView->BMergeElement, GGtreeView->BDeleteElement})
    EXPECT_EQ(Look(b), TImageButton::DISABLED);
  // Each delete is its own step, so one Undo brings back one panel of the two.
  UndoManager->Undo();
  EXPECT_EQ(ActiveBoard->Panels->size(), 1u);
  EXPECT_EQ(TreeText(), ModelText());
}

// A failed write of the deleted element's file keeps its pixels in memory:
// the delete still goes on and undoes.
TEST_F(ElementOperations, ADeleteWhoseFileCannotBeWrittenKeepsThePixels) {
  ClickRow(plain);
  const std::string before = BoardBytes();
  const std::string temporary = GameCustom->pathTemporaryFiles;
  // Points at a folder that does not exist, so the write fails.
  GameCustom->pathTemporaryFiles = folder + "missing/folder/";
  Click(GGtreeView->BDeleteElement);
  // Put back before the first check, so a failed assert cannot leave the bad path to later tests.
  GameCustom->pathTemporaryFiles = temporary;
  EXPECT_FALSE(ListContains(*colour->Layers, plain.get()));
  auto* record = dynamic_cast<TSAddedElement*>(UndoManager->StoredStates.front().get());
  ASSERT_TRUE(record);
  // An empty name shows that no file was stored, so the Undo below can only restore the pixels
  // from memory.
  EXPECT_TRUE(record->saveName.empty());
  UndoManager->Undo();
  EXPECT_TRUE(BoardBytes() == before);
}

}  // namespace

namespace {

// A drag with the left Ctrl key held: the hovered row and half as the main
// loop's routing records them, then the logic step.
void Hover(const TLayerElementRef& element, int32_t upperHalf) {
  // The fields are set directly, with no mouse event; the key state comes from the caller, who
  // must have pressed the key for a drop target to be found.
  GGtreeView->Tree->MouseOverNode = ElementRow(element.get());
  GGtreeView->Tree->selectingNodeBefore = upperHalf;
  GGtreeView->TreeNodesMouseOverLogic();
}

// Each row has a marker for its upper and its lower edge, and a shown one is where the drop would
// land.
bool LineShown(const TLayerElementRef& element, bool up) {
  TgtNodeRef row = ElementRow(element.get());
  return !(up ? row->MouseOverMarkerUp : row->MouseOverMarkerDown)->Hidden();
}

TEST_F(ElementOperations, CtrlDraggingDropsARowWithOneUndoStep) {
  std::shared_ptr<TLayersGroup> empty = second->AddLayersGroup(0, 0);
  empty->name = "Empty";
  // Rows are found by element, so the empty group needs one before it can be hovered.
  GGtreeView->UpdateTree(0);
  ClickRow(lowerLayer);
  // Stays down through all the hovers and drops below, until the matching key-up near the end.
  InputKeyDown(162);
  // Next to itself: no drop line.
  Hover(lowerTop, 0);
  // L2 lies directly above L1, so its lower half marks the place L1 already has.
  EXPECT_EQ(GGtreeView->MarkedElementParent, nullptr);
  EXPECT_FALSE(LineShown(lowerTop, true));
  EXPECT_FALSE(LineShown(lowerTop, false));
  // Above the top layer of the group: its upper line.
  Hover(lowerTop, 1);
  EXPECT_EQ(GGtreeView->MarkedElementParent, TLayerElementRef(lower));
  // L1 is at 0 and L2 at 1; position 1 is where L1 ends up once it sits above L2.
  EXPECT_EQ(GGtreeView->markedElementPos, 1);
  EXPECT_TRUE(LineShown(lowerTop, true));
  // While a target is marked, the click that drops must not select the row under it.
  EXPECT_EQ(GGtreeView->Tree->skipSelectingNode, 1);
  // A layer of the other panel takes no drop.
  Hover(plain, 1);
  EXPECT_EQ(GGtreeView->MarkedElementParent, nullptr);
  // Moving on to a refused row also has to clear the line drawn by the previous hover.
  EXPECT_FALSE(LineShown(lowerTop, true));

  struct TDrop {
    const char* what;
    TLayerElementRef hovered;
    int32_t upperHalf;
    std::shared_ptr<TLayersGroup> into;
  };
  // The empty group has no layer row to aim at, so its own row is the target.
  const std::vector<TDrop> drops = {{"to the top of its group", lowerTop, 1, lower},
                                    {"into an empty group", empty, 0, empty}};
  for (const TDrop& d : drops) {
    SCOPED_TRACE(d.what);
    UndoManager->Reset();
    const std::string before = BoardBytes();
    Hover(d.hovered, d.upperHalf);
    // The click on the hovered row performs the drop; the dragged layer stays selected, not the
    // clicked row.
    Click(ElementRow(d.hovered.get())->Gadget3);
    EXPECT_EQ(SelectedElement, TLayerElementRef(lowerLayer));
    // The last entry of the list is the top row of the group.
    EXPECT_EQ(d.into->Layers->back(), TLayerElementRef(lowerLayer));
    EXPECT_EQ(TreeText(), ModelText());
    const std::string after = BoardBytes();
    // One drop leaves two stored states, yet a single Undo takes it back.
    EXPECT_EQ(UndoManager->StoredStates.size(), 2u);
    UndoManager->Undo();
    EXPECT_TRUE(BoardBytes() == before);
    EXPECT_EQ(TreeText(), ModelText());
    UndoManager->Redo();
    EXPECT_TRUE(BoardBytes() == after);
    // Returns L1 to its first place, since the next drop starts from there.
    UndoManager->Undo();
  }
  InputKeyUp(162);
  // The same hover that marked a target before now marks none, because the key is up.
  Hover(lowerTop, 1);
  EXPECT_EQ(GGtreeView->MarkedElementParent, nullptr);
  EXPECT_EQ(GGtreeView->Tree->skipSelectingNode, 0);
}

}  // namespace
