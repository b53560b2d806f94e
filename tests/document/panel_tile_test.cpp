/*
 * Tests how panel tiles at one zoom level are built from the four finer tiles below them, and how
 * their pixmaps are released. Each sub-tile fills one quadrant of the coarser tile, and its
 * changed flag tells the coarser tile to redraw that quadrant and is cleared once taken. TLevels
 * builds and links a whole pyramid of grids, while the border line test links five loose tiles by
 * hand. Each test calls InitDocumentTestModules before it makes tiles or a panel.
 */
#include "document/panel_tile.h"

#include <gtest/gtest.h>

#include "document/document_test_setup.h"
#include "document/element_base.h"
#include "document/test_elements.h"
#include "raster/pixmap_pools.h"

namespace {

// Four levels over an 8 x 8 grid of 100-percent tiles, linked the way the
// panel links them; the tiles beyond a level's edge share one blank tile.
struct TLevels {
  std::vector<std::vector<std::vector<std::shared_ptr<TPanelTile>>>> grids;
  std::shared_ptr<TPanelTile> blank = std::make_shared<TPanelTile>();
  TLevels() {
    for (int n : {8, 4, 2, 1}) {
      std::vector<std::vector<std::shared_ptr<TPanelTile>>> grid(n);
      for (auto& column : grid)
        for (int j = 0; j < n; j++)
          column.push_back(std::make_shared<TPanelTile>()), column.back()->Make();
      grids.push_back(grid);
    }
    for (size_t level = 1; level < grids.size(); level++)
      for (size_t i = 0; i < grids[level].size(); i++)
        for (size_t j = 0; j < grids[level].size(); j++) {
          auto& finer = grids[level - 1];
          TPanelTile& t = *grids[level][i][j];
          // The first index is the column. Tile [1][2] takes finer columns 2 and 3 and rows 4 and
          // 5. The links are raw pointers, so the tiles live only as long as grids holds them.
          t.SubTileLeftUp = finer[2 * i][2 * j].get();
          t.SubTileRightUp = finer[2 * i + 1][2 * j].get();
          t.SubTileLeftDown = finer[2 * i][2 * j + 1].get();
          t.SubTileRightDown = finer[2 * i + 1][2 * j + 1].get();
        }
  }
  void Update() {
    // Runs from fine to coarse, because a level reads the pixmaps and changed flags that the level
    // before it has just produced. In the reverse order a change would climb only one level per
    // call.
    for (size_t level = 1; level < grids.size(); level++)
      for (auto& column : grids[level])
        for (auto& tile : column) tile->UpdatePixmap_Pixmap();
  }
};

int CountNonZero(const TPixmap& p) {
  int n = 0;
  for (int32_t y = 0; y < p.height; y++)
    for (int32_t x = 0; x < p.width; x++) n += p.ReadPixel(x, y) != 0;
  return n;
}

}  // namespace

TEST(PanelTile, OneChangedTileReachesEveryLevelInItsQuadrant) {
  InitDocumentTestModules();
  TLevels levels;
  for (auto& column : levels.grids[0])
    for (auto& tile : column) tile->changedPixmap = 1;
  levels.Update();  // all blank: the coarser levels hold cleared pixmaps
  TPanelTile& changed = *levels.grids[0][0][0];
  changed.Pixmap->ClearPixels(0xFF808080u);
  changed.changedPixmap = 1;
  // Holds the pixmap from the first update, so the later comparison shows that the same object is
  // still in place.
  auto keep = levels.grids[1][3][3]->Pixmap;
  levels.Update();
  // Each level halves the picture: a full 64 x 64 tile covers 32 x 32 pixels one level up, then 16
  // x 16, then 8 x 8.
  EXPECT_EQ(CountNonZero(*levels.grids[1][0][0]->Pixmap), 32 * 32);
  EXPECT_EQ(CountNonZero(*levels.grids[2][0][0]->Pixmap), 16 * 16);
  EXPECT_EQ(CountNonZero(*levels.grids[3][0][0]->Pixmap), 8 * 8);
  EXPECT_EQ(levels.grids[1][0][0]->Pixmap->ReadPixel(5, 5), 0xFF808080u);
  EXPECT_EQ(levels.grids[1][3][3]->Pixmap, keep);      // unchanged sub-tiles: untouched
  EXPECT_EQ(levels.grids[1][3][3]->changedPixmap, 0);  // taken by the level above
}

TEST(PanelTile, CoarseTileOverEmptyTilesHoldsNoPixmap) {
  InitDocumentTestModules();
  TLevels levels;
  for (auto& column : levels.grids[0])
    for (auto& tile : column) {
      tile->DeleteData();
      tile->changedPixmap = 1;
    }
  levels.Update();
  EXPECT_EQ(levels.grids[1][1][1]->Pixmap, nullptr);
  EXPECT_EQ(levels.grids[3][0][0]->Pixmap, nullptr);
  EXPECT_EQ(levels.grids[3][0][0]->GetMemoryUsage(), 0);
}

TEST(PanelTile, BorderLineClearsTheQuadrantOfALostPixmap) {
  InitDocumentTestModules();
  TPanelTile fine[4], coarse;
  for (auto& t : fine) {
    t.PixmapBorderLine = GetBufferTilePixmap(pixmapTileSize, PF_BGRA8888);
    t.PixmapBorderLine->ClearPixels(0xFFFFFFFFu);
    t.changedPixmapBorderLine = 1;
  }
  coarse.SubTileLeftUp = &fine[0];
  coarse.SubTileRightUp = &fine[1];
  coarse.SubTileLeftDown = &fine[2];
  coarse.SubTileRightDown = &fine[3];
  coarse.UpdatePixmap_PixmapBorderLine();
  EXPECT_EQ(coarse.PixmapBorderLine->ReadPixel(40, 40), 0xFFFFFFFFu);
  // Sub-tile 3 is the lower right quadrant, which holds (40, 40), while (10, 10) belongs to
  // sub-tile 0 and must keep its white.
  ReleasePoolPixmap(fine[3].PixmapBorderLine);
  fine[3].changedPixmapBorderLine = 1;
  coarse.UpdatePixmap_PixmapBorderLine();
  EXPECT_EQ(coarse.PixmapBorderLine->ReadPixel(40, 40), 0u);
  EXPECT_EQ(coarse.PixmapBorderLine->ReadPixel(10, 10), 0xFFFFFFFFu);
}

TEST(PanelTile, DeleteGridsLeavesFourEmptyArrays) {
  InitDocumentTestModules();
  TTestPanel panel;
  panel.DeleteGrids();
  EXPECT_TRUE(panel.CompositeTiles100percent.empty());
  // Three of the four cells stay null, so DeleteGrids also has to get past cells without a tile.
  panel.CompositeTiles50percent.assign(2, std::vector<std::shared_ptr<TPanelTile>>(2));
  panel.CompositeTiles50percent[1][1] = std::make_shared<TPanelTile>();
  panel.CompositeTiles50percent[1][1]->Make();
  // This reference keeps the pixmap alive after its tile is gone, so that its used mark can still
  // be read.
  TPixmapRef slot = panel.CompositeTiles50percent[1][1]->Pixmap;
  panel.DeleteGrids();
  EXPECT_TRUE(panel.CompositeTiles50percent.empty());
  EXPECT_EQ(dynamic_cast<TBufferTilePixmap&>(*slot).used, 0);
}
