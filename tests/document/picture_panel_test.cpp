// The picture panel: frame, tile grids, its groups, and the composite tiles
// at their four levels: which tiles a refresh composites, what the coarser
// levels get, reading pixels back, the mask overlay and the sharing of
// one-colour tiles.
#include <cstring>
#include <set>

#include "document/board_test_setup.h"
#include "document/pixmap_tile.h"
#include "foundation/geometry.h"
#include "raster/application_buffers.h"

namespace {

// Builds cells that carry a column and a row but no pixels, which is enough for
// UpdateCompositeTiles to find the matching composite tiles in the panel's own grid.
TTileList Positions(std::initializer_list<std::pair<int32_t, int32_t>> cells) {
  TTileList list;
  for (auto [i, j] : cells) {
    auto position = std::make_shared<TPixmapTile>();
    position->MakeDummy(i, j);
    list.push_back(position);
  }
  return list;
}

}  // namespace

TEST_F(BoardTest, GridSizeFollowsTheFrameInPagePixels) {
  auto panel = board->AddPanel(0, 0, 640, 100, 0);
  EXPECT_EQ(panel->nTilesX, 14);  // Int(640 + 256) div 64
  // At half scale the 640 wide frame spans 640 / 0.5 = 1280 page pixels, so the grid grows to
  // (1280 + 256) / 64 = 24 columns although the frame itself is unchanged.
  board->scale = 0.5;
  ScaledPixmapTileSize = 32;
  // Negative counts ask for a grid derived from the frame; the next test passes explicit counts
  // instead.
  panel->MakeBitmapGrids(-1, -1);
  EXPECT_EQ(panel->nTilesX, 24);  // Int(1280 + 256) div 64
  // 320 is the middle of the frame and 24 tiles of 32 are 768 wide, so the grid starts at 320 -
  // 384 = -64, left of the frame.
  panel->CalculateFrame();
  // The grid is centred on the frame.
  EXPECT_DOUBLE_EQ(panel->xBitmapGridFloat, 320 - 24 * 32 / 2.0);
}

TEST_F(BoardTest, CoarserLevelsHalveTheGridAndShareOneEmptyTile) {
  auto panel = board->AddPanel(0, 0, 100, 100, 0);
  // Halving rounds up so that an odd last column or row still has a parent: 5 x 3 becomes 3 x 2,
  // then 2 x 1, then 1 x 1.
  panel->MakeBitmapGrids(5, 3);
  auto size = [](const TPanelTileGrid& g) {
    return std::pair{g.size(), g.empty() ? 0 : g[0].size()};
  };
  EXPECT_EQ(size(panel->CompositeTiles50percent), (std::pair<size_t, size_t>{3, 2}));
  EXPECT_EQ(size(panel->CompositeTiles25percent), (std::pair<size_t, size_t>{2, 1}));
  EXPECT_EQ(size(panel->CompositeTiles12percent), (std::pair<size_t, size_t>{1, 1}));
  // Column 2 at 50 percent stands for columns 4 and 5 at full size. Column 5 does not exist, so
  // both right-hand pointers go to the shared EmptyTile instead of being null, and code that walks
  // the four sub-tiles needs no edge case.
  const TPanelTile& last = *panel->CompositeTiles50percent[2][0];
  EXPECT_EQ(last.SubTileLeftUp, panel->CompositeTiles100percent[4][0].get());
  EXPECT_EQ(last.SubTileRightUp, panel->EmptyTile.get());
  EXPECT_EQ(last.SubTileRightDown, panel->EmptyTile.get());
  // The same rule one level down: this tile covers 50 percent columns 2 and 3, and there is no
  // column 3.
  EXPECT_EQ(panel->CompositeTiles25percent[1][0]->SubTileRightUp, panel->EmptyTile.get());
  // AllGridTiles holds the 5 * 3 full-size cells without the coarser levels, and ends with the
  // last column and row.
  EXPECT_EQ(panel->AllGridTiles.size(), 15u);
  EXPECT_EQ(panel->AllGridTiles.back()->xt, 4);
  EXPECT_EQ(panel->AllGridTiles.back()->yt, 2);
}

TEST_F(BoardTest, HandlePointAndRotatedFramePoints) {
  auto panel = board->AddPanel(10, 20, 100, 50, 0);
  // Handle point 3 is the corner opposite the origin: 10 + 100 and 20 + 50 give (110, 70).
  PanelHandlePoint = 3;
  panel->CalculateFrame();
  EXPECT_EQ(std::pair(panel->xHandle, panel->yHandle), std::pair(110.0, 70.0));
  PanelHandlePoint = 0;
  // The frame moves by (5, 5), but with handle point 0 the handle keeps its earlier position. The
  // move does show in the centre, which is why xFocus is expected at 10 + 50 + 5 = 65 below.
  panel->TransformFrame(0, 0, 5, 5, 0, 0, 0);
  EXPECT_EQ(std::pair(panel->xHandle, panel->yHandle), std::pair(110.0, 70.0));
  panel->TransformFrame(panel->xFocus, panel->yFocus, 0, 0, 90, 0, 0);
  // The box of the turned points: 50 wide, 100 high about the same centre.
  EXPECT_NEAR(panel->w, 50, 1e-9);
  EXPECT_NEAR(panel->h, 100, 1e-9);
  EXPECT_NEAR(panel->xFocus, 65, 1e-9);
  // After the quarter turn the first point no longer has to be the corner at the box's x and y.
  // The reset lays the points out again from the box, here starting at about (40, 0).
  panel->ResetFramePoints();
  const auto& first = *panel->RectanglePoints->front();
  EXPECT_NEAR(first.x, panel->x, 1e-9);
  EXPECT_NEAR(first.y, panel->y, 1e-9);
}

TEST_F(BoardTest, NewLayersGroupsAreNamedByTheBoardCounterAndPlacedAfterTheActiveOne) {
  auto a = board->AddPanel(0, 0, 100, 100, 0);
  auto b = board->AddPanel(200, 0, 100, 100, 0);
  // Both kinds of group draw their number from this one counter, which advances after each use: 4
  // goes to the colour group, 5 to the hi-res group, and 6 is left for the next.
  board->idNameLayerGroup = 4;
  auto colour = a->AddLayersGroup(0, 0);
  EXPECT_EQ(colour->name, "Layers Group 4");
  // The second argument makes a hi-res group. The new group also becomes the active one, and that
  // decides where the next group is inserted.
  auto hires = b->AddLayersGroup(0, 1);
  EXPECT_EQ(hires->name, "Hi-res Group 5");
  EXPECT_EQ(board->idNameLayerGroup, 6);
  EXPECT_EQ(ActiveLayersGroup, hires);
  // The active group lies in b: a's new group goes last.
  auto second = a->AddLayersGroup(0, 0);
  EXPECT_EQ(a->LayersGroups->back(), second);
  // Now active and in a: the next goes right after it.
  auto third = a->AddLayersGroup(1, 0);
  EXPECT_EQ(a->LayersGroups->back(), third);
  // Selecting the first group makes it active again, so the next one goes in at index 1, ahead of
  // the two added since.
  ChangeSelectedElementB(colour.get());
  auto fourth = a->AddLayersGroup(0, 0);
  EXPECT_EQ(*std::next(a->LayersGroups->begin()), fourth);
  // One undo takes out the third group although the fourth was added after it: the third is the
  // one added with a first argument of 1.
  UndoManager->Undo();
  EXPECT_FALSE(ListContains(*a->LayersGroups, third.get()));
}

TEST_F(BoardTest, TheZoomChoosesTheLevelDrawn) {
  auto panel = board->AddPanel(0, 0, 100, 100, 0);
  // The pairs sit on both sides of each switch. A zoom above 50 draws the full level, above 25 the
  // 50 percent level, above 13 the 25 percent level, and 13 or less the 12 percent level, so the
  // level drawn is at least about as fine as the screen needs.
  const std::vector<std::pair<int32_t, int32_t>> cases = {
      {400, 100}, {51, 100}, {50, 50}, {26, 50}, {25, 25}, {14, 25}, {13, 12}, {12, 12}};
  for (auto [zoom, level] : cases) {
    board->zoom = zoom;
    panel->SetCompositionParameters(0);
    EXPECT_EQ(panel->maxUpdatedMipmap, level) << zoom;
    const TPanelTileGrid* expected = level == 100  ? &panel->CompositeTiles100percent
                                     : level == 50 ? &panel->CompositeTiles50percent
                                     : level == 25 ? &panel->CompositeTiles25percent
                                                   : &panel->CompositeTiles12percent;
    EXPECT_EQ(panel->CompositeTilesDrawn, expected) << zoom;
    // Integer division turns 100 / 12 into 8, so the expected scales are 1, 2, 4 and 8, exact
    // powers of two and not 8.33 for the coarsest level.
    EXPECT_FLOAT_EQ(panel->scaleDrawn, static_cast<float>(100 / level == 8 ? 8 : 100 / level));
  }
}

TEST_F(BoardTest, ATileOutOfViewStaysStaleUntilTheCameraBringsItIn) {
  auto panel = AddPanel(0, 0, 1400, 300);
  auto layer = Group(*panel)->AddNewBitmapLayer(0);
  // (1400 + 256) / 64 is 25.875, cut to 25, so column 20 used below is inside the grid.
  ASSERT_EQ(panel->nTilesX, 25);
  const int32_t far = 20;
  Paint(*layer, far * 64, 64, 64, 64, 0xFF0000FFu);
  TTileList changed = Positions({{far, 1}, {1, 1}});
  // Both cells are handed in, but just the one in view is composited. The list is emptied all the
  // same, so the skipped cell is remembered by its maxUpdatedMipmap of 0 and not by the list.
  panel->UpdateCompositeTiles(&changed, 0);
  EXPECT_TRUE(changed.empty());
  const TPanelTile& stale = *panel->CompositeTiles100percent[far][1];
  EXPECT_EQ(stale.maxUpdatedMipmap, 0);
  EXPECT_EQ(panel->CompositeTiles100percent[1][1]->maxUpdatedMipmap, 100);
  // Scrolled into view: made at 100 % and halved down to 12 %.
  board->TransformCamera(board->x, board->y, -800, 0, 0, 0);
  // No list is passed here: the refresh has to find the stale tile by its own mark once the camera
  // shows it.
  panel->UpdateCompositeTilesOnTransformCamera(0);
  EXPECT_EQ(stale.maxUpdatedMipmap, 100);
  EXPECT_EQ(stale.minUpdatedMipmap, 12);
  EXPECT_EQ(LevelPixel(panel->CompositeTiles100percent, far * 64 + 5, 70), 0xFF0000FFu);
  // A 64 pixel tile shrinks to 8 pixels at this level, so column 20 starts at x = 160 and row 1 at
  // y = 8; the point (162, 10) lies inside the painted square.
  EXPECT_EQ(LevelPixel(panel->CompositeTiles12percent, far * 8 + 2, 10), 0xFF0000FFu);
}

TEST_F(BoardTest, ZoomingInCompositesTheFinerLevelsOnly) {
  auto panel = AddPanel(0, 0, 200, 200);
  auto layer = Group(*panel)->AddNewBitmapLayer(0);
  Paint(*layer, 0, 0, 64, 64, 0xFF00FF00u);
  // Zoom 20 draws the 25 percent level, so the refresh leaves the 100 and 50 percent levels
  // behind, and the full-size tile records 25 as its finest valid level.
  board->zoom = 20;
  panel->UpdateCompositeTiles(nullptr, 0);
  const TPanelTile& tile = *panel->CompositeTiles100percent[0][0];
  EXPECT_EQ(tile.maxUpdatedMipmap, 25);
  EXPECT_EQ(LevelPixel(panel->CompositeTiles25percent, 4, 4), 0xFF00FF00u);
  // A change nobody refreshed: only what zooming in composites shows it.
  Paint(*layer, 0, 0, 64, 64, 0xFFFF0000u);
  board->zoom = 60;
  panel->UpdateCompositeTilesOnTransformCamera(1);
  EXPECT_EQ(tile.maxUpdatedMipmap, 100);
  // The pass stops at 50 because 25 was already marked as made. The old green that remains at 25
  // percent proves that level was not composited again.
  EXPECT_EQ(tile.minUpdatedMipmap, 50);
  EXPECT_EQ(LevelPixel(panel->CompositeTiles100percent, 4, 4), 0xFFFF0000u);
  EXPECT_EQ(LevelPixel(panel->CompositeTiles50percent, 4, 4), 0xFFFF0000u);
  EXPECT_EQ(LevelPixel(panel->CompositeTiles25percent, 4, 4), 0xFF00FF00u);
}

TEST_F(BoardTest, PixelsReadBackFromTheCompositeOverThePanelColour) {
  auto panel = AddPanel(0, 0, 200, 200);
  auto layer = Group(*panel)->AddNewBitmapLayer(0);
  // Colours are packed with red in the lowest byte and alpha in the highest. GetPixelRGBA returns
  // the same bits as a signed number, hence the casts, and hence -1 for 0xFFFFFFFF.
  Paint(*layer, 64, 0, 1, 1, 0xFF112233u);
  panel->UpdateCompositeTiles(nullptr, 0);
  EXPECT_EQ(panel->GetPixelRGBA(64, 0, 0), static_cast<int32_t>(0xFF112233u));
  EXPECT_EQ(panel->GetPixelRGBA(65, 0, 0), -1);  // opaque white paper
  // A point outside the grid, to the left or at the first pixel past the last column, also reads
  // as -1, so a caller cannot tell it from opaque white by the value.
  EXPECT_EQ(panel->GetPixelRGBA(-1, 5, 0), -1);
  EXPECT_EQ(panel->GetPixelRGBA(64 * panel->nTilesX, 0, 0), -1);
  // A transparent panel composites onto transparency.
  panel->Color = std::make_shared<TColor>(TColor::Create(255, 0, 0, 0));
  // With an opacity of 0 the panel's red is dropped as well: an unpainted pixel reads 0, not red
  // with alpha 0.
  panel->UpdateCompositeTiles(nullptr, 0);
  EXPECT_EQ(panel->GetPixelRGBA(65, 0, 0), 0);
  // A stale tile is brought up to date by reading it.
  Paint(*layer, 0, 0, 1, 1, 0xFF445566u);
  // Painting the layer does not mark the composite as stale, so the test does it by hand. Without
  // this line the read would have no reason to composite again.
  panel->CompositeTiles100percent[0][0]->maxUpdatedMipmap = 0;
  EXPECT_EQ(panel->GetPixelRGBA(0, 0, 0), static_cast<int32_t>(0xFF445566u));
}

TEST_F(BoardTest, ARefreshEmptiesTheCallersListUnlessAskedToKeepIt) {
  auto panel = AddPanel(0, 0, 100, 100);
  TTileList kept = Positions({{0, 0}, {1, 1}});
  // The flag lets a caller use one list for several refreshes; the same list without it is emptied
  // two lines below.
  panel->UpdateCompositeTiles(&kept, COMPOSITE_KEEP_LIST);
  EXPECT_EQ(kept.size(), 2u);
  panel->UpdateCompositeTiles(&kept, 0);
  EXPECT_TRUE(kept.empty());
  // The panel's own list of cells is the exception to the emptying rule. Clearing it here would
  // leave the panel without its record of the grid.
  panel->UpdateCompositeTiles(&panel->AllGridTiles, 0);
  EXPECT_EQ(panel->AllGridTiles.size(), static_cast<size_t>(panel->nTilesX * panel->nTilesY));
  // A list kept across a smaller grid skips the cells it no longer has.
  TTileList outside = Positions({{40, 40}, {0, 0}});
  EXPECT_NO_THROW(panel->UpdateCompositeTiles(&outside, 0));
}

TEST_F(BoardTest, TheSelectedMaskIsShownInBlueWhileTheDisplayIsOn) {
  auto panel = AddPanel(0, 0, 100, 100);
  auto layer = Group(*panel)->AddNewBitmapLayer(0);
  Paint(*layer, 0, 0, 64, 64, 0xFFFFFFFFu);
  layer->AddMaskLayer(0);
  EXPECT_EQ(SelectedElement, layer->Mask);
  ColorizeMask = 1;
  // A mask value of 255 hides the layer completely, so the tint falls on the paper.
  layer->Mask->WritableTile(0, 0).Pixmap->ClearPixels(255);
  panel->UpdateCompositeTiles(nullptr, 0);
  // The paper under the hidden layer, tinted towards the overlay's blue.
  const uint32_t tinted = static_cast<uint32_t>(panel->GetPixelRGBA(3, 3, 0));
  const uint32_t red = tinted & 0xFF, blue = (tinted >> 16) & 0xFF;
  EXPECT_LT(red, 255u);
  EXPECT_GT(blue, red);
  EXPECT_EQ(tinted >> 24, 255u);
  // Layer and paper are both white, so the two checks for white from here on show that the tint is
  // gone, not which of the two is seen.
  ColorizeMask = 0;
  panel->UpdateCompositeTiles(nullptr, 0);
  EXPECT_EQ(static_cast<uint32_t>(panel->GetPixelRGBA(3, 3, 0)), 0xFFFFFFFFu);
  ColorizeMask = 1;
  layer->Mask->hidden = 1;
  panel->UpdateCompositeTiles(nullptr, 0);
  EXPECT_EQ(static_cast<uint32_t>(panel->GetPixelRGBA(3, 3, 0)), 0xFFFFFFFFu);
}

TEST_F(BoardTest, APanelOfOneColourKeepsOnePoolSlotForItsCompositeAtEveryLevel) {
  // Taken before the panel exists, so the difference at the end counts just the slots used by this
  // panel and its layer.
  const int64_t before = TileBuffer->UsedSlots();
  auto panel = AddPanel(0, 0, 256, 256);  // an 8 x 8 grid
  ASSERT_EQ(panel->nTilesX, 8);
  auto layer = Group(*panel)->AddNewBitmapLayer(0);
  layer->InitFillArea(3, std::make_shared<TColor>(TColor::Create(200, 10, 10, 1)));
  layer->ColorFill(1);
  layer->FinishFillArea(0);
  // Filling alone leaves the tiles with pixels of their own. This step moves the one-colour tiles
  // to a shared pixmap, which the final slot count relies on.
  layer->SetOneColorPixmapsAndDeleteEmptyTiles();
  panel->UpdateCompositeTiles(nullptr, COMPOSITE_NOW_ALL_LEVELS);
  std::set<const TPixmap*> pixmaps;
  for (const TPanelTileGrid* grid :
       {&panel->CompositeTiles100percent, &panel->CompositeTiles50percent,
        &panel->CompositeTiles25percent, &panel->CompositeTiles12percent})
    for (const auto& column : *grid)
      for (const auto& tile : column) {
        EXPECT_EQ(tile->maxUpdatedMipmap == 0 || tile->maxUpdatedMipmap == 100, true);
        pixmaps.insert(tile->Pixmap.get());
      }
  // The set compares addresses, and a null pixmap would be an entry too. One entry therefore means
  // that the tiles of the four levels point to the same pixmap.
  EXPECT_EQ(pixmaps.size(), 1u);
  // 200 is C8 and 10 is 0A; with red in the low byte, that gives 0xFF0A0AC8.
  EXPECT_EQ(LevelPixel(panel->CompositeTiles12percent, 3, 3), 0xFF0A0AC8u);
  // The layer's shared tile and the composite's.
  EXPECT_EQ(TileBuffer->UsedSlots() - before, 2);
}

// A panel selected while it has no layers groups gets its composite without
// compositing each tile: at every level it must end as the panel with an
// empty group (which is composited tile by tile) does, frame cut included.
TEST_F(BoardTest, AnEmptyPanelsCompositeMatchesCompositingIt) {
  const int32_t background = PanelBackgroundColor;
  PanelBackgroundColor = static_cast<int32_t>(0xFF3366CCu);
  // The offsets and sizes are not multiples of 64, so the frame's edge cuts through tiles and both
  // kinds, one-colour and mixed, occur.
  auto quick = board->AddPanel(37, 21, 300, 250, 0);
  const auto hook = ChangeSelectedElementHook;
  // With the hook silenced, adding this panel cannot give it the quick composite while it still
  // has no group. The real hook is put back before either panel is selected for the comparison.
  ChangeSelectedElementHook = [](TLayerElement*) {};
  auto composited = board->AddPanel(37, 21, 300, 250, 0);
  composited->AddLayersGroup(0, 0);
  ChangeSelectedElementHook = hook;
  ChangeSelectedElementB(composited.get());
  ChangeSelectedElementB(quick.get());
  int32_t shared = 0, own = 0;
  const auto grids = [](TPicturePanel& p) {
    return std::vector<TPanelTileGrid*>{&p.CompositeTiles100percent, &p.CompositeTiles50percent,
                                        &p.CompositeTiles25percent, &p.CompositeTiles12percent};
  };
  const auto expected = grids(*composited), got = grids(*quick);
  for (size_t level = 0; level < 4; level++) {
    // Fatal checks guard what follows: equal sizes keep the indexing in range, and equal sharing
    // and null states make it valid to read both tiles in the same branch.
    ASSERT_EQ(expected[level]->size(), got[level]->size());
    for (size_t i = 0; i < got[level]->size(); i++)
      for (size_t j = 0; j < (*got[level])[i].size(); j++) {
        SCOPED_TRACE(std::to_string(level) + ": " + std::to_string(i) + "," + std::to_string(j));
        const TPanelTile &a = *(*expected[level])[i][j], &b = *(*got[level])[i][j];
        EXPECT_EQ(a.maxUpdatedMipmap, b.maxUpdatedMipmap);
        EXPECT_EQ(a.minUpdatedMipmap, b.minUpdatedMipmap);
        ASSERT_EQ(a.sharedOneColorPixmap, b.sharedOneColorPixmap);
        EXPECT_EQ(a.Image == nullptr, b.Image == nullptr);
        ASSERT_EQ(a.Pixmap == nullptr, b.Pixmap == nullptr);
        if (a.sharedOneColorPixmap) {
          EXPECT_EQ(a.sharedColor, b.sharedColor);
          shared++;
        } else if (a.Pixmap) {
          own++;
          // Rows are compared one at a time through PixelPtr, so the result does not depend on how
          // rows are spaced in memory.
          for (int32_t y = 0; y < a.Pixmap->height; y++)
            ASSERT_EQ(std::memcmp(a.Pixmap->PixelPtr(0, y), b.Pixmap->PixelPtr(0, y),
                                  static_cast<size_t>(a.Pixmap->width) * 4),
                      0);
        }
      }
  }
  // Without these two counts the test could pass with one of the branches above not entered at
  // all.
  EXPECT_GT(shared, 0);
  EXPECT_GT(own, 0);
  PanelBackgroundColor = background;
}
