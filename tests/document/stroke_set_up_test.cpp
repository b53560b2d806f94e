// A bitmap layer's stroke set-up: the operation, the alpha curve and the
// random seed it takes from the brush, the colour and the pen.
#include <gtest/gtest.h>

#include <vector>

#include "brushes/brush_sets_fixture.h"
#include "brushes/pixel_helpers.h"
#include "brushes/spline_brush_tool.h"
#include "brushes/stroke_random_seed.h"
#include "document/element_base.h"
#include "document/test_elements.h"
#include "foundation/color.h"
#include "platform/system.h"
#include "raster/alpha_curves.h"

// Runs InitStroke once per row of a table and reads back the operation and the curve, then checks
// that equal seeds give equal dabs. Operation 2 is expected for the eraser, a colour of alpha 0 or
// cursor 2; when the brush is also the spline tool, the last two give 1 instead. A set oneTone
// picks the step curve even when gammaSharpen is set too.
TEST_F(BrushToolsTest, StrokeSetUpChoosesOperationCurveAndSeed) {
  LoadBrushDataSets();
  auto brush = std::make_shared<TBrushTool>();
  brush->Make("b", GetBrushDataFromSets("dot", 1));
  brush->BrushData->LoadDataDabs();
  brush->sizeJitter = 0.5;
  brush->angleJitter = 0.3;
  TTestBitmapLayer layer;
  auto black = std::make_shared<TColor>(TColor::Create(0, 0, 0, 1.0f));
  auto clear = std::make_shared<TColor>(TColor::Create(0, 0, 0, 0.0f));
  auto eraser = std::make_shared<TEraserTool>();
  eraser->Make("e", brush->BrushData);
  Digitazer = std::make_shared<TDigitazer>();
  enum Curve { LINEAR, SMOOTH, STEP };
  struct Row {
    bool isEraser, transparent, splinePen;
    int32_t cursor, oneTone, gammaSharpen;
    int32_t operation;
    Curve curve;
  } rows[] = {
      {false, false, false, 1, 0, 0, 1, LINEAR}, {true, false, false, 1, 0, 0, 2, LINEAR},
      {false, true, false, 1, 0, 0, 2, LINEAR},  {false, true, true, 1, 0, 0, 1, LINEAR},
      {false, false, false, 2, 0, 0, 2, LINEAR}, {false, false, true, 2, 0, 0, 1, LINEAR},
      {false, false, false, 1, 0, 1, 1, SMOOTH}, {false, false, false, 1, 1, 1, 1, STEP},
      {true, false, false, 1, 1, 0, 2, STEP},
  };
  for (const Row& row : rows) {
    std::shared_ptr<TSuperBrushTool> tool = row.isEraser ? std::shared_ptr<TSuperBrushTool>(eraser)
                                                         : std::shared_ptr<TSuperBrushTool>(brush);
    // The spline rows use the very tool that draws the stroke.
    SplineBrushTool = row.splinePen ? tool : nullptr;
    Digitazer->cursor = row.cursor;
    tool->oneTone = row.oneTone;
    tool->BrushData->gammaSharpen = row.gammaSharpen;
    layer.InitStroke(tool, row.transparent ? clear : black, 0);
    const int32_t* curves[] = {LinearAlphaCurve, SmoothAlphaCurve, StepAlphaCurve};
    EXPECT_EQ(layer.operation, row.operation) << &row - rows;
    EXPECT_EQ(StrokeAlphaCurve, curves[row.curve]) << &row - rows;
  }
  // Puts the shared settings back to plain values, so that no table row affects the dabs compared
  // below.
  SplineBrushTool = nullptr;
  Digitazer->cursor = 1;
  brush->oneTone = 0;
  brush->BrushData->gammaSharpen = 0;

  StrokeRandomSeed = 12345;
  std::vector<double> first, second;
  layer.InitStroke(brush, black, 0);
  for (int i = 0; i < 5; i++) first.push_back(brush->GetBrushDab(Sample(9, 9, 1), 1)->size);
  // Moves the generator on between the strokes, so equal sizes can come only from InitStroke
  // seeding it again.
  Rnd();
  layer.InitStroke(brush, black, 0);
  for (int i = 0; i < 5; i++) second.push_back(brush->GetBrushDab(Sample(9, 9, 1), 1)->size);
  EXPECT_EQ(first, second);
  // Shows that the size jitter is at work; with constant sizes the comparison above would prove
  // nothing.
  EXPECT_NE(first[0], first[1]);
}
