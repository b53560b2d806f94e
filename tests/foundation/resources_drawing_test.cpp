// Drawing helpers on the canvas painter, checked on offscreen pixels: the
// rectangle outlines, corner marks, shadowed text, the self-drawn message
// box and composed images; and the load-or-end wrappers' messages.
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/composed_image.h"
#include "foundation/fatal_error.h"
#include "foundation/image_drawing.h"
#include "foundation/image_helpers.h"
#include "foundation/input_state.h"
#include "foundation/load_or_end.h"
#include "foundation/text_drawing.h"
#include "platform/events.h"
#include "platform/gui_application.h"
#include "platform/runtime_error.h"
#include "support/rgb_pixel.h"

namespace {

// Gives each test a black 200 x 160 graphics with solid white drawing. The current graphics and
// the drawing state are global, so a test may change them freely and the next one still starts
// from here.
class Drawing : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureGuiApplication();
    graphics = CreateOffscreenGraphics(200, 160);
    ASSERT_TRUE(graphics);
    SetGraphics(graphics);
    SetDrawBlend(BLEND_SOLID);
    SetDrawColor(255, 255, 255);
    SetDrawAlpha(1.0f);
    ClearScreen(0, 0, 0);
  }
  // Detaches the graphics so that code run after the test does not draw into it.
  void TearDown() override { SetGraphics(nullptr); }

  // Grabs one pixel afresh on each call, so it sees the latest drawing. That is slow, and Mask
  // calls it for each of its pixels, so the areas should stay small.
  static Rgb At(int x, int y) {
    const TPixmapRef shot = GrabGraphicsPixmap(x, y, 1, 1);
    return {shot->pixels[0], shot->pixels[1], shot->pixels[2]};
  }
  // Every pixel of the w x h area: lit (not black) or not.
  static std::vector<std::string> Mask(int x0, int y0, int w, int h) {
    std::vector<std::string> rows;
    for (int y = y0; y < y0 + h; ++y) {
      std::string row;
      for (int x = x0; x < x0 + w; ++x) row += At(x, y) == Rgb{0, 0, 0} ? '.' : '#';
      rows.push_back(row);
    }
    return rows;
  }

  TGraphicsRef graphics;
};

}  // namespace

TEST_F(Drawing, RectangleOutlines) {
  // 5 and 4 are pixel counts here: the outline covers x 1 to 5 and y 1 to 4.
  DrawRectLines(1, 1, 5, 4);
  EXPECT_EQ(Mask(0, 0, 7, 6), (std::vector<std::string>{".......", ".#####.", ".#...#.", ".#...#.",
                                                        ".#####.", "......."}));
  ClearScreen(0, 0, 0);
  // Two pixels thick. 6 and 5 are distances between the outer edges, so the shape covers x 1 to 7
  // and y 1 to 6.
  DrawDoubleRectOutline(1, 1, 6, 5);
  EXPECT_EQ(Mask(0, 0, 9, 8),
            (std::vector<std::string>{".........", ".#######.", ".#######.", ".##...##.",
                                      ".##...##.", ".#######.", ".#######.", "........."}));
  ClearScreen(0, 0, 0);
  // Centred on (4, 4): a size of 4 reaches 2 pixels each way, so x and y run from 2 to 6. The mask
  // starts at 1 to show the empty border.
  DrawBoxWithCross(4, 4, 4, 0);
  EXPECT_EQ(Mask(1, 1, 7, 7), (std::vector<std::string>{".......", ".#####.", ".##.##.", ".#.#.#.",
                                                        ".##.##.", ".#####.", "......."}));
  ClearScreen(0, 0, 0);
  DrawBoxWithCross(4, 4, 4, 7);  // unknown mode: nothing
  EXPECT_EQ(Mask(0, 0, 10, 10), std::vector<std::string>(10, ".........."));
}

TEST_F(Drawing, CornerMarkArmsComeFromTheWidth) {
  // w = 100, h = 20: arms of min(100 / 4, 10) = 10 both ways, so the left and
  // right marks of one side meet down the whole height.
  DrawCornerMarks(10, 10, 100, 20, 2);
  // The upper left arm covers x 10 to 19, so 19 is its last lit pixel and 20 is dark.
  EXPECT_EQ(At(19, 10), (Rgb{255, 255, 255}));
  EXPECT_EQ(At(20, 10), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(109, 19), (Rgb{255, 255, 255}));
  for (int y = 10; y < 30; ++y) EXPECT_EQ(At(10, y), (Rgb{255, 255, 255})) << y;
  EXPECT_EQ(At(12, 15), (Rgb{0, 0, 0}));
  // The box ends at x 109, so the lower right arm starts at 110 - 10 = 100, and 99 is dark.
  EXPECT_EQ(At(100, 29), (Rgb{255, 255, 255}));
  EXPECT_EQ(At(99, 29), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(60, 20), (Rgb{0, 0, 0}));
}

TEST_F(Drawing, ShadowedTextIsBlackBehindAndKeepsTheBlend) {
  ClearScreen(200, 200, 200);
  SetDrawColor(255, 0, 0);
  // The offset 2, 3 matches the hand-drawn shadow at (22, 23) below, and at full strength the
  // shadow is plain black.
  SetTextShadow(2, 3, 1.0f);
  DrawTextShadowed(20, 20, "IIII", 0);
  // The text needs alpha blending, so the helper has to switch the mode and put it back.
  EXPECT_EQ(GetDrawBlend(), BLEND_SOLID);
  const TPixmapRef drawn = GrabGraphicsPixmap();

  ClearScreen(200, 200, 200);
  // Builds the expected picture from plain text calls: black first, then red over it. The other
  // order would let the shadow cover the letters.
  SetDrawBlend(BLEND_ALPHA);
  SetDrawColor(0, 0, 0);
  SetDrawAlpha(1.0f);
  DrawText("IIII", 22, 23);
  SetDrawColor(255, 0, 0);
  DrawText("IIII", 20, 20);
  const TPixmapRef expected = GrabGraphicsPixmap();
  ASSERT_EQ(drawn->ByteSize(), expected->ByteSize());
  EXPECT_EQ(std::memcmp(drawn->pixels, expected->pixels, static_cast<size_t>(drawn->ByteSize())),
            0);
  // The shadow setting is global too, so the opaque one from above must not stay.
  SetTextShadow(1, 1, 0.5f);

  // Centred lines: each line centred on x by its own width.
  ClearScreen(0, 0, 0);
  SetDrawColor(255, 255, 255);
  DrawTextLinesShadowed(100, 10, {"WWWWWW", "I"}, 1, 30);
  // Both start at the opposite end. If no pixel is lit they stay at 200 and 0, and the checks
  // below fail.
  int left = 200, right = 0;
  for (int x = 0; x < 200; ++x) {
    // Three rows through the second line, the single I. Its lit columns must lie around x = 100
    // and span less than 8. Placed by the width of the first line, it would start far to the left.
    if (At(x, 48) != Rgb{0, 0, 0} || At(x, 50) != Rgb{0, 0, 0} || At(x, 46) != Rgb{0, 0, 0}) {
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  EXPECT_LE(left, 100);
  EXPECT_GE(right, 99);
  EXPECT_LT(right - left, 8);
}

TEST_F(Drawing, MessageBoxDrawsUntilAKeyIsHit) {
  graphics = CreateOffscreenGraphics(800, 600);
  SetGraphics(graphics);
  ClearScreen(0, 0, 255);
  // Flushed before the key is posted, or the flush would drop it. The key must be waiting when the
  // box opens, because the box stays until a key is hit.
  FlushEvents();
  PostEvent(TEvent::Make(EVENT_KEY_DOWN, nullptr, 65));
  // The 600 x 100 box is centred in 800 x 600: (800 - 600) / 2 = 100 and (600 - 100) / 2 = 250.
  // Its right edge is at 700, so x = 703 shows only the shadow.
  ShowMessageBox("Something went wrong.", 600, 100);
  // bx = 100, by = 250: shadow 4 pixels down and right, grey box, light outline.
  EXPECT_EQ(At(703, 300), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(100, 300), (Rgb{220, 220, 200}));
  EXPECT_EQ(At(105, 300), (Rgb{150, 150, 150}));
  EXPECT_EQ(At(50, 300), (Rgb{0, 0, 255}));
  EXPECT_EQ(KeyHitBuffered(65), 0);  // the box consumed the hit
  SetGraphics(nullptr);
  ShowMessageBox("nowhere to draw", 600, 100);  // returns at once
}

TEST_F(Drawing, ComposedImageDrawsItsPartsScaledAndRestoresTheState) {
  TPixmapRef white = TPixmap::Create(2, 2, PF_RGBA8888);
  white->ClearPixels(0xFFFFFFFFu);
  TComposedImage composed;
  composed.AddImagePart(TImage::Create(white, 0), 0, 0);
  composed.AddImagePart(TImage::Create(white, 0), 3, 0);
  // An empty part has to be skipped when drawing.
  composed.ImagePart.push_back(nullptr);
  composed.x = 10;
  composed.y = 10;
  composed.scaleX = 2;
  composed.scaleY = 2;
  composed.Capture();
  SetDrawScale(1, 1);
  SetDrawAlpha(0.25f);
  composed.Draw();
  // At scale 2 the first part covers x 10 to 13. The second starts at 10 + 3 x 2 = 16 and ends at
  // 19, with a dark gap at 14 and 15.
  EXPECT_EQ(At(13, 13), (Rgb{255, 255, 255}));
  EXPECT_EQ(At(14, 13), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(16, 10), (Rgb{255, 255, 255}));
  EXPECT_EQ(At(19, 13), (Rgb{255, 255, 255}));
  float sx = 0, sy = 0;
  // Draw sets its own scale and alpha, and the caller's values must be back afterwards.
  GetDrawScale(sx, sy);
  EXPECT_EQ(sx, 1.0f);
  EXPECT_EQ(GetDrawAlpha(), 0.25f);
  ClearScreen(0, 0, 0);
  composed.DrawFixed(50, 50);
  // DrawFixed leaves out the scale of 2: the parts lie at x 50 to 51 and 53 to 54, so 52 is the
  // gap.
  EXPECT_EQ(At(54, 51), (Rgb{255, 255, 255}));
  EXPECT_EQ(At(52, 51), (Rgb{0, 0, 0}));
}

TEST_F(Drawing, ImageFormsOfTheColourHelpers) {
  TPixmapRef rgb = TPixmap::Create(3, 2, PF_RGB888);
  rgb->ClearPixels(0x102030u);
  TImageRef image = TImage::Create(rgb, 0);
  TImageRef tinted = TintImageFast(image, 9, 8, 7, 0);
  ASSERT_TRUE(tinted);
  // The far corner of the 3 x 2 image, which shows that the tint reaches the last pixel.
  EXPECT_EQ(tinted->FramePixmap(0)->ReadPixel(2, 1), 0xFF070809u);  // bytes R G B A
  EXPECT_EQ(TintImage(nullptr, 1, 2, 3, 0), nullptr);
  // Merging nothing but null images gives null, while flattening an empty list throws.
  EXPECT_EQ(MergeImages({nullptr}), nullptr);
  EXPECT_THROW(FlattenImages({}), TRuntimeError);
  SetImageAlignment(5, image);
  // Alignment 5 puts the handle at the full width and height. An unknown alignment, -1 below,
  // leaves it there.
  EXPECT_EQ(image->xHandle, 3.0f);
  EXPECT_EQ(image->yHandle, 2.0f);
  SetImageAlignment(-1, image);
  EXPECT_EQ(image->xHandle, 3.0f);
  // Takes 2 x 1 pixels from column 1 of the source and draws them at (30, 30). The white tint
  // makes them show in the mask.
  DrawImagePart(TImage::Create(TintPixmap(*rgb, 255, 255, 255), 0), 30, 30, 1, 0, 2, 1, 0);
  EXPECT_EQ(Mask(29, 29, 4, 3), (std::vector<std::string>{"....", ".##.", "...."}));
}

TEST(LoadOrEnd, FailuresReportTheirMessage) {
  // With the drawn box off, a failed load arrives here as an exception with its message. The flag
  // is global and is set back to 1 after the loop.
  DrawnErrorBox = 0;
  const struct {
    std::function<void()> load;
    const char* message;
  } cases[] = {{[] { LoadImageOrDie("/no/such.png", -1); }, "Error loading bitmap /no/such.png"},
               {[] { LoadAnimImageOrDie("/no/such.png", 8, 8, 0, 2, -1); },
                "Error loading anim bitmap /no/such.png"},
               {[] { ReadFileOrDie("/no/such.txt"); }, "Error loading file /no/such.txt"}};
  for (const auto& c : cases) {
    try {
      c.load();
      // Reached only if the load did not throw. It records the failure and lets the remaining
      // cases run.
      ADD_FAILURE() << c.message;
    } catch (const TRuntimeError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  DrawnErrorBox = 1;
  EXPECT_EQ(
      LoadAnimImageOrDie("incbin::data/graphics/i_tools.png", 24, 24, 0, 10, -1)->FrameCount(), 10);
}

TEST(LoadOrEnd, InputShortcuts) {
  // This test has no fixture, so it clears keys and buttons itself before it counts.
  FlushInput();
  Mouse.ClearButtons();
  InputMouseDown(2);
  // The right button counts as well, and the read uses the hit up.
  EXPECT_EQ(MouseHitCount(), 1);
  EXPECT_EQ(MouseHitCount(), 0);
  EXPECT_EQ(KeyDownDelay(70, 0), 0);
  InputKeyDown(70);
  EXPECT_EQ(KeyDownDelay(70, 1), 1);
  // Key 70 is still held and would otherwise stay so for later tests.
  FlushInput();
}
