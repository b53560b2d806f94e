// Selecting elements and the element tree's undo callbacks: which globals a
// selection sets, what deleting an element selects next, moving and putting
// back elements, with their pixels reloaded from a temporary file.
#include "document/board_test_setup.h"
#include "document/chunk_io.h"
#include "document/element_undo_callbacks.h"
#include "document/panel_element_group.h"
#include "document/pixmap_tile.h"
#include "document/temp_data_file.h"
#include "platform/files.h"

namespace {

// One of the panel's other groups, as far as list positions go.
struct TTestElementsGroup : TLayerElement {};

}  // namespace

// Each test starts with one panel, its first layers group and two bitmap layers, `bottom` and
// `top`, that share that group. The fixture keeps its own `shared_ptr` to all of them, so an
// element deleted from the board stays alive and can still be examined or put back. The tests
// select, delete, insert and move these elements, then read the globals, the lists and the tiles
// that result.
class ActiveElementsTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    panel = AddPanel(0, 0, 200, 200);
    group = Group(*panel);
    bottom = group->AddNewBitmapLayer(0);
    top = group->AddNewBitmapLayer(0);
  }
  std::shared_ptr<TPicturePanel> panel;
  std::shared_ptr<TLayersGroup> group;
  std::shared_ptr<TBitmapLayer> bottom, top;
};

TEST_F(ActiveElementsTest, ASelectionSetsTheGlobalsOfItsKind) {
  ChangeSelectedElementB(top.get());
  EXPECT_EQ(ActiveLayer, top);
  EXPECT_EQ(ActiveBitmapLayer, top);
  EXPECT_EQ(ActiveLayersGroup, group);
  EXPECT_EQ(ActivePanel, panel);
  EXPECT_EQ(board->ElementSelectedStored.lock(), top);
  // Adding a mask also selects it, with no call to `ChangeSelectedElementB`. A mask is not an
  // `ActiveLayer`, yet `ActiveBitmapLayer` stays on the layer that owns it.
  top->AddMaskLayer(0);
  EXPECT_EQ(SelectedElement, top->Mask);
  EXPECT_EQ(ActiveMask, top->Mask);
  EXPECT_FALSE(ActiveLayer);
  EXPECT_EQ(ActiveBitmapLayer, top);
  EXPECT_EQ(ActiveLayersGroup, group);
  // The border layer counts as a layer but not as a bitmap layer, so `ActiveBitmapLayer` has to be
  // emptied instead of keeping `top` from the step before.
  ChangeSelectedElementB(panel->BorderSplineLayer.get());
  EXPECT_EQ(ActiveBorderSplineLayer, panel->BorderSplineLayer);
  EXPECT_EQ(ActiveLayer, panel->BorderSplineLayer);
  EXPECT_FALSE(ActiveBitmapLayer);
  EXPECT_EQ(ActivePanel, panel);
  ChangeSelectedElementB(nullptr);
  EXPECT_FALSE(SelectedElement);
  EXPECT_FALSE(ActivePanel);
}

TEST_F(ActiveElementsTest, LeavingALayerCompactsItAndSelectingItAgainDoesNothing) {
  ChangeSelectedElementB(top.get());
  // One opaque colour over 64 x 64 pixels fills tile (0, 0) exactly, which makes it a tile that
  // compaction can turn into a shared one-colour pixmap.
  Paint(*top, 0, 0, 64, 64, 0xFF0000FFu);
  ChangeSelectedElementB(top.get());
  EXPECT_EQ(top->TileAt(0, 0)->sharedOneColorPixmap, 0);
  ChangeSelectedElementB(group.get());
  EXPECT_EQ(top->TileAt(0, 0)->sharedOneColorPixmap, 1);
}

// The mark spares the one selection change after it and is then forgotten,
// also when the selection is cleared in between.
TEST_F(ActiveElementsTest, AMarkedCompactLayerIsLeftUnjudgedOnce) {
  ChangeSelectedElementB(top.get());
  Paint(*top, 0, 0, 64, 64, 0xFF0000FFu);
  MarkSelectedLayerCompact();
  // This change uses up the mark: the tile is all one colour but stays unshared. The next visit,
  // made without a mark, ends with the tile shared.
  ChangeSelectedElementB(group.get());
  EXPECT_EQ(top->TileAt(0, 0)->sharedOneColorPixmap, 0);
  ChangeSelectedElementB(top.get());
  ChangeSelectedElementB(group.get());
  EXPECT_EQ(top->TileAt(0, 0)->sharedOneColorPixmap, 1);
  ChangeSelectedElementB(bottom.get());
  Paint(*bottom, 0, 0, 64, 64, 0xFF0000FFu);
  MarkSelectedLayerCompact();
  // If the mark outlived this call, leaving `bottom` below would be spared and its tile would
  // still read 0.
  ClearActiveElements();
  ChangeSelectedElementB(bottom.get());
  ChangeSelectedElementB(group.get());
  EXPECT_EQ(bottom->TileAt(0, 0)->sharedOneColorPixmap, 1);
}

TEST_F(ActiveElementsTest, AMaskWithoutItsLayerCannotBeSelected) {
  auto orphan = TMask::Make(nullptr);
  EXPECT_THROW(ChangeSelectedElementB(orphan.get()), TRuntimeError);
}

TEST_F(ActiveElementsTest, DeletingSelectsTheNeighbourThenTheParent) {
  // The selection falls back step by step: to the remaining layer, to the group once it has no
  // layers, to the other panel, and to nothing after the last panel.
  BDeleteElement(bottom, "");
  EXPECT_EQ(SelectedElement, top);
  BDeleteElement(top, "");
  EXPECT_EQ(SelectedElement, group);
  auto second = AddPanel(300, 0, 100, 100);
  BDeleteElement(second, "");
  EXPECT_EQ(SelectedElement, panel);
  BDeleteElement(panel, "");
  EXPECT_FALSE(SelectedElement);
  EXPECT_FALSE(ActivePanel);
  EXPECT_FALSE(ActiveLayersGroup);
}

TEST_F(ActiveElementsTest, DeletingAPanelLetsGoOfItsSelectionAndSelectionSource) {
  TPixmapRef mask = TPixmap::Create(10, 10, PF_A8);
  mask->ClearPixels(255);
  Selection->Set(mask, 5, 5, panel.get(), 0, 0);
  panel->SelectionSourceLayer = top;
  // The fixture still holds `top`, so the weak reference can only be expired because the deletion
  // reset it. The selected area itself belongs to the panel and survives until the panel goes.
  BDeleteElement(top, "");
  EXPECT_TRUE(panel->SelectionSourceLayer.expired());
  EXPECT_FALSE(Selection->Tiles.empty());
  BDeleteElement(panel, "");
  EXPECT_TRUE(Selection->Tiles.empty());
  // A panel whose source left its lists still saves.
  panel->SelectionSourceLayer = bottom;
  // Emptying the list directly bypasses `BDeleteElement`, so the source reference still points to
  // a live layer that no list contains.
  group->Layers->clear();
  TMemoryStream stream;
  TChunkWriter writer(stream);
  EXPECT_NO_THROW(panel->Save(writer));
}

TEST_F(ActiveElementsTest, UndoingARemovalPutsTheLayerBackWithItsPixels) {
  Paint(*bottom, 10, 10, 20, 20, 0xFF00FF00u);
  bottom->AddMaskLayer(0);
  Paint(*bottom->Mask, 12, 12, 4, 4, 200);
  const auto pixels = Snapshot(*bottom);
  const auto maskPixels = Snapshot(*bottom->Mask);
  const std::string name = TakeTempFileName();
  // The file has to be written before the deletion, which empties the layer's pixels and leaves
  // the file as their source.
  ASSERT_TRUE(WriteTempDataFile(name, "laye", [&](TStream& s) {
    TChunkWriter writer(s);
    bottom->Save(writer);
    return writer.Finish();
  }));
  BDeleteElement(bottom, name);
  EXPECT_EQ(bottom->IsEmpty(), 1);
  // The same layer object returns to its old place at the front of the list, with its pixels and
  // its mask's read from the file.
  EXPECT_EQ(BInsertElement(bottom, nullptr, name), 1);
  EXPECT_EQ(group->Layers->front(), bottom);
  EXPECT_EQ(Snapshot(*bottom), pixels);
  EXPECT_EQ(Snapshot(*bottom->Mask), maskPixels);
  EXPECT_EQ(SelectedElement, bottom);
  // Without its file the layer stays out.
  BDeleteElement(bottom, name);
  DeleteFile(TempDataFilePath(name));
  EXPECT_EQ(BInsertElement(bottom, nullptr, name), -1);
  EXPECT_FALSE(ListContains(*group->Layers, bottom.get()));
  // The whole list is compared, so an extra message fails the test too.
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"Stream=null for Load Undo Data for TBitmapLayer(Element)!"});
}

TEST_F(ActiveElementsTest, AGroupMovesRowsBelowThePanelsOtherRows) {
  // One extra group of each kind gives the panel rows that the layers groups' list index does not
  // count.
  panel->TextsGroups->push_back(std::make_shared<TTestElementsGroup>());
  panel->PosesGroups->push_back(std::make_shared<TTestElementsGroup>());
  auto second = panel->AddLayersGroup(0, 0);
  int32_t row = -1;
  // `row` starts at -1, so the test also fails if the move never reaches the hook.
  MoveNodeHook = [&](TElementNode*, TElementNode*, int32_t index) { row = index; };
  BSetElementListPosition(second, panel.get(), 0);
  EXPECT_EQ(panel->LayersGroups->front(), second);
  // Two groups, index 0: row 1, and three rows above (texts, poses, border).
  EXPECT_EQ(row, 1 + 3);
}

TEST_F(ActiveElementsTest, ALayerMovesToAnotherGroup) {
  auto other = panel->AddLayersGroup(0, 0);
  int32_t rebuilt = 0;
  UpdateTreeHook = [&](int32_t) { rebuilt++; };
  // A move between groups has to change both lists and the layer's parent together, and still
  // rebuild the tree just once.
  BSetElementListPosition(bottom, other.get(), 0);
  EXPECT_EQ(other->Layers->front(), bottom);
  EXPECT_EQ(bottom->GetLayersGroup(), other.get());
  EXPECT_FALSE(ListContains(*group->Layers, bottom.get()));
  EXPECT_EQ(rebuilt, 1);
}

TEST_F(ActiveElementsTest, StorageAndHiddenParents) {
  EXPECT_EQ(GetElementStorageB(top.get()), group->Layers);
  EXPECT_EQ(GetElementStorageB(group.get()), panel->LayersGroups);
  EXPECT_EQ(GetElementStorageB(panel.get()), board->Panels);
  top->AddMaskLayer(0);
  // A mask is in no list of its own, so the answer is the list that holds its layer.
  EXPECT_EQ(GetElementStorageB(top->Mask.get()), group->Layers);
  // The board is the root and sits in no list, so asking for its storage is an error, not a null
  // result.
  EXPECT_THROW(GetElementStorageB(board.get()), TRuntimeError);
  EXPECT_EQ(GetParentsHidden(top->Mask.get()), 0);
  group->hidden = 1;
  // The flag is found two levels up, through the mask's layer to the group. It does not count in
  // the other direction: the panel above the hidden group still gives 0.
  EXPECT_EQ(GetParentsHidden(top->Mask.get()), 1);
  EXPECT_EQ(GetParentsHidden(panel.get()), 0);
  EXPECT_THROW(GetParentsHidden(board.get()), TRuntimeError);
}
