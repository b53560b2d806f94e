// Images of the canvas painter: straight alpha shown right, tinting, masking,
// frames cut from strips, parts and stretched draws, and frames rebuilt from
// their pixmaps.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/canvas_painter.h"
#include "platform/runtime_error.h"
#include "support/rgb_pixel.h"

namespace {

class PainterImage : public ::testing::Test {
 protected:
  void SetUp() override {
    graphics = CreateOffscreenGraphics(120, 100);
    ASSERT_TRUE(graphics);
    SetGraphics(graphics);
    SetDrawBlend(BLEND_ALPHA);
    Clear(0, 0, 0);
  }
  void TearDown() override { SetGraphics(nullptr); }

  void Clear(int r, int g, int b) {
    SetClearColor(r, g, b);
    ClearGraphics();
  }

  Rgb At(int x, int y) {
    const TPixmapRef shot = GrabGraphicsPixmap(x, y, 1, 1);
    const uint8_t* p = shot->pixels;
    return {p[0], p[1], p[2]};
  }

  // A pixmap of w x h filled with one RGBA colour.
  static TPixmapRef Filled(int w, int h, int r, int g, int b, int a) {
    TPixmapRef p = TPixmap::Create(w, h, PF_RGBA8888);
    p->ClearPixels(uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24);
    return p;
  }

  TGraphicsRef graphics;
};

// The straight-alpha "over" a correct display must show, with values chosen
// so that every product divides by 255 exactly.
Rgb Over(Rgb top, int alpha, Rgb bottom) {
  auto ch = [&](int t, int b) { return (t * alpha + b * (255 - alpha)) / 255; };
  return {ch(top.r, bottom.r), ch(top.g, bottom.g), ch(top.b, bottom.b)};
}

TEST_F(PainterImage, StraightAlphaBlendsCorrectly) {
  // 51 is 255 / 5: the pixel is one fifth covering (200, 100, 50).
  for (int format : {PF_RGBA8888, PF_BGRA8888}) {
    TPixmapRef pixmap = TPixmap::Create(2, 1, format);
    uint8_t* p = pixmap->pixels;
    const bool bgr = format == PF_BGRA8888;
    const uint8_t first[4] = {uint8_t(bgr ? 50 : 200), 100, uint8_t(bgr ? 200 : 50), 51};
    const uint8_t second[4] = {0, 255, 0, 0};  // fully clear: shows nothing of its colour
    std::copy_n(first, 4, p);
    std::copy_n(second, 4, p + 4);
    const TImageRef image = TImage::Create(pixmap, 0);
    for (Rgb background : {Rgb{0, 0, 0}, Rgb{255, 255, 255}, Rgb{0, 255, 0}}) {
      Clear(background.r, background.g, background.b);
      SetDrawColor(255, 255, 255);
      SetDrawAlpha(1);
      DrawImage(image, 10, 10);
      EXPECT_EQ(At(10, 10), Over({200, 100, 50}, 51, background)) << "format " << format;
      EXPECT_EQ(At(11, 10), background) << "format " << format;
    }
  }
}

TEST_F(PainterImage, DrawingColourTintsAndSolidShowsTheStraightColour) {
  TPixmapRef alphaOnly = TPixmap::Create(1, 1, PF_A8);
  alphaOnly->pixels[0] = 51;
  const TImageRef mark = TImage::Create(alphaOnly, 0);
  SetDrawColor(255, 0, 0);
  DrawImage(mark, 0, 0);
  EXPECT_EQ(At(0, 0), (Rgb{51, 0, 0}));  // A8 is white with that alpha, tinted red

  const TImageRef opaque = TImage::Create(Filled(1, 1, 200, 100, 50, 255), 0);
  SetDrawColor(255, 128, 0);
  DrawImage(opaque, 1, 0);
  EXPECT_EQ(At(1, 0), (Rgb{200, (100 * 128 + 127) / 255, 0}));

  // Solid blending ignores both the image alpha and the drawing alpha.
  const TImageRef faint = TImage::Create(Filled(1, 1, 200, 100, 50, 51), 0);
  SetDrawBlend(BLEND_SOLID);
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(0.25f);
  Clear(255, 255, 255);
  DrawImage(faint, 2, 0);
  EXPECT_EQ(At(2, 0), (Rgb{200, 100, 50}));
}

TEST_F(PainterImage, MaskedFlagClearsBlackOnlyInPixmapsWithoutAlpha) {
  TPixmapRef rgb = TPixmap::Create(2, 1, PF_RGB888);
  const uint8_t bytes[6] = {0, 0, 0, 9, 8, 7};
  std::copy_n(bytes, 6, rgb->pixels);
  Clear(0, 0, 255);
  DrawImage(TImage::Create(rgb, IMAGE_MASKED), 0, 0);
  DrawImage(TImage::Create(rgb, 0), 0, 1);
  DrawImage(TImage::Create(Filled(1, 1, 0, 0, 0, 255), IMAGE_MASKED), 0, 2);
  EXPECT_EQ(At(0, 0), (Rgb{0, 0, 255}));  // masked black shows the background
  EXPECT_EQ(At(1, 0), (Rgb{9, 8, 7}));
  EXPECT_EQ(At(0, 1), (Rgb{0, 0, 0}));  // unmasked black is black
  EXPECT_EQ(At(0, 2), (Rgb{0, 0, 0}));  // an alpha pixmap keeps its own alpha
  EXPECT_EQ(TImage::Create(rgb)->flags, IMAGE_MASKED | IMAGE_FILTERED);
}

TEST_F(PainterImage, StripsDrawTheRightFrame) {
  // Three columns and two rows of 36 x 36 cells; cell k is grey level 10 k + 10.
  TPixmapRef strip = TPixmap::Create(3 * 36, 2 * 36, PF_RGBA8888);
  for (int cell = 0; cell < 6; ++cell) {
    const int v = 10 * cell + 10;
    TPixmapRef part = strip->Window(cell % 3 * 36, cell / 3 * 36, 36, 36);
    part->ClearPixels(uint32_t(v) * 0x010101u | 0xFF000000u);
  }
  const TImageRef pointers = TImage::CreateAnim(strip, 36, 36, 1, 5, 0);
  ASSERT_TRUE(pointers);
  EXPECT_EQ(pointers->FrameCount(), 5);
  EXPECT_EQ(pointers->width, 36);
  pointers->MidHandle();
  EXPECT_EQ(pointers->xHandle, 18);
  for (int frame = 0; frame < 5; ++frame) {
    Clear(0, 0, 0);
    DrawImage(pointers, 50, 50, frame);
    const int v = 10 * (frame + 1) + 10;
    EXPECT_EQ(At(50, 50), (Rgb{v, v, v})) << frame;
    EXPECT_EQ(At(32, 32), (Rgb{v, v, v})) << frame;  // handle at the frame centre
    EXPECT_EQ(At(67, 67), (Rgb{v, v, v})) << frame;
    EXPECT_EQ(At(31, 50), (Rgb{0, 0, 0})) << frame;
    EXPECT_EQ(At(68, 50), (Rgb{0, 0, 0})) << frame;
  }
  EXPECT_THROW(DrawImage(pointers, 0, 0, 5), TRuntimeError);
  EXPECT_THROW(DrawImage(pointers, 0, 0, -1), TRuntimeError);
  // Asking for more cells than the strip holds gives no image.
  EXPECT_FALSE(TImage::CreateAnim(strip, 36, 36, 2, 5, 0));
  EXPECT_FALSE(TImage::CreateAnim(strip, 0, 36, 0, 1, 0));
  EXPECT_TRUE(TImage::CreateAnim(strip, 36, 36, 0, 6, 0));
}

TEST_F(PainterImage, PartsAndStretchedDraws) {
  // 4 x 2 pixmap: columns of four colours, rows alike.
  TPixmapRef p = TPixmap::Create(4, 2, PF_RGBA8888);
  const uint32_t colours[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) p->WritePixel(x, y, colours[x]);
  const TImageRef image = TImage::Create(p, 0);

  DrawSubImageRect(image, {20, 20, 2, 2}, {1, 0, 2, 2});
  EXPECT_EQ(At(20, 20), (Rgb{0, 255, 0}));
  EXPECT_EQ(At(21, 21), (Rgb{0, 0, 255}));
  EXPECT_EQ(At(22, 20), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(19, 20), (Rgb{0, 0, 0}));

  // Unfiltered stretching repeats whole pixels: 4 x 2 to 16 x 4.
  DrawImageRect(image, 40, 40, 16, 4);
  for (int x = 0; x < 16; ++x) {
    const uint32_t c = colours[x / 4];
    const Rgb expected{int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)};
    EXPECT_EQ(At(40 + x, 40), expected) << x;
    EXPECT_EQ(At(40 + x, 43), expected) << x;
  }
  EXPECT_EQ(At(56, 40), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(40, 44), (Rgb{0, 0, 0}));

  // Filtered stretching blends neighbours: between the red and the green
  // column a pixel holds some of both.
  const TImageRef smooth = TImage::Create(p, IMAGE_FILTERED);
  DrawImageRect(smooth, 40, 60, 16, 4);
  bool mixed = false;
  for (int x = 0; x < 16; ++x) {
    const Rgb c = At(40 + x, 61);
    mixed |= c.r > 0 && c.r < 255 && c.g > 0 && c.g < 255;
  }
  EXPECT_TRUE(mixed);
}

TEST_F(PainterImage, FramesAreRebuiltFromTheirPixmaps) {
  TPixmapRef p = Filled(2, 2, 10, 20, 30, 255);
  const TImageRef image = TImage::Create(p, 0);
  DrawImage(image, 0, 0);
  EXPECT_EQ(At(0, 0), (Rgb{10, 20, 30}));
  // The draw-ready copy stays until it is dropped...
  p->ClearPixels(0xFF030201u);
  DrawImage(image, 0, 0);
  EXPECT_EQ(At(0, 0), (Rgb{10, 20, 30}));
  // ...and is made again from the pixmap afterwards.
  image->DeleteFrames();
  DrawImage(image, 0, 0);
  EXPECT_EQ(At(0, 0), (Rgb{1, 2, 3}));

  image->SetFramePixmap(0, Filled(2, 2, 7, 7, 7, 255));
  DrawImage(image, 0, 0);
  EXPECT_EQ(At(1, 1), (Rgb{7, 7, 7}));

  EXPECT_FALSE(TImage::Create(nullptr));
  EXPECT_FALSE(TImage::Create(TPixmap::Create(0, 5, PF_RGBA8888)));
  DrawImage(nullptr, 0, 0);  // nothing to draw, no harm
}

TEST_F(PainterImage, SharedFramesDrawAsCopiedOnes) {
  // BGRA pixmaps that can be drawn from their own bytes (opaque and clear
  // black) and ones that cannot (part alpha, a clear pixel with colour):
  // drawn scaled, smoothed and half transparent, both land the same.
  struct Case {
    const char* name;
    uint32_t odd;  // every third pixel; the rest opaque colours
  };
  for (const Case& c : {Case{"clear black", 0u}, Case{"part alpha", 0x80336699u},
                        Case{"clear with colour", 0x00FFFFFFu}}) {
    TPixmapRef pixmap = TPixmap::Create(16, 12, PF_BGRA8888);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) {
        const uint32_t v =
            (x + 16 * y) % 3 == 0 ? c.odd : 0xFF000000u | uint32_t(x * 15 + y * 4096 * 20);
        std::memcpy(pixmap->PixelPtr(x, y), &v, 4);
      }
    // The third is shared without a scan, as a maker that has seen every
    // pixel says, which only the clear black case may.
    TPixmapRef shots[3];
    const int kinds = c.odd == 0 ? 3 : 2;
    for (int shared = 0; shared < kinds; ++shared) {
      Clear(40, 200, 90);
      const int flags = shared == 0   ? 0
                        : shared == 1 ? IMAGE_SHARED
                                      : IMAGE_SHARED | IMAGE_PREMULTIPLIED;
      const TImageRef image = TImage::Create(pixmap, IMAGE_MASKED | IMAGE_FILTERED | flags);
      SetDrawAlpha(0.65f);
      SetDrawScale(2.5f, 3.f);
      DrawImage(image, 5, 7);
      SetDrawScale(1, 1);
      SetDrawAlpha(1);
      shots[shared] = GrabGraphicsPixmap();
    }
    for (int k = 1; k < kinds; ++k) {
      ASSERT_EQ(shots[0]->ByteSize(), shots[k]->ByteSize());
      EXPECT_EQ(std::memcmp(shots[0]->pixels, shots[k]->pixels, size_t(shots[0]->ByteSize())), 0)
          << c.name << " " << k;
    }
  }
}

TEST_F(PainterImage, GrabReadsStraightRgbaAndClips) {
  SetDrawColor(12, 34, 56);
  DrawRect(118, 98, 5, 5);
  const TPixmapRef all = GrabGraphicsPixmap();
  EXPECT_EQ(all->width, 120);
  EXPECT_EQ(all->height, 100);
  EXPECT_EQ(all->format, PF_RGBA8888);
  const TPixmapRef corner = GrabGraphicsPixmap(110, 90, 50, 50);
  ASSERT_EQ(corner->width, 10);
  ASSERT_EQ(corner->height, 10);
  EXPECT_EQ(corner->ReadPixel(9, 9), 0xFF38220Cu);
  EXPECT_EQ(corner->ReadPixel(7, 7), 0xFF000000u);
}

}  // namespace
