/*
 * Checks how a real screen size becomes the smaller matrix that drawing code works in, and how
 * fades run on top of it. Supported ratios go into a screen object first, then MakeSize picks one
 * and fills the full-screen and window figures. The projection and fade tests draw into an
 * offscreen graphics object and read points or pixels back. The current graphics, screen and game
 * objects are globals, so the tests that set them also put them back to empty.
 */
#include "foundation/framework/screen_matrix.h"

#include <gtest/gtest.h>

#include "foundation/foundation_module.h"
#include "foundation/framework/frame_timing.h"
#include "foundation/framework/screens.h"
#include "foundation/framework/system_queries.h"
#include "foundation/user_folders.h"
#include "platform/canvas_painter.h"
#include "platform/runtime_error.h"

namespace {

// Each entry is a ratio, a matrix height and a folder. The area width follows from the first two:
// 1.5 * 400 = 600 and 1.6 * 500 = 800. The order matters, because the first entry is the fallback
// for a screen that matches neither.
TScreenGraphicRef TwoRatios() {
  auto screen = std::make_shared<TScreenGraphic>();
  screen->AddSupportedScreenRatio(1.5f, 400, "wide/");
  screen->AddSupportedScreenRatio(1.6f, 500, "wider/");
  return screen;
}

// A call that does not throw yields no message, so comparing with an expected one fails.
// Exceptions of other types pass through and fail the test themselves.
std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const TRuntimeError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(ScreenMatrix, FiguresForFullScreenAndWindow) {
  InitFoundationModule();
  // For 1920x1080 the area is 800x500, but the matrix keeps the screen's own shape: 500 * 1920 /
  // 1080 = 888.9, cut to 888. The spare 88 columns are split evenly, giving origin 44. The window
  // is four fifths of the limiting side: 1080 * 0.8 = 864 high and 864 * 1.6 = 1382 wide. For the
  // square screen the width limits instead: 800, then 800 / 1.5 = 533.
  const struct {
    int w, h;
    int fsMatrix[2], fsArea[2], fsOrigin[2], window[2], wMatrix[2];
    const char* subDir;
  } cases[] = {
      // A square screen matches no ratio: the first entry, letter-boxed.
      {1000, 1000, {600, 600}, {600, 400}, {0, 100}, {800, 533}, {600, 400}, "wide/"},
      // Wider than 1.5: the 1.6 entry, pillar-boxed.
      {1920, 1080, {888, 500}, {800, 500}, {44, 0}, {1382, 864}, {800, 500}, "wider/"},
      {1200, 800, {600, 400}, {600, 400}, {0, 0}, {960, 640}, {600, 400}, "wide/"},
  };
  for (const auto& c : cases) {
    TScreenGraphicRef screen = TwoRatios();
    screen->MakeSize(c.w, c.h);
    EXPECT_EQ(screen->fsMatrixWidth, c.fsMatrix[0]) << c.w;
    EXPECT_EQ(screen->fsMatrixHeight, c.fsMatrix[1]) << c.w;
    EXPECT_EQ(screen->fsAreaWidth, c.fsArea[0]) << c.w;
    EXPECT_EQ(screen->fsAreaHeight, c.fsArea[1]) << c.w;
    EXPECT_EQ(screen->fsAreaOriginX, c.fsOrigin[0]) << c.w;
    EXPECT_EQ(screen->fsAreaOriginY, c.fsOrigin[1]) << c.w;
    EXPECT_EQ(screen->wWidth, c.window[0]) << c.w;
    EXPECT_EQ(screen->wHeight, c.window[1]) << c.w;
    EXPECT_EQ(screen->wMatrixWidth, c.wMatrix[0]) << c.w;
    EXPECT_EQ(screen->wMatrixHeight, c.wMatrix[1]) << c.w;
    // The window already has the chosen ratio, so its area fills its matrix and needs no bars.
    EXPECT_EQ(screen->wAreaWidth, c.wMatrix[0]) << c.w;
    EXPECT_EQ(screen->subDir, c.subDir) << c.w;
    EXPECT_EQ(screen->name, std::to_string(c.w) + "x" + std::to_string(c.h));
  }
}

TEST(ScreenMatrix, ExactMatchEarlierWinsAndModesSwitch) {
  InitFoundationModule();
  auto screen = std::make_shared<TScreenGraphic>();
  screen->AddSupportedScreenRatio(1.5f, 400, "");
  // The exact entry stands between two others, so neither first place nor last place in the list
  // can explain its choice. Its width is 450 * 1920 / 1080 = 800, which leaves no bars.
  screen->AddSupportedScreenRatio(1920.0f / 1080.0f, 450, "hd/");
  screen->AddSupportedScreenRatio(1.6f, 500, "");
  screen->MakeSize(1920, 1080);
  EXPECT_EQ(screen->subDir, "hd/");
  EXPECT_EQ(screen->fsMatrixWidth, 800);
  EXPECT_EQ(screen->fsMatrixHeight, 450);
  EXPECT_EQ(screen->fsAreaOriginX, 0);

  screen->SetCurrentModeDimensions(1);
  EXPECT_EQ(screen->width, 1920);
  // With this switch at 0, the same request for mode 1 yields the window figures instead of the
  // full-screen ones.
  screen->dbgFullScreen = 0;
  screen->SetCurrentModeDimensions(1);
  EXPECT_EQ(screen->width, screen->wWidth);
  EXPECT_EQ(screen->matrixWidth, screen->wMatrixWidth);
  EXPECT_FLOAT_EQ(screen->ratio, screen->wRatio);
  // The list holds weak references, so an entry has to be locked before it can be compared.
  EXPECT_EQ(ScreenGraphicList.back().lock(), screen);
}

TEST(ScreenMatrix, RefusedSizes) {
  InitFoundationModule();
  EXPECT_EQ(ErrorOf([] { TScreenGraphic().MakeSize(800, 600); }), "ScreenSize - Matrix not Found!");
  EXPECT_EQ(ErrorOf([] { TScreenGraphic().AddSupportedScreenRatio(0, 400, ""); }),
            "ScreenSize - bad matrix size!");
  EXPECT_EQ(ErrorOf([] { TScreenGraphic().AddSupportedScreenRatio(1.5f, -1, ""); }),
            "ScreenSize - bad matrix size!");
  int32_t w = 0, h = 0;
  // A size of 0 by 0 is expected to fail only where no desktop size can be read, so the check is
  // skipped on a machine with a display. The negative width below is refused either way.
  if (GetDesktopSize(w, h) != 1) {
    EXPECT_EQ(ErrorOf([] { TwoRatios()->MakeSize(0, 0); }), "ScreenSize - no screen size!");
  }
  EXPECT_EQ(ErrorOf([] { TwoRatios()->MakeSize(-5, 10); }), "ScreenSize - no screen size!");
}

TEST(ScreenMatrix, DirectXProjectionValue) {
  const std::array<float, 16> m = DirectXProjectionMatrix(800, 500);
  // The scale maps 800 units onto the clip range of width 2, and the negative y scale makes y grow
  // downwards. One pixel is 2/800 wide there, so the extra 1/800 and 1/500 shift the picture by
  // half a pixel. The comparison is exact, so a change in how the floats are computed can break
  // it.
  const std::array<float, 16> expected = {
      2.0f / 800, 0, 0, 0, 0, -2.0f / 500, 0, 0, 0, 0, 1, 0, -1 - 1.0f / 800, 1 + 1.0f / 500, 1, 1};
  EXPECT_EQ(m, expected);
}

TEST(ScreenMatrix, ProjectionMapsTheMatrixOntoTheGraphics) {
  InitFoundationModule();
  TGraphicsRef graphics = CreateOffscreenGraphics(800, 533);
  SetGraphics(graphics);
  auto projection = TProjectionMatrix::Create(600, 400);
  float w = 0, h = 0;
  ASSERT_TRUE(GetDrawProjection(w, h));
  EXPECT_EQ(w, 600);
  float x = 0, y = 0;
  // The matrix point is scaled to the target: 300 * 800 / 600 = 400 and 200 * 533 / 400 = 266.5.
  // Once the matrix has the size of the target, the scale is 1 and 300 stays 300.
  MapDrawPoint(300, 200, x, y);
  EXPECT_FLOAT_EQ(x, 400);
  EXPECT_FLOAT_EQ(y, 266.5f);
  projection->SetSize(800, 533);
  MapDrawPoint(300, 200, x, y);
  EXPECT_FLOAT_EQ(x, 300);
  SetGraphics(TGraphicsRef());
}

// ------------------------------------------------------------------- fades

namespace {

class Fades : public ::testing::Test {
 protected:
  void SetUp() override {
    InitFoundationModule();
    InitFrameTiming();
    ScreenGraphic = nullptr;
  }
  void TearDown() override {
    SetGraphics(TGraphicsRef());
    GameCustom = nullptr;
  }
};

// Counts its notifications, so a test can tell one call at the end of a fade from one call per
// tick.
class TCountingScreen : public TScreen {
 public:
  int32_t PostFadeIn() override { return ++postFadeIns; }
  int postFadeIns = 0;
};

}  // namespace

TEST_F(Fades, HalfASecondIsThirtyTicks) {
  TGameFade fade;
  EXPECT_EQ(fade.Init(500, 1, 0, 0, 0), 1);
  EXPECT_EQ(fade.Length, 30);
  EXPECT_EQ(fade.Ratio, 1.0f);
  EXPECT_EQ(fade.Init(100, 0, 0, 0, 0), 0);  // a running fade is not restarted
  EXPECT_EQ(fade.Out, 1);
  // The tick that completes the fade is the one that returns 1: 29 calls give 0 and the 30th gives
  // 1. GetDone then reports the end once and clears it, and further Manage calls return 0.
  for (int i = 0; i < 29; ++i) ASSERT_EQ(fade.Manage(), 0);
  EXPECT_EQ(fade.GetDone(), 0);
  EXPECT_EQ(fade.Manage(), 1);
  EXPECT_EQ(fade.Ratio, 0);
  EXPECT_EQ(fade.GetDone(), 1);
  EXPECT_EQ(fade.GetDone(), 0);
  EXPECT_EQ(fade.Manage(), 0);

  TGameFade instant;
  instant.Init(0, 1, 0, 0, 0);
  EXPECT_EQ(instant.Length, 1);  // at least one tick
  EXPECT_EQ(instant.Manage(), 1);
}

TEST_F(Fades, DrawingGoesToAndFromBlack) {
  TGraphicsRef graphics = CreateOffscreenGraphics(10, 10);
  SetGraphics(graphics);
  // Repaints the target white before each Draw, so that one fade result does not darken the next.
  // The pixel read is the last one of the 10x10 target, which a fade rectangle that stopped short
  // would miss.
  auto grey = [] {
    SetClearColor(255, 255, 255);
    ClearGraphics();
    return GrabGraphicsPixmap(9, 9, 1, 1)->pixels[0];
  };
  TGameFade out;
  out.Init(500, 1, 0, 0, 0);
  grey();
  out.Draw();
  EXPECT_EQ(GrabGraphicsPixmap(9, 9, 1, 1)->pixels[0], 255);
  // 15 of 30 ticks leave a ratio of 0.5, and 255 * 0.5 = 127.5, hence the tolerance of 1.
  for (int i = 0; i < 15; ++i) out.Manage();
  grey();
  out.Draw();
  EXPECT_NEAR(GrabGraphicsPixmap(9, 9, 1, 1)->pixels[0], 128, 1);

  TGameFade in;
  in.Init(500, 0, 0, 0, 0);
  grey();
  in.Draw();
  EXPECT_EQ(GrabGraphicsPixmap(9, 9, 1, 1)->pixels[0], 0);
  // A fade-in tells the current screen when it finished.
  GameCustom = std::make_shared<TGameCustom>();
  auto screen = std::make_shared<TCountingScreen>();
  GameCustom->CurrentTScreen = screen;
  for (int i = 0; i < 30; ++i) in.Manage();
  EXPECT_EQ(in.Ratio, 1.0f);
  EXPECT_EQ(screen->postFadeIns, 1);
  grey();
  in.Draw();  // finished: draws nothing
  EXPECT_EQ(GrabGraphicsPixmap(9, 9, 1, 1)->pixels[0], 255);
}

TEST(GameAreas, Centring) {
  TGameArea area;
  area.Make(0, 0, 101, 101);
  int32_t x = 0, y = 0;
  // (101 - 10) / 2 = 45.5 is cut to 45.
  area.CenterRectangle(x, y, 10, 10);
  EXPECT_EQ(x, 45);
  EXPECT_EQ(y, 45);
  EXPECT_EQ(area.GetCenterX(), 50);
  area.MakeScreenArea(-7, 4);
  EXPECT_EQ(area.GetCenterX(), -3);  // toward zero
}
