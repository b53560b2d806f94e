// The brush engine driven by scripted pen input on a real board: smoothing,
// ease-out, queued and time-sliced strokes, Ctrl-click polylines, rulers,
// mirror drawing and the eraser, each stroke one undo step.
#include "tools/brush_engine.h"

#include "brushes/stroke_random_seed.h"
#include "document/element_base.h"
#include "platform/stream.h"
#include "raster/start_up_limits.h"
#include "tool_test_setup.h"
#include "tools/line_ruler.h"
#include "tools/super_ruler.h"

namespace {

class BrushEngineTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    BrushEngine->SetSmoothing(1);
    Use(RoundBrush(6));
  }
  void TearDown() override {
    BrushEngine->Init(nullptr, nullptr);
    BrushEngine->mirrorDraw = 0;
    ActiveRuler = nullptr;
    ToolTest::TearDown();
  }
  void Use(const std::shared_ptr<TSuperBrushTool>& tool,
           const std::shared_ptr<TBaseBitmapLayer>& layer = nullptr) {
    brush = tool;
    BrushEngine->Init(tool, layer ? layer : colour);
    ActiveToolEngine = BrushEngine;
  }
  // The points the stroke started by the press step collects.
  TBrushStrokeRef PressAt(double x, double y) {
    MoveTo(x, y);
    Step();  // hovering: the pen arrives without speed
    Press();
    Step();
    return BrushEngine->CurrentStroke;
  }
  // A freehand line of `steps` steps from (x0, y0) to (x1, y1), even layer
  // pixels so both board scales reach them exactly.
  void Line(double x0, double y0, double x1, double y1, int32_t steps = 20) {
    std::vector<std::pair<double, double>> path;
    for (int32_t i = 0; i <= steps; i++)
      path.push_back({2 * std::round((x0 + (x1 - x0) * i / steps) / 2),
                      2 * std::round((y0 + (y1 - y0) * i / steps) / 2)});
    MoveTo(path[0].first, path[0].second);
    Step();
    Drag(path);
  }
  // Ctrl held: a click at each point in turn (a polyline), Enter with the
  // last one.
  void Polyline(const std::vector<std::pair<double, double>>& points) {
    Hold(KeyLeftControl);
    for (size_t i = 0; i < points.size(); i++) {
      MoveTo(points[i].first, points[i].second);
      Steps(20);  // past the double-click time
      Press();
      if (i + 1 == points.size()) Hit(KeyEnter);
      Step();
      Release();
      Step();
    }
    Lift(KeyLeftControl);
    Step();
  }

  // A stroke along y = 20 drawn and lifted while the renderer, at one
  // point a step, falls behind: it stays queued.
  void LagBehindALongStroke() {
    msPerRead = 120;
    MoveTo(20, 20);
    Step();
    Press();
    for (int32_t i = 0; i <= 30; i++) {
      MoveTo(20 + 8 * i, 20);
      Step();
    }
    Release();
    Steps(8);
  }

  std::shared_ptr<TSuperBrushTool> brush;
};

struct TPoint {
  double x, y;
};

void ExpectPoints(const std::vector<TBrushPointRef>& points, const std::vector<TPoint>& expected) {
  ASSERT_GE(points.size(), expected.size());
  for (size_t i = 0; i < expected.size(); i++) {
    EXPECT_DOUBLE_EQ(points[i]->x, expected[i].x) << "point " << i;
    EXPECT_DOUBLE_EQ(points[i]->y, expected[i].y) << "point " << i;
  }
}

}  // namespace

TEST_F(BrushEngineTest, StrokeIsOneUndoStepAtBothBoardScales) {
  for (double scale : {1.0, 0.5}) {
    SCOPED_TRACE(scale);
    MakePanel(scale);
    Use(brush);
    ExpectOneLayerUndoStep(*colour, [&] { Line(40, 60, 200, 60); });
    // The line lies where the pen went, in layer pixels, at either scale.
    EXPECT_TRUE(Painted(*colour, 120, 60));
    EXPECT_FALSE(Painted(*colour, 120, 70));
    EXPECT_EQ(Pixel(*colour, 120, 60) & 0xFFFFFF, uint32_t(PrimaryColor->RGBA) & 0xFFFFFF);
    EXPECT_EQ(BrushEngine->ready, 1);
  }
}

TEST_F(BrushEngineTest, CornersAreCutByHalfOnTheAveragedSamples) {
  // Eight-sample ring: one new sample moves the average an eighth of the way.
  TBrushStrokeRef stroke = PressAt(100, 100);
  MoveTo(180, 100);
  Step();  // average (110, 100): P3 still at the start, distance 0
  MoveTo(180, 180);
  Step();  // average (120, 110): P3 (110, 100) is 10 px on: the corner pair
  ExpectPoints(*stroke->Points, {{100, 100}, {100, 100}, {105, 100}, {110, 101.25}});
}

TEST_F(BrushEngineTest, SmoothingLevels) {
  struct TCase {
    int32_t level;
    size_t ring;
    double lagged;  // x of the point the second step records
    double easeOut;
  } cases[] = {
      {0, 8, 110, 9.0},  // no lag (P4), factor squared
      {1, 8, 100, 3.0},
      {2, 16, 100, 2.4},
      {3, 24, 100, 1.8},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.level);
    BrushEngine->SetSmoothing(c.level);
    TBrushStrokeRef stroke = PressAt(100, 100);
    EXPECT_EQ(BrushEngine->InputPoints.size(), c.ring);
    MoveTo(100 + 10.0 * double(c.ring), 100);
    Step();
    ASSERT_EQ(stroke->Points->size(), 2u);
    EXPECT_DOUBLE_EQ(stroke->Points->back()->x, c.lagged);
    // Lifted while moving: the factor grows by the ring's step each step.
    Release();
    for (int32_t i = 0; i < 3; i++) {
      MoveTo(120 + 10.0 * double(c.ring) + 10 * i, 100);
      Step();
      if (i > 0) {
        EXPECT_DOUBLE_EQ(BrushEngine->easeOutFactor, std::pow(c.easeOut, i)) << i;
      }
    }
    Steps(10);
    StepUntilReady();
    EXPECT_EQ(BrushEngine->state, TBrushEngine::IDLE);
  }
}

TEST_F(BrushEngineTest, EaseOutPressureFallsAndDropsBelowATenth) {
  ConnectTablet();
  tablet.pressure = 0.8f;
  TBrushStrokeRef stroke = PressAt(100, 100);
  for (int32_t x = 130; x <= 400; x += 30) {
    MoveTo(x, 100);
    Step();
  }
  Release();
  std::vector<double> pressures;
  double speed0 = 0;
  for (int32_t i = 0; i < 6 && BrushEngine->state == TBrushEngine::FREEHAND_STROKE; i++) {
    MoveTo(430 + 30 * i, 100);
    Step();
    if (i == 0) speed0 = BrushEngine->outSpeedStart;
    pressures.push_back(BrushEngine->P4 ? BrushEngine->P4->pressure : -1);
  }
  ASSERT_GT(speed0, 0);
  // outPressureStart x (1 / 3^k)^0.4 with the 8-sample factor 3, compounded.
  const double p0 = BrushEngine->outPressureStart;
  ASSERT_GE(pressures.size(), 4u);
  EXPECT_NEAR(pressures[0], p0, 1e-12);
  EXPECT_NEAR(pressures[1], p0 * std::pow(1.0 / 3, 0.4), 1e-12);
  EXPECT_NEAR(pressures[2], p0 * std::pow(1.0 / 27, 0.4), 1e-12);
  const double low = p0 * std::pow(1.0 / 729, 0.4);  // under 0.1: pulled down further
  ASSERT_LT(low, 0.1);
  EXPECT_NEAR(pressures[3], std::max(low - 2 * (0.1 - low), 0.0), 1e-12);
}

TEST_F(BrushEngineTest, ClickWithoutMovingEndsOnTheNextStep) {
  // Lifted at speed 0: nothing to ease out, the stroke ends at once.
  TBrushStrokeRef stroke = PressAt(50, 50);
  Release();
  Step();
  EXPECT_EQ(BrushEngine->state, TBrushEngine::IDLE);
  ExpectPoints(*stroke->Points, {{50, 50}, {50, 50}});
  StepUntilReady();
  EXPECT_TRUE(Painted(*colour, 50, 50));
}

TEST_F(BrushEngineTest, PenPressureAndEndApplyOnlyOnceTheTipTouches) {
  ConnectTablet();
  tablet.pressure = 0.3f;
  MoveTo(60, 60);
  Step();
  tablet.cursor = 2;  // the pen turned over: its eraser end
  InputMouseDown(1);  // the button, not the tip
  Step();
  EXPECT_EQ(Digitazer->pressure, 1);
  EXPECT_EQ(Digitazer->cursor, 1);
  tablet.tip = 1;
  Step();
  EXPECT_FLOAT_EQ(float(Digitazer->pressure), 0.3f);
  EXPECT_EQ(Digitazer->cursor, 2);
  // The tip stays counted as down until the stroke ends.
  tablet.tip = 0;
  Step();
  EXPECT_FLOAT_EQ(float(Digitazer->pressure), 0.3f);
  Release();
  Steps(5);
  StepUntilReady();
  EXPECT_EQ(Digitazer->penActive, 0);
}

TEST_F(BrushEngineTest, EraserTakesPixelsAway) {
  Line(40, 80, 200, 80);
  UndoManager->Reset();
  Use(RoundBrush(10, 0, true));
  ExpectOneLayerUndoStep(*colour, [&] { Line(120, 40, 120, 120); });
  EXPECT_FALSE(Painted(*colour, 120, 80));
  EXPECT_TRUE(Painted(*colour, 60, 80));
}

// A preset file is text anyone can edit. Whatever its lines say, and with
// the settings' minimum spacing on or off, a stroke places no more dabs than
// the densest preset the controls can make at that size: spacing 1 with the
// minimum spacing off, a dab a pixel.
TEST_F(BrushEngineTest, HostilePresetsPlaceNoMoreDabsThanTheDensestSanePreset) {
  const char* presets[] = {
      "size:1000\r\nspacing:0\r\n",
      "size:1000\r\nspacing:-100000\r\n",
      "size:99999\r\nspacing:-2147483648\r\n",
      "size:1000\r\nspacing:nothing\r\n",
      "size:-5\r\nspacing:-1\r\n",
      "size:400\r\nspacing:0\r\nsizeFromPressure:7\r\nminimum size:-300\r\n",
      "size:400\r\nspacing:0\r\nsizeJitter:nan\r\npositionJitter:-inf\r\n",
  };
  const int32_t useMinFactor = UseBrushSpacingMinFactor;
  // The dabs of one short stroke with the brush.
  auto dabs = [&](const std::shared_ptr<TSuperBrushTool>& tool) {
    MakePanel(1.0);
    Use(tool);
    Line(40, 60, 120, 60);
    return StrokeDabCounter;
  };
  for (int32_t factor : {0, 1}) {
    UseBrushSpacingMinFactor = factor;
    for (const char* lines : presets) {
      SCOPED_TRACE(std::string(lines) + " min factor " + std::to_string(factor));
      std::shared_ptr<TSuperBrushTool> hostile = RoundBrush(40);
      const std::shared_ptr<TBrushData> shape = hostile->BrushData;
      const std::string text = std::string("brush\r\n") + lines;
      TMemoryStream stream(reinterpret_cast<const uint8_t*>(text.data()),
                           static_cast<int64_t>(text.size()));
      hostile->BrushData = nullptr;  // the file names no shape: keep this one
      hostile->LoadParameters(&stream);
      hostile->BrushData = shape;
      EXPECT_GE(hostile->spacing, 1);
      const int32_t painted = dabs(hostile);
      UseBrushSpacingMinFactor = 0;
      const int32_t densest = dabs(RoundBrush(hostile->sizeDefault));
      UseBrushSpacingMinFactor = factor;
      EXPECT_GT(painted, 0);
      EXPECT_LE(painted, densest);
    }
  }
  UseBrushSpacingMinFactor = useMinFactor;
}

TEST_F(BrushEngineTest, TimeSlicesGiveTheUnslicedBytes) {
  Line(30, 30, 250, 150, 40);
  const std::vector<std::string> whole = Bytes(*colour);
  UndoManager->Undo();
  UndoManager->Reset();
  msPerRead = 30;  // a slice renders about four points
  SeedRnd(1234);
  Line(30, 30, 250, 150, 40);
  EXPECT_GT(clockReads, 100);
  EXPECT_EQ(Bytes(*colour), whole);
}

TEST_F(BrushEngineTest, QueuedStrokesRenderInTurnAsOneUndoStepEach) {
  const std::vector<std::string> empty = Bytes(*colour);
  // The first stroke is still rendering when the second begins.
  LagBehindALongStroke();
  ASSERT_EQ(BrushEngine->state, TBrushEngine::IDLE);
  ASSERT_FALSE(BrushEngine->BrushStrokes.empty());
  EXPECT_EQ(BrushEngine->ready, 0);
  // Ctrl-click now starts a freehand stroke: a straight line waits for the queue.
  Hold(KeyLeftControl);
  MoveTo(20, 120);
  Step();
  Press();
  for (int32_t i = 0; i <= 10; i++) {
    MoveTo(20 + 8 * i, 120);
    Step();
  }
  EXPECT_EQ(BrushEngine->state, TBrushEngine::FREEHAND_STROKE);
  Lift(KeyLeftControl);
  Release();
  EXPECT_EQ(BrushEngine->BrushStrokes.size(), 2u);
  StepUntilReady();
  EXPECT_TRUE(Painted(*colour, 60, 20));
  EXPECT_TRUE(Painted(*colour, 60, 120));
  UndoManager->Undo();  // the second stroke only
  EXPECT_TRUE(Painted(*colour, 60, 20));
  EXPECT_FALSE(Painted(*colour, 60, 120));
  UndoManager->Undo();
  EXPECT_EQ(Bytes(*colour), empty);
}

TEST_F(BrushEngineTest, InitStoresAQueuedStrokeOnItsOwnLayer) {
  const std::vector<std::string> empty = Bytes(*colour);
  LagBehindALongStroke();
  ASSERT_FALSE(BrushEngine->BrushStrokes.empty());
  // Switching to the hi-res layer finishes the stroke on the colour layer.
  Use(brush, hires);
  EXPECT_TRUE(BrushEngine->BrushStrokes.empty());
  EXPECT_EQ(BrushEngine->ready, 1);
  EXPECT_TRUE(Painted(*colour, 200, 20));
  EXPECT_TRUE(hires->IsEmpty());
  UndoManager->Undo();
  EXPECT_TRUE(Bytes(*colour) == empty);
  // A freehand stroke in progress ends as if lifted and is stored too.
  Use(brush, colour);
  PressAt(30, 30);
  for (int32_t i = 1; i <= 5; i++) {
    MoveTo(30 + 10 * i, 30);
    Step();
  }
  Use(brush, hires);
  EXPECT_EQ(BrushEngine->state, TBrushEngine::IDLE);
  EXPECT_FALSE(colour->IsEmpty());
  Release();
  Step();
  EXPECT_TRUE(hires->IsEmpty());
}

TEST_F(BrushEngineTest, JitteredStrokesDiffer) {
  auto jittery = RoundBrush(8);
  jittery->positionJitter = 1.0;
  jittery->sizeJitter = 0.5;
  Use(jittery);
  Line(40, 60, 240, 60);
  const std::vector<std::string> first = Bytes(*colour);
  UndoManager->Undo();
  Line(40, 60, 240, 60);
  EXPECT_NE(Bytes(*colour), first);
}

TEST_F(BrushEngineTest, BlendBrushMixesWithThePaintUnderIt) {
  Use(RoundBrush(20));
  PrimaryColor = std::make_shared<TColor>(TColor::Create(0, 0, 255, 1));
  Line(20, 100, 260, 100);
  UndoManager->Reset();
  auto blend = RoundBrush(12);
  blend->kind = 1;
  Use(blend);
  PrimaryColor = std::make_shared<TColor>(TColor::Create(255, 255, 0, 1));
  ExpectOneLayerUndoStep(*colour, [&] { Line(140, 60, 140, 140); });
  // Carried blue mixes into the yellow where the stroke crossed the line.
  const uint32_t mixed = Pixel(*colour, 140, 104);
  EXPECT_EQ(mixed >> 24, 255u);
  EXPECT_NE(mixed & 0xFFFFFF, uint32_t(PrimaryColor->RGBA) & 0xFFFFFF);
  EXPECT_NE(mixed & 0xFFFFFF, uint32_t(TColor::Create(0, 0, 255, 1).RGBA) & 0xFFFFFF);
}

TEST_F(BrushEngineTest, CtrlClicksDrawAPolylineOneSegmentPerUndoStep) {
  const std::vector<std::string> empty = Bytes(*colour);
  Polyline({{40, 40}, {200, 40}, {200, 160}});
  EXPECT_EQ(BrushEngine->state, TBrushEngine::IDLE);
  EXPECT_TRUE(Painted(*colour, 120, 40));
  EXPECT_TRUE(Painted(*colour, 200, 100));
  EXPECT_FALSE(Painted(*colour, 120, 100));
  const std::vector<std::string> both = Bytes(*colour);
  UndoManager->Undo();  // the second segment
  EXPECT_TRUE(Painted(*colour, 120, 40));
  EXPECT_FALSE(Painted(*colour, 200, 100));
  UndoManager->Undo();
  EXPECT_EQ(Bytes(*colour), empty);
  UndoManager->Redo();
  UndoManager->Redo();
  EXPECT_EQ(Bytes(*colour), both);
}

TEST_F(BrushEngineTest, StraightLineEndings) {
  struct TCase {
    const char* name;
    std::function<void(BrushEngineTest&)> end;
    bool committed;  // the segment to (200, 40) stays
  };
  const TCase cases[] = {
      {"Enter",
       [](BrushEngineTest& t) {
         t.Hit(KeyEnter);
         t.Step();
       },
       true},
      {"double click",
       [](BrushEngineTest& t) {
         t.Press();
         t.Step();
         t.Release();
         t.Step();
         t.Press();
         t.Step();
         t.Release();
         t.Step();
       },
       true},
      {"click on the segment's start",
       [](BrushEngineTest& t) {
         t.Press();
         t.Step();
         t.Release();
         t.Steps(20);
         t.MoveTo(202, 41);
         t.Step();
         t.Press();
         t.Step();
         t.Release();
         t.Step();
       },
       true},
      {"Ctrl released", [](BrushEngineTest& t) { t.Lift(KeyLeftControl), t.Step(); }, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    MakePanel(1.0);
    Use(brush);
    Hold(KeyLeftControl);
    MoveTo(40, 40);
    Step();
    Press();
    Step();
    Release();
    EXPECT_EQ(BrushEngine->state, TBrushEngine::STRAIGHT_LINE_STROKE);
    MoveTo(200, 40);
    Steps(20);
    c.end(*this);
    Lift(KeyLeftControl);
    Step();
    EXPECT_EQ(BrushEngine->state, TBrushEngine::IDLE);
    EXPECT_EQ(Painted(*colour, 120, 40), c.committed);
    EXPECT_EQ(colour->BrushTool, nullptr) << "a stroke was left open";
  }
}

TEST_F(BrushEngineTest, StalePreviewIsRedrawnToTheClickedEnd) {
  Hold(KeyLeftControl);
  MoveTo(40, 40);
  Step();
  Press();
  Step();
  Release();
  MoveTo(120, 40);
  Step();  // a preview to (120, 40)
  // The throttle holds the preview back while the pen moves on.
  BrushEngine->strokeRenderingTime = 1000000;
  MoveTo(200, 120);
  Step();
  Press();
  Step();
  Release();
  Hit(KeyEnter);
  Step();
  Lift(KeyLeftControl);
  Step();
  EXPECT_FALSE(Painted(*colour, 160, 40));  // the old preview's end
  EXPECT_TRUE(Painted(*colour, 200, 120));  // the clicked end
  EXPECT_TRUE(Painted(*colour, 120, 80));
}

TEST_F(BrushEngineTest, LargeBrushesRenderTheSegmentOnlyOnTheClick) {
  Use(RoundBrush(30));
  Hold(KeyLeftControl);
  MoveTo(60, 60);
  Step();
  Press();
  Step();
  Release();
  MoveTo(220, 60);
  Steps(5);
  EXPECT_TRUE(colour->IsEmpty());  // only the outline on the canvas
  EXPECT_TRUE(DrawsSomething());
  ExpectOneLayerUndoStep(*colour, [&] {
    Press();
    Hit(KeyEnter);
    Step();
    Release();
  });
  EXPECT_TRUE(Painted(*colour, 140, 70));
  Lift(KeyLeftControl);
  Step();
}

TEST_F(BrushEngineTest, HiresLayerDoublesTheClickTolerance) {
  Use(brush, hires);
  Hold(KeyLeftControl);
  MoveTo(80, 80, 2);
  Step();
  Press();
  Step();
  Release();
  Steps(20);
  // Eight layer pixels from the start: within 5 x 2, the polyline ends.
  MoveTo(88, 80, 2);
  Step();
  Press();
  Step();
  Release();
  Step();
  EXPECT_EQ(BrushEngine->state, TBrushEngine::IDLE);
  Lift(KeyLeftControl);
  Step();
}

TEST_F(BrushEngineTest, CtrlHeldAcrossInitStillStartsAStraightLine) {
  Hold(KeyLeftControl);
  Use(brush);  // flushes the keys; the held Ctrl is kept
  MoveTo(40, 40);
  Step();
  Press();
  Step();
  EXPECT_EQ(BrushEngine->state, TBrushEngine::STRAIGHT_LINE_STROKE);
  Release();
  Lift(KeyLeftControl);
  Step();
}

TEST_F(BrushEngineTest, LineRulerProjectsTheStrokeAndStrokesItWhole) {
  MakeRulers();
  LineRuler->Set(40, 100, 240, 100, colour);
  ActiveRuler = LineRuler;
  Line(60, 70, 220, 130);
  // Every dab lies on the ruler.
  EXPECT_TRUE(Painted(*colour, 140, 100));
  EXPECT_FALSE(Painted(*colour, 70, 72));
  EXPECT_FALSE(Painted(*colour, 210, 128));
  UndoManager->Undo();
  ExpectOneLayerUndoStep(*colour, [&] {
    MoveTo(500, 500);  // away from the ruler's markers
    Hit('A');
    Step();
  });
  EXPECT_TRUE(Painted(*colour, 42, 100));
  EXPECT_TRUE(Painted(*colour, 238, 100));
}

TEST_F(BrushEngineTest, MirrorDrawingPaintsBothSidesOfTheAxis) {
  MakeRulers();
  MirrorLineRuler->Set(150, 0, 150, 200, colour);
  BrushEngine->mirrorDraw = 1;
  ExpectOneLayerUndoStep(*colour, [&] { Line(60, 40, 100, 160); });
  EXPECT_TRUE(Painted(*colour, 80, 100));
  EXPECT_TRUE(Painted(*colour, 220, 100));
  EXPECT_FALSE(Painted(*colour, 150, 100));
  EXPECT_TRUE(DrawsSomething());  // the axis
}
