// The layered export's compositors: one layers group into the panel's grid
// tiles (equal to the panel compositor over transparency for a panel of
// that group alone), the hi-res pair, and the hi-res flattening of the page.
#include <cstring>

#include "document/board_test_setup.h"
#include "document/panel_element_group.h"
#include "document/test_export_texts.h"
#include "document/tile_compositing.h"
#include "raster/application_buffers.h"
#include "raster/same_size_operations.h"

namespace {

// Runs the layered export's compositors on small painted panels and checks the pixels against a
// second compositor, against one direct paste and against computed positions on the flattened
// page. The tests share global buffers, so the tile tests reset PanelBuffer after their last read
// of the slots, and the scratch space CompositeTile uses is given back after each tile. SameBytes
// makes the exact comparisons row by row.
bool SameBytes(const TPixmap& a, const TPixmap& b) {
  // The extent comes from a alone, so both pixmaps must already have the same size and format.
  for (int32_t y = 0; y < a.height; y++)
    if (std::memcmp(a.PixelPtr(0, y), b.PixelPtr(0, y),
                    static_cast<size_t>(a.width) * BytesPerPixel(a.format)) != 0)
      return false;
  return true;
}

}  // namespace

class GroupCompositingTest : public BoardTest {};

TEST_F(GroupCompositingTest, AGroupAloneEqualsThePanelCompositeOverTransparency) {
  auto panel = AddPanel(100, 100, 200, 150);
  auto group = Group(*panel);
  group->opacity = 0.8;
  auto base = group->AddNewBitmapLayer(0);
  auto clipped = group->AddNewBitmapLayer(0);
  auto masked = group->AddNewBitmapLayer(0);
  auto hidden = group->AddNewBitmapLayer(0);
  Paint(*base, 10, 10, 90, 60, 0xC02080F0u);
  // Covers x 40 to 139 while its clipping base ends at x 99, so part of it lies outside the base
  // and clipping affects the result.
  Paint(*clipped, 40, 0, 100, 100, 0xFF00FF00u);
  clipped->clippedTransparency = 1;
  clipped->ClippingLayer = base;
  clipped->blend = 1;
  Paint(*masked, 60, 50, 120, 80, 0x80FF0000u);
  masked->opacity = 0.6;
  masked->blend = 6;
  masked->AddMaskLayer(0);
  Paint(*masked->Mask, 60, 50, 30, 30, 0xC0u);
  // Opaque white over the whole panel: if just one of the two compositors drew hidden layers, the
  // tiles would differ.
  Paint(*hidden, 0, 0, 200, 150, 0xFFFFFFFFu);
  hidden->hidden = 1;

  CompositeTilesForLayersGroup(group.get(), *PanelBuffer);
  // One pixmap serves every slot without being cleared, so the comparison relies on CompositeTile
  // rewriting all of it.
  TPixmapRef expected = TPixmap::Create(64, 64, PF_RGBA8888);
  for (const auto& slot : panel->AllGridTiles) {
    ASSERT_TRUE(slot->Pixmap);
    const int64_t mark = TileCompositeBuffer->used;
    CompositeTile(panel.get(), slot->xt, slot->yt, expected, 0, BlendTransparentFunc, 64);
    TileCompositeBuffer->used = mark;
    EXPECT_TRUE(SameBytes(*expected, *slot->Pixmap)) << slot->xt << "," << slot->yt;
  }
  PanelBuffer->ResetPosition();
}

TEST_F(GroupCompositingTest, HiresTilesAreCoverageTimesOpacityUnderTheMask) {
  auto panel = AddPanel(100, 100, 200, 150);
  auto group = panel->AddLayersGroup(0, 1);
  ASSERT_EQ(group->tileSize, pixmapTileSizeHires);
  group->opacity = 0.5;
  auto ink = group->AddNewBitmapLayer(0);
  auto hidden = group->AddNewBitmapLayer(0);
  // Coverage 200 at opacity 0.5 gives about 100, so the lower bound of 90 below leaves room for
  // rounding.
  Paint(*ink, 0, 0, 100, 100, 200);
  ink->AddMaskLayer(0);
  // Mask value 255 hides fully: (5, 5) lies inside this 10 x 10 square and must read 0, while (50,
  // 50) lies outside it.
  Paint(*ink->Mask, 0, 0, 10, 10, 255);
  Paint(*hidden, 0, 0, 256, 256, 255);
  hidden->hidden = 1;
  CompositeTilesForLayersGroupHires(group.get(), *PanelBuffer);
  TPixmapRef first;
  for (const auto& slot : panel->AllGridTiles)
    if (slot->xt == 0 && slot->yt == 0) first = slot->Pixmap;
  ASSERT_TRUE(first);
  ASSERT_EQ(first->width, 128);
  // The slow twin: the same paste on a cleared tile.
  TPixmapRef twin = TPixmap::Create(128, 128, PF_A8);
  ClearPixmap(twin, 0);
  SameSizePixmapsWriter->AlphaPasteGreyscaleWithOpacity(twin, 1, ink->TileAt(0, 0)->Pixmap, 0.5,
                                                        ink->Mask->TileAt(0, 0)->Pixmap);
  EXPECT_TRUE(SameBytes(*twin, *first));
  EXPECT_EQ(first->ReadPixel(5, 5), 0u);     // under the mask
  EXPECT_GT(first->ReadPixel(50, 50), 90u);  // ink x 0.5
  EXPECT_EQ(first->ReadPixel(120, 120), 0u);
  // Without a fill surface the spline-fill variant gives empty tiles.
  CompositeSplineFillTilesForLayersGroupHires(group.get(), *PanelBuffer);
  // The earlier pass left ink at points such as (34, 34) of tile (0, 0), so zeros along the
  // diagonal also show that the old content is gone.
  for (const auto& slot : panel->AllGridTiles)
    for (int32_t y = 0; y < 128; y += 17) ASSERT_EQ(slot->Pixmap->ReadPixel(y, y), 0u);
  PanelBuffer->ResetPosition();
}

TEST_F(GroupCompositingTest, TheHiresFlatteningDoublesThePageWithHiddenLayersAndTexts) {
  auto panel = AddPanel(100, 100, 200, 150);
  auto group = panel->AddLayersGroup(0, 1);
  auto layer = group->AddNewBitmapLayer(0);
  layer->hidden = 1;  // still flattened
  // Hi-res pixels (2 per page pixel) from (120, 130) of the panel grid.
  Paint(*layer, 120, 130, 8, 6, 255);
  auto texts = std::make_shared<TExportTexts>();
  auto text = std::make_shared<TExportText>();
  text->w = 6;
  text->rgba = 0xFF000000u;
  text->group = texts.get();
  text->x = 500;
  text->y = 400;
  texts->list->push_back(text);
  panel->TextsGroups->push_back(texts);
  ASSERT_EQ(board->ContainHiresLayers(), 1);

  TPixmapRef page = board->MakeFlattenedPixmapHires(nullptr);
  ASSERT_EQ(page->format, PF_A8);
  ASSERT_EQ(page->width, 2000);
  ASSERT_EQ(page->height, 1600);
  // Grid origin relative to the board, divided by its scale to get page pixels, then doubled for
  // the hi-res page.
  const int32_t ox = static_cast<int32_t>(2 * (panel->xBitmapGrid - board->x) / board->scale);
  const int32_t oy = static_cast<int32_t>(2 * (panel->yBitmapGrid - board->y) / board->scale);
  EXPECT_EQ(page->ReadPixel(ox + 120, oy + 130), 255u);
  EXPECT_EQ(page->ReadPixel(ox + 127, oy + 135), 255u);
  EXPECT_EQ(page->ReadPixel(ox + 128, oy + 130), 0u);
  // The text at twice its size, centred on twice its page position.
  EXPECT_EQ(text->factors, std::vector<double>{2.0});
  // The text is 12 x 8 pixels here, so around (1000, 800) it spans x 994 to 1005 and y 796 to 803;
  // these are opposite corners.
  EXPECT_EQ(page->ReadPixel(1000 - 6, 800 - 4), 255u);
  EXPECT_EQ(page->ReadPixel(1000 + 5, 800 + 3), 255u);
  EXPECT_EQ(page->ReadPixel(1000 + 6, 800), 0u);
  panel->TextsGroups->clear();
}
