// Documents of other programs (made by scripts/make_psd_fixtures.sh with
// GIMP and ImageMagick): the readable ones import as one layers group equal,
// on the canvas, to psd-tools' decoding of each layer and mask, with their
// names and settings; the refused kinds fail with their message; the GIMP
// document cut at every length fails with the message of the part it cuts.
#include <fstream>
#include <sstream>

#include "platform/image_codecs.h"
#include "psd/psd_test_setup.h"

namespace {

const std::string kFixtures = std::string(QUILLORA_FIXTURES_DIR) + "/psd/";

struct TManifestLayer {
  int32_t index = 0, left = 0, top = 0, opacity = 0, clipping = 0, flags = 0;
  std::string key, name;
  bool mask = false;
  int32_t maskLeft = 0, maskTop = 0, maskDefault = 0;
};

std::vector<TManifestLayer> ReadManifest(const std::string& base) {
  std::vector<TManifestLayer> layers;
  std::ifstream in(kFixtures + base + ".txt");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "layer") {
      TManifestLayer l;
      int32_t w = 0, h = 0;
      words >> l.index >> l.left >> l.top >> l.opacity >> l.clipping >> l.flags >> l.key >> w >> h;
      std::getline(words >> std::ws, l.name);
      for (char& c : l.key)
        if (c == '_') c = ' ';
      layers.push_back(l);
    } else if (kind == "mask") {
      int32_t index = 0;
      words >> index;
      TManifestLayer& l = layers.at(static_cast<size_t>(index));
      l.mask = true;
      words >> l.maskLeft >> l.maskTop >> l.maskDefault;
    }
  }
  return layers;
}

}  // namespace

TEST_F(PSDTest, OtherProgramsDocumentsImportAsPsdToolsDecodesThem) {
  for (const std::string base : {"gimp_layers", "magick_rle", "magick_raw"}) {
    SCOPED_TRACE(base);
    ActiveBoard = board;
    std::string message;
    TBoardRef b = Import(ReadFile(kFixtures + base + ".psd"), message);
    ASSERT_TRUE(b) << message;
    const std::vector<TManifestLayer> manifest = ReadManifest(base);
    auto layers = Layers(*b);
    ASSERT_EQ(layers.size(), manifest.size());
    for (const TManifestLayer& m : manifest) {
      SCOPED_TRACE(m.name);
      const TBitmapLayer& layer = *layers[static_cast<size_t>(m.index)];
      EXPECT_EQ(layer.name, m.name);
      EXPECT_DOUBLE_EQ(layer.opacity, m.opacity / 255.0);
      EXPECT_EQ(layer.blend, PSDBlendKeyToBlendMode(m.key));
      EXPECT_EQ(layer.clippedTransparency, m.clipping ? 1 : 0);
      EXPECT_EQ(layer.lockedTransparency, m.flags & 1);
      EXPECT_EQ(layer.hidden, (m.flags >> 1) & 1);
      TPixmapRef png = LoadPixmap(kFixtures + base + "." + std::to_string(m.index) + ".png");
      ASSERT_TRUE(png);
      for (int32_t y = 0; y < png->height; y++)
        for (int32_t x = 0; x < png->width; x++) {
          const int32_t dx = m.left + x, dy = m.top + y;
          if (dx < 0 || dy < 0 || dx >= b->PP->width || dy >= b->PP->height) continue;
          const uint32_t expected = png->ReadPixel(x, y);
          const uint32_t got = DocumentPixel(*b, layer, dx, dy);
          // A transparent pixel's colour is not kept.
          if ((expected >> 24) == 0)
            ASSERT_EQ(got >> 24, 0u) << dx << "," << dy;
          else
            ASSERT_EQ(got, expected) << dx << "," << dy;
        }
      EXPECT_EQ(static_cast<bool>(layer.Mask), m.mask);
      if (!m.mask) continue;
      TPixmapRef mask = LoadPixmap(kFixtures + base + "." + std::to_string(m.index) + ".mask.png");
      ASSERT_TRUE(mask);
      for (int32_t dy = 0; dy < b->PP->height; dy++)
        for (int32_t dx = 0; dx < b->PP->width; dx++) {
          const int32_t x = dx - m.maskLeft, y = dy - m.maskTop;
          const bool inside = x >= 0 && y >= 0 && x < mask->width && y < mask->height;
          const uint32_t value = inside ? mask->ReadPixel(x, y) & 255 : m.maskDefault;
          ASSERT_EQ(DocumentPixel(*b, *layer.Mask, dx, dy), 255 - value) << dx << "," << dy;
        }
    }
    imported->DeleteData();
    imported = nullptr;
  }
}

TEST_F(PSDTest, OtherProgramsRefusedKinds) {
  const std::string only = "; only 8-bit RGB documents are read)";
  const std::pair<const char*, std::string> cases[] = {
      {"magick_16bit",
       "PSD file load error - PSD header - channel depth not supported! (16 bits per channel" +
           only},
      {"magick_cmyk", "PSD file load error - PSD header - color mode not supported! (CMYK" + only},
      {"magick_gray",
       "PSD file load error - PSD header - color mode not supported! (Grayscale" + only},
      {"magick_psb",
       "PSD file load error - PSD header - large document format (PSB) not supported!"},
      {"magick_zip", "PSD file load layer pixmap error - ZIP compression not supported!"},
  };
  for (const auto& [name, expected] : cases) {
    ActiveBoard = board;
    std::string message;
    EXPECT_FALSE(Import(ReadFile(kFixtures + name + ".psd"), message)) << name;
    EXPECT_EQ(message, expected) << name;
  }
}

// Each section's length is checked against what is left before the section
// is read: a cut inside a section is named by its enclosing length, a cut
// inside a length field is an end of file.
TEST_F(PSDTest, TheGimpDocumentCutAtEveryLengthFails) {
  const std::vector<uint8_t> whole = ReadFile(kFixtures + "gimp_layers.psd");
  ASSERT_EQ(whole.size(), 5574u);
  const std::string eof = "PSD file load error - Unexpected end of file!";
  // Cuts from `from` on (up to the next row) and their message.
  const std::pair<size_t, std::string> cuts[] = {
      {0, eof},  // header, colour mode data, the resources' length
      {34, "PSD file load error - ImageResources length:726 error!"},
      {760, eof},  // the layers and masks' length
      {764, "PSD file load error - LayersAndMasks length:3266 error!"},
      {4030, eof},  // the composite's compression
      {4032, "PSD file load error - Image data byteCounterBitmapData<>imageDataLength error!"},
  };
  size_t row = 0;
  for (size_t n = 0; n < whole.size(); n++) {
    if (row + 1 < std::size(cuts) && n == cuts[row + 1].first) row++;
    ActiveBoard = board;
    std::string message;
    TBoardRef b =
        Import(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(n)), message);
    ASSERT_FALSE(b) << n;
    ASSERT_EQ(message, cuts[row].second) << n;
  }
}
