/*
 * Drives the one global Selection through setting, combining, inverting, expanding and undoing
 * masks on a small test panel. A mask is a one-byte-per-pixel pixmap placed at an offset on a
 * panel; Selection holds it as MPixmap with x and y, and cuts it into Tiles that tell painting
 * code how far each cell is open. Changes also leave records in the global UndoManager, and
 * several tests undo them to compare the mask with an earlier copy. Both globals are reset before
 * and after each test, so no selection or record leaks into the next one.
 */
#include "document/selection.h"

#include <gtest/gtest.h>

#include <functional>

#include "document/document_test_setup.h"
#include "document/element_base.h"
#include "document/records/change_selection_record.h"
#include "document/records/undo_manager.h"
#include "document/selection_mask_file.h"
#include "document/test_elements.h"
#include "raster/pixmap_pools.h"

namespace {

class SelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDocumentTestModules();
    UndoManager->Reset();
    Selection->Reset();
    // Three by two tiles of 64 pixels make a panel of 192 by 128, which is where the edge
    // coordinates 191 and 127 in the tests come from.
    panel->nTilesX = 3;
    panel->nTilesY = 2;
    other->nTilesX = 3;
    other->nTilesY = 2;
  }
  void TearDown() override {
    Selection->Reset();
    UndoManager->Reset();
  }
  static TPixmapRef Mask(int32_t w, int32_t h, uint8_t value) {
    TPixmapRef m = TPixmap::Create(w, h, PF_A8);
    m->ClearPixels(value);
    return m;
  }
  // Reads the selection in panel coordinates, so a test need not know where the mask's origin
  // ended up after a union or an inverse. Outside the mask, or with no mask at all, the answer is
  // 0, meaning not selected.
  int32_t Value(int32_t px, int32_t py) {
    const TPixmapRef& m = Selection->MPixmap;
    int32_t u = px - Selection->x, v = py - Selection->y;
    if (!m || u < 0 || v < 0 || u >= m->width || v >= m->height) return 0;
    return *m->PixelPtr(u, v);
  }
  std::shared_ptr<TSuperPanel> panel = std::make_shared<TTestPanel>();
  std::shared_ptr<TSuperPanel> other = std::make_shared<TTestPanel>();
};

}  // namespace

TEST_F(SelectionTest, TinyMasksDropTheSelectionButStillRecordIt) {
  Selection->Set(Mask(10, 10, 255), 5, 5, panel.get(), 0, 1);
  size_t records = UndoManager->StoredStates.size();
  // Three pixels wide is too small to keep, so the selection ends up empty. The change still
  // counts as a step: one record is added, and undoing it brings back the 10 by 10 mask.
  Selection->Set(Mask(3, 10, 255), 5, 5, panel.get(), 0, 1);
  EXPECT_EQ(Selection->MPixmap, nullptr);
  EXPECT_TRUE(Selection->Tiles.empty());
  EXPECT_EQ(UndoManager->StoredStates.size(), records + 1);
  UndoManager->Undo();
  EXPECT_EQ(Value(6, 6), 255);
}

TEST_F(SelectionTest, CellsLimitPaintingByTheirMask) {
  TPixmapRef soft = Mask(70, 20, 100);
  // 70 pixels reach six columns into the second tile, so cells 0 and 1 of the top row both get
  // masks of their own.
  Selection->Set(soft, 0, 0, panel.get(), 0, 0);
  TPixmapRef cell = GetSelectionTileMask(0, 0, panel.get(), pixmapTileSize, 0);
  EXPECT_EQ(cell, Selection->Tiles[0][0]->Mask);  // partial values still limit, not block
  EXPECT_EQ(*cell->PixelPtr(3, 3), 100);
  // On the selection's own panel a cell the mask does not touch is closed to painting, while a
  // panel without the selection is fully open.
  EXPECT_EQ(GetSelectionTileMask(2, 1, panel.get(), pixmapTileSize, 0), EmptyAlphaTile);
  EXPECT_EQ(GetSelectionTileMask(0, 0, other.get(), pixmapTileSize, 0), FullAlphaTile);
  EXPECT_EQ(GetSelectionTileMask(1, 0, panel.get(), pixmapTileSizeHires, 0),
            Selection->Tiles[1][0]->MaskHires);
  // The hires mask has two pixels for each mask pixel. Column 11 is 11 / 2 = 5 in the tile, 64 + 5
  // = 69 on the panel, and row 39 is 19: the last selected corner.
  EXPECT_EQ(*Selection->Tiles[1][0]->MaskHires->PixelPtr(11, 39), 100);
  // 32 is neither of the two tile sizes, so there is no mask to give.
  EXPECT_EQ(GetSelectionTileMask(0, 0, panel.get(), 32, 0), nullptr);
  Selection->Set(Mask(64, 64, 255), 64, 0, panel.get(), 0, 0);
  // A cell that is wholly 255 is answered with the shared full tile, so callers can recognise it
  // by its pointer.
  EXPECT_EQ(GetSelectionTileMask(1, 0, panel.get(), pixmapTileSize, 0), FullAlphaTile);
  EXPECT_EQ(Selection->PointInsideMask(-1, 0), 0);
  EXPECT_EQ(Selection->PointInsideMask(64, 5), 1);
  EXPECT_EQ(Selection->PointInsideMask(63, 5), 0);
}

TEST_F(SelectionTest, SetCopiesRowsOfAnyPitch) {
  TPixmapRef big = Mask(40, 30, 0);
  for (int32_t y = 0; y < 30; y++)
    for (int32_t x = 0; x < 40; x++) *big->PixelPtr(x, y) = static_cast<uint8_t>(x + y);
  TPixmapRef window = big->Window(3, 4, 9, 7);
  Selection->Set(window, 10, 10, panel.get(), 0, 0);
  // The window starts at (3, 4) of a picture whose value is x + y. Stepping by the window's width
  // of 9 instead of the big pixmap's pitch would already be wrong in the second row.
  EXPECT_EQ(Value(10, 10), 3 + 4);
  EXPECT_EQ(Value(18, 16), 11 + 10);
}

TEST_F(SelectionTest, SoftenedOnceAndRestoredAsItWas) {
  TPixmapRef hard = Mask(12, 12, 0);
  for (int32_t y = 3; y < 9; y++)
    for (int32_t x = 3; x < 9; x++) *hard->PixelPtr(x, y) = 255;
  Selection->Set(hard, 0, 0, panel.get(), 1, 1);
  // Copied after Set, so it holds the softened edge and not the hard square that was passed in.
  TPixmapRef live = Selection->MPixmap->Copy();
  auto after = std::dynamic_pointer_cast<TUchangeSelection>(UndoManager->LastState);
  ASSERT_TRUE(after);
  // The file behind the undo record must hold the mask after softening. With the hard mask in it,
  // or with softening done again on undo, the restored edge would differ from the live one.
  TPixmapRef recorded = LoadSelectionMaskFile(after->saveName, "csma", "TUchangeSelection");
  ASSERT_TRUE(recorded);
  for (int32_t y = 0; y < 12; y++)
    for (int32_t x = 0; x < 12; x++) ASSERT_EQ(*recorded->PixelPtr(x, y), *live->PixelPtr(x, y));
  Selection->Set(nullptr, 0, 0, nullptr, 0, 1);
  UndoManager->Undo();
  for (int32_t y = 0; y < 12; y++)
    for (int32_t x = 0; x < 12; x++) ASSERT_EQ(Value(x, y), *live->PixelPtr(x, y)) << x << "," << y;
  // The Set that dropped the selection passed 0 for this, so the 1 must come from the undo record.
  EXPECT_EQ(Selection->antialiasing, 1);
}

TEST_F(SelectionTest, SelectAllThenInverseLeavesNothing) {
  Selection->SelectAllBitmapArea(panel.get());
  EXPECT_EQ(Value(0, 0), 255);
  EXPECT_EQ(Value(191, 127), 255);
  EXPECT_EQ(Value(-1, 0), 0);
  EXPECT_EQ(GetSelectionTileMask(2, 1, panel.get(), pixmapTileSize, 0), FullAlphaTile);
  size_t records = UndoManager->StoredStates.size();
  Selection->Inverse();
  EXPECT_EQ(Selection->MPixmap, nullptr);
  // Inverting a full selection leaves no mask and, unlike a Set with a tiny one, adds no record.
  EXPECT_EQ(UndoManager->StoredStates.size(), records);
}

TEST_F(SelectionTest, InverseOfTheLeftColumnKeepsPixelsInPlace) {
  Selection->Set(Mask(10, 128, 255), 0, 0, panel.get(), 0, 1);
  Selection->Inverse();
  // The inverse covers columns 10 to 191, so its mask may start elsewhere than the old one; the
  // boundary on the panel must not move.
  EXPECT_EQ(Value(9, 50), 0);
  EXPECT_EQ(Value(10, 50), 255);
  EXPECT_EQ(Value(191, 127), 255);
  EXPECT_EQ(Value(192, 127), 0);
}

TEST_F(SelectionTest, ExpandGrowsASquare) {
  TPixmapRef dot = Mask(5, 5, 0);
  *dot->PixelPtr(2, 2) = 255;
  Selection->Set(dot, 20, 20, panel.get(), 0, 0);
  // The dot lies at 20 + 2 = 22 both ways, so growing by one gives 21 to 23, nine pixels with the
  // corners. Growth without the diagonals would give five.
  Selection->Expand(1);
  int32_t selected = 0;
  for (int32_t y = 15; y < 30; y++)
    for (int32_t x = 15; x < 30; x++)
      if (Value(x, y)) {
        selected++;
        EXPECT_TRUE(x >= 21 && x <= 23 && y >= 21 && y <= 23) << x << "," << y;
      }
  EXPECT_EQ(selected, 9);
}

TEST_F(SelectionTest, AddAndSubtractCombine) {
  TPixmapRef edge = Mask(8, 8, 0);
  for (int32_t y = 1; y < 7; y++)
    for (int32_t x = 1; x < 7; x++) *edge->PixelPtr(x, y) = x == 1 ? 128 : 255;
  Selection->Set(edge, 0, 0, panel.get(), 0, 0);
  Selection->Add(Mask(8, 8, 255), 20, 0, panel.get(), 0);
  EXPECT_EQ(Value(1, 3), 128);
  EXPECT_EQ(Value(25, 3), 255);
  // The union spans columns 0 to 27, and the gap between the two masks must stay unselected.
  EXPECT_EQ(Value(12, 3), 0);
  TPixmapRef soft = Mask(30, 8, 200);
  for (int32_t x = 20; x < 30; x++)
    for (int32_t y = 0; y < 8; y++) *soft->PixelPtr(x, y) = 255;
  // Subtracting is not arithmetic: 255 less 200 would leave 55 at (3, 3), but that pixel keeps its
  // full value, while the part under 255 is cleared.
  Selection->Subtract(soft, 0, 0, panel.get(), 0);
  EXPECT_EQ(Value(3, 3), 255);  // under 200: kept
  EXPECT_EQ(Value(25, 3), 0);
  // Hardening before the union: the old 128 edge becomes 255.
  Selection->Add(Mask(4, 4, 0), 0, 0, panel.get(), 1);
  EXPECT_GT(Value(3, 3), 200);
}

// When something else was recorded since the selection was set, Set's
// before-record is made from the live mask: Add, Subtract and Select All must
// not have changed it yet, or undo brings back a mask the user never had.
TEST_F(SelectionTest, UndoAfterOtherChangesRestoresTheMaskAsItWas) {
  TPixmapRef hard = Mask(16, 16, 0);
  for (int32_t y = 4; y < 12; y++)
    for (int32_t x = 4; x < 12; x++) *hard->PixelPtr(x, y) = 255;
  struct TCase {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"add", [&] { Selection->Add(Mask(8, 8, 255), 30, 30, panel.get(), 1); }},
      {"subtract", [&] { Selection->Subtract(Mask(16, 6, 255), 10, 10, panel.get(), 1); }},
      {"select all", [&] { Selection->SelectAllBitmapArea(panel.get()); }},
  };
  for (const TCase& c : cases) {
    // Starts each case from an empty history, so Undo cannot land on a record of the case before.
    UndoManager->Reset();
    Selection->Set(hard, 10, 10, panel.get(), 1, 1);
    TPixmapRef before = Selection->MPixmap->Copy();
    // With this state on top, the newest record is no longer the selection's own, which forces the
    // change to write a before-record. Without it the older record could serve, and a mask altered
    // too early would go unnoticed.
    UndoManager->AddStoredState(std::make_shared<TUndoState>());  // a stroke, say
    c.change();
    UndoManager->Undo();
    ASSERT_TRUE(Selection->MPixmap) << c.name;
    // Selecting all covers the panel from its corner and adding at (30, 30) widens the mask, so
    // the origin has to be restored along with the pixels.
    EXPECT_EQ(Selection->x, 10) << c.name;
    for (int32_t y = 0; y < 16; y++)
      for (int32_t x = 0; x < 16; x++)
        ASSERT_EQ(Value(10 + x, 10 + y), *before->PixelPtr(x, y)) << c.name << " " << x << "," << y;
  }
}
