// Runs of images (a panel's tiles): a run lands exactly as its images drawn
// one by one, in the frame that first draws it, in the frame that keeps its
// pixels, in the frames that copy them and in those that redraw only the
// images that changed; a moved clip or another drawing call inside the run
// shows at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/canvas_painter.h"

namespace {

constexpr int Width = 160, Height = 120, Side = 16;

// A tile whose every pixel differs from its neighbours, opaque or with an
// alpha that varies too.
TImageRef PatternTile(int seed, bool opaque, int flags) {
  TPixmapRef p = TPixmap::Create(Side, Side, PF_RGBA8888);
  for (int y = 0; y < Side; y++)
    for (int x = 0; x < Side; x++) {
      const uint32_t r = (x * 37 + seed * 11) & 255, g = (y * 53 + seed * 7) & 255;
      const uint32_t b = (x * y * 5 + seed) & 255;
      const uint32_t a = opaque ? 255 : (x * 29 + y * 13 + seed) & 255;
      p->WritePixel(x, y, r | g << 8 | b << 16 | a << 24);
    }
  return TImage::Create(p, flags);
}

struct TRunCase {
  const char* name;
  float scale;     // both axes; the view mirrored when negative
  float rotation;  // view rotation, degrees
  bool opaque;
  int flags;
};

class PainterImageRun : public ::testing::TestWithParam<TRunCase> {
 protected:
  void SetUp() override {
    graphics = CreateOffscreenGraphics(Width, Height);
    ASSERT_TRUE(graphics);
    SetGraphics(graphics);
    SetDrawBlend(BLEND_ALPHA);
    const TRunCase& c = GetParam();
    for (int i = 0; i < 12; i++) tiles.push_back(PatternTile(i, c.opaque, c.flags));
  }
  void TearDown() override { SetGraphics(nullptr); }

  // One frame as the application draws it: cleared, the tiles in a grid at
  // the case's scale and view, turned tiles a little larger so that they
  // overlap, a rectangle over them; the shown pixels.
  TPixmapRef Frame(bool asRun, bool rectangleInside = false, int panX = 0, int panY = 0,
                   int viewportCut = 0) {
    const TRunCase& c = GetParam();
    SetClearColor(40, 90, 140);
    SetDrawViewport(0, 0, Width, Height);
    ClearGraphics();
    SetDrawViewport(2, 3, Width - 6, Height - 5 - viewportCut);
    SetDrawOrigin(-Width / 2.0f, -Height / 2.0f);
    SetViewFocus(Width / 2.0f + panX, Height / 2.0f + panY);
    SetViewRotation(c.rotation);
    const float overlap = c.rotation != 0 ? (Side + 1.0f) / Side : 1.0f;
    SetDrawScale(c.scale * overlap, c.scale * overlap);
    const float step = Side * (c.scale < 0 ? -c.scale : c.scale);
    if (asRun) BeginImageRun();
    for (int i = 0; i < 4; i++)
      for (int j = 0; j < 3; j++) {
        DrawImage(tiles[i * 3 + j], 31.3f + i * step, 27.6f + j * step);
        if (rectangleInside && i == 1 && j == 1) {
          SetDrawScale(1, 1);
          SetDrawColor(200, 10, 10);
          DrawRect(40, 30, 30, 20);
          SetDrawColor(255, 255, 255);
          SetDrawScale(c.scale * overlap, c.scale * overlap);
        }
      }
    if (asRun) EndImageRun();
    SetDrawScale(1, 1);
    SetViewRotation(0);
    SetDrawOrigin(0, 0);
    SetViewFocus(0, 0);
    FlipGraphics();
    return GrabGraphicsPixmap();
  }

  // The same frame drawn image by image in a graphics of its own, so that
  // the runs of the tested one go on from frame to frame.
  TPixmapRef Direct(bool rectangleInside = false, int panX = 0, int panY = 0, int viewportCut = 0) {
    const TGraphicsRef reference = CreateOffscreenGraphics(Width, Height);
    SetGraphics(reference);
    SetDrawBlend(BLEND_ALPHA);
    TPixmapRef shot = Frame(false, rectangleInside, panX, panY, viewportCut);
    SetGraphics(graphics);
    return shot;
  }

  static bool Same(const TPixmapRef& a, const TPixmapRef& b) {
    if (a->width != b->width || a->height != b->height) return false;
    for (int y = 0; y < a->height; y++)
      for (int x = 0; x < a->width; x++)
        if (a->ReadPixel(x, y) != b->ReadPixel(x, y)) return false;
    return true;
  }

  TGraphicsRef graphics;
  std::vector<TImageRef> tiles;
};

TEST_P(PainterImageRun, LandsAsItsImagesDrawnOneByOne) {
  const TPixmapRef direct = Direct();
  // First, second (pixels kept) and later frames (pixels copied).
  for (int frame = 0; frame < 4; frame++) EXPECT_TRUE(Same(Frame(true), direct)) << frame;
  // Changed tiles show in the next frame, one and then two at a time.
  for (int changes : {1, 2}) {
    for (int k = 0; k < changes; k++)
      tiles[4 + 3 * k] = PatternTile(90 + changes + k, GetParam().opaque, GetParam().flags);
    const TPixmapRef changed = Direct();
    EXPECT_FALSE(Same(changed, direct));
    for (int frame = 0; frame < 3; frame++)
      EXPECT_TRUE(Same(Frame(true), changed)) << changes << " " << frame;
  }
  // Another drawing call inside the run goes over the images before it and
  // under the ones after it.
  const TPixmapRef between = Direct(true);
  for (int frame = 0; frame < 3; frame++) EXPECT_TRUE(Same(Frame(true, true), between)) << frame;
}

TEST_P(PainterImageRun, FollowsATileChangingEveryFrame) {
  // As under a stroke, from the first frame on.
  for (int frame = 0; frame < 5; frame++) {
    if (frame > 0) tiles[frame % 3] = PatternTile(70 + frame, GetParam().opaque, GetParam().flags);
    EXPECT_TRUE(Same(Frame(true), Direct())) << frame;
  }
}

// The largest difference of one channel between two pictures.
int LargestDifference(const TPixmapRef& a, const TPixmapRef& b) {
  int largest = 0;
  for (int y = 0; y < a->height; y++)
    for (int x = 0; x < a->width; x++)
      for (int shift = 0; shift < 32; shift += 8) {
        const int u = (a->ReadPixel(x, y) >> shift) & 255, v = (b->ReadPixel(x, y) >> shift) & 255;
        largest = std::max(largest, u > v ? u - v : v - u);
      }
  return largest;
}

// While the view pans by whole pixels or the clip moves, the pixels kept
// from the frame before move along and only what comes into sight is
// drawn: every frame, moving or at rest, is exactly the direct draw.
TEST_P(PainterImageRun, FollowsAPanningViewAndAMovingClip) {
  const int moves[][3] = {{0, 0, 0}, {0, 0, 0},  {3, 0, 0},  {3, -2, 0}, {-4, 5, 0}, {0, 1, 0},
                          {7, 7, 0}, {-6, 0, 0}, {-6, 0, 1}, {-6, 0, 0}, {0, 0, 0},  {0, 0, 1},
                          {0, 0, 0}, {0, 0, 4},  {0, 0, 2},  {2, 9, 0},  {60, 0, 0}, {0, -70, 0}};
  int panX = 0, panY = 0, cut = 0;
  for (const auto& move : moves) {
    panX += move[0], panY += move[1], cut = move[2];
    const TPixmapRef direct = Direct(false, panX, panY, cut);
    EXPECT_EQ(LargestDifference(Frame(true, false, panX, panY, cut), direct), 0)
        << panX << "," << panY << " " << cut;
  }
  const TPixmapRef direct = Direct(false, panX, panY, cut);
  for (int frame = 0; frame < 3; frame++)
    EXPECT_TRUE(Same(Frame(true, false, panX, panY, cut), direct)) << frame;
}

TEST_P(PainterImageRun, FollowsTheClip) {
  for (int frame = 0; frame < 3; frame++) Frame(true);
  // The same run in a narrower viewport: nothing outside it.
  const TRunCase& c = GetParam();
  SetClearColor(0, 0, 0);
  SetDrawViewport(0, 0, Width, Height);
  ClearGraphics();
  SetDrawViewport(50, 40, 20, 20);
  SetDrawOrigin(-Width / 2.0f, -Height / 2.0f);
  SetViewFocus(Width / 2.0f, Height / 2.0f);
  SetViewRotation(c.rotation);
  SetDrawScale(c.scale, c.scale);
  BeginImageRun();
  for (int i = 0; i < 4; i++) DrawImage(tiles[i], 31.3f + i * Side * 0.5f, 27.6f);
  EndImageRun();
  SetDrawScale(1, 1);
  SetViewRotation(0);
  const TPixmapRef shot = GrabGraphicsPixmap();
  for (int y = 0; y < Height; y++)
    for (int x = 0; x < Width; x++)
      if (x < 50 || x >= 70 || y < 40 || y >= 60) {
        ASSERT_EQ(shot->ReadPixel(x, y), 0xFF000000u) << x << "," << y;
      }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PainterImageRun,
    ::testing::Values(TRunCase{"HalvedSmoothOpaque", 0.55f, 0, true, IMAGE_FILTERED},
                      TRunCase{"HalvedSmoothTranslucent", 0.55f, 0, false, IMAGE_FILTERED},
                      TRunCase{"MirroredTranslucent", -0.8f, 0, false, IMAGE_FILTERED},
                      TRunCase{"ZoomedOpaque", 1.37f, 0, true, IMAGE_MASKED},
                      TRunCase{"TurnedZoomedOpaque", 1.37f, 30, true, IMAGE_MASKED},
                      TRunCase{"TurnedSmoothOpaque", 0.7f, -47, true, IMAGE_FILTERED},
                      TRunCase{"TurnedTranslucent", 1.37f, 30, false, IMAGE_FILTERED},
                      TRunCase{"WholePixels", 1.0f, 0, false, IMAGE_FILTERED}),
    [](const ::testing::TestParamInfo<TRunCase>& info) { return std::string(info.param.name); });

}  // namespace
