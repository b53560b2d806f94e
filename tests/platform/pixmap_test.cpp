/*
 * Checks pixmap storage: row padding, refused sizes, windows onto a parent's pixels, conversion
 * between formats, and the page calls on raw memory blocks. Creation reports refusal through a
 * null pixel pointer on a pixmap object that still exists. The pixmap tests therefore look at the
 * pixels, not at the reference.
 */
#include "platform/pixmap.h"

#include <gtest/gtest.h>

TEST(Pixmap, PitchIsAlignedToFourBytes) {
  struct Case {
    int32_t width, format, pitch;
  };
  // The pitch is width times bytes per pixel, rounded up to a multiple of 4: three RGB888 pixels
  // take 9 bytes and get 12.
  for (const Case c : {Case{5, PF_A8, 8}, Case{4, PF_A8, 4}, Case{5, PF_RGBA8888, 20},
                       Case{3, PF_RGB888, 12}, Case{1, PF_BGRA8888, 4}}) {
    auto p = TPixmap::Create(c.width, 2, c.format);
    ASSERT_NE(p->pixels, nullptr);
    EXPECT_EQ(p->pitch, c.pitch) << c.width << " " << c.format;
    EXPECT_EQ(p->capacity, int64_t(c.pitch) * 2);
  }
}

TEST(Pixmap, RefusedSizesGiveNullPixels) {
  EXPECT_EQ(TPixmap::Create(-1, 4, PF_A8)->pixels, nullptr);
  // Four bytes times 2^30 is already 2^32 for one row, beyond 32-bit arithmetic.
  EXPECT_EQ(TPixmap::Create(1 << 30, 1 << 30, PF_RGBA8888)->pixels, nullptr);
  EXPECT_EQ(TPixmap::Create(4, 4, 99)->pixels, nullptr);
}

TEST(Pixmap, WindowSharesPixelsAndOutlivesItsParent) {
  auto parent = TPixmap::Create(8, 8, PF_RGBA8888);
  parent->ClearPixels(0);
  auto view = parent->Window(2, 3, 4, 10);
  EXPECT_EQ(view->capacity, -1);
  EXPECT_EQ(view->width, 4);
  EXPECT_EQ(view->height, 5);  // clipped to the parent
  view->WritePixel(0, 0, 0x11223344u);
  EXPECT_EQ(parent->ReadPixel(2, 3), 0x11223344u);
  // Dropping the parent's last named reference must leave the shared pixels alive for the window.
  parent.reset();
  EXPECT_EQ(view->ReadPixel(0, 0), 0x11223344u);
}

TEST(Pixmap, ConvertSwapsChannelsAndFillsAlpha) {
  auto rgb = TPixmap::Create(1, 1, PF_RGB888);
  rgb->pixels[0] = 10, rgb->pixels[1] = 20, rgb->pixels[2] = 30;
  auto bgra = rgb->Convert(PF_BGRA8888);
  ASSERT_NE(bgra->pixels, nullptr);
  EXPECT_EQ(bgra->pixels[0], 30);
  EXPECT_EQ(bgra->pixels[1], 20);
  EXPECT_EQ(bgra->pixels[2], 10);
  EXPECT_EQ(bgra->pixels[3], 255);
  auto a8 = bgra->Convert(PF_A8);
  EXPECT_EQ(a8->pixels[0], 255);
}

TEST(Pixmap, PopulatingPagesKeepsTheirBytes) {
  const size_t bytes = size_t(3) << 20;
  auto* block = static_cast<uint8_t*>(AllocateMemoryBlock(bytes));
  ASSERT_NE(block, nullptr);
  for (size_t i = 0; i < bytes; i += 1000) block[i] = static_cast<uint8_t>(i / 1000 + 1);
  // Gives back the last of the three mebibytes, which must then read as 0.
  ReleaseMemoryPages(block + (size_t(2) << 20), size_t(1) << 20);
  // Unaligned start and length: the pages around them are kept as they are.
  PopulateMemoryPages(block + 123, bytes - 456);
  for (size_t i = 0; i < bytes; i += 1000) {
    const uint8_t expected = i >= (size_t(2) << 20) ? 0 : static_cast<uint8_t>(i / 1000 + 1);
    ASSERT_EQ(block[i], expected) << i;
  }
  EXPECT_FALSE(PopulateMemoryPages(nullptr, bytes));
  FreeMemoryBlock(block);
}
