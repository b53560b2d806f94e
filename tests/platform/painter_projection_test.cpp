// The projection: a virtual canvas stretched over the whole target after
// every other mapping, with lines and plots kept one device pixel wide.
#include <gtest/gtest.h>

#include "platform/canvas_painter.h"

namespace {

class PainterProjection : public ::testing::Test {
 protected:
  void SetUp() override {
    graphics = CreateOffscreenGraphics(800, 533);
    ASSERT_TRUE(graphics);
    SetGraphics(graphics);
  }
  void TearDown() override { SetGraphics(nullptr); }

  static uint8_t Red(int x, int y) { return GrabGraphicsPixmap(x, y, 1, 1)->pixels[0]; }
  // Red pixels in row y.
  static int RedInRow(int y) {
    TPixmapRef row = GrabGraphicsPixmap(0, y, 800, 1);
    int n = 0;
    for (int x = 0; x < 800; ++x) n += row->pixels[4 * x] == 255;
    return n;
  }

  TGraphicsRef graphics;
};

}  // namespace

TEST_F(PainterProjection, NoneUntilSetAndNoneForEmptySizes) {
  float w = 1, h = 1;
  EXPECT_FALSE(GetDrawProjection(w, h));
  SetDrawProjection(0, 400);
  EXPECT_FALSE(GetDrawProjection(w, h));
  float x = 0, y = 0;
  MapDrawPoint(300, 200, x, y);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 200);
}

TEST_F(PainterProjection, MatrixRectangleFillsTheTarget) {
  SetDrawProjection(600, 400);
  SetDrawColor(255, 0, 0);
  DrawRect(0, 0, 600, 400);
  EXPECT_EQ(Red(0, 0), 255);
  EXPECT_EQ(Red(799, 532), 255);
  float x = 0, y = 0;
  MapDrawPoint(300, 200, x, y);
  EXPECT_FLOAT_EQ(x, 400);
  EXPECT_FLOAT_EQ(y, 266.5f);
  // The origin is a drawing-space offset, so it scales too.
  SetDrawOrigin(30, 0);
  MapDrawPoint(0, 0, x, y);
  EXPECT_FLOAT_EQ(x, 40);
}

TEST_F(PainterProjection, LinesAndPlotsStayOnePixelWide) {
  SetDrawProjection(400, 266.5f);  // everything twice as large
  SetDrawColor(255, 0, 0);
  DrawLine(10, 10, 10, 100);
  EXPECT_EQ(RedInRow(100), 1);
  EXPECT_EQ(Red(20, 100), 255);
  ClearGraphics();
  DrawPlot(50, 50);
  EXPECT_EQ(RedInRow(100), 1);
  EXPECT_EQ(Red(100, 100), 255);
  ClearGraphics();
  DrawRect(10, 10, 10, 10);  // a shape scales: 20 pixels
  EXPECT_EQ(RedInRow(25), 20);
  // The viewport and clearing stay in device pixels.
  SetDrawViewport(0, 0, 30, 533);
  SetClearColor(0, 0, 0);
  ClearGraphics();
  DrawRect(0, 0, 400, 266.5f);
  EXPECT_EQ(RedInRow(300), 30);
  ClearDrawProjection();
  float w = 0, h = 0;
  EXPECT_FALSE(GetDrawProjection(w, h));
}
