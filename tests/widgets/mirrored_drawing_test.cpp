// The mirrored overlay wrappers draw, pixel for pixel, what the plain calls
// draw at coordinates mirrored by hand about the canvas centre.
#include "widgets/base/mirrored_drawing.h"

#include <gtest/gtest.h>

#include <functional>

#include "document/view_state.h"
#include "platform/gui_application.h"

namespace {

// Each mirrored call and its hand-mirrored plain call are drawn on a fresh 200 by 100 black canvas
// with the same colour, and the two grabbed pixmaps are compared. The wrappers read the view
// centre and flip flags from globals, so these are set before drawing and zeroed at the end. Fixed
// pixel checks follow the comparisons, because those alone would also pass if both sides drew
// nothing.
TPixmapRef Draw(const std::function<void()>& draw) {
  TGraphicsRef graphics = CreateOffscreenGraphics(200, 100);
  SetGraphics(graphics);
  SetClearColor(0, 0, 0);
  ClearGraphics();
  SetDrawColor(255, 200, 100);
  draw();
  TPixmapRef p = GrabGraphicsPixmap();
  SetGraphics(TGraphicsRef());
  return p;
}

// Walks the size of the first pixmap only, so both must be equally large, as those from Draw are.
bool Same(const TPixmapRef& a, const TPixmapRef& b) {
  for (int32_t y = 0; y < a->height; y++)
    for (int32_t x = 0; x < a->width; x++)
      if (a->ReadPixel(x, y) != b->ReadPixel(x, y)) return false;
  return true;
}

TEST(MirroredDrawing, WrappersEqualThePlainCallsAtMirroredCoordinates) {
  EnsureGuiApplication();
  TPixmapRef picture = TPixmap::Create(7, 5, PF_RGBA8888);
  picture->ClearPixels(0xFFFFFFFFu);
  picture->WritePixel(0, 0, 0xFF0000FFu);  // a corner to tell its orientation
  TImageRef image = TImage::Create(picture);
  ViewCenterX = 100;
  ViewCenterY = 50;
  for (int32_t fh : {0, 1})
    for (int32_t fv : {0, 1}) {
      ViewFlippedHorizontally = fh;
      ViewFlippedVertically = fv;
      const auto mx = [&](float x) { return fh ? 200 - x : x; };
      const auto my = [&](float y) { return fv ? 100 - y : y; };
      // Mirroring turns the right edge into the left one, so the width comes off too: x 10, width
      // 30 gives 200 - 10 - 30 = 160.
      const auto box = [&](float x, float w) { return fh ? 200 - x - w : x; };
      const auto boxY = [&](float y, float h) { return fv ? 100 - y - h : y; };
      SCOPED_TRACE(testing::Message() << "flips " << fh << fv);
      EXPECT_TRUE(Same(Draw([] { MirroredDrawLine(10, 20, 60, 35); }),
                       Draw([&] { DrawLine(mx(10), my(20), mx(60), my(35), true); })));
      EXPECT_TRUE(
          Same(Draw([] { MirroredPlot(13, 17); }), Draw([&] { DrawPlot(mx(13), my(17)); })));
      EXPECT_TRUE(Same(Draw([] { MirroredDrawOval(10, 5, 30, 16); }),
                       Draw([&] { DrawOval(box(10, 30), boxY(5, 16), 30, 16); })));
      EXPECT_TRUE(Same(Draw([] { MirroredDrawRect(10, 5, 20, 10); }),
                       Draw([&] { DrawRect(box(10, 20), boxY(5, 10), 20, 10, true); })));
      // Unlike the boxes, an image has only its anchor mirrored: x 30 goes to 170 and the 7
      // columns run on to 176.
      EXPECT_TRUE(Same(Draw([&] { MirroredDrawImage(image, 30, 40, 0); }),
                       Draw([&] { DrawImage(image, mx(30), my(40), 0); })));
      EXPECT_TRUE(Same(Draw([] { MirroredDrawRectOutline(20, 10, 40, 30); }), Draw([&] {
                         DrawLine(mx(20), my(10), mx(60), my(10), true);
                         DrawLine(mx(60), my(10), mx(60), my(40), true);
                         DrawLine(mx(60), my(40), mx(20), my(40), true);
                         DrawLine(mx(20), my(40), mx(20), my(10), true);
                       })));
    }
  // A rectangle at x 10, 20 wide, on a canvas 200 wide flipped: at x 170.
  ViewFlippedHorizontally = 1;
  ViewFlippedVertically = 0;
  TPixmapRef rect = Draw([] { MirroredDrawRect(10, 5, 20, 10); });
  // Red is the lowest byte, so the draw colour 255, 200, 100 reads as 0xFF64C8FF. The filled
  // columns are 170 to 170 + 20 - 1 = 189.
  EXPECT_EQ(rect->ReadPixel(170, 5), 0xFF64C8FFu);
  EXPECT_EQ(rect->ReadPixel(189, 14), 0xFF64C8FFu);
  EXPECT_EQ(rect->ReadPixel(169, 5), 0xFF000000u);
  EXPECT_EQ(rect->ReadPixel(190, 5), 0xFF000000u);
  // The image keeps its orientation: its marked corner stays top-left.
  TPixmapRef drawn = Draw([&] { MirroredDrawImage(image, 30, 40, 0); });
  // The marked corner is pure red, so its green and blue stay 0 under the draw colour, while a
  // white pixel would not match.
  EXPECT_EQ(drawn->ReadPixel(170, 40) & 0xFFFFFFu, 0x64C8FFu & 0x0000FFu);
  ViewFlippedHorizontally = 0;
  ViewCenterX = ViewCenterY = 0;
}

}  // namespace
