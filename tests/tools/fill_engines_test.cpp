// The bucket, gradient and eye dropper engines on a real board, clicked
// through the scripted pointer; every fill and gradient one undo step.
#include "brushes/other_tool_settings.h"
#include "document/board_parameters.h"
#include "tool_test_setup.h"
#include "tools/bucket_engine.h"
#include "tools/eye_dropper_engine.h"
#include "tools/gradient_engine.h"

namespace {

// Drives the bucket, gradient and eye dropper engines with scripted clicks and reads the resulting
// pixels, primary colour and undo state. The fixture puts a black box outline on a layer below the
// working one, so a tool reading the composite sees the box while one reading the working layer
// does not. Each test gives a tool to its engine with Init, makes that engine the active one and
// clicks, since the scripted steps run whichever engine ActiveToolEngine holds. PrimaryColor,
// SecondaryColor and Selection are globals that feed the engines, so tests that depend on their
// values set them before clicking.
constexpr uint32_t Black = 0xFF000000u;

class FillTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    // A box outline on a layer under the working one: what the user sees
    // bounds a composite-sourced fill.
    below = Group(*panel, 0)->AddNewBitmapLayer(0);
    // The box covers 20 to 119 both ways and its left wall is columns 20 and 21, so x = 21 probes
    // the wall and x = 19 the first pixel outside.
    Box(*below, 20, 20, 100, 100, Black);
    Select(colour.get());
    panel->UpdateCompositeTiles(nullptr, 0);
    // Clears the steps left by the setup, so a test may take a null LastState as proof that
    // nothing was recorded.
    UndoManager->Reset();
  }
  // A 2-px outline of the box x..x+w-1, y..y+h-1.
  static void Box(TBaseBitmapLayer& layer, int32_t x, int32_t y, int32_t w, int32_t h,
                  uint32_t rgba) {
    Paint(layer, x, y, w, 2, rgba);
    Paint(layer, x, y + h - 2, w, 2, rgba);
    Paint(layer, x, y, 2, h, rgba);
    Paint(layer, x + w - 2, y, 2, h, rgba);
  }
  // A rectangle selected on the panel, recorded as no undo step.
  static void SelectRect(TSuperPanel* on, int32_t x, int32_t y, int32_t w, int32_t h) {
    TPixmapRef mask = TPixmap::Create(w, h, PF_A8);
    mask->ClearPixels(255);
    Selection->Set(mask, x, y, on, 0, 0);
  }
  // A click of the eye dropper, past its 200 ms wait.
  void Pick(double x, double y) {
    clock += 1000;
    Click(x, y);
  }
  std::shared_ptr<TBitmapLayer> below;
};

}  // namespace

TEST_F(FillTest, BucketSettings) {
  struct TCase {
    const char* name;
    int32_t source, contigous, expand;
    bool inside, outside, onOutline, besideOutline;
  } cases[] = {
      {"what is seen bounds it", 3, 1, 0, true, false, false, false},
      {"the working layer alone", 0, 1, 0, true, true, true, true},
      {"no source layer: the working layer", 1, 1, 0, true, true, true, true},
      {"every matching pixel", 3, 0, 0, true, true, false, true},
      {"grown by 3", 3, 1, 3, true, false, true, true},
  };
  // With the composite as source the fill stops at x = 22; growing it by 3 adds 21, 20 and 19, so
  // both the wall and the pixel beside it get paint. The working layer alone is empty, so nothing
  // holds the fill back there.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto tool = std::make_shared<TBucketTool>();
    tool->source = c.source;
    tool->contigous = c.contigous;
    tool->expandAreaInPixels = c.expand;
    BucketEngine->Init(tool, colour);
    ActiveToolEngine = BucketEngine;
    ExpectOneLayerUndoStep(*colour, [&] { Click(60, 60); });
    EXPECT_EQ(Painted(*colour, 60, 60), c.inside);
    EXPECT_EQ(Painted(*colour, 200, 150), c.outside);
    EXPECT_EQ(Painted(*colour, 21, 60), c.onOutline);  // inner line of the outline
    EXPECT_EQ(Painted(*colour, 19, 60), c.besideOutline);
    EXPECT_TRUE(below->IsEmpty() == false);
    EXPECT_EQ(Pixel(*below, 21, 60), Black);  // only the working layer takes paint
    // The undo check ends with a redo, so the fill is still on the layer and has to go before the
    // next case can start from an empty one.
    UndoManager->Undo();
    UndoManager->Reset();
  }
}

TEST_F(FillTest, BucketStopsAtAPixelOfThePrimaryColour) {
  // One pixel wide but as tall as the tile grid, so a connected fill has no way round it.
  Paint(*colour, 60, 0, 1, panel->nTilesY * 64, uint32_t(PrimaryColor->RGBA));
  auto tool = std::make_shared<TBucketTool>();
  tool->source = 0;
  BucketEngine->Init(tool, colour);
  ActiveToolEngine = BucketEngine;
  Click(40, 60);
  EXPECT_TRUE(Painted(*colour, 40, 60));
  EXPECT_FALSE(Painted(*colour, 80, 60));
}

TEST_F(FillTest, TwoFillsInOneSelectionStopAtItsEdge) {
  SelectRect(panel.get(), 40, 40, 40, 40);
  const std::string selected = SelectionBytes();
  auto tool = std::make_shared<TBucketTool>();
  tool->source = 0;
  BucketEngine->Init(tool, colour);
  ActiveToolEngine = BucketEngine;
  // The second click lands on paint from the first fill, so it must replace a colour already there
  // and still stop at 79, the last selected pixel.
  for (uint32_t rgba : {0xFF0000FFu, 0xFF00FF00u}) {
    PrimaryColor = std::make_shared<TColor>(TColor::CreateFromRGBA(int32_t(rgba)));
    ExpectOneLayerUndoStep(*colour, [&] { Click(60, 60); });
    EXPECT_EQ(Pixel(*colour, 60, 60), rgba);
    EXPECT_EQ(Pixel(*colour, 79, 79), rgba);
    EXPECT_FALSE(Painted(*colour, 39, 60));
    EXPECT_FALSE(Painted(*colour, 80, 60));
    EXPECT_EQ(SelectionBytes(), selected);
  }
}

TEST_F(FillTest, BucketIgnoresClicksOnTheGridBorder) {
  auto tool = std::make_shared<TBucketTool>();
  BucketEngine->Init(tool, colour);
  ActiveToolEngine = BucketEngine;
  Click(1, 60);
  Click(60, panel->nTilesY * 64 - 1);
  EXPECT_TRUE(colour->IsEmpty());
  EXPECT_EQ(UndoManager->LastState, nullptr);
}

TEST_F(FillTest, GradientKinds) {
  struct TCase {
    const char* name;
    int32_t kind, colorsKind;
    TColor primary, secondary;
    bool onMask;
    // Pixels at the first click, halfway and past the second click.
    uint32_t start, middleAlpha, end;
  };
  // Clear is blue with no alpha: mixing the raw channels would tint the halfway pixel, which is
  // expected to be pure red.
  const TColor red = TColor::Create(255, 0, 0, 1), clear = TColor::Create(0, 0, 255, 0);
  const TColor blue = TColor::Create(0, 0, 255, 1);
  const auto rgb = [](const TColor& c) { return uint32_t(c.RGBA) & 0xFFFFFFu; };
  const TCase cases[] = {
      {"primary to transparent", TGradientTool::LINEAR, TGradientTool::PRIMARY_TO_TRANSPARENT, blue,
       red, false, uint32_t(blue.RGBA), 127, 0},
      // A transparent end takes the other end's hue, not black.
      {"transparent to red", TGradientTool::LINEAR, TGradientTool::PRIMARY_TO_SECONDARY, clear, red,
       false, 0, 127, uint32_t(red.RGBA)},
      {"radial", TGradientTool::RADIAL, TGradientTool::PRIMARY_TO_SECONDARY, blue, red, false,
       uint32_t(blue.RGBA), 255, uint32_t(red.RGBA)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto tool = std::make_shared<TGradientTool>();
    tool->kind = c.kind;
    tool->colorsKind = c.colorsKind;
    PrimaryColor = std::make_shared<TColor>(c.primary);
    SecondaryColor = std::make_shared<TColor>(c.secondary);
    GradientEngine->Init(tool, colour);
    ActiveToolEngine = GradientEngine;
    ExpectOneLayerUndoStep(*colour, [&] {
      Click(40, 100);
      MoveTo(200, 100);
      Step();
      EXPECT_TRUE(DrawsSomething());  // the direction line
      Click(200, 100);
    });
    // The clicks are at x = 40 and 200, so 120 is halfway and 230 lies 30 past the end, where the
    // end colour must carry on.
    const uint32_t start = Pixel(*colour, 40, 100), middle = Pixel(*colour, 120, 100);
    const uint32_t end = Pixel(*colour, 230, 100);
    EXPECT_NEAR(double(start >> 24), double(c.start >> 24), 2);
    // Two opaque ends must blend into a colour that is neither of them; with one transparent end
    // just the alpha changes.
    if (c.middleAlpha == 255) {
      EXPECT_EQ(middle >> 24, 255u);
      EXPECT_NE(middle & 0xFFFFFF, rgb(c.primary));
      EXPECT_NE(middle & 0xFFFFFF, rgb(c.secondary));
    } else {
      EXPECT_NEAR(double(middle >> 24), 127, 4);
      // Halfway the hue is that of the opaque end.
      const TColor& opaque = c.primary.A ? c.primary : c.secondary;
      EXPECT_EQ(middle & 0xFFFFFF, rgb(opaque));
    }
    EXPECT_EQ(end >> 24, c.end >> 24);
    if (c.end >> 24) {
      EXPECT_EQ(end & 0xFFFFFF, rgb(c.secondary));
    }
    UndoManager->Undo();
    UndoManager->Reset();
  }
}

TEST_F(FillTest, GradientOnAMaskTakesOnlyTheAlphas) {
  auto tool = std::make_shared<TGradientTool>();
  tool->colorsKind = TGradientTool::PRIMARY_TO_SECONDARY;
  PrimaryColor = std::make_shared<TColor>(TColor::Create(255, 0, 0, 1));
  SecondaryColor = std::make_shared<TColor>(TColor::Create(0, 255, 0, 0));
  Select(&Mask());
  GradientEngine->Init(tool, std::dynamic_pointer_cast<TBaseBitmapLayer>(colour->Mask));
  ActiveToolEngine = GradientEngine;
  const uint32_t before = Pixel(Mask(), 200, 100);
  ExpectOneLayerUndoStep(Mask(), [&] {
    Click(40, 100);
    Click(200, 100);
  });
  EXPECT_NE(Pixel(Mask(), 40, 100), before);
  // A mask holds one byte a pixel, so the low byte is the value: alpha 1 becomes 255 and alpha 0
  // becomes 0, whatever the red and green are.
  EXPECT_EQ(Pixel(Mask(), 40, 100) & 0xFF, 255u);
  EXPECT_EQ(Pixel(Mask(), 230, 100) & 0xFF, 0u);
}

TEST_F(FillTest, GradientEscapeAndZoomBetweenTheClicks) {
  auto tool = std::make_shared<TGradientTool>();
  GradientEngine->Init(tool, colour);
  ActiveToolEngine = GradientEngine;
  Click(40, 100);
  Hit(KeyEscape);
  Step();
  EXPECT_EQ(GradientEngine->state, TGradientEngine::IDLE);
  EXPECT_TRUE(colour->IsEmpty());
  // The first point stays on the artwork when the board zooms between
  // the clicks.
  Click(40, 100);
  // Takes the scale from 1 to 0.5. MoveTo works out the pointer from the current scale, so the
  // next click still means layer pixel 200.
  board->TransformCamera(0, 0, 0, 0, 0, -0.5);
  Click(200, 100);
  EXPECT_NEAR(double(Pixel(*colour, 30, 100) >> 24), 255, 2);
  EXPECT_NEAR(double(Pixel(*colour, 40, 100) >> 24), 255, 2);
  // Pixel 60 is 20 of 160 along, so a linear fall from 255 to 0 gives about 223 there.
  EXPECT_LT(Pixel(*colour, 60, 100) >> 24, 250u);
}

TEST_F(FillTest, EyeDropperSources) {
  auto tool = std::make_shared<TEyeDropperTool>();
  EyeDropperEngine->Init(tool, colour);
  ActiveToolEngine = EyeDropperEngine;
  Paint(*colour, 150, 150, 10, 10, 0x800000FFu);  // half-transparent red
  panel->UpdateCompositeTiles(nullptr, 0);
  struct TCase {
    int32_t source;
    bool shift;
    double x, y;
    uint32_t picked;
  } cases[] = {
      {0, false, 155, 155, 0xFF0000FFu},  // the layer's pixel, made opaque
      {4, true, 155, 155, 0xFF0000FFu},   // Shift: the layer instead of the page
      {4, false, 21, 60, Black},          // the page: the layer below shows
      {0, true, 21, 60, Black},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.source * 10 + c.shift);
    EyeDropperToolSettings->source = c.source;
    // Two cases in a row expect the same red, so the colour is reset to keep an old pick from
    // passing for a new one.
    PrimaryColor = std::make_shared<TColor>(TColor::Create(1, 2, 3, 1));
    // Shift swaps the two sources: layer for page and page for layer.
    if (c.shift) Hold(KeyLeftShift);
    Pick(c.x, c.y);
    if (c.shift) Lift(KeyLeftShift);
    EXPECT_EQ(uint32_t(PrimaryColor->RGBA), c.picked);
  }
  // The settings object is global, so it is left on the page source for tests that follow.
  EyeDropperToolSettings->source = 4;
}

TEST_F(FillTest, EyeDropperPicksTheTopmostPanelNotTransparentThere) {
  auto top = AddPanel(37, 53, 300, 200);  // over the first one
  auto topLayer = Group(*top, 0)->AddNewBitmapLayer(0);
  Paint(*topLayer, 0, 0, 40, 40, 0xFF00FF00u);
  top->UpdateCompositeTiles(nullptr, 0);
  Select(colour.get());
  EyeDropperToolSettings->source = 4;
  auto tool = std::make_shared<TEyeDropperTool>();
  EyeDropperEngine->Init(tool, colour);
  ActiveToolEngine = EyeDropperEngine;
  // MoveTo counts from the first panel's grid, so the top panel's pixel 10 is at dx + 10. Dividing
  // by the scale turns canvas distance into layer pixels.
  const double dx = (top->xBitmapGrid - panel->xBitmapGrid) / board->scale;
  const double dy = (top->yBitmapGrid - panel->yBitmapGrid) / board->scale;
  struct TCase {
    double x, y;
    int32_t topHidden;
    uint32_t picked;
  } cases[] = {
      {dx + 10, dy + 10, 0, 0xFF00FF00u},  // the top panel's paint
      {21, 60, 0, Black},                  // transparent on top: the panel below
      {dx + 21, dy + 30, 0, 0xFF00FF00u},  // paint on top of the box's outline
      {dx + 21, dy + 30, 1, Black},        // a hidden panel on top is looked through
  };
  // The expected colour changes from case to case, green, black, green, black, so a pick that did
  // nothing would fail.
  for (const TCase& c : cases) {
    top->hidden = c.topHidden;
    Pick(c.x, c.y);
    EXPECT_EQ(uint32_t(PrimaryColor->RGBA), c.picked) << c.x << "," << c.y << " " << c.topHidden;
  }
}
