#include "platform/image_codecs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/system.h"
#include "temp_folder.h"

namespace {

const std::string kFixtures = std::string(QUILLORA_FIXTURES_DIR) + "/platform/";

// Pixels as packed R, G, B(, A) bytes, row by row.
std::vector<uint8_t> PixelBytes(const TPixmap& p) {
  std::vector<uint8_t> bytes;
  const int n = BytesPerPixel(p.format);
  for (int32_t y = 0; y < p.height; ++y)
    bytes.insert(bytes.end(), p.PixelPtr(0, y), p.PixelPtr(0, y) + p.width * n);
  return bytes;
}

TPixmapRef NoiseImage(int32_t width, int32_t height, int32_t format, int32_t seed) {
  SeedRnd(seed);
  auto p = TPixmap::Create(width, height, format);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width * BytesPerPixel(format); ++x)
      p->PixelPtr(0, y)[x] = static_cast<uint8_t>(Rand(0, 255));
  return p;
}

std::vector<uint8_t> Encode(const TPixmap& p, bool png, int32_t level) {
  TMemoryStream out;
  EXPECT_TRUE(png ? SavePixmapPNG(p, out, level) : SavePixmapJPEG(p, out, level)) << LastImageError;
  const TBankRef& bank = out.Bank();
  return std::vector<uint8_t>(bank->Buf(), bank->Buf() + bank->Size());
}

TPixmapRef Decode(const std::vector<uint8_t>& bytes) {
  TMemoryStream in(bytes.data(), static_cast<int64_t>(bytes.size()));
  return LoadPixmap(in);
}

}  // namespace

TEST(ImageCodecs, SmallFixturesLoadWithTheirFormatAndPixels) {
  const std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};
  const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 255};
  const std::vector<uint8_t> rgba16 = {255, 0, 0,   255, 0, 255, 0,  255,
                                       0,   0, 255, 0,   8, 16,  24, 255};
  const std::vector<uint8_t> rle16 = {255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 255, 0, 0, 255, 255};
  const std::vector<uint8_t> opaque = {255, 0, 0,   255, 0,  255, 0,  255,
                                       0,   0, 255, 255, 10, 20,  30, 255};
  const std::vector<uint8_t> escapes = {255, 0, 0, 255, 0,   0, 0, 255, 0,   0,  255, 0,
                                        255, 0, 0, 0,   255, 0, 0, 0,   255, 10, 20,  30};
  struct Case {
    const char* file;
    int32_t width, height, format;
    std::vector<uint8_t> pixels;
  };
  const Case cases[] = {
      {"rgb24_bottom_up.tga", 2, 2, PF_RGB888, rgb},
      {"rgba32_rle_top_down.tga", 2, 2, PF_RGBA8888, rgba},
      {"grey8.tga", 2, 1, PF_RGB888, {0, 0, 0, 200, 200, 200}},
      {"rgb24.bmp", 2, 2, PF_RGB888, rgb},
      {"rgba32.bmp", 2, 2, PF_RGBA8888, rgba},
      {"palette_trns.png", 2, 2, PF_RGBA8888, rgba},
      {"grey16.png", 2, 1, PF_RGB888, {0, 0, 0, 128, 128, 128}},
      {"grey_alpha.png", 2, 1, PF_RGBA8888, {50, 50, 50, 255, 200, 200, 200, 10}},
      // BMP variants image editors write: top-down rows (negative height), a
      // palette before true-colour pixels, 8- and 4-bit run-length data with
      // literal runs and moves (skipped pixels take palette entry 0), and
      // 4-bit channels scaled to the full range.
      {"rgb24_top_down.bmp", 2, 2, PF_RGB888, rgb},
      {"rgb24_with_palette.bmp", 2, 2, PF_RGB888, rgb},
      {"pal8_rle.bmp", 2, 2, PF_RGB888, rgb},
      {"pal4_rle.bmp", 2, 2, PF_RGB888, rgb},
      {"pal8_rle_escapes.bmp", 4, 2, PF_RGB888, escapes},
      {"pal4_rle_escapes.bmp", 4, 2, PF_RGB888, escapes},
      {"argb4444.bmp", 2, 1, PF_RGBA8888, {255, 0, 136, 255, 0, 255, 0, 136}},
      // An index past the palette is black, the same on every run.
      {"bad/index_past_palette.bmp", 2, 1, PF_RGB888, {0, 255, 0, 0, 0, 0}},
      {"rgb24_right_to_left.tga", 2, 2, PF_RGB888, rgb},
      // 16-bit TGA: the top bit is alpha when the descriptor gives one
      // attribute bit, in true colour and colour-map entries alike, and is
      // ignored when it gives none. Five bits scale as 10 -> 8, 20 -> 16.
      {"rgba16.tga", 2, 2, PF_RGBA8888, rgba16},
      {"map16_alpha.tga", 2, 2, PF_RGBA8888, rgba16},
      {"rgba16_rle_bottom_up.tga", 2, 2, PF_RGBA8888, rle16},
      {"rgb16_no_alpha.tga", 2, 1, PF_RGB888, {255, 0, 0, 8, 16, 24}},
      // A fourth byte that is 0 in every pixel is no transparency.
      {"rgb32_fourth_byte_zero.bmp", 2, 2, PF_RGBA8888, opaque},
      // Mid-range 16-bit channels: 16 of 31 gives 132, 32 of 63 gives 130.
      {"rgb555.bmp", 2, 1, PF_RGB888, {132, 132, 132, 255, 0, 66}},
      {"rgb565.bmp", 2, 1, PF_RGB888, {132, 130, 132, 255, 255, 0}},
      // tRNS keys one colour (or grey) out; a neighbouring value stays.
      {"rgb_trns.png", 2, 1, PF_RGBA8888, {10, 20, 30, 0, 10, 20, 31, 255}},
      {"grey_trns.png", 2, 1, PF_RGBA8888, {50, 50, 50, 0, 51, 51, 51, 255}},
  };
  for (const Case& c : cases) {
    TPixmapRef p = LoadPixmap(kFixtures + c.file);
    ASSERT_NE(p, nullptr) << c.file << ": " << LastImageError;
    EXPECT_EQ(p->width, c.width) << c.file;
    EXPECT_EQ(p->height, c.height) << c.file;
    EXPECT_EQ(p->format, c.format) << c.file;
    EXPECT_EQ(p->pitch, AlignedPitch(c.width, c.format)) << c.file;
    EXPECT_EQ(PixelBytes(*p), c.pixels) << c.file;
    int32_t w = 0, h = 0;
    EXPECT_TRUE(ReadImageSize(kFixtures + c.file, w, h)) << c.file;
    EXPECT_EQ(w, c.width) << c.file;
    EXPECT_EQ(h, c.height) << c.file;
  }
}

TEST(ImageCodecs, PngRoundTripsExactly) {
  struct Case {
    int32_t format, loadedFormat;
  };
  for (const Case c : {Case{PF_RGBA8888, PF_RGBA8888}, Case{PF_RGB888, PF_RGB888},
                       Case{PF_BGRA8888, PF_RGBA8888}, Case{PF_A8, PF_RGB888}}) {
    TPixmapRef original = NoiseImage(13, 7, c.format, 5);  // odd width: padded rows
    for (int32_t level : {0, 9}) {
      TPixmapRef loaded = Decode(Encode(*original, true, level));
      ASSERT_NE(loaded, nullptr) << LastImageError;
      EXPECT_EQ(loaded->format, c.loadedFormat);
      std::vector<uint8_t> expected;
      if (c.format == PF_A8) {  // saved as grey: each value in all three channels
        for (uint8_t v : PixelBytes(*original)) expected.insert(expected.end(), {v, v, v});
      } else {
        expected = PixelBytes(*original->Convert(c.loadedFormat));
      }
      EXPECT_EQ(PixelBytes(*loaded), expected) << c.format;
    }
  }
}

TEST(ImageCodecs, JpegRoundTripKeepsSizeAndColour) {
  auto flat = TPixmap::Create(40, 24, PF_RGBA8888);
  flat->ClearPixels(0xFF3C78B4u);  // R 180, G 120, B 60
  TPixmapRef loaded = Decode(Encode(*flat, false, 95));
  ASSERT_NE(loaded, nullptr) << LastImageError;
  EXPECT_EQ(loaded->format, PF_RGB888);
  EXPECT_EQ(loaded->width, 40);
  EXPECT_EQ(loaded->height, 24);
  // Lossy: a flat colour comes back within a couple of steps.
  const uint8_t* p = loaded->PixelPtr(17, 11);
  EXPECT_NEAR(p[0], 180, 2);
  EXPECT_NEAR(p[1], 120, 2);
  EXPECT_NEAR(p[2], 60, 2);

  TPixmapRef noise = NoiseImage(64, 64, PF_RGB888, 9);
  EXPECT_LT(Encode(*noise, false, 10).size(), Encode(*noise, false, 95).size());
  TPixmapRef grey = Decode(Encode(*NoiseImage(8, 8, PF_A8, 3), false, 80));
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(grey->format, PF_RGB888);
}

TEST(ImageCodecs, TruncatedAndHostileImagesAreRefused) {
  const std::vector<uint8_t> png = Encode(*NoiseImage(32, 32, PF_RGBA8888, 1), true, 6);
  const std::vector<uint8_t> jpeg = Encode(*NoiseImage(32, 32, PF_RGB888, 1), false, 90);
  for (const auto* data : {&png, &jpeg}) {
    for (size_t keep :
         {size_t(0), size_t(7), size_t(20), size_t(40), data->size() / 2, data->size() - 13}) {
      std::vector<uint8_t> cut(data->begin(), data->begin() + keep);
      LastImageError.clear();
      EXPECT_EQ(Decode(cut), nullptr) << (data == &png ? "png" : "jpeg") << " cut to " << keep;
      EXPECT_FALSE(LastImageError.empty());
    }
  }
  // BMP and TGA cut short fail like PNG and JPEG instead of loading padded.
  for (const char* file : {"rgb24.bmp", "pal8_rle.bmp", "pal4_rle_escapes.bmp",
                           "rgb24_bottom_up.tga", "rgba32_rle_top_down.tga", "grey8.tga"}) {
    auto s = OpenReadStream(kFixtures + file);
    ASSERT_NE(s, nullptr) << file;
    std::vector<uint8_t> bytes(static_cast<size_t>(s->Size()));
    ASSERT_TRUE(s->ReadBytes(bytes.data(), static_cast<int64_t>(bytes.size())));
    // Cuts into the pixels (an end marker alone may go missing: nothing is lost).
    for (size_t keep : {size_t(17), bytes.size() / 2, bytes.size() - 3}) {
      std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(keep));
      LastImageError.clear();
      EXPECT_EQ(Decode(cut), nullptr) << file << " cut to " << keep;
      EXPECT_FALSE(LastImageError.empty()) << file;
    }
  }
  // Sizes promised by a tiny file: refused before anything is allocated.
  struct Bad {
    const char *file, *message;
  };
  for (const Bad b :
       {Bad{"bad/huge_header.png", "too short"}, Bad{"bad/too_wide.png", "IHDR"},
        Bad{"bad/huge_header.tga", "too short"}, Bad{"bad/truncated.bmp", "too short"},
        Bad{"bad/truncated.tga", "data ends early"},
        Bad{"bad/truncated_rle.tga", "data ends early"}}) {
    EXPECT_EQ(LoadPixmap(kFixtures + b.file), nullptr) << b.file;
    EXPECT_NE(LastImageError.find(b.message), std::string::npos)
        << b.file << ": " << LastImageError;
  }
  // ... while a real file that compresses that well still loads.
  TPixmapRef white = LoadPixmap(kFixtures + "white_1bit.png");
  ASSERT_NE(white, nullptr) << LastImageError;
  EXPECT_EQ(white->format, PF_RGB888);
  EXPECT_EQ(white->ReadPixel(3999, 3999), 0xFFFFFFu);
  int32_t w = 0, h = 0;
  EXPECT_TRUE(ReadImageSize(kFixtures + "bad/huge_header.png", w, h));
  EXPECT_EQ(w, 20000);

  const char text[] = "not an image at all";
  TMemoryStream junk(reinterpret_cast<const uint8_t*>(text), sizeof text);
  EXPECT_EQ(LoadPixmap(junk), nullptr);
  EXPECT_FALSE(ReadImageSize(junk, w, h));
  EXPECT_EQ(LoadPixmap(kFixtures + "missing.png"), nullptr);
}

TEST(ImageCodecs, SizeQueryLeavesTheStreamInPlaceAndSavesReportFailures) {
  const std::vector<uint8_t> png = Encode(*NoiseImage(21, 9, PF_RGB888, 2), true, 1);
  TMemoryStream in(png.data(), static_cast<int64_t>(png.size()));
  int32_t w = 0, h = 0;
  ASSERT_TRUE(ReadImageSize(in, w, h));
  EXPECT_EQ(w, 21);
  EXPECT_EQ(h, 9);
  EXPECT_EQ(in.Position(), 0);
  ASSERT_NE(LoadPixmap(in), nullptr);

  auto full = OpenUpdateStream("/dev/full");
  ASSERT_NE(full, nullptr);
  EXPECT_FALSE(SavePixmapPNG(*NoiseImage(300, 300, PF_RGBA8888, 4), *full, 0));
  TTempFolder dir;
  const auto small = NoiseImage(4, 4, PF_RGB888, 8);
  EXPECT_TRUE(SavePixmapJPEG(*small, dir / "a.jpg", 90));
  EXPECT_TRUE(SavePixmapPNG(*small, dir / "a.png", 6));
  ASSERT_NE(LoadPixmap(dir / "a.png"), nullptr);
  EXPECT_EQ(PixelBytes(*LoadPixmap(dir / "a.png")), PixelBytes(*small));
  // A save that cannot even start still says why, never an old reason.
  for (bool png : {true, false}) {
    LastImageError = "stale";
    const std::string path = dir / (png ? "no/folder/a.png" : "no/folder/a.jpg");
    EXPECT_FALSE(png ? SavePixmapPNG(*small, path, 6) : SavePixmapJPEG(*small, path, 90));
    EXPECT_EQ(LastImageError,
              std::string(png ? "PNG" : "JPEG") + " not saved: cannot write " + path);
  }
}

TEST(ImageCodecs, CorruptedImagesLoadOrFailButNeverCrash) {
  // Seeded byte flips and cuts of one image per format; under the sanitizer
  // build this also proves no decoder reads outside its input.
  std::vector<std::vector<uint8_t>> sources = {Encode(*NoiseImage(9, 5, PF_RGBA8888, 1), true, 6),
                                               Encode(*NoiseImage(17, 9, PF_RGB888, 1), false, 80)};
  for (const char* file : {"rgb24.bmp", "rgba32_rle_top_down.tga", "palette_trns.png",
                           "rgba16_rle_bottom_up.tga", "map16_alpha.tga"}) {
    auto s = OpenReadStream(kFixtures + file);
    ASSERT_NE(s, nullptr);
    std::vector<uint8_t> bytes(static_cast<size_t>(s->Size()));
    ASSERT_TRUE(s->ReadBytes(bytes.data(), static_cast<int64_t>(bytes.size())));
    sources.push_back(bytes);
  }
  TWeylRandom random(77);
  for (const auto& source : sources) {
    for (int round = 0; round < 300; ++round) {
      std::vector<uint8_t> bytes = source;
      const int flips = 1 + static_cast<int>(random.Next32() % 4);
      for (int i = 0; i < flips; ++i)
        bytes[random.Next32() % bytes.size()] = static_cast<uint8_t>(random.Next32());
      if (round % 3 == 0) bytes.resize(random.Next32() % bytes.size());
      TPixmapRef p = Decode(bytes);
      if (p) {
        ASSERT_NE(p->pixels, nullptr);
        ASSERT_TRUE(p->format == PF_RGB888 || p->format == PF_RGBA8888);
        ASSERT_LE(int64_t(p->width) * p->height, int64_t(MaxImageSide) * MaxImageSide);
      }
    }
  }
}
