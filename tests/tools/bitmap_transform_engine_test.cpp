// The bitmap transform on a real board: lifting, moving, scaling, rotating,
// shearing and mirroring with a preview, pasting as one undo step,
// cancelling exactly, and the refused and interrupted cases.
#include "tools/bitmap_transform_engine.h"

#include "brushes/other_tool_settings.h"
#include "document/records/undo_manager.h"
#include "document/view_state.h"
#include "foundation/foundation_hooks.h"
#include "tool_test_setup.h"

namespace {

// The bytes run alpha, blue, green, red from the top: both colours are opaque, and red sits in the
// lowest byte.
constexpr uint32_t Red = 0xFF0000FFu, Green = 0xFF00FF00u;

// Fixture for an engine that lifts pixels off a layer and holds them until Enter, Finish or
// Cancel. Each test starts with a red bar over x 40 to 79 and y 40 to 59, and expected positions
// are worked out from those edges.
class TransformTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    // A 40 x 20 red bar with a green left end.
    Paint(*colour, 40, 40, 40, 20, Red);
    // Covers x 40 to 43 only, so a test can tell the bar's left end from its right after a move or
    // a mirroring.
    Paint(*colour, 40, 40, 4, 20, Green);
    // Drops what the painting recorded, so the history a test looks at holds only the transform's
    // own steps.
    UndoManager->Reset();
    Use("translate");
  }
  void TearDown() override {
    // Ends a transform that a failed test left open, before the base class takes the board down.
    BitmapTransformEngine->Cancel();
    ViewFlippedHorizontally = 0;
    ToolTest::TearDown();
  }
  // Makes a new tool each time and keeps it in the fixture, so that a test can change the
  // operation later while the engine holds the same object.
  void Use(const std::string& operation, const std::shared_ptr<TBaseBitmapLayer>& layer = nullptr) {
    tool = std::make_shared<TBitmapTransformTool>();
    tool->operation = operation;
    BitmapTransformEngine->Init(tool, layer ? layer : colour);
    ActiveToolEngine = BitmapTransformEngine;
  }
  // A drag through the points, with steps past the 150 ms preview throttle.
  void SlowDrag(const std::vector<std::pair<double, double>>& path) {
    // The press happens at the first point, and the loop then visits that point again without
    // motion. The drag's total is therefore the last point minus the first.
    MoveTo(path[0].first, path[0].second);
    Press();
    Step();
    for (const auto& [x, y] : path) {
      MoveTo(x, y);
      Steps(12);
    }
    Release();
    Steps(12);
  }
  void Paste() {
    Hit(KeyEnter);
    Step();
  }
  std::shared_ptr<TBitmapTransformTool> tool;
};

}  // namespace

TEST_F(TransformTest, MovePastesAsOneUndoStep) {
  // The paste has to be inside the lambda: the step is recorded when the pixels go back, not when
  // they are lifted.
  ExpectOneLayerUndoStep(*colour, [&] {
    SlowDrag({{50, 50}, {80, 70}, {110, 90}});
    // Undo stays blocked while the engine holds lifted pixels, since the layer is then incomplete.
    EXPECT_EQ(UndoBlocked, 1);
    EXPECT_TRUE(DrawsSomething());  // the preview and the corner marks
    Paste();
  });
  EXPECT_EQ(BitmapTransformEngine->state, TBitmapTransformEngine::IDLE);
  EXPECT_FALSE(Painted(*colour, 50, 50));
  // The drag adds up to (60, 40), so the bar now covers x 100 to 139 and y 80 to 99, with its
  // green end at x 100 to 103.
  EXPECT_EQ(Pixel(*colour, 110, 90), Red);
  EXPECT_EQ(Pixel(*colour, 101, 85), Green);
}

TEST_F(TransformTest, EscapePutsThePixelsBackExactly) {
  const std::vector<std::string> before = Bytes(*colour);
  SlowDrag({{50, 50}, {150, 120}});
  Hit(KeyEscape);
  Step();
  EXPECT_EQ(Bytes(*colour), before);
  EXPECT_EQ(UndoBlocked, 0);
  EXPECT_EQ(UndoManager->LastState, nullptr);
}

TEST_F(TransformTest, ShiftLocksTheMoveToItsFirstDirection) {
  Hold(KeyLeftShift);
  // The first motion, (20, 2), is mostly horizontal and fixes the axis. Without the lock the bar
  // would end 30 lower, over y 70 to 89, and cover the point (100, 75) checked below.
  SlowDrag({{50, 50}, {70, 52}, {90, 80}});
  Lift(KeyLeftShift);
  Paste();
  EXPECT_EQ(Pixel(*colour, 100, 50), Red);  // moved 40 to the right only
  EXPECT_FALSE(Painted(*colour, 100, 75));
}

TEST_F(TransformTest, CtrlMovesACopyAndStampsItOnTheNextCtrlMove) {
  Hold(KeyLeftControl);
  SlowDrag({{50, 50}, {50, 80}});
  EXPECT_EQ(Pixel(*colour, 50, 50), Red);  // the layer keeps its pixels
  SlowDrag({{50, 80}, {50, 110}});         // stamps the copy at +30 first
  Lift(KeyLeftControl);
  Paste();
  EXPECT_EQ(Pixel(*colour, 50, 50), Red);
  EXPECT_EQ(Pixel(*colour, 50, 80), Red);
  EXPECT_EQ(Pixel(*colour, 50, 110), Red);
}

TEST_F(TransformTest, ArrowKeys) {
  struct TCase {
    const char* name;
    bool shift, flipped, hires;
    int32_t dx;
  } cases[] = {
      {"one pixel", false, false, false, 1},
      {"ten with Shift", true, false, false, 10},
      {"reversed on a mirrored view", false, true, false, -1},
      {"two on a hi-res layer", false, false, true, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's transform has to end before MakePanel sets up the board again.
    BitmapTransformEngine->Cancel();
    MakePanel(1.0);
    auto layer = c.hires ? hires : colour;
    Paint(*layer, 40, 40, 40, 20, Red);
    Select(layer.get());
    UndoManager->Reset();
    Use("translate", layer);
    ViewFlippedHorizontally = c.flipped ? 1 : 0;
    if (c.shift) Hold(KeyLeftShift);
    Hit(39);  // right arrow
    Steps(12);
    if (c.shift) Lift(KeyLeftShift);
    Paste();
    ViewFlippedHorizontally = 0;
    // The last column the bar has left empty. Moving by 10 clears x 40 to 49, so edge is 49 and x
    // 50 is painted; moving by -1 leaves the bar on 39 to 78, so edge is 79 and 78 is painted.
    const int32_t edge = c.dx > 0 ? 40 + c.dx - 1 : 79 + c.dx + 1;
    EXPECT_FALSE(Painted(*layer, edge, 50));
    EXPECT_TRUE(Painted(*layer, edge + (c.dx > 0 ? 1 : -1), 50));
  }
}

TEST_F(TransformTest, RotationFollowsHorizontalMotionOnly) {
  Use("rotate");
  ExpectOneLayerUndoStep(*colour, [&] {
    SlowDrag({{50, 50}, {50, 150}});
    EXPECT_EQ(BitmapTransformEngine->angle, 0);
    SlowDrag({{50, 50}, {410, 50}});
    // 360 px to the right at 5/9 of a degree each; rightward motion makes the angle negative.
    EXPECT_DOUBLE_EQ(BitmapTransformEngine->angle, -200);
    SlowDrag({{50, 50}, {212, 50}});  // -90 more: upright
    Paste();
  });
  // A 20-wide, 40-high bar about the same centre.
  EXPECT_TRUE(Painted(*colour, 60, 32));
  // This point is 15 px left of the centre and was inside the lying bar, so finding it empty shows
  // that the bar has turned.
  EXPECT_FALSE(Painted(*colour, 45, 50));
}

TEST_F(TransformTest, ScalingWithCtrlKeepsTheAspectAndShrinksLeftward) {
  Use("scale");
  const std::vector<std::string> before = Bytes(*colour);
  Hold(KeyLeftControl);
  // The drag has no vertical part, so scaleY can only change because Ctrl ties it to scaleX.
  SlowDrag({{100, 100}, {80, 100}});
  Lift(KeyLeftControl);
  const double w = BitmapTransformEngine->PixmapIN->width;
  const double h = BitmapTransformEngine->PixmapIN->height;
  EXPECT_LT(BitmapTransformEngine->scaleX, 1);
  EXPECT_NEAR(BitmapTransformEngine->scaleX, BitmapTransformEngine->scaleY, 1e-9);
  EXPECT_NEAR(BitmapTransformEngine->widthTransformed / w,
              BitmapTransformEngine->heightTransformed / h, 1e-9);
  Paste();
  const std::vector<std::string> after = Bytes(*colour);
  // Compared inside EXPECT_TRUE, a mismatch does not print the layer's bytes.
  EXPECT_TRUE(after != before);
  UndoManager->Undo();
  EXPECT_TRUE(Bytes(*colour) == before);
  UndoManager->Redo();
  EXPECT_TRUE(Bytes(*colour) == after);
}

TEST_F(TransformTest, ScaleDragsGrowAndShrinkWithThePointerOnScreen) {
  // The event loop mirrors the pointer into board coordinates on a flipped
  // view: a drag to the right on screen runs leftward on the board there.
  struct TCase {
    const char* name;
    bool flipped;
    double screenDx;
    bool grows;
  } cases[] = {
      {"right grows", false, 20, true},
      {"left shrinks", false, -20, false},
      {"right grows on a mirrored view", true, 20, true},
      {"left shrinks on a mirrored view", true, -20, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    BitmapTransformEngine->Cancel();
    Use("scale");
    ViewFlippedHorizontally = c.flipped ? 1 : 0;
    // On the flipped view a screen motion of 20 to the right becomes a board drag from x 100 to x
    // 80.
    SlowDrag({{100, 100}, {100 + (c.flipped ? -c.screenDx : c.screenDx), 100}});
    ViewFlippedHorizontally = 0;
    EXPECT_EQ(BitmapTransformEngine->scaleX > 1, c.grows) << BitmapTransformEngine->scaleX;
    // Together with the check above this also fails a scaleX of exactly 1, which would mean the
    // drag did nothing.
    EXPECT_EQ(BitmapTransformEngine->scaleX < 1, !c.grows) << BitmapTransformEngine->scaleX;
    EXPECT_EQ(BitmapTransformEngine->scaleY, 1);
  }
}

TEST_F(TransformTest, ATinyScaleIsRefused) {
  Use("scale");
  SlowDrag({{100, 100}, {130, 90}});
  const double width = BitmapTransformEngine->widthTransformed;
  const double scaleX = BitmapTransformEngine->scaleX;
  // Cleared so that the message checked below can only come from the second drag.
  SetStatusTextLeft("");
  SlowDrag({{200, 100}, {100, 100}});  // 100 px left of a 52-px-wide result
  EXPECT_EQ(StatusTextLeft, "Transforming not possible!");
  // A refused drag keeps the size and scale of the last accepted one, and that result can still be
  // pasted.
  EXPECT_EQ(BitmapTransformEngine->widthTransformed, width);
  EXPECT_EQ(BitmapTransformEngine->scaleX, scaleX);
  EXPECT_GT(StatusTextTime, 0);
  Paste();
  EXPECT_EQ(UndoBlocked, 0);
}

TEST_F(TransformTest, SwitchingOperationStartsFromTheResampledResult) {
  Use("rotate");
  SlowDrag({{50, 50}, {212, 50}});  // -90 degrees
  tool->operation = "scale";        // the option group switches the operation
  // A press and release without motion: enough for the engine to notice the new operation and take
  // the rotated pixels as its new source, while the scale stays at 1.
  SlowDrag({{100, 100}, {100, 100}});
  EXPECT_EQ(BitmapTransformEngine->scaleX, 1);
  // Upright, cropped to the content: 20 wide and 40 high.
  EXPECT_NEAR(BitmapTransformEngine->PixmapIN->width, 20, 2);
  EXPECT_NEAR(BitmapTransformEngine->PixmapIN->height, 40, 2);
  Paste();
}

TEST_F(TransformTest, ShearPreviewsAndPastes) {
  for (const char* operation : {"shearX", "shearY"}) {
    SCOPED_TRACE(operation);
    Use(operation);
    ExpectOneLayerUndoStep(*colour, [&] {
      SlowDrag({{100, 100}, {120, 80}});
      EXPECT_TRUE(BitmapTransformEngine->PreviewImage != nullptr);
      Paste();
    });
    // Brings the unsheared bar back for the next operation; the reset then drops the redo step
    // this leaves.
    UndoManager->Undo();
    UndoManager->Reset();
  }
}

TEST_F(TransformTest, MirroringTwiceRestoresThePixels) {
  const std::vector<std::string> before = Bytes(*colour);
  BitmapTransformEngine->Mirror(1);
  BitmapTransformEngine->Finish();
  // The green end has gone from x 40 to 43 over to x 76 to 79.
  EXPECT_EQ(Pixel(*colour, 79, 50), Green);
  EXPECT_EQ(Pixel(*colour, 40, 50), Red);
  // This lifts the pasted pixels again and undoes the first mirroring, and the two calls with 2
  // cancel each other. The bytes match only if mirroring copies pixels without resampling.
  BitmapTransformEngine->Mirror(1);
  BitmapTransformEngine->Mirror(2);
  BitmapTransformEngine->Mirror(2);
  BitmapTransformEngine->Finish();
  EXPECT_EQ(Bytes(*colour), before);
}

TEST_F(TransformTest, FinishDuringADragCompletesItFirst) {
  Use("rotate");
  MoveTo(50, 50);
  Press();
  Step();
  MoveTo(212, 50);
  Steps(12);
  // An ASSERT, because the rest proves nothing unless the drag is still running when Finish is
  // called.
  ASSERT_EQ(BitmapTransformEngine->state, TBitmapTransformEngine::TRANSFORMING);
  BitmapTransformEngine->Finish();  // a menu hot key with the button held
  EXPECT_EQ(BitmapTransformEngine->state, TBitmapTransformEngine::IDLE);
  EXPECT_EQ(BitmapTransformEngine->PixmapIN, nullptr);
  EXPECT_EQ(UndoBlocked, 0);
  EXPECT_TRUE(Painted(*colour, 60, 32));  // pasted upright
  // The button comes up after the transform is already over; this late release must not lift the
  // pixels again.
  Release();
  Steps(12);
  EXPECT_EQ(BitmapTransformEngine->PixmapIN, nullptr);
}

TEST_F(TransformTest, SelectedPixelsOnlyAndTheSelectionStaysUsable) {
  TPixmapRef mask = TPixmap::Create(20, 20, PF_A8);
  mask->ClearPixels(255);
  // The mask covers x 60 to 79 and y 40 to 59, the right half of the bar. Only that half moves
  // down by 50, to y 90 to 109.
  Selection->Set(mask, 60, 40, panel.get(), 0, 0);
  SlowDrag({{70, 50}, {70, 100}});
  Paste();
  EXPECT_EQ(Pixel(*colour, 50, 50), Red);  // outside the selection: stayed
  EXPECT_FALSE(Painted(*colour, 70, 50));
  EXPECT_EQ(Pixel(*colour, 70, 100), Red);
}

TEST_F(TransformTest, NothingToLiftStartsNothing) {
  // The bar is on the colour layer, so a drag on the hi-res layer finds no pixels. The engine must
  // then hold nothing and leave undo unblocked.
  Use("translate", hires);
  Select(hires.get());
  SlowDrag({{50, 50}, {100, 100}});
  EXPECT_EQ(BitmapTransformEngine->PixmapIN, nullptr);
  EXPECT_EQ(UndoBlocked, 0);
}
