// Where the canvas painter puts things: origin, handle, drawing rotation and
// scale, and the view rotation about its focus that the pointer mapping
// inverts.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/canvas_painter.h"
#include "support/rgb_pixel.h"

namespace {

Rgb At(const TPixmapRef& p, int x, int y) {
  const uint8_t* px = p->PixelPtr(x, y);
  return {px[0], px[1], px[2]};
}

class PainterTransform : public ::testing::Test {
 protected:
  void SetUp() override {
    graphics = CreateOffscreenGraphics(200, 160);
    ASSERT_TRUE(graphics);
    SetGraphics(graphics);
  }
  void TearDown() override { SetGraphics(nullptr); }

  // The application's view set-up: origin (-cx, -cy), focus (cx, cy).
  void SetView(float degrees) {
    SetDrawOrigin(-cx, -cy);
    SetViewFocus(cx, cy);
    SetViewRotation(degrees);
  }

  // The main loop's pointer mapping, in single precision as it is written:
  // canvas pixel (x, y) to view space.
  void PointerToView(int x, int y, float degrees, float& xP, float& yP) {
    float ox, oy;
    GetDrawOrigin(ox, oy);
    const float r = degrees * float(M_PI) / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    const float dx = float(x - cx), dy = float(y - cy);
    xP = dx * c - dy * s - ox;
    yP = dx * s + dy * c - oy;
  }

  TGraphicsRef graphics;
  const int cx = 100, cy = 80;
};

TEST_F(PainterTransform, PointerMappingIsTheExactInverseOfTheView) {
  for (float degrees : {0.0f, 30.0f, 90.0f, -45.0f, 137.0f, 270.0f}) {
    SetView(degrees);
    for (auto [x, y] : {std::pair{100, 80}, {0, 0}, {199, 159}, {17, 123}, {150, 3}}) {
      float xP, yP, xs, ys;
      PointerToView(x, y, degrees, xP, yP);
      MapDrawPoint(xP, yP, xs, ys);
      EXPECT_NEAR(xs, x, 1e-3) << degrees << " at " << x << "," << y;
      EXPECT_NEAR(ys, y, 1e-3) << degrees << " at " << x << "," << y;
      // A point plotted where the pointer maps to lights the pixel under the pointer.
      SetClearColor(0, 0, 0);
      ClearGraphics();
      SetDrawColor(255, 255, 255);
      DrawPlot(xP, yP);
      const TPixmapRef shot = GrabGraphicsPixmap();
      EXPECT_EQ(At(shot, x, y), (Rgb{255, 255, 255})) << degrees << " at " << x << "," << y;
    }
  }
}

TEST_F(PainterTransform, PositiveViewRotationTurnsCounterClockwise) {
  SetView(90);
  float xs, ys;
  // A point right of the centre goes above it.
  MapDrawPoint(cx + 40, cy, xs, ys);
  EXPECT_FLOAT_EQ(xs, float(cx));
  EXPECT_FLOAT_EQ(ys, float(cy - 40));
  // Without rotation the view set-up draws points where they are.
  SetView(0);
  MapDrawPoint(13, 27, xs, ys);
  EXPECT_FLOAT_EQ(xs, 13);
  EXPECT_FLOAT_EQ(ys, 27);
}

TEST_F(PainterTransform, OriginHandleRotationAndScalePlaceRectangles) {
  struct Case {
    const char* name;
    float ox, oy, hx, hy, rotation, sx, sy;
    int x0, y0, x1, y1;  // covered pixels, inclusive
  };
  const Case cases[] = {
      {"plain", 0, 0, 0, 0, 0, 1, 1, 50, 50, 59, 53},
      {"origin", 5, -6, 0, 0, 0, 1, 1, 55, 44, 64, 47},
      {"handle", 0, 0, 2, 1, 0, 1, 1, 48, 49, 57, 52},
      {"scale", 0, 0, 0, 0, 0, 2, 3, 50, 50, 69, 61},
      {"mirrored", 0, 0, 0, 0, 0, -1, 1, 40, 50, 49, 53},
      // Drawing rotation turns local x toward +y (clockwise on screen).
      {"rotated 90", 0, 0, 0, 0, 90, 1, 1, 46, 50, 49, 59},
      {"handle then rotation", 0, 0, 5, 2, 90, 1, 1, 48, 45, 51, 54},
  };
  for (const Case& c : cases) {
    SetDrawOrigin(c.ox, c.oy);
    SetDrawHandle(c.hx, c.hy);
    SetDrawRotation(c.rotation);
    SetDrawScale(c.sx, c.sy);
    ClearGraphics();
    SetDrawColor(255, 255, 255);
    DrawRect(50, 50, 10, 4);
    const TPixmapRef shot = GrabGraphicsPixmap();
    int wrong = 0;
    for (int y = 0; y < shot->height; ++y)
      for (int x = 0; x < shot->width; ++x) {
        const bool inside = x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1;
        if ((At(shot, x, y) == Rgb{255, 255, 255}) != inside) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << c.name;
  }
}

// A 20 x 10 test pattern: left half red, right half blue, its top-left
// 5 x 5 block green.
Rgb PatternColor(int u, int v) {
  if (u < 5 && v < 5) return {0, 255, 0};
  return u < 10 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
}

TPixmapRef MakePattern() {
  TPixmapRef p = TPixmap::Create(20, 10, PF_RGBA8888);
  for (int v = 0; v < 10; ++v)
    for (int u = 0; u < 20; ++u) {
      const Rgb c = PatternColor(u, v);
      uint8_t* px = p->PixelPtr(u, v);
      px[0] = uint8_t(c.r), px[1] = uint8_t(c.g), px[2] = uint8_t(c.b), px[3] = 255;
    }
  return p;
}

TEST_F(PainterTransform, RotatedScaledPatternLandsWhereTheMappingSays) {
  struct Case {
    float view, rotation, sx, sy;
  };
  const TImageRef image = TImage::Create(MakePattern(), 0);
  ASSERT_TRUE(image);
  image->SetHandle(4, 3);
  const float px = 90, py = 95;  // drawn position, view space
  for (const Case c : {Case{0, 0, 1, 1}, Case{90, 0, 3, 2}, Case{30, 0, 3, 2}, Case{-60, 25, 2, 4},
                       Case{90, 90, 2, 2}}) {
    SetView(c.view);
    SetDrawRotation(c.rotation);
    SetDrawScale(c.sx, c.sy);
    SetClearColor(0, 0, 0);
    ClearGraphics();
    SetDrawColor(255, 255, 255);
    SetDrawAlpha(1);
    DrawImage(image, px, py);
    const TPixmapRef shot = GrabGraphicsPixmap();

    // Walk back from each pixel centre: screen -> view -> local pattern point.
    const double vr = c.view * M_PI / 180, lr = c.rotation * M_PI / 180;
    int checked = 0, wrong = 0;
    for (int y = 0; y < shot->height; ++y)
      for (int x = 0; x < shot->width; ++x) {
        const double sx = x + 0.5 - cx, sy = y + 0.5 - cy;
        // q = R(view) * (screen - focus), then undo the origin and position.
        const double qx = sx * std::cos(vr) - sy * std::sin(vr) + cx - px;
        const double qy = sx * std::sin(vr) + sy * std::cos(vr) + cy - py;
        const double lx = qx * std::cos(lr) + qy * std::sin(lr);
        const double ly = -qx * std::sin(lr) + qy * std::cos(lr);
        const double u = lx / c.sx + 4, v = ly / c.sy + 3;
        // Skip pixels within reach of an edge of the pattern's blocks.
        auto nearEdge = [](double t, std::initializer_list<double> edges, double scale) {
          for (double e : edges)
            if (std::fabs(t - e) * std::fabs(scale) < 0.75) return true;
          return false;
        };
        if (nearEdge(u, {0, 5, 10, 20}, c.sx) || nearEdge(v, {0, 5, 10}, c.sy)) continue;
        const bool inside = u > 0 && u < 20 && v > 0 && v < 10;
        const Rgb expected = inside ? PatternColor(int(u), int(v)) : Rgb{0, 0, 0};
        ++checked;
        if (!(At(shot, x, y) == expected)) ++wrong;
      }
    EXPECT_GT(checked, 1000);
    EXPECT_EQ(wrong, 0) << "view " << c.view << " rotation " << c.rotation;
  }
}

TEST_F(PainterTransform, PointerTurnedWithTheViewStaysUpright) {
  // The canvas pointer is drawn with the drawing rotation set to the view
  // rotation: on screen it keeps its own orientation.
  const TImageRef image = TImage::Create(MakePattern(), 0);
  image->SetHandle(0, 0);
  SetClearColor(0, 0, 0);
  ClearGraphics();
  DrawImage(image, 30, 40);
  const TPixmapRef upright = GrabGraphicsPixmap(30, 40, 20, 10);

  SetView(90);
  float xP, yP;
  PointerToView(30, 40, 90, xP, yP);
  SetDrawRotation(90);
  ClearGraphics();
  DrawImage(image, std::round(xP), std::round(yP));
  const TPixmapRef turned = GrabGraphicsPixmap(30, 40, 20, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(At(turned, x, y), At(upright, x, y)) << x << "," << y;
}

TEST_F(PainterTransform, StateBelongsToEachGraphics) {
  SetDrawOrigin(-7, 9);
  SetDrawColor(1, 2, 3);
  TGraphicsRef other = CreateOffscreenGraphics(10, 10);
  SetGraphics(other);
  float ox, oy;
  GetDrawOrigin(ox, oy);
  EXPECT_EQ(ox, 0);
  EXPECT_EQ(oy, 0);
  SetGraphics(graphics);
  GetDrawOrigin(ox, oy);
  EXPECT_EQ(ox, -7);
  EXPECT_EQ(oy, 9);
  int r, g, b;
  GetDrawColor(r, g, b);
  EXPECT_EQ(r * 100 + g * 10 + b, 123);
}

}  // namespace
