// Flattening the page for export: paper, panel colours and content at page
// resolution, transparency, hidden panels, and scaling to another width.
#include <cmath>
#include <random>

#include "document/board_test_setup.h"
#include "raster/halving.h"
#include "raster/pixmap_transforms.h"

class FlattenTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    board->PP->ColorPaper = TColor::Create(250, 250, 200, 1);
    panel = AddPanel(100, 100, 300, 200);
    panel->Color = std::make_shared<TColor>(TColor::Create(0, 0, 255, 1));
    layer = Group(*panel)->AddNewBitmapLayer(0);
    // A red mark at page (200, 150).
    Paint(*layer, MarkX(), MarkY(), 10, 10, 0xFF0000FFu);
    layer->SetOneColorPixmapsAndDeleteEmptyTiles();
    panel->UpdateCompositeTiles(nullptr, 0);
  }
  int32_t MarkX() const { return static_cast<int32_t>(200 - panel->xBitmapGridFloat); }
  int32_t MarkY() const { return static_cast<int32_t>(150 - panel->yBitmapGridFloat); }

  std::shared_ptr<TPicturePanel> panel;
  std::shared_ptr<TBitmapLayer> layer;
};

TEST_F(FlattenTest, ThePagePaperPanelColourAndContent) {
  TPixmapRef page = board->MakeFlattenedPixmap(nullptr, 0, -1, -1);
  ASSERT_EQ(page->width, 1000);
  ASSERT_EQ(page->height, 800);
  EXPECT_EQ(page->ReadPixel(900, 700), 0xFFC8FAFAu);  // paper
  EXPECT_EQ(page->ReadPixel(150, 120), 0xFFFF0000u);  // panel colour
  EXPECT_EQ(page->ReadPixel(205, 155), 0xFF0000FFu);  // the mark
  // The same width keeps the page size.
  EXPECT_EQ(board->MakeFlattenedPixmap(nullptr, 0, 1000, -1)->width, 1000);
  // The panel's tiles are back as the canvas shows them.
  EXPECT_EQ(panel->CompositeTiles100percent[0][0]->maxUpdatedMipmap, 100);
  EXPECT_EQ(static_cast<uint32_t>(panel->GetPixelRGBA(0, 0, 0)), 0xFFFF0000u);
}

TEST_F(FlattenTest, ATransparentExportHasNoPaperNorPanelColour) {
  TPixmapRef page = board->MakeFlattenedPixmap(nullptr, 1, -1, -1);
  EXPECT_EQ(page->ReadPixel(5, 5), 0u);
  EXPECT_EQ(page->ReadPixel(150, 120) >> 24, 0u);
  EXPECT_EQ(page->ReadPixel(205, 155), 0xFF0000FFu);
}

TEST_F(FlattenTest, AHiddenPanelAddsNothing) {
  panel->hidden = 1;
  TPixmapRef page = board->MakeFlattenedPixmap(nullptr, 0, -1, -1);
  EXPECT_EQ(page->ReadPixel(150, 120), 0xFFC8FAFAu);
  EXPECT_EQ(page->ReadPixel(205, 155), 0xFFC8FAFAu);
}

TEST_F(FlattenTest, AnotherWidthHalvesThenScales) {
  struct TCase {
    int32_t width;
    int32_t expectedWidth, expectedHeight;
  };
  RGBATransform->PrepareScale(500, 400, 0.6, 0.6);
  const int32_t w06 = RGBATransform->widthOut, h06 = RGBATransform->heightOut;
  RGBATransform->PrepareScale(1000, 800, 2, 2);
  const int32_t w2 = RGBATransform->widthOut, h2 = RGBATransform->heightOut;
  for (TCase c : {TCase{250, 250, 200}, TCase{300, w06, h06}, TCase{2000, w2, h2}}) {
    TPixmapRef page = board->MakeFlattenedPixmap(nullptr, 0, c.width, -1);
    EXPECT_EQ(page->width, c.expectedWidth) << c.width;
    EXPECT_EQ(page->height, c.expectedHeight) << c.width;
    // The mark stays at its share of the page.
    const double r = static_cast<double>(page->width) / 1000;
    EXPECT_EQ(page->ReadPixel(static_cast<int32_t>(204 * r), static_cast<int32_t>(154 * r)) & 0xFFu,
              255u)
        << c.width;
  }
  // A quarter is two exact halvings of the page.
  TPixmapRef full = board->MakeFlattenedPixmap(nullptr, 0, -1, -1)->Copy();
  TPixmapRef half = HalveRGBAPixmapFunc(full, TPixmap::Create(500, 400, PF_RGBA8888));
  TPixmapRef quarter = HalveRGBAPixmapFunc(half, TPixmap::Create(250, 200, PF_RGBA8888));
  TPixmapRef exported = board->MakeFlattenedPixmap(nullptr, 0, 250, -1);
  for (int32_t y = 0; y < 200; y++)
    for (int32_t x = 0; x < 250; x++)
      ASSERT_EQ(exported->ReadPixel(x, y), quarter->ReadPixel(x, y));
}

// A height that the width's ratio misses by one is made exactly, on every
// path: no scale, a bilinear pass alone, an exact halving, halvings before a
// bilinear pass, an enlargement. The picture still fills the page.
TEST_F(FlattenTest, TheHeightAskedForIsMadeExactly) {
  const std::pair<int32_t, int32_t> sizes[] = {
      {1000, 801}, {999, 799}, {600, 479}, {500, 401},
      {500, 399},  {250, 201}, {300, 241}, {2000, 1599},
  };
  // Each channel within the bilinear pass's rounding.
  auto near = [](uint32_t pixel, uint32_t expected) {
    for (int32_t shift = 0; shift < 32; shift += 8)
      if (std::abs(static_cast<int32_t>((pixel >> shift) & 0xFF) -
                   static_cast<int32_t>((expected >> shift) & 0xFF)) > 2)
        return false;
    return true;
  };
  for (const auto& [width, height] : sizes) {
    const TPixmapRef page = board->MakeFlattenedPixmap(nullptr, 0, width, height);
    ASSERT_EQ(page->width, width) << width << " x " << height;
    ASSERT_EQ(page->height, height) << width << " x " << height;
    const double sx = width / 1000.0, sy = height / 800.0;
    EXPECT_PRED2(near,
                 page->ReadPixel(static_cast<int32_t>(std::lround(205 * sx)),
                                 static_cast<int32_t>(std::lround(155 * sy))),
                 0xFF0000FFu)
        << width << " x " << height;
    EXPECT_PRED2(near, page->ReadPixel(width - 1, height - 1), 0xFFC8FAFAu)
        << width << " x " << height;
  }
}

TEST_F(FlattenTest, StaleTilesOfAZoomedOutViewAreMadeFirst) {
  // At 25 % a change is composited at 25 % only.
  const int32_t x = MarkX() + 20, y = MarkY();
  board->TransformCamera(board->x, board->y, 0, 0, 0, -0.75);
  board->UpdateCompositeTilesOnTransformCamera(1);
  Paint(*layer, x, y, 10, 10, 0xFF00FF00u);
  TTileList changed = layer->GetUsedTilesList();
  panel->UpdateCompositeTiles(&changed, 0);
  EXPECT_EQ(panel->CompositeTiles100percent[x / 64][y / 64]->maxUpdatedMipmap, 25);
  TPixmapRef page = board->MakeFlattenedPixmap(nullptr, 0, -1, -1);
  EXPECT_EQ(page->ReadPixel(150, 120), 0xFFFF0000u);
  EXPECT_EQ(page->ReadPixel(225, 155), 0xFF00FF00u);
}

// The scaled page is flattened once and scaled over the arenas' pages; the
// bytes are those of each pass run on a pixmap of its own. Odd sides on the
// way and noisy, partly transparent content, so every rounding shows.
class OddPageFlattenTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    board->DeleteData();
    board = MakeBoard(999, 701);
    board->PP->ColorPaper = TColor::Create(250, 250, 200, 1);
    ActiveBoard = board;
    auto panel = AddPanel(60, 50, 700, 500);
    panel->Color = std::make_shared<TColor>(TColor::Create(30, 90, 200, 1));
    auto layer = Group(*panel)->AddNewBitmapLayer(0);
    std::mt19937 rng(7);
    for (int32_t y = 20; y < 180; y++)
      for (int32_t x = 20; x < 260; x++)
        if (rng() % 3 != 0) Paint(*layer, x, y, 1, 1, static_cast<uint32_t>(rng()) | 0x01000000u);
    layer->SetOneColorPixmapsAndDeleteEmptyTiles();
    panel->UpdateCompositeTiles(nullptr, 0);
  }
};

TEST_F(OddPageFlattenTest, ScaledPagesHaveTheBytesOfSeparatePasses) {
  // A width a whole number of halvings gives is those halvings alone; any
  // other halves while the scale left is below a half, then resamples.
  struct TCase {
    int32_t width, halvings;
  };
  for (const int32_t transparent : {0, 1})
    for (const TCase c : {TCase{499, 1}, TCase{124, 3}, TCase{600, 0}, TCase{300, 0}, TCase{150, 0},
                          TCase{1200, 0}}) {
      const int32_t width = c.width;
      TPixmapRef want = board->MakeFlattenedPixmap(nullptr, transparent, -1, -1)->Copy();
      double r = static_cast<double>(width) / want->width;
      for (int32_t k = 0; k < c.halvings; k++) want = HalveRGBAPixmapFunc(want, nullptr);
      while (c.halvings == 0) {
        if (r >= 0.5001f) {
          want = BilinearScalePixmap(want, r, r, nullptr);
          break;
        }
        want = HalveRGBAPixmapFunc(want, nullptr);
        r = r / 0.5;
      }
      // Asking for the height the ratio gives changes nothing.
      for (const int32_t height : {-1, want->height}) {
        const TPixmapRef got = board->MakeFlattenedPixmap(nullptr, transparent, width, height);
        ASSERT_EQ(got->width, want->width) << width;
        ASSERT_EQ(got->height, want->height) << width;
        int32_t bad = 0;
        for (int32_t y = 0; y < want->height; y++)
          for (int32_t x = 0; x < want->width; x++)
            bad += got->ReadPixel(x, y) != want->ReadPixel(x, y);
        EXPECT_EQ(bad, 0) << "width " << width << " height " << height << " transparent "
                          << transparent;
      }
    }
}

// A size a pixel off a halving's keeps the halving's pixels: the last column
// or row is cut or repeated, where a resampling to that size would blur the
// page more and more towards its far edges. Two-pixel stripes both ways show
// any mixing of neighbouring rows or columns.
class StripedPageFlattenTest : public BoardTest {
 protected:
  void MakeStripedPage(int32_t width, int32_t height) {
    board->DeleteData();
    board = MakeBoard(width, height);
    ActiveBoard = board;
    auto panel = AddPanel(0, 0, width, height);
    auto layer = Group(*panel)->AddNewBitmapLayer(0);
    for (int32_t y = 0; y < height; y++)
      for (int32_t x = 0; x < width; x++)
        Paint(*layer, x, y, 1, 1, ((x / 2 + y / 2) & 1) != 0 ? 0xFF202020u : 0xFFE0E0E0u);
    panel->UpdateCompositeTiles(nullptr, 0);
  }
};

TEST_F(StripedPageFlattenTest, ASizeAPixelOffAHalvingKeepsTheHalvingsPixels) {
  for (const auto& [pageWidth, pageHeight] : {std::pair{803, 601}, std::pair{641, 513}}) {
    MakeStripedPage(pageWidth, pageHeight);
    TPixmapRef half = board->MakeFlattenedPixmap(nullptr, 0, -1, -1)->Copy();
    for (const int32_t halvings : {1, 2}) {
      half = HalveRGBAPixmapFunc(half, nullptr);
      // Columns and rows off the halving's; without a height (-1) the
      // halving's is kept.
      struct TOff {
        int32_t columns, rows;
        bool sized;
      };
      for (const TOff off : {TOff{0, 0, true}, TOff{-1, -1, true}, TOff{1, 1, true},
                             TOff{1, -1, true}, TOff{-1, 0, true}, TOff{1, 0, false}}) {
        const int32_t width = half->width + off.columns;
        const int32_t height = off.sized ? half->height + off.rows : -1;
        const TPixmapRef got = board->MakeFlattenedPixmap(nullptr, 0, width, height);
        const std::string at = std::to_string(pageWidth) + " x " + std::to_string(pageHeight) +
                               " halved " + std::to_string(halvings) + " to " +
                               std::to_string(width) + " x " + std::to_string(height);
        ASSERT_EQ(got->width, width) << at;
        ASSERT_EQ(got->height, height < 1 ? half->height : height) << at;
        int32_t differing = 0;
        for (int32_t y = 0; y < got->height; y++)
          for (int32_t x = 0; x < got->width; x++)
            differing += got->ReadPixel(x, y) != half->ReadPixel(std::min(x, half->width - 1),
                                                                 std::min(y, half->height - 1));
        EXPECT_EQ(differing, 0) << at;
      }
    }
  }
}
