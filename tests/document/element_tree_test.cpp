// A small element tree (super-board, panel, layers group, layers) edited
// through the element undo records and the hooks, then dropped. Run under
// AddressSanitizer/LeakSanitizer this also shows that the ownership graph
// (parents, twins, removal records keeping elements alive) leaves no cycle.
#include <gtest/gtest.h>

#include "document/document_hooks.h"
#include "document/records/added_element_record.h"
#include "document/records/element_list_position_record.h"
#include "document/records/removed_element_record.h"
#include "document/records/undo_manager.h"
#include "document/test_elements.h"
#include "foundation/run_log.h"

namespace {

// Counts the DeleteData calls of all test layers together, so a test can tell one deletion from a
// repeated one; SetUp sets it back to 0.
int DataDeleted = 0;

struct TTestLayer : TTestBitmapLayer {
  bool dataGone = false;
  int32_t DeleteData() override {
    dataGone = true;
    DataDeleted++;
    return TSuperBitmapLayer::DeleteData();
  }
};

// Finds the list an element belongs to through its parent link, without looking whether the
// element is in that list. A removed layer therefore still leads to its old group, which is what
// lets an undo put it back. The hooks below dereference the result, so they must be given a layer,
// group or panel that has a parent.
TElementListRef StorageOf(TLayerElement* element) {
  if (auto* layer = dynamic_cast<TSuperBitmapLayer*>(element))
    return layer->GetLayersGroup()->Layers;
  if (auto* group = dynamic_cast<TSuperLayersGroup*>(element))
    return group->GetPanel()->LayersGroups;
  if (auto* panel = dynamic_cast<TSuperPanel*>(element)) return panel->GetBoard()->Panels;
  return nullptr;
}

void InstallTreeHooks() {
  GetElementStorageHook = StorageOf;
  InsertElementHook = [](const TLayerElementRef& e, const TLayerElementRef& below,
                         const std::string&) {
    ListInsertObjectAfter(*StorageOf(e.get()), e, below.get());
    return 1;
  };
  DeleteElementHook = [](const TLayerElementRef& e, const std::string&) {
    ListRemoveObjectGetNeighbour(*StorageOf(e.get()), e.get());
    return 0;
  };
  SetElementListPositionHook = [](const TLayerElementRef& e, TLayerElement* parent, int32_t index) {
    auto* layer = dynamic_cast<TSuperBitmapLayer*>(e.get());
    auto* group = dynamic_cast<TSuperLayersGroup*>(parent);
    // For a new parent the order matters: the layer leaves its old list while StorageOf still
    // leads there, then gets the new parent link, then joins the new list. The move to the index
    // below then works on the new group's list.
    if (layer && group && layer->GetLayersGroup() != group) {
      ListRemoveObjectGetNeighbour(*StorageOf(e.get()), e.get());
      layer->LayersGroup = std::static_pointer_cast<TSuperLayersGroup>(group->shared_from_this());
      group->Layers->push_back(e);
    }
    ListMoveObjectToIndex(*StorageOf(e.get()), e, index);
    return 0;
  };
}

// One board with one panel and two groups; L0, L1 and L2 start in groupA and groupB is empty.
// Parent links and list entries are set by hand and have to agree. The layers vector holds extra
// references, which keep a layer alive even after it has left the tree.
struct TTree {
  std::shared_ptr<TSuperBoard> board = std::make_shared<TSuperBoard>();
  std::shared_ptr<TTestPanel> panel = std::make_shared<TTestPanel>();
  std::shared_ptr<TTestGroup> groupA = std::make_shared<TTestGroup>();
  std::shared_ptr<TTestGroup> groupB = std::make_shared<TTestGroup>();
  std::vector<std::shared_ptr<TTestLayer>> layers;

  TTree() {
    panel->Board = board;
    board->Panels->push_back(panel);
    for (auto& g : {groupA, groupB}) {
      g->Panel = panel;
      panel->LayersGroups->push_back(g);
    }
    for (int i = 0; i < 3; i++) AddLayer(groupA, "L" + std::to_string(i));
  }
  // Makes no undo record; a test that wants the addition to be undoable calls SetUndoAddElement
  // afterwards.
  std::shared_ptr<TTestLayer> AddLayer(const std::shared_ptr<TTestGroup>& group,
                                       const std::string& name) {
    auto layer = std::make_shared<TTestLayer>();
    layer->name = name;
    layer->LayersGroup = group;
    group->Layers->push_back(layer);
    layers.push_back(layer);
    return layer;
  }
  // The undo record has to be made before the hook runs, because the previous neighbour can be
  // found only while the layer is still in the list. For L1 in L0 L1 L2 that neighbour is L0, so
  // undoing puts L1 back between L0 and L2.
  void DeleteLayer(const std::shared_ptr<TTestLayer>& layer) {
    TElementListRef storage = StorageOf(layer.get());
    auto undo = TSAddedElement::Make(TUndoState::UNDO_ACTION, layer,
                                     ListGetPreviousObject(*storage, layer.get()));
    auto redo = TSRemovedElement::Make(TUndoState::REDO_ACTION, layer);
    UndoManager->AddActionStates(undo, redo);
    DeleteElementHook(layer, "");
  }
  std::string Names(const std::shared_ptr<TTestGroup>& group) {
    std::string s;
    for (auto& e : *group->Layers) s += e->name;
    return s;
  }
};

// A record without content, used as a new change that cuts off the redo side or fills up the
// history.
struct TChange : TUndoState {};

class ElementTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitUndoGlobals();
    UndoManager->Reset();
    UndoManager->nUndoStates = 12;
    InstallTreeHooks();
    DataDeleted = 0;
    DebugLinesOff = 1;
  }
  void TearDown() override {
    // The records hold references to elements, so the history is emptied before the next test
    // builds its tree.
    UndoManager->Reset();
    ResetDocumentHooks();
  }
};

}  // namespace

TEST_F(ElementTreeTest, UndoneAddIsCutWithItsDataWhenANewChangeComes) {
  TTree tree;
  auto layer = tree.AddLayer(tree.groupA, "N");
  SetUndoAddElement(layer, tree.groupA->Layers);
  UndoManager->Undo();
  EXPECT_EQ(tree.Names(tree.groupA), "L0L1L2");
  // Undone but still open to redo, so the data has to stay; the new change below makes the redo
  // impossible, and with it the layer's last use.
  EXPECT_FALSE(layer->dataGone);
  UndoManager->AddStoredState(std::make_shared<TChange>());
  EXPECT_TRUE(layer->dataGone);
  EXPECT_EQ(UndoManager->StoredStates.size(), 1u);
}

// The same cut as above, but the layer is back in the tree when the removal's record is dropped.
// Its data must survive, and DeletingUndoState must no longer point to a record.
TEST_F(ElementTreeTest, DeletedThenRestoredLayerKeepsItsData) {
  TTree tree;
  auto layer = tree.layers[1];
  tree.DeleteLayer(layer);
  EXPECT_EQ(tree.Names(tree.groupA), "L0L2");
  UndoManager->Undo();
  EXPECT_EQ(tree.Names(tree.groupA), "L0L1L2");
  UndoManager->Redo();
  EXPECT_EQ(tree.Names(tree.groupA), "L0L2");
  UndoManager->Undo();
  UndoManager->AddStoredState(std::make_shared<TChange>());
  EXPECT_FALSE(layer->dataGone);
  EXPECT_TRUE(layer->DeletingUndoState.expired());
}

TEST_F(ElementTreeTest, DeletedLayerPushedOverTheLimitLosesItsData) {
  TTree tree;
  auto layer = tree.layers[0];
  tree.DeleteLayer(layer);
  // Twelve later changes fill the limit of 12 set in SetUp, which pushes the deletion out. It can
  // no longer be undone, so the data goes, and goes once.
  for (int i = 0; i < 12; i++) UndoManager->AddStoredState(std::make_shared<TChange>());
  EXPECT_TRUE(layer->dataGone);
  EXPECT_EQ(DataDeleted, 1);
}

TEST_F(ElementTreeTest, MovesUndoToTheFormerPlaceAndParent) {
  TTree tree;
  auto layer = tree.layers[0];
  // A position record keeps the place at the time it is made, so the undo record comes before the
  // move and the redo record after it. L0 moved to index 2 gives L1 L2 L0.
  auto undo = TSelementListPosition::Make(TUndoState::UNDO_ACTION, layer, tree.groupA->Layers);
  SetElementListPositionHook(layer, tree.groupA.get(), 2);
  auto redo = TSelementListPosition::Make(TUndoState::REDO_ACTION, layer,
                                          GetElementStorageHook(layer.get()));
  UndoManager->AddActionStates(undo, redo);
  EXPECT_EQ(tree.Names(tree.groupA), "L1L2L0");
  UndoManager->Undo();
  EXPECT_EQ(UndoManager->LastState, undo);
  EXPECT_EQ(tree.Names(tree.groupA), "L0L1L2");

  auto undo2 = TSelementListPosition::Make(TUndoState::UNDO_ACTION, layer, tree.groupA->Layers);
  SetElementListPositionHook(layer, tree.groupB.get(), 0);
  // The hook is asked again because the layer's list is now that of groupB; undoing has to restore
  // the parent link as well as the place in groupA.
  auto redo2 = TSelementListPosition::Make(TUndoState::REDO_ACTION, layer,
                                           GetElementStorageHook(layer.get()));
  UndoManager->AddActionStates(undo2, redo2);
  EXPECT_EQ(tree.Names(tree.groupB), "L0");
  UndoManager->Undo();
  EXPECT_EQ(tree.Names(tree.groupA), "L0L1L2");
  EXPECT_EQ(tree.Names(tree.groupB), "");
  EXPECT_EQ(layer->GetLayersGroup(), tree.groupA.get());
}

TEST_F(ElementTreeTest, DroppingTheTreeAndHistoryFreesEverything) {
  // Weak pointers watch the objects without keeping them alive; the block below ends the life of
  // the tree and of the local references.
  std::weak_ptr<TSuperBoard> board;
  std::weak_ptr<TTestLayer> removed, kept, neighbour;
  std::weak_ptr<TUndoState> record;
  {
    TTree tree;
    board = tree.board;
    removed = tree.layers[1];
    kept = tree.layers[2];
    neighbour = tree.layers[0];  // the removal's redo record inserts after it
    tree.DeleteLayer(tree.layers[1]);
    auto added = tree.AddLayer(tree.groupB, "N");
    SetUndoAddElement(added, tree.groupB->Layers);
    UndoManager->Undo();  // N out again, kept alive by its record
    record = UndoManager->LastState;
    // Drops the extra references of the fixture tree, so that what is still alive after the block
    // is held by the history.
    tree.layers.clear();
  }
  // The board is gone with the last outside reference; the removed layers
  // live on in their records only.
  EXPECT_TRUE(board.expired());
  EXPECT_TRUE(kept.expired());
  EXPECT_FALSE(removed.expired());
  // L1 was held by the history alone, so emptying it must free the layer, its former neighbour L0
  // and the record itself; a survivor would point to a cycle of references.
  UndoManager->Reset();
  EXPECT_TRUE(removed.expired());
  EXPECT_TRUE(neighbour.expired());
  EXPECT_TRUE(record.expired());
}
