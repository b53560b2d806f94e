// The rasterizer: where the path walk places dabs (spacing, carried
// distance, the start and end dabs), the scanline area mask and the circle.
#include "document/rasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "brushes/tool_settings.h"
#include "document/document_test_setup.h"
#include "document/test_elements.h"

namespace {

// Records where it is asked for dabs; its brush gives the spacing.
struct TDabRecorder : TTestBitmapLayer {
  std::vector<std::pair<double, double>> dabs;
  int32_t finished = 0;
  // Nothing is painted, so the tests see just the positions the walk asked for, in order.
  int32_t StrokeBrushPoint(TBrushPoint* p) override {
    dabs.push_back({p->x, p->y});
    return 0;
  }
  int32_t FinishStroke(int32_t) override { return ++finished; }
};

class Rasterizer : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDocumentTestModules();
    layer->BrushTool = std::make_shared<TBrushTool>();
    // The walk takes its spacing from the layer's brush, so the distances expected below follow
    // from this 5.
    layer->BrushTool->distToNextDab = 5;
  }
  // A fresh polygon over the path, walked whole.
  std::vector<std::pair<double, double>> Walk(const std::vector<std::pair<double, double>>& path,
                                              int32_t skipFirst = 0) {
    TRPolygon polygon;
    polygon.SetPoints(Path(path));
    // The layer is shared by several walks in one test, so dabs from the previous one must go
    // first.
    layer->dabs.clear();
    polygon.FullStroke(layer, skipFirst);
    return layer->dabs;
  }
  static TBrushPointArrayRef Path(const std::vector<std::pair<double, double>>& path) {
    auto points = std::make_shared<TBrushPointArray>();
    for (auto [x, y] : path) {
      auto p = std::make_shared<TBrushPoint>();
      p->Make(x, y);
      points->push_back(p);
    }
    return points;
  }
  std::shared_ptr<TDabRecorder> layer = std::make_shared<TDabRecorder>();
};

}  // namespace

TEST_F(Rasterizer, OneSampleOneDab) {
  TRPolygon polygon;
  polygon.SetPoints(Path({{3, 4}}));
  polygon.InitStroke(layer);
  EXPECT_EQ(polygon.StrokeBrushPoints(), 0);
  // Calling again with no new samples must not repeat the dab.
  EXPECT_EQ(polygon.StrokeBrushPoints(), 0);
  ASSERT_EQ(layer->dabs.size(), 1u);
  EXPECT_EQ(layer->dabs[0], std::make_pair(3.0, 4.0));
}

TEST_F(Rasterizer, TheLastSampleGetsADabWhenItDiffersInXOrY) {
  struct TCase {
    std::pair<double, double> end;
    bool endDab;
  } cases[] = {{{20, 20}, true}, {{20, 10}, true}, {{10, 20}, true}, {{10, 10}, false}};
  for (const auto& c : cases) {
    auto dabs = Walk({{10, 10}, c.end});
    ASSERT_FALSE(dabs.empty());
    EXPECT_EQ(dabs.front(), std::make_pair(10.0, 10.0));
    // The size check matters for the case where the end equals the start: the single dab there
    // matches the end without being an end dab.
    EXPECT_EQ(dabs.size() > 1 && dabs.back() == c.end, c.endDab)
        << c.end.first << "," << c.end.second;
  }
  // Horizontal: a dab every spacing, then the end.
  auto dabs = Walk({{10, 10}, {30, 10}});
  ASSERT_EQ(dabs.size(), 5u);
  // The last gap is left out because the closing dab is placed by the end of the path and not by
  // the spacing.
  for (size_t k = 1; k + 1 < dabs.size(); k++) {
    EXPECT_NEAR(dabs[k].first - dabs[k - 1].first, 5.0, 0.11);
    EXPECT_EQ(dabs[k].second, 10.0);
  }
}

TEST_F(Rasterizer, WalkedDistanceCarriesIntoTheNextSegment) {
  // The first segment is 3 long, too short for a dab. If its length were forgotten at the corner,
  // the next dab would fall at x = 8 instead of 5.
  auto dabs = Walk({{0, 0}, {3, 0}, {20, 0}});
  ASSERT_GE(dabs.size(), 2u);
  EXPECT_NEAR(dabs[1].first, 5.0, 0.11);  // about 2 pixels into the second segment
  // A segment of length 0 walks nothing; its start follows the spacing rule.
  EXPECT_EQ(Walk({{7, 7}, {7, 7}}).size(), 1u);
}

TEST_F(Rasterizer, SkipFirstPointOnlyAffectsTheStart) {
  auto dabs = Walk({{0, 0}, {12, 0}, {12, 30}}, 1);
  ASSERT_FALSE(dabs.empty());
  EXPECT_NE(dabs.front(), std::make_pair(0.0, 0.0));
  EXPECT_EQ(dabs.back(), std::make_pair(12.0, 30.0));
}

TEST_F(Rasterizer, NonFiniteSamplesPlaceNoDab) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // One bad coordinate spoils the whole segment's length and direction, so the finite end sample
  // is included to see that no NaN spreads into its dabs.
  auto dabs = Walk({{nan, 0}, {5, 5}});
  for (auto [x, y] : dabs) EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
  EXPECT_TRUE(Walk({{nan, nan}}).empty());
}

TEST_F(Rasterizer, SquareMaskCoversItsRowsButNotTheTopOne) {
  TRPolygon polygon;
  polygon.SetPoints(Path({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  polygon.MakeAreaMask(nullptr, 1);
  ASSERT_TRUE(polygon.FillPixmap);
  EXPECT_EQ(polygon.FillPixmap->width, 13);
  EXPECT_EQ(polygon.FillPixmap->height, 13);
  EXPECT_EQ(polygon.xArea, -1);
  EXPECT_EQ(polygon.yArea, -1);
  for (int32_t row = 0; row < 13; row++)
    for (int32_t col = 0; col < 13; col++) {
      // The mask starts at -1, so row 2 is y = 1 and column 1 is x = 0. Columns cover x from 0 to
      // 10 inclusive, but rows cover y from 1 to 10: the line y = 0 stays empty.
      const bool inside = row >= 2 && row <= 11 && col >= 1 && col <= 11;
      EXPECT_EQ(*polygon.FillPixmap->PixelPtr(col, row), inside ? 255 : 0) << col << "," << row;
    }
}

TEST_F(Rasterizer, AreaMasksAreCutToTheirGridBeforeAllocating) {
  TRPolygon polygon;
  // The limit has to be set before the mask is made. Uncut, this square would need about 4e16
  // bytes; cut, it is the 100 x 50 grid plus 2 in each direction.
  polygon.SetAreaLimit(100, 50);
  polygon.SetPoints(Path({{-1e8, -1e8}, {1e8, -1e8}, {1e8, 1e8}, {-1e8, 1e8}}));
  polygon.MakeAreaMask(nullptr, 1);
  ASSERT_TRUE(polygon.FillPixmap);
  EXPECT_EQ(polygon.FillPixmap->width, 102);
  EXPECT_EQ(polygon.FillPixmap->height, 52);
  EXPECT_EQ(*polygon.FillPixmap->PixelPtr(50, 25), 255);
  // This triangle lies wholly outside the grid, so there is no mask at all, and the one from the
  // previous call must not remain.
  polygon.SetPoints(Path({{-50, -50}, {-10, -50}, {-10, -10}}));
  polygon.MakeAreaMask(nullptr, 1);
  EXPECT_EQ(polygon.FillPixmap, nullptr);
}

TEST_F(Rasterizer, CircleOutlineAndDisc) {
  TRCircle circle;
  // The 5 is a diameter: the disc reaches 2 pixels from its centre, and with an empty border of
  // one pixel the mask has 7 rows.
  circle.SetData(10, 10, 5);
  // Asked for before ScanlineCircle has run, the pixmap is null.
  EXPECT_EQ(circle.MakePixmapFromMask(0, 1), nullptr);
  auto rows = circle.ScanlineCircle(1);
  ASSERT_EQ(rows.size(), 7u);
  const std::vector<std::vector<int>> expected = {{0, 0, 0, 0, 0, 0, 0},
                                                  {0, 0, 0, 255, 0, 0, 0},
                                                  {0, 255, 255, 255, 255, 255, 0},
                                                  {0, 255, 255, 255, 255, 255, 0},
                                                  {0, 255, 255, 255, 255, 255, 0},
                                                  {0, 0, 0, 255, 0, 0, 0},
                                                  {0, 0, 0, 0, 0, 0, 0}};
  for (size_t r = 0; r < 7; r++)
    for (size_t c = 0; c < 7; c++) EXPECT_EQ(rows[r][c], expected[r][c]) << r << "," << c;
  circle.InitStroke(layer);
  // For a circle this call also finishes the stroke on the layer, exactly once, so the caller does
  // not do it. The walk starts at (10, 12), 2 below the centre.
  circle.StrokeBrushPoints();
  EXPECT_EQ(layer->finished, 1);
  EXPECT_EQ(layer->dabs.front(), std::make_pair(10.0, 12.0));
  for (auto [x, y] : layer->dabs) EXPECT_NEAR(std::hypot(x - 10, y - 10), 2.0, 0.5);
  // A circle that was given no data yields no rows.
  EXPECT_TRUE(TRCircle().ScanlineCircle(1).empty());
}

TEST_F(Rasterizer, AppendingLeavesTheCallersArray) {
  auto mine = Path({{1, 1}});
  TRPolygon polygon;
  polygon.SetPoints(mine);
  auto more = std::make_shared<TBrushPoint>();
  more->Make(9, 9);
  // The polygon was given the caller's array, so it has to append to one of its own or the
  // caller's would grow as well.
  polygon.AddPoint(more);
  // Position 5 is past the end of a one-point array, so nothing is added and the polygon stays at
  // 2 points.
  polygon.AddPointsFromPos(*mine, 5);
  EXPECT_EQ(mine->size(), 1u);
  EXPECT_EQ(polygon.Points->size(), 2u);
}
