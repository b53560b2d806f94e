// The spline editing and transform engines driven by scripted pen input
// through the tool harness: drawing, shapes, point drags, whole-spline
// tasks, segment cuts and layer transforms, each one undo step whose undo
// and redo restore the bytes; the overlays drawn offscreen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "brushes/spline_brush_tool.h"
#include "document/chunk_io.h"
#include "support/chunk_bytes.h"
#include "tools/tool_test_setup.h"
#include "vector/engines/modify_splines_engine.h"
#include "vector/engines/spline_shape_constructor.h"
#include "vector/engines/transform_splines_engine.h"
#include "vector/splines/splines_layer.h"
#include "vector/vector_module.h"

// Feeds scripted clicks and drags to the engine that ActiveSplinesEngine points at, then compares
// the bytes of one splines layer. Tests fill the layer by pen or through Add, then choose an
// engine with UseModify or UseTransform, which hand it the layer through Init. State puts the
// saved chunk first and the tile bytes after it, so its tail can be compared with Fresh, which
// loads a chunk into a new layer and returns the tiles alone. The engines are globals that outlive
// a test, so TearDown must take the layer from them and reset their state.
class SplineEngineTest : public ToolTest {
 protected:
  void SetUp() override {
    InitVectorModule();
    ToolTest::SetUp();
    SplineBrushTool = SplinesLayerBrushTool;
    SplinesLayerBrushTool->sizeDefault = 6;
    layer = std::dynamic_pointer_cast<TSplinesLayer>(Group(*panel, 0)->AddNewSplinesLayer(0));
    Select(layer.get());
    // Starts from an empty history, so the counts of StoredStates include only what the test
    // itself records.
    UndoManager->Reset();
    splinesMode = true;
    UseModify(0, 0);
  }
  void TearDown() override {
    ModifySplinesEngine->Init(nullptr);
    TransformSplinesEngine->Init(nullptr);
    // A failed ASSERT leaves a test body at once while TearDown still runs, so both states are set
    // by hand, whatever gesture was under way.
    ModifySplinesEngine->state = TModifySplinesEngine::NORMAL;
    TransformSplinesEngine->state = TTransformSplinesEngine::IDLE;
    ActiveSplinesEngine = ModifySplinesEngine;
    ToolTest::TearDown();
  }
  // With editMode 0 and task 0 clicks build new splines; the tests pass 1 with a task constant to
  // work on existing ones. constructionKind returns to DRAW_SPLINE on each call, so a test that
  // wants SPLINE_SHAPE must set it afterwards.
  void UseModify(int32_t editMode, int32_t task) {
    ActiveSplinesEngine = ModifySplinesEngine;
    ModifySplinesEngine->Init(layer);
    ModifySplinesEngine->editMode = editMode;
    ModifySplinesEngine->constructionKind = TModifySplinesEngine::DRAW_SPLINE;
    ModifySplinesEngine->SetTask(task);
  }
  void UseTransform(const std::string& operation) {
    ActiveSplinesEngine = TransformSplinesEngine;
    TransformSplinesEngine->Init(layer);
    TransformSplinesEngine->operation = operation;
  }
  // What the layer is: its chunk and its tiles.
  std::string State() const {
    std::string s = SavedChunk(*layer);
    // Fresh joins its cells with the same separator; the two must stay alike, or the comparisons
    // of tiles would fail on the separator alone.
    for (const std::string& cell : Bytes(*layer)) s += "|" + cell;
    return s;
  }
  // Builds a spline directly instead of by pen. Its own bitmaps are rendered and it joins Splines
  // before RefreshTiles, since the layer's tiles are composed from the splines' surfaces. Tests
  // that count undo steps reset the UndoManager after calling this.
  TSplineRef Add(std::initializer_list<std::pair<double, double>> points) {
    TControlPointArray array;
    for (auto [x, y] : points) {
      array.push_back(std::make_shared<TControlPoint>());
      array.back()->MakeControlPoint(x, y, 6, 1);
    }
    TSplineRef s = TSpline::MakeFromPoints(array, layer.get());
    layer->Splines.push_back(s);
    s->UpdateBitmaps();
    layer->RefreshTiles(s->StoredTiles, 0);
    return s;
  }
  // The loading layer has seen none of the edits, so tiles equal to its own show that a series of
  // partial updates ended in the same pixels as one render from the data.
  std::string Fresh(const std::string& bytes) {
    auto loaded = std::make_shared<TSplinesLayer>();
    loaded->MakeSplinesLayer(Group(*panel, 0).get());
    TStreamRef stream = StreamOfBytes(bytes);
    TChunkReader reader(*stream, "Load board");
    EXPECT_EQ(loaded->Load(reader), 1) << LoadErrorMessage;
    std::string s;
    for (const std::string& cell : Bytes(*loaded)) s += "|" + cell;
    return s;
  }
  // The pixels the active splines engine's overlay changes on a cleared
  // offscreen canvas.
  int32_t Drawn() {
    EnsureGuiApplication();
    TGraphicsRef graphics = CreateOffscreenGraphics(CanvasWidth, CanvasHeight);
    SetGraphics(graphics);
    SetClearColor(128, 128, 128);  // neither the black nor the white of overlays
    ClearGraphics();
    // Taken before the overlay is drawn, so the comparison rests on what the clear really produced
    // and not on an expected pixel value.
    TPixmapRef empty = GrabGraphicsPixmap();
    ActiveSplinesEngine->Draw();
    TPixmapRef drawn = GrabGraphicsPixmap();
    SetGraphics(TGraphicsRef());
    // Each comparison yields a bool, added as 0 or 1, so this counts pixels and not the size of
    // the colour change.
    int32_t changed = 0;
    for (int32_t y = 0; y < drawn->height; y++)
      for (int32_t x = 0; x < drawn->width; x++)
        changed += drawn->ReadPixel(x, y) != empty->ReadPixel(x, y);
    return changed;
  }
  std::shared_ptr<TSplinesLayer> layer;
};

// Four clicks give three points: the last one repeats (140, 90), which ends the spline instead of
// adding to it. The spline is still in place when ExpectOneUndoStep returns, so the checks below
// see the edited layer.
TEST_F(SplineEngineTest, DrawingASplineIsOneUndoStep) {
  ExpectOneUndoStep<std::string>([&] { return State(); },
                                 [&] {
                                   Click(20, 20);
                                   Click(80, 30);
                                   Click(140, 90);
                                   Click(140, 90);  // on the point just placed: done
                                 });
  ASSERT_EQ(layer->Splines.size(), 1u);
  const TSpline& s = *layer->Splines.front();
  ASSERT_EQ(s.CPoints.size(), 3u);
  EXPECT_EQ(s.CPoints[1]->x, 80);
  EXPECT_EQ(s.CPoints[2]->y, 90);
  EXPECT_EQ(ModifySplinesEngine->state, TModifySplinesEngine::NORMAL);
  EXPECT_TRUE(Painted(*layer, 80, 30));
  const std::string saved = SavedChunk(*layer);
  EXPECT_EQ(State().substr(saved.size()), Fresh(saved));
}

// The closing click at (22, 22) is about 2.8 pixels from the first point at (20, 20), so it need
// not hit the point exactly.
TEST_F(SplineEngineTest, ClosingAndEscapeAndTransparentColour) {
  Click(20, 20);
  Click(120, 20);
  Click(120, 120);
  Click(22, 22);  // near the first point: closes
  ASSERT_EQ(layer->Splines.size(), 1u);
  EXPECT_TRUE(layer->Splines.front()->Closed());
  // Escape while drawing leaves nothing and no record.
  const size_t records = UndoManager->StoredStates.size();
  Click(200, 150);
  Hit(KeyEscape);
  Step();
  Step();
  EXPECT_EQ(layer->Splines.size(), 1u);
  EXPECT_EQ(UndoManager->StoredStates.size(), records);
  // With alpha 0 the first click is refused with a message instead of starting a spline, so the
  // count stays at the one closed above.
  PrimaryColor->Set(0, 0, 0, 0);
  Click(200, 150);
  EXPECT_EQ(responder->Texts().back(), "Spline can not have transparent color!");
  EXPECT_EQ(layer->Splines.size(), 1u);
}

TEST_F(SplineEngineTest, ShapeConstructors) {
  SuperElipseConstructor->n = 2;
  // A zero width and height still give two points, not an empty array.
  SuperElipseConstructor->Construct(50, 50, 0, 0);
  EXPECT_EQ(SuperElipseConstructor->Points.size(), 2u);
  SuperElipseConstructor->Construct(400, 400, 800, 800);
  const TControlPointArray& circle = SuperElipseConstructor->Points;
  // 61 entries are 60 points and the first one again, as the same object. On a radius of 400 the
  // outline is about 2513 long, so 60 steps are about 41.9 each, just above the minimum of 40
  // checked below.
  EXPECT_EQ(circle.size(), 61u);
  EXPECT_EQ(circle.front(), circle.back());
  // Stops before the last entry: the step that returns to the first point is not held to the
  // minimum.
  for (size_t i = 1; i + 1 < circle.size(); i++)
    EXPECT_GE(std::hypot(circle[i]->x - circle[i - 1]->x, circle[i]->y - circle[i - 1]->y), 40);
  // Signs are dropped and halves truncated: 7 / 2 gives 3 and 9 / 2 gives 4.
  SuperElipseConstructor->Construct(0, 0, 7, -9);
  EXPECT_EQ(SuperElipseConstructor->a, 3);
  EXPECT_EQ(SuperElipseConstructor->b, 4);
  // The first pair is the centre, the second the width and height, which may be negative. Half of
  // 8 is 4 and half of 6 is 3, so the first corner is at 10 + 4 = 14 and 10 - 3 = 7.
  RectangleConstructor->Construct(10, 10, -8, 6);
  ASSERT_EQ(RectangleConstructor->Points.size(), 5u);
  EXPECT_EQ(RectangleConstructor->Points[0]->x, 14);
  EXPECT_EQ(RectangleConstructor->Points[0]->y, 7);
  EXPECT_EQ(RectangleConstructor->Points[2]->cornerPoint, 1);

  // A shape made by two clicks; Escape makes none; a flat one is ignored.
  ModifySplinesEngine->constructionKind = TModifySplinesEngine::SPLINE_SHAPE;
  Click(40, 40);
  MoveTo(140, 100);
  Step();
  Hit(KeyEscape);
  Step();
  EXPECT_TRUE(layer->Splines.empty());
  EXPECT_TRUE(UndoManager->StoredStates.empty());
  // The repeated click neither makes a spline nor ends the construction, so the third click still
  // completes a shape from (40, 40), and three clicks leave one step.
  ExpectOneUndoStep<std::string>([&] { return State(); },
                                 [&] {
                                   Click(40, 40);
                                   Click(40, 40);  // nothing to make yet
                                   Click(140, 100);
                                 });
  ASSERT_EQ(layer->Splines.size(), 1u);
  EXPECT_TRUE(layer->Splines.front()->Closed());
}

TEST_F(SplineEngineTest, DraggingAPointIsOneUndoStepAndEndsAsAFullRender) {
  Add({{20, 20}, {80, 30}, {140, 90}, {200, 60}});
  UndoManager->Reset();
  UseModify(1, TModifySplinesEngine::POINT_COMMON_EDIT);
  const std::string before = SavedChunk(*layer);
  ExpectOneUndoStep<std::string>([&] { return State(); },
                                 [&] {
                                   // The drag must begin on the control point at (80, 30) to pick
                                   // it up; its last position becomes the point's place.
                                   Drag({{80, 30}, {85, 40}, {95, 50}, {100, 60}});
                                 });
  const TSpline& s = *layer->Splines.front();
  EXPECT_EQ(s.CPoints[1]->x, 100);
  const std::string after = SavedChunk(*layer);
  EXPECT_EQ(State().substr(after.size()), Fresh(after));
  // Undo must bring back the pixels as well as the points, hence the tile comparison. The redo
  // after it makes the dragged spline the start of the edits below.
  UndoManager->Undo();
  EXPECT_EQ(State().substr(before.size()), Fresh(before));
  UndoManager->Redo();
  // Delete (D held), corner (Ctrl held), insert on a segment.
  Hold('D');
  Click(140, 90);
  Lift('D');
  EXPECT_EQ(layer->Splines.front()->CPoints.size(), 3u);
  Hold(KeyLeftControl);
  Click(20, 20);
  Lift(KeyLeftControl);
  EXPECT_EQ(layer->Splines.front()->CPoints[0]->cornerPoint, 1);
  // The middle brush point of the first segment lies on the curve however it bends, while a
  // midpoint worked out from the control points could miss it. Both references point into the
  // spline, so they are not used after the click changes it.
  const auto& points = layer->Splines.front()->CPoints[0]->BrushPoints;
  const TBrushPoint& mid = *points[points.size() / 2];
  Click(mid.x, mid.y);
  EXPECT_EQ(layer->Splines.front()->CPoints.size(), 4u);
  // Each was one step: three undos bring the drag's result back.
  UndoManager->Undo();
  UndoManager->Undo();
  UndoManager->Undo();
  EXPECT_EQ(SavedChunk(*layer), after);
}

TEST_F(SplineEngineTest, RemovedSplinesComeBackOnTopAndTransformsRestoreTheirOwn) {
  TSplineRef a = Add({{20, 20}, {60, 20}});
  TSplineRef b = Add({{20, 60}, {60, 60}});
  TSplineRef c = Add({{20, 100}, {60, 100}});
  UndoManager->Reset();
  UseTransform("translate");
  // The drag spans (20, 10), and it moves every spline of the layer: a from x 20 to 40, b from y
  // 60 to 70, c from y 100 to 110.
  Drag({{100, 100}, {110, 105}, {120, 110}});
  EXPECT_EQ(a->CPoints[0]->x, 40);
  UseModify(1, TModifySplinesEngine::SPLINE_DELETE);
  Click(60, 72);  // b, moved by (20, 10)
  ASSERT_EQ(layer->Splines.size(), 2u);
  UndoManager->Undo();
  ASSERT_EQ(layer->Splines.size(), 3u);
  EXPECT_EQ(layer->Splines.back(), b);  // appended: on top
  // This takes back the translation, recorded when the order was a, b, c; the order is now a, c,
  // b. Restoring by list position would give b the y of 100 and c the y of 60, so the snapshots
  // must follow the spline itself.
  UndoManager->Undo();
  EXPECT_EQ(a->CPoints[0]->x, 20);
  EXPECT_EQ(b->CPoints[0]->y, 60);  // its own points, though it moved in the list
  EXPECT_EQ(c->CPoints[0]->y, 100);
}

TEST_F(SplineEngineTest, TransformEngineSnapshotsAndScaling) {
  Add({{50, 20}, {50, 120}});  // no width at all
  UndoManager->Reset();
  UseTransform("scale");
  const std::string before = State();
  // A press and release without movement must neither change the layer nor leave a record.
  MoveTo(100, 100);
  Press();
  Step();
  Release();
  Step();
  EXPECT_EQ(State(), before);
  EXPECT_TRUE(UndoManager->StoredStates.empty());
  Drag({{100, 100}, {150, 60}, {220, 30}});
  Drag({{100, 100}, {-500, 400}, {-900, 900}});  // shrinks past zero
  // Two drags leave three stored states, one more than the number of drags, and the mirror below
  // adds one.
  EXPECT_EQ(UndoManager->StoredStates.size(), 3u);
  // Both points have x 50, so a scale worked out by dividing by the width would give infinity or
  // not-a-number.
  for (const auto& p : layer->Splines.front()->CPoints) {
    EXPECT_TRUE(std::isfinite(p->x));
    EXPECT_TRUE(std::isfinite(p->y));
  }
  // A mirror on a layer stores its pair too.
  TransformSplinesEngine->Mirror(1);
  EXPECT_EQ(UndoManager->StoredStates.size(), 4u);
  // The spline engine scales a zero-width spline finitely too.
  UseModify(1, TModifySplinesEngine::SPLINE_SCALE);
  const TControlPoint& p = *layer->Splines.front()->CPoints[0];
  Hold(KeyLeftControl);
  // The positions are computed from p before the drag starts, so they stay put while p itself
  // moves.
  Drag({{p.x, p.y}, {p.x + 30, p.y - 20}, {p.x + 60, p.y - 40}});
  Lift(KeyLeftControl);
  for (const auto& q : layer->Splines.front()->CPoints) EXPECT_TRUE(std::isfinite(q->x));
}

TEST_F(SplineEngineTest, SegmentCutsSplitAndJoinsUndo) {
  Add({{20, 20}, {80, 20}, {140, 20}, {200, 20}, {260, 20}});
  UndoManager->Reset();
  UseModify(1, TModifySplinesEngine::SEGMENT_DELETE);
  // The points are 60 apart and 170 falls between 140 and 200. That segment goes but no point
  // does: three remain on the left and two on the right.
  ExpectOneUndoStep<std::string>([&] { return State(); }, [&] { Click(170, 20); });
  ASSERT_EQ(layer->Splines.size(), 2u);
  EXPECT_EQ(layer->Splines.front()->CPoints.size(), 3u);
  EXPECT_EQ(layer->Splines.back()->CPoints.size(), 2u);
  // Join them again: click the first's end, then the second's start.
  UseModify(1, TModifySplinesEngine::SPLINE_JOIN);
  ExpectOneUndoStep<std::string>([&] { return State(); },
                                 [&] {
                                   Click(140, 20);
                                   Click(200, 20);
                                 });
  ASSERT_EQ(layer->Splines.size(), 1u);
  // Joining bridges the gap without merging or adding points: 3 + 2 = 5.
  EXPECT_EQ(layer->Splines.front()->CPoints.size(), 5u);
}

TEST_F(SplineEngineTest, OverlaysDrawInPlainAndFlippedViews) {
  Add({{120, 120}, {180, 130}, {240, 190}});
  UseModify(1, TModifySplinesEngine::POINT_COMMON_EDIT);
  // Hovering over the middle control point makes the spline the one under the pen; the ASSERT
  // below ensures that its overlay is what gets drawn.
  MoveTo(180, 130);
  Step();
  ASSERT_TRUE(ModifySplinesEngine->SplineMouseOver);
  EXPECT_GT(Drawn(), 0);
  ViewFlippedHorizontally = 1;
  ViewCenterX = CanvasWidth / 2;
  // Asserts only that the mirrored overlay reaches the canvas, not where it lands.
  EXPECT_GT(Drawn(), 0);
  ViewFlippedHorizontally = 0;
  UseTransform("rotate");
  MoveTo(150, 150);
  // The pen stays down until after Drawn, so the overlay is that of a rotation in progress.
  Press();
  Step();
  MoveTo(210, 150);
  Step();
  EXPECT_GT(Drawn(), 0);
  Release();
  Step();
}
