// The brush and oval previews: their pixels (pinned), a big brush previewed
// at the size limit and left as it was, repeatable updates, exponents that
// outline nothing, and an open board, its undo history and temporary file
// names untouched by previewing.
#include "widgets/brushes/brush_preview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "brushes/brush_data.h"
#include "brushes/brush_point.h"
#include "brushes/pixel_helpers.h"
#include "brushes/spline_brush_tool.h"
#include "brushes/tool_settings.h"
#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/chunk_io.h"
#include "document/document_hooks.h"
#include "document/layers_group.h"
#include "document/pixmap_tile.h"
#include "document/rasterizer.h"
#include "document/records/undo_manager.h"
#include "foundation/run_log.h"
#include "raster/alpha_curves.h"
#include "raster/application_buffers.h"
#include "raster/pixmap_pools.h"
#include "vector/engines/spline_shape_constructor.h"
#include "vector/vector_module.h"

namespace {

// FNV-1a over the pixel rows.
uint64_t Checksum(const TPixmap& p) {
  uint64_t h = 1469598103934665603ull;
  for (int32_t y = 0; y < p.height; y++) {
    // Each row is fetched by its own pointer, so bytes between rows never enter the sum. The four
    // bytes per pixel are assumed, and the unsigned product simply wraps at 64 bits.
    const uint8_t* row = p.PixelPtr(0, y);
    for (int32_t i = 0; i < p.width * 4; i++) h = (h ^ row[i]) * 1099511628211ull;
  }
  return h;
}

// Copies the pixels out row by row, so a result can still be compared after its pixmap has been
// painted over.
std::vector<uint32_t> Pixels(const TPixmap& p) {
  std::vector<uint32_t> all;
  for (int32_t y = 0; y < p.height; y++)
    for (int32_t x = 0; x < p.width; x++) all.push_back(p.ReadPixel(x, y));
  return all;
}

// Rows of column x with any paint.
int32_t PaintedHeight(const TPixmap& p, int32_t x) {
  // These starting values make an empty column give 0, since -2 - (-1) + 1 = 0. Otherwise the span
  // from the first to the last painted row counts, gaps included: rows 60 to 89 give 30.
  int32_t top = -1, bottom = -2;
  for (int32_t y = 0; y < p.height; y++)
    if (p.ReadPixel(x, y) >> 24) {
      if (top < 0) top = y;
      bottom = y;
    }
  return bottom - top + 1;
}

// A pixel counts as painted when its alpha, the top byte, is not zero, however faint it is.
int32_t PaintedPixels(const TPixmap& p) {
  int32_t n = 0;
  for (uint32_t v : Pixels(p)) n += (v >> 24) != 0;
  return n;
}

// Every call makes a new brush, so strokes that are to be compared share no cached dab or spacing.
// With sizeFromPressure at 1 the given size is what the stroke swells to; at 0 the width stays
// constant.
std::shared_ptr<TBrushTool> RoundBrush(int32_t size, int32_t sizeFromPressure) {
  auto brush = std::make_shared<TBrushTool>();
  brush->SetBrushData(MakeHardRoundBrushData());
  brush->sizeDefault = size;
  brush->sizeFromPressure = sizeFromPressure;
  return brush;
}

// The preview's stroke painted the canvas's way, dab by dab through the
// shared compositor, on a preview document of its own.
std::vector<uint32_t> CanvasStroke(const std::shared_ptr<TSuperBrushTool>& brush) {
  TPreviewBrushPanel twin;
  twin.Make();
  const auto& layer = twin.Layer;
  layer->ClearTiles();
  layer->InitStroke(brush, std::make_shared<TColor>(TColor::Create(0, 0, 0, 1.0f)), 0);
  layer->operation = 1;
  TRPolygon polygon;
  // The points come from a panel made the same way as the one under test, so both strokes follow
  // the same path with the same pressures.
  polygon.SetPoints(twin.BrushPoints);
  polygon.InitStroke(layer);
  polygon.FullStroke(layer, 0);
  // The tiles must be finished while they are still listed, because the lists are cleared right
  // after.
  for (auto& tile : layer->StoredTiles) tile->FinishStroke();
  layer->ClearTileLists();
  layer->Reset();
  brush->FixedSizeDabPixmap = nullptr;
  if (PanelBuffer) PanelBuffer->ResetPosition();
  // The pixels are copied into the result before the local panel and its pixmap go out of scope.
  return Pixels(*twin.GetPixmap());
}

// Fixture that sets up the globals the previews draw with: the vector module, the application
// buffers, the one-pixel pen and the oval's exponent. The pen and the exponent are restored
// afterwards because tests change them or other code may rely on them.
class BrushPreview : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugLinesOff = 1;
    InitVectorModule();
    MakeApplicationBuffers();
    // The one-pixel pen as the application makes it.
    auto pen = std::make_shared<TBrushTool>();
    pen->Make("pixel brush", MakePixelBrushData());
    pen->antialiasing = 0;
    PixelBrushTool = pen;
    // Exponent 2 gives the plain ellipse. This line needs InitVectorModule to have run, since the
    // constructor object may not exist before it.
    SuperElipseConstructor->n = 2;
  }
  void TearDown() override {
    PixelBrushTool = savedPixelBrush;
    SuperElipseConstructor->n = savedN;
  }

  std::shared_ptr<TSuperBrushTool> savedPixelBrush = PixelBrushTool;
  // Read at construction, before SetUp, when the object may still be null; 2 then stands in as the
  // value to restore.
  double savedN = SuperElipseConstructor ? SuperElipseConstructor->n : 2;
};

}  // namespace

TEST_F(BrushPreview, StrokePreviewIsPinnedAndWidestInTheMiddle) {
  TPreviewBrushPanel preview;
  preview.Make();
  // An assertion that stops the test, because front() and back() below need a list that is not
  // empty.
  ASSERT_EQ(preview.BrushPoints->size(), 30u);
  EXPECT_DOUBLE_EQ(preview.BrushPoints->front()->x, 30);
  EXPECT_DOUBLE_EQ(preview.BrushPoints->front()->y, 75);
  EXPECT_NEAR(preview.BrushPoints->back()->x, 320, 1e-9);
  EXPECT_NEAR(preview.BrushPoints->back()->y, 25, 1e-9);
  preview.Update(RoundBrush(30, 1));
  TPixmapRef shown = preview.GetPixmap();
  ASSERT_EQ(shown, preview.Pixmap);
  ASSERT_EQ(shown->width, 384);
  ASSERT_EQ(shown->height, 128);
  EXPECT_EQ(shown->format, PF_RGBA8888);
  // Pins every byte of the picture, so a deliberate change in how strokes are painted needs a new
  // number here. The looser checks below still tell whether the shape is right.
  EXPECT_EQ(Checksum(*shown), 14112945442650871413ull);
  // Pressure swells the stroke: thin at both ends, widest around x = 175.
  const int32_t middle = PaintedHeight(*shown, 175);
  EXPECT_GE(middle, 28);
  EXPECT_LE(middle, 34);
  // x = 40 lies 10 pixels in from the stroke's start at 30, and x = 315 lies 5 before its end at
  // 320.
  EXPECT_LT(PaintedHeight(*shown, 40), middle / 2);
  EXPECT_LT(PaintedHeight(*shown, 315), middle / 2);
  EXPECT_EQ(shown->ReadPixel(175, 127), 0u);
}

TEST_F(BrushPreview, PaintsWhatTheCanvasStrokePaints) {
  struct Case {
    const char* name;
    int32_t size, sizeFromPressure, opacityFromPressure, oneTone, sharpen, add, kind;
    double opacity;
  };
  const Case cases[] = {
      {"soft opacity by pressure", 50, 0, 1, 0, 0, 0, 0, 0.5},
      {"size by pressure", 30, 1, 0, 0, 0, 0, 0, 1.0},
      {"both by pressure, faint", 45, 1, 1, 0, 0, 0, 0, 0.3},
      {"one tone", 24, 1, 1, 1, 0, 0, 0, 0.8},
      {"smooth curve", 40, 0, 1, 0, 1, 0, 0, 1.0},
      {"adding transparency", 36, 1, 1, 0, 0, 1, 0, 0.7},
      {"blend", 30, 1, 0, 0, 0, 0, 1, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Builds the same brush twice, once for each way of painting, so that nothing the first stroke
    // caches can help the second to match.
    const auto brush = [&c] {
      auto b = RoundBrush(c.size, c.sizeFromPressure);
      b->opacityFromPressure = c.opacityFromPressure;
      b->oneTone = c.oneTone;
      b->BrushData->gammaSharpen = c.sharpen;
      b->transparencyAdd = c.add;
      b->kind = c.kind;
      b->opacityDefault = c.opacity;
      return b;
    };
    TPreviewBrushPanel preview;
    preview.Make();
    preview.Update(brush());
    const auto shown = Pixels(*preview.GetPixmap());
    // Two blank pictures would be equal too, so the preview must first prove that it painted
    // something.
    EXPECT_GT(PaintedPixels(*preview.GetPixmap()), 1000);
    EXPECT_EQ(shown, CanvasStroke(brush()));
  }
}

TEST_F(BrushPreview, UpdatesRepeatWithTheLayerClearedFirst) {
  TPreviewBrushPanel preview;
  preview.Make();
  auto brush = RoundBrush(20, 1);
  preview.Update(brush);
  const auto first = Pixels(*preview.GetPixmap());
  preview.Update(brush);
  EXPECT_EQ(Pixels(*preview.GetPixmap()), first);
  // A wider brush between leaves nothing behind.
  preview.Update(RoundBrush(45, 0));
  // Shows that the wide brush really changed the picture; only then does the return to the first
  // pixels prove that its paint was cleared.
  EXPECT_NE(Pixels(*preview.GetPixmap()), first);
  preview.Update(brush);
  EXPECT_EQ(Pixels(*preview.GetPixmap()), first);
}

TEST_F(BrushPreview, BigBrushPreviewsAtTheLimitAndKeepsItsSize) {
  TPreviewBrushPanel preview;
  preview.Make();
  // The reference picture: a brush exactly at the limit, which the 200 pixel brush has to match
  // pixel for pixel.
  preview.Update(RoundBrush(PreviewMaxBrushSize, 0));
  const auto atLimit = Pixels(*preview.GetPixmap());

  auto big = RoundBrush(200, 0);
  // The brush already holds a dab of its own size, as after a canvas stroke.
  TBrushPoint sample;
  sample.Make(10, 10);
  // Fills the brush's cached dab at size 200. If the preview used that dab as it is, the stroke
  // would come out far too wide.
  big->GetBrushDab(sample, 1);
  ASSERT_NE(big->FixedSizeDabPixmap, nullptr);
  // The dab spacing belongs to size 200 as well, so the preview has to put it back along with the
  // size.
  const double spacing = big->distToNextDab;
  preview.Update(big);
  EXPECT_EQ(Pixels(*preview.GetPixmap()), atLimit);
  EXPECT_EQ(big->sizeDefault, 200);
  EXPECT_EQ(big->distToNextDab, spacing);
  EXPECT_EQ(big->noSplinesBrush, 0);
  const int32_t h = PaintedHeight(*preview.GetPixmap(), 175);
  // The range leaves a few rows for soft edges and the slope of the path, and is far below the
  // brush's own 200.
  EXPECT_GE(h, 48);
  EXPECT_LE(h, 54);
}

TEST_F(BrushPreview, OvalPreviewIsPinnedAndClosed) {
  TPreviewOvalPanel preview;
  preview.MakePreviewOvalPanel();
  EXPECT_TRUE(preview.BrushPoints->empty());
  preview.UpdateOval();
  TPixmapRef shown = preview.GetPixmap();
  ASSERT_EQ(shown->width, 128);
  ASSERT_EQ(shown->height, 64);
  const auto& points = *preview.BrushPoints;
  ASSERT_GT(points.size(), 10u);
  // The outline is closed by repeating its first point at the end, up to rounding.
  EXPECT_NEAR(points.front()->x, points.back()->x, 1e-9);
  EXPECT_NEAR(points.front()->y, points.back()->y, 1e-9);
  EXPECT_EQ(Checksum(*shown), 5136416926314883971ull);
  // The ellipse's end on its long axis, one black pixel wide.
  EXPECT_GT(shown->ReadPixel(77, 26) >> 24, 0xF0u);
  EXPECT_EQ(shown->ReadPixel(77, 26) & 0xFFFFFFu, 0u);
  // Two pixels beyond the end there is no paint, and the next check finds the middle of the oval
  // clear too, so it is outlined and not filled.
  EXPECT_EQ(shown->ReadPixel(79, 26), 0u);
  EXPECT_EQ(shown->ReadPixel(42, 26), 0u);

  // A large exponent comes near the 70 x 44 rectangle: its corner region
  // is reached, which the ellipse's is not.
  EXPECT_EQ(shown->ReadPixel(74, 45) >> 24, 0u);
  // With the centre at 42, 26 and half axes of 35 and 22, the corner is at 77, 48. Pixel 74, 45 is
  // outside the ellipse, as 0.84 + 0.75 is above 1, but inside at exponent 40, where both powers
  // nearly vanish.
  SuperElipseConstructor->n = 40;
  preview.UpdateOval();
  shown = preview.GetPixmap();
  int32_t corner = 0;
  for (int32_t y = 42; y <= 48; y++)
    for (int32_t x = 70; x <= 77; x++) corner += (shown->ReadPixel(x, y) >> 24) != 0;
  EXPECT_GT(corner, 0);
}

TEST_F(BrushPreview, ExponentsThatAreNotPositiveNumbersDrawNothing) {
  // NaN compares false with everything and infinity is positive, so a simple test for n <= 0 would
  // let both through.
  for (double n : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(),
                   std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(n);
    TPreviewOvalPanel preview;
    preview.MakePreviewOvalPanel();
    SuperElipseConstructor->n = 2;
    preview.UpdateOval();
    // An oval is drawn first, so the blank picture below shows that the old outline was erased and
    // not merely that none was added.
    ASSERT_GT(PaintedPixels(*preview.GetPixmap()), 0);
    SuperElipseConstructor->n = n;
    EXPECT_EQ(preview.UpdateOval(), 0);
    EXPECT_TRUE(preview.BrushPoints->empty());
    EXPECT_EQ(PaintedPixels(*preview.GetPixmap()), 0);
  }
}

TEST_F(BrushPreview, TheOpenBoardItsUndoAndTemporaryNamesStayUntouched) {
  // An open board with a selected layer, and hooks that count their calls.
  auto board = std::make_shared<TBoard>();
  auto group = std::make_shared<TLayersGroup>();
  auto layer = std::make_shared<TBitmapLayer>();
  // Everything replaced here is global, so the old values are kept and put back at the end of the
  // test.
  const TBoardRef savedBoard = ActiveBoard;
  const TLayerElementRef savedSelected = SelectedElement, savedLayer = ActiveLayer;
  const auto savedGroup = ActiveLayersGroup;
  const auto savedBitmapLayer = ActiveBitmapLayer;
  ActiveBoard = board;
  SelectedElement = layer;
  ActiveLayer = layer;
  ActiveLayersGroup = group;
  ActiveBitmapLayer = layer;
  int32_t hookCalls = 0;
  ChangeSelectedElementHook = [&](TLayerElement*) { hookCalls++; };
  UpdateGUIHook = [&](TLayerElement*, int32_t) { hookCalls++; };
  UpdateTreeHook = [&](int32_t) { hookCalls++; };
  RefreshSideWindowsHook = [&] { hookCalls++; };
  // Starts from an empty history, so any state stored by a preview shows up below.
  UndoManager->Reset();
  const int32_t tempFiles = TempFileCounter, undoId = NextUndoStateId;
  const int32_t* curve = StrokeAlphaCurve;
  // One-tone strokes switch the global curve. Were it the step curve already, a preview that
  // failed to switch it back would go unnoticed.
  ASSERT_NE(curve, StepAlphaCurve);

  {
    // The inner block destroys both panels before the checks, so whatever their destructors do is
    // covered as well.
    TPreviewOvalPanel ovalPreview;
    ovalPreview.MakePreviewOvalPanel();
    ovalPreview.UpdateOval();
    TPreviewBrushPanel brushPreview;
    brushPreview.Make();
    auto oneTone = RoundBrush(30, 1);
    oneTone->oneTone = 1;  // strokes with an alpha curve of its own
    brushPreview.Update(oneTone);
  }

  EXPECT_EQ(ActiveBoard, board);
  EXPECT_EQ(SelectedElement, layer);
  EXPECT_EQ(ActiveLayer, layer);
  EXPECT_EQ(ActiveLayersGroup, group);
  EXPECT_EQ(ActiveBitmapLayer, layer);
  EXPECT_TRUE(board->Panels->empty());
  EXPECT_EQ(hookCalls, 0);
  EXPECT_TRUE(UndoManager->StoredStates.empty());
  EXPECT_EQ(UndoManager->LastState, nullptr);
  EXPECT_EQ(NextUndoStateId, undoId);
  EXPECT_EQ(TempFileCounter, tempFiles);
  EXPECT_EQ(StrokeAlphaCurve, curve);

  // The hooks hold a reference to the local hookCalls and must be gone before it is.
  ResetDocumentHooks();
  ActiveBoard = savedBoard;
  SelectedElement = savedSelected;
  ActiveLayer = savedLayer;
  ActiveLayersGroup = savedGroup;
  ActiveBitmapLayer = savedBitmapLayer;
}
