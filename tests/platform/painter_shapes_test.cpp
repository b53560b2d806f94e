// The canvas painter's shapes: which pixels they cover, in which colour, and
// what the viewport, alpha and blend do to them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/canvas_painter.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Draws each kind of shape on a 40 x 30 offscreen target and compares the exact set of pixels that
// light up. The painter works on one current graphics with remembered state, so SetUp makes the
// target current, clears it to black and picks white, and TearDown lets go of it. Lit reads the
// whole target back as a set of coordinates, which tests compare with sets built by Box; Pixel
// reads one colour where the shade matters. Since Lit sees everything drawn so far, a test clears
// between shapes.
class PainterShapes : public ::testing::Test {
 protected:
  void SetUp() override {
    graphics = CreateOffscreenGraphics(40, 30);
    ASSERT_TRUE(graphics);
    SetGraphics(graphics);
    SetClearColor(0, 0, 0);
    ClearGraphics();
    SetDrawColor(255, 255, 255);
  }
  void TearDown() override { SetGraphics(nullptr); }

  // Every pixel that is not black.
  Pixels Lit() {
    const TPixmapRef shot = GrabGraphicsPixmap();
    Pixels lit;
    for (int y = 0; y < shot->height; ++y)
      for (int x = 0; x < shot->width; ++x) {
        const uint8_t* p = shot->PixelPtr(x, y);
        if (p[0] || p[1] || p[2]) lit.insert({x, y});
      }
    return lit;
  }

  // Both corners are included, so Box(2, 3, 8, 3) is seven pixels; a filled rectangle at x with
  // width w therefore ends at x + w - 1.
  static Pixels Box(int x0, int y0, int x1, int y1) {
    Pixels out;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) out.insert({x, y});
    return out;
  }

  // Red is the low byte of the returned word and alpha the high one.
  uint32_t Pixel(int x, int y) {
    const TPixmapRef shot = GrabGraphicsPixmap(x, y, 1, 1);
    return shot->ReadPixel(0, 0);
  }

  TGraphicsRef graphics;
};

TEST_F(PainterShapes, LinesWithAndWithoutTheirLastPixel) {
  struct Case {
    float x1, y1, x2, y2;
    bool last;
    Pixels expected;
  };
  // The pixel left out is the one at the second point, so direction matters: 2 to 8 drops column
  // 8, while 8 to 2 drops column 2.
  const std::vector<Case> cases = {
      {2, 3, 8, 3, true, Box(2, 3, 8, 3)},
      {2, 3, 8, 3, false, Box(2, 3, 7, 3)},
      {8, 3, 2, 3, false, Box(3, 3, 8, 3)},
      {5, 1, 5, 6, true, Box(5, 1, 5, 6)},
      {5, 1, 5, 6, false, Box(5, 1, 5, 5)},
      {2, 2, 6, 6, true, {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}},
      {4, 4, 4, 4, true, {{4, 4}}},
  };
  for (const Case& c : cases) {
    ClearGraphics();
    DrawLine(c.x1, c.y1, c.x2, c.y2, c.last);
    EXPECT_EQ(Lit(), c.expected) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2 << " last "
                                 << c.last;
  }
}

TEST_F(PainterShapes, LineWidthWidensAcrossTheLine) {
  SetLineWidth(3);
  // Width 3 adds a row on each side of row 10 but no length: the columns still run from 5 to 19,
  // without the end point.
  DrawLine(5, 10, 20, 10, false);
  const Pixels lit = Lit();
  EXPECT_EQ(lit, Box(5, 9, 19, 11));
}

TEST_F(PainterShapes, RectanglesFilledAndOutlined) {
  DrawRect(3, 4, 5, 3);
  EXPECT_EQ(Lit(), Box(3, 4, 7, 6));
  ClearGraphics();
  DrawRect(3, 4, 5, 3, false);
  // An outline runs through the far corner itself, x + w and y + h, so it reaches column 8 and row
  // 7, one further than the filled shape. Taking out the inner box leaves a ring one pixel thick.
  Pixels ring = Box(3, 4, 8, 7);
  for (const auto& p : Box(4, 5, 7, 6)) ring.erase(p);
  EXPECT_EQ(Lit(), ring);
  // An outline of size 0 is a single point.
  ClearGraphics();
  DrawRect(9, 9, 0, 0, false);
  EXPECT_EQ(Lit(), (Pixels{{9, 9}}));
}

TEST_F(PainterShapes, PlotAndOvalAndPolygons) {
  DrawPlot(7, 8);
  DrawPlot(11.4f, 2.6f);  // the nearest pixel corner
  EXPECT_EQ(Lit(), (Pixels{{7, 8}, {11, 3}}));

  ClearGraphics();
  DrawOval(10, 10, 20, 10);
  const Pixels oval = Lit();
  // These points lie just inside the oval at its middle and near its four extremes; the next list
  // holds the corners of its bounding box and points beyond its sides.
  for (auto p : {std::pair{20, 15}, {11, 15}, {28, 15}, {20, 11}, {20, 19}})
    EXPECT_TRUE(oval.count(p)) << p.first << "," << p.second;
  for (auto p : {std::pair{10, 10}, {29, 10}, {10, 19}, {29, 19}, {9, 15}, {31, 15}})
    EXPECT_FALSE(oval.count(p)) << p.first << "," << p.second;

  ClearGraphics();
  // Filling leaves out the right and bottom edges: corners at 2 and 12 cover pixels 2 to 11.
  DrawPoly({2, 2, 12, 2, 12, 12, 2, 12});
  EXPECT_EQ(Lit(), Box(2, 2, 11, 11));

  ClearGraphics();
  DrawPoly({2, 2, 8, 2, 8, 6}, false);
  // Only the two straight edges are listed, as the slanted one has no exact pixels to expect;
  // hence the check for inclusion instead of equality.
  Pixels outline = Box(2, 2, 8, 2);
  for (const auto& p : Box(8, 2, 8, 6)) outline.insert(p);
  const Pixels lit = Lit();
  for (const auto& p : outline) EXPECT_TRUE(lit.count(p)) << p.first << "," << p.second;
  EXPECT_FALSE(lit.count({7, 3}));  // the inside stays empty
  EXPECT_FALSE(lit.count({6, 3}));
}

TEST_F(PainterShapes, ViewportClipsDrawingAndClearing) {
  SetDrawViewport(5, 6, 10, 4);
  DrawRect(0, 0, 40, 30);
  EXPECT_EQ(Lit(), Box(5, 6, 14, 9));
  int x, y, w, h;
  GetDrawViewport(x, y, w, h);
  // The four values are packed into one number, 5704, where the width of 10 adds the 100.
  EXPECT_EQ(x * 1000 + y * 100 + w * 10 + h, 5000 + 600 + 100 + 4);

  SetDrawViewport(0, 0, 40, 30);
  DrawRect(0, 0, 40, 30);
  // Clearing is held to the viewport too, so it cuts a black 3 x 2 hole into the white target.
  SetDrawViewport(1, 1, 3, 2);
  SetClearColor(0, 0, 0);
  ClearGraphics();
  Pixels all = Box(0, 0, 39, 29);
  for (const auto& p : Box(1, 1, 3, 2)) all.erase(p);
  EXPECT_EQ(Lit(), all);

  SetDrawViewport(0, 0, 0, 0);  // an empty viewport lets nothing through
  SetDrawColor(255, 0, 0);
  DrawRect(0, 0, 40, 30);
  // This pixel lies in the hole cleared above, so red here would mean the empty viewport was taken
  // as no clipping.
  EXPECT_EQ(Pixel(2, 1), 0xFF000000u);
}

TEST_F(PainterShapes, AViewportSetAfterATurnedDrawingStaysUpright) {
  // Nothing shows of the turned drawing, but it leaves its transform.
  SetViewRotation(30);
  SetViewFocus(20, 15);
  SetDrawAlpha(0);
  DrawRect(10, 10, 5, 5);
  SetDrawAlpha(1);
  SetViewRotation(0);
  SetViewFocus(0, 0);
  // Set before any upright drawing, because the test needs the turned transform to be the last one
  // a drawing used.
  SetDrawViewport(5, 6, 10, 4);
  DrawRect(0, 0, 40, 30);
  EXPECT_EQ(Lit(), Box(5, 6, 14, 9));
}

TEST_F(PainterShapes, ColourAlphaAndBlend) {
  SetDrawBlend(BLEND_ALPHA);
  SetDrawColor(10, 20, 30);
  DrawRect(0, 0, 1, 1);
  EXPECT_EQ(Pixel(0, 0), 0xFF1E140Au);  // A, B, G, R bytes read as a word

  SetDrawColor(255, 255, 255);
  SetDrawAlpha(0);
  DrawRect(1, 0, 1, 1);
  EXPECT_EQ(Pixel(1, 0), 0xFF000000u);

  // Half alpha lands on half intensity; the last bit is Qt's rounding of
  // the fractional alpha.
  SetDrawAlpha(0.5f);
  DrawRect(2, 0, 1, 1);
  // Half of 255 is 127.5, so either neighbour is accepted.
  const uint32_t half = Pixel(2, 0) & 0xFF;
  EXPECT_TRUE(half == 127 || half == 128) << half;

  // Solid blending ignores the alpha.
  SetDrawBlend(BLEND_SOLID);
  DrawRect(3, 0, 1, 1);
  EXPECT_EQ(Pixel(3, 0), 0xFFFFFFFFu);
  EXPECT_EQ(GetDrawBlend(), BLEND_SOLID);
  // Solid blending passes over the alpha without resetting it.
  EXPECT_EQ(GetDrawAlpha(), 0.5f);
}

TEST_F(PainterShapes, NothingHappensWithoutGraphics) {
  SetGraphics(nullptr);
  DrawRect(0, 0, 10, 10);
  DrawLine(0, 0, 5, 5);
  FlipGraphics();
  EXPECT_EQ(GraphicsWidth(), 0);
  // Even without graphics the grab returns a pixmap object, one of width 0, so it can be
  // dereferenced.
  EXPECT_EQ(GrabGraphicsPixmap()->width, 0);
  // The state calls still remember their values.
  SetDrawOrigin(3, 4);
  float ox, oy;
  GetDrawOrigin(ox, oy);
  EXPECT_EQ(ox + oy, 7);
  SetGraphics(graphics);
  // The target is still as SetUp cleared it, so the earlier calls did not reach it.
  EXPECT_TRUE(Lit().empty());
}

TEST_F(PainterShapes, OffscreenGraphicsRefusesBadSizes) {
  EXPECT_FALSE(CreateOffscreenGraphics(0, 10));
  EXPECT_FALSE(CreateOffscreenGraphics(10, -1));
  // A refused creation leaves the fixture's graphics current.
  EXPECT_EQ(GraphicsWidth(), 40);
  EXPECT_EQ(GraphicsHeight(), 30);
}

}  // namespace
