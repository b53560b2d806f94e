// A board saved before panel frames were drawn (tests/fixtures/vector/
// frames_before.qlr): a panel turned by 30 degrees and mirrored, and one
// whose "Expanded Area" is painted over a frame corner, each with colour or
// hi-res splines and pixels reaching across the frame. It loads with every
// frame line shown, nothing drawn beyond the line outside a frame but under
// the expanded area, and saves to the same bytes.
//
// The file holds no rendered pixels of frames, so the program of today
// writes what the program of then wrote: the disabled test below made it
// (--gtest_also_run_disabled_tests --gtest_filter=*MakeFixture*).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/files/board_activation.h"
#include "app/files/file_manager.h"
#include "app_test_setup.h"
#include "brushes/painting_colors.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/view_state.h"
#include "foundation/color.h"
#include "raster/pixmap_pools.h"
#include "support/read_file.h"
#include "vector/splines/border_spline_layer.h"
#include "vector/splines/splines_layer.h"
#include "vector/text/font_lists.h"

namespace {

const std::string Fixture = std::string(QUILLORA_FIXTURES_DIR) + "/vector/frames_before.qlr";
constexpr uint32_t ContentRGB = 0x2040C0;  // red 0xC0, green 0x40, blue 0x20

std::string TestFolder() {
  static const std::string folder = MakeTestFolder("quillora-frames");
  return folder + "/";
}

// Saving with the font table the program of then had: none.
int32_t SaveWithoutFonts(const std::string& path) {
  const auto names = FontNameSaveIDs.names;
  FontNameSaveIDs.names.clear();
  const int32_t saved = FileManager->SaveFile(path);
  FontNameSaveIDs.names = names;
  return saved;
}

void FillWithContent(TBitmapLayer& layer) {
  layer.InitFillArea(3, std::make_shared<TColor>(TColor::Create(0xC0, 0x40, 0x20, 1)));
  layer.ColorFill(1);
  layer.FinishFillArea(0);
}

std::shared_ptr<TSplinesLayer> AddSplines(TLayersGroup& group,
                                          std::vector<std::pair<double, double>> points,
                                          double size) {
  auto layer = std::dynamic_pointer_cast<TSplinesLayer>(group.AddNewSplinesLayer(0));
  TControlPointArray array;
  for (auto [x, y] : points) {
    auto p = std::make_shared<TControlPoint>();
    p->MakeControlPoint(x, y, size, 1);
    array.push_back(p);
  }
  TSplineRef spline = TSpline::MakeFromPoints(array, layer.get());
  layer->Splines.push_back(spline);
  spline->UpdateBitmaps();
  layer->UpdatePixmapTiles(nullptr, 0);
  return layer;
}

TBorderSplineLayer& FrameOf(TPicturePanel& panel) {
  return dynamic_cast<TBorderSplineLayer&>(*panel.BorderSplineLayer);
}

// The frame's curve as a polygon, layer pixels.
std::vector<std::pair<double, double>> FramePolygon(TBorderSplineLayer& frame) {
  std::vector<std::pair<double, double>> polygon;
  for (const auto& point : frame.Spline->CPoints)
    for (const auto& b : point->BrushPoints) polygon.emplace_back(b->x, b->y);
  return polygon;
}

struct TBox {
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
};

TBox BoxOf(const std::vector<std::pair<double, double>>& polygon) {
  TBox box;
  for (auto [x, y] : polygon) {
    box.left = std::min(box.left, x);
    box.top = std::min(box.top, y);
    box.right = std::max(box.right, x);
    box.bottom = std::max(box.bottom, y);
  }
  return box;
}

bool Inside(const std::vector<std::pair<double, double>>& polygon, double x, double y) {
  bool inside = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    auto [xi, yi] = polygon[i];
    auto [xj, yj] = polygon[j];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

double DistanceToPolygon(const std::vector<std::pair<double, double>>& polygon, double x,
                         double y) {
  double best = 1e300;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    auto [ax, ay] = polygon[j];
    auto [bx, by] = polygon[i];
    const double dx = bx - ax, dy = by - ay, l = dx * dx + dy * dy;
    double t = l > 0 ? ((x - ax) * dx + (y - ay) * dy) / l : 0;
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
  }
  return best;
}

// The expanded-area value at a layer pixel of the frame (hidden: none).
int32_t MaskAt(TBorderSplineLayer& frame, int32_t x, int32_t y) {
  if (!frame.Mask || frame.Mask->hidden == 1 || x < 0 || y < 0) return 0;
  TPixmapTile* tile = frame.Mask->TileAt(x / frame.Mask->tileSize, y / frame.Mask->tileSize);
  if (!tile || !tile->Pixmap) return 0;
  return *tile->Pixmap->PixelPtr(x % frame.Mask->tileSize, y % frame.Mask->tileSize);
}

class FramesBeforeTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // No fit to the canvas: the camera stays at scale 1, which the file's
    // float32 camera holds exactly.
    canvasWidth = CanvasWidth;
    canvasHeight = CanvasHeight;
    CanvasWidth = CanvasHeight = 0;
  }
  void TearDown() override {
    if (ActiveBoard) CloseActiveBoard();
    CanvasWidth = canvasWidth;
    CanvasHeight = canvasHeight;
    AppTest::TearDown();
  }
  int32_t canvasWidth = 0, canvasHeight = 0;
};

}  // namespace

TEST_F(FramesBeforeTest, DISABLED_MakeFixture) {
  if (ActiveBoard) CloseActiveBoard();
  auto parameters = std::make_shared<TBoardParameters>();
  parameters->MakeForSize(640, 400);
  ActiveBoard = std::make_shared<TBoard>();
  ActiveBoard->Make(parameters);
  OpenActiveBoard();
  const double bx = ActiveBoard->x, by = ActiveBoard->y;

  // Turned by 30 degrees, then mirrored: content and colour splines reach
  // across the frame.
  auto turned = ActiveBoard->AddPanel(bx + 40, by + 60, 240, 160, 0);
  auto colour = turned->AddLayersGroup(0, 0);
  FillWithContent(*colour->AddNewBitmapLayer(0));
  const TBox a = BoxOf(FramePolygon(FrameOf(*turned)));  // hi-res: halved in a colour group
  AddSplines(*colour,
             {{a.left / 2 - 40, a.top / 2 + 30},
              {a.left / 2 + 80, a.top / 2 + 60},
              {a.right / 2 + 40, a.top / 2 - 20}},
             7);
  turned->angle += 30;
  turned->TransformFrame(turned->xFocus, turned->yFocus, 0, 0, 30, 0, 0);
  turned->TransformVectorContent(turned->xFocus, turned->yFocus, 0, 0, 30, 0, 0);
  turned->trAngle = 30;
  turned->performedTransform = "rotate";
  turned->TransformBitmapContent(1);
  turned->performedTransform = "none";
  turned->Mirror(1, 0);

  // The expanded area over the top-left frame corner; hi-res splines across
  // the right edge.
  auto expanded = ActiveBoard->AddPanel(bx + 360, by + 80, 220, 220, 0);
  FillWithContent(*expanded->AddLayersGroup(0, 0)->AddNewBitmapLayer(0));
  TBorderSplineLayer& frame = FrameOf(*expanded);
  const TBox b = BoxOf(FramePolygon(frame));
  AddSplines(
      *expanded->AddLayersGroup(0, 1),
      {{b.right - 120, b.top + 60}, {b.right + 80, b.top + 140}, {b.right - 40, b.bottom + 60}}, 9);
  ASSERT_TRUE(frame.Mask);
  const double left = b.left, top = b.top;
  for (int32_t y = static_cast<int32_t>(top) - 30; y < static_cast<int32_t>(top) + 40; y++)
    for (int32_t x = static_cast<int32_t>(left) - 30; x < static_cast<int32_t>(left) + 40; x++) {
      if (x < 0 || y < 0) continue;
      const int32_t t = frame.Mask->tileSize;
      *frame.Mask->WritableTile(x / t, y / t).Pixmap->PixelPtr(x % t, y % t) = 255;
    }
  frame.Mask->SetOneColorPixmapsAndDeleteEmptyTiles();
  ASSERT_EQ(SaveWithoutFonts(Fixture), 1);
}

TEST_F(FramesBeforeTest, LoadsWithItsFramesDrawnAndSavesTheSameBytes) {
  ASSERT_EQ(FileManager->LoadFile(Fixture), 1);
  ASSERT_EQ(ActiveBoard->Panels->size(), 2u);
  int32_t masked = 0;
  for (const auto& element : *ActiveBoard->Panels) {
    auto& panel = dynamic_cast<TPicturePanel&>(*element);
    SCOPED_TRACE(panel.name);
    TBorderSplineLayer& frame = FrameOf(panel);
    ASSERT_EQ(frame.tileSizeFactor, 2);
    const auto polygon = FramePolygon(frame);
    ASSERT_GT(polygon.size(), 4u);
    // Composite pixels (panel pixels) against the frame curve (layer pixels, twice as fine).
    const double reach = frame.lineWidth / 2.0 + 1;
    int32_t line = 0, outside = 0;
    for (int32_t v = 0; v < panel.nTilesY * pixmapTileSize; v++)
      for (int32_t u = 0; u < panel.nTilesX * pixmapTileSize; u++) {
        const double x = 2 * u + 1, y = 2 * v + 1;
        const uint32_t pixel = static_cast<uint32_t>(panel.GetPixelRGBA(u, v, 0));
        const uint32_t alpha = pixel >> 24, rgb = pixel & 0xFFFFFFu;
        const bool expanded = MaskAt(frame, 2 * u, 2 * v) > 0;
        const double d = DistanceToPolygon(polygon, x, y) / 2;
        if (!Inside(polygon, x, y) && d > reach) {
          // Beyond the line outside: nothing, or the content the expanded area lets out.
          if (expanded) {
            EXPECT_EQ(rgb, ContentRGB) << u << "," << v;
            masked++;
          } else {
            ASSERT_EQ(alpha, 0u) << u << "," << v;
            outside++;
          }
        } else if (d <= 0.75) {
          // On the line: the frame colour, or the content where the area is expanded.
          if (expanded) {
            EXPECT_NE(rgb, 0u) << u << "," << v;
          } else {
            EXPECT_GE(alpha, 200u) << u << "," << v;
            EXPECT_EQ(rgb, static_cast<uint32_t>(PanelFrameColor) & 0xFFFFFFu) << u << "," << v;
            line++;
          }
        }
      }
    EXPECT_GT(line, 100);
    EXPECT_GT(outside, 100);
  }
  EXPECT_GT(masked, 100);

  const std::string again = TestFolder() + "again.qlr";
  ASSERT_EQ(SaveWithoutFonts(again), 1);
  EXPECT_TRUE(ReadAll(again) == ReadAll(Fixture));
}
