// The PSD reader and the import's board: hostile documents refused with
// their exact messages (kept as fixtures in tests/fixtures/psd/bad/), their
// loading twins, and the reader's edge cases.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>

#include "document/layer_mask.h"
#include "document/pixmap_tile.h"
#include "psd/psd_test_bytes.h"
#include "psd/psd_test_setup.h"
#include "raster/cpu_level.h"

namespace {

const std::string kBad = std::string(QUILLORA_FIXTURES_DIR) + "/psd/bad/";

// Most tests start from this document and change one thing in it. The default colour reads back as
// 0xFF1E140A: red 10 is the lowest byte, then green 20, blue 30 and alpha 255.
TTestDocument OneLayer(TTestLayer layer = TTestLayer::Solid(10, 20, 30, 255)) {
  TTestDocument d;
  d.layers = {layer};
  return d;
}

// Every hostile document: its fixture name, how it is made, and the message
// the import shows.
struct THostile {
  const char* name;
  std::function<TTestDocument()> make;
  const char* message;
};

// The table is built once, on the first call. Its entries hold functions rather than documents, so
// a case starts from a fresh document whenever its bytes are asked for.
const std::vector<THostile>& Hostile() {
  static const std::vector<THostile> cases = {
      {"resource_block_minus_8",
       [] {
         TTestDocument d = OneLayer();
         // The length field holds 0xFFFFFFF8, which the message shows as the signed number -8.
         // Eight real bytes follow it, so the sign has to be noticed and not a lack of data.
         d.resources = TBytes().chars("8BIM").u16(1000).u16(0).u32(-8).zeros(8).b;
         return d;
       },
       "PSD file load error - ResourceBlock length:-8 error!"},
      {"layer_count_30000",
       [] {
         TTestDocument d = OneLayer();
         // One layer follows the stated count, so the count has to be refused before the reader
         // looks for the other records.
         d.statedCount = 30000;
         return d;
       },
       "PSD file load error - Layers count:30000 error!"},
      {"channels_57",
       [] {
         // The added channels repeat id 0 and hold nothing but their two compression bytes. The
         // expected message names the count, so it has to be checked before these channels are
         // decoded.
         TTestLayer layer = TTestLayer::Solid(1, 2, 3, 4);
         while (layer.channels.size() < 57) layer.channels.push_back({0, {0, 0}});
         return OneLayer(layer);
       },
       "PSD file load error - Layer channels count:57 error!"},
      {"right_before_left",
       [] {
         TTestLayer layer = TTestLayer::Solid(1, 2, 3, 4);
         layer.left = 4;
         layer.right = 0;
         return OneLayer(layer);
       },
       "PSD file load error - Layer rectangle error!"},
      {"additional_block_minus_4",
       [] {
         TTestLayer layer = TTestLayer::Solid(1, 2, 3, 4);
         layer.blocks = Block("luni", {0, 0, 0, 0}, -4);
         return OneLayer(layer);
       },
       "PSD file load error - AdditionalLayerData length:-4 error!"},
      {"mask_data_12",
       [] {
         TTestLayer layer = TTestLayer::Solid(1, 2, 3, 4);
         layer.mask = std::vector<uint8_t>(12, 0);
         return OneLayer(layer);
       },
       "PSD file load error - LayerMaskInfo length:12 error!"},
      {"channel_past_layer_info",
       [] {
         TTestLayer layer = TTestLayer::Solid(1, 2, 3, 4);
         // A raw 4 x 4 channel takes 2 bytes of compression id and 16 of pixels, 18 in all. The
         // stated 1018 claims 1000 bytes more than that.
         layer.channels[3].statedLength = 1018;
         return OneLayer(layer);
       },
       "PSD file load error - Channel length:1018 error!"},
      {"raw_channel_byte_short",
       [] {
         TTestLayer layer = TTestLayer::Solid(1, 2, 3, 4);
         // The channel keeps 15 of its 16 pixel bytes. The message is the layer pixmap one, so the
         // records themselves have already been read when this is found.
         layer.channels[1].data.pop_back();
         return OneLayer(layer);
       },
       "PSD file load layer pixmap error - Channel data length error!"},
      {"packbits_counts_past_channel",
       [] {
         TTestLayer layer = TTestLayer::Solid(1, 2, 3, 4);
         layer.channels[0].data = PackedChannel(4, 4, 9);
         // Bytes 0 and 1 are the compression id, and byte 2 is the high byte of the first row's
         // count. The count was 2, one repeat packet, and becomes 0x0102 = 258, more than the
         // whole channel holds.
         layer.channels[0].data[2] = 1;  // the first row's count: 258
         return OneLayer(layer);
       },
       "PSD file load layer pixmap error - Channel data length error!"},
      {"packbits_short_row",
       [] {
         TTestLayer layer = TTestLayer::Solid(1, 2, 3, 4);
         layer.channels[2].data = PackedChannel(4, 4, 9);
         layer.channels[2].data.back() = 9;
         // The last row's packet now repeats its byte 257 - 254 = 3 times in a row 4 pixels wide.
         // The row counts and the channel length still agree, so just the unpacking of the row can
         // tell.
         layer.channels[2].data[layer.channels[2].data.size() - 2] = 257 - 3;
         return OneLayer(layer);
       },
       "PSD file load layer pixmap error - PackBits row error!"},
      {"width_0",
       [] {
         TTestDocument d = OneLayer();
         d.width = 0;
         return d;
       },
       "PSD file load error - PSD header - image size error!"},
      {"composite_byte_short",
       [] {
         TTestDocument d = OneLayer();
         d.composite = TBytes().u16(0).b;
         // Three raw planes of 4 x 4 take 48 bytes; this leaves 47.
         d.composite.insert(d.composite.end(), 3 * 16 - 1, 255);
         return d;
       },
       "PSD file load error - Image data byteCounterBitmapData<>imageDataLength error!"},
      {"zip_channel",
       [] {
         TTestLayer layer = TTestLayer::Solid(1, 2, 3, 4);
         // The compression id is two bytes with the high one first, so this turns 0 (raw) into 3,
         // one of the format's two ZIP kinds.
         layer.channels[0].data[1] = 3;
         return OneLayer(layer);
       },
       "PSD file load layer pixmap error - ZIP compression not supported!"},
      {"composite_compression_7",
       [] {
         TTestDocument d = OneLayer();
         d.composite = TBytes().u16(7).b;
         return d;
       },
       "PSD file load error - Compression id error!"},
      {"no_layers",
       [] {
         TTestDocument d;
         // The import refuses such a document because it has nothing to place on a board. The
         // reader alone accepts it and gives an empty layer list, as SectionsAndRecordsEdgeCases
         // checks.
         d.noLayerSection = true;
         return d;
       },
       "PSD file load error - PSDfile.LayersAndMasks.Layers.Layer.length<1"},
      {"layer_extra_past_layers",
       [] {
         TTestLayer layer = TTestLayer::Solid(1, 2, 3, 4);
         layer.statedExtraLength = 100000;
         return OneLayer(layer);
       },
       "PSD file load error - LayerExtra length:100000 error!"},
      {"truncated_header",
       [] {
         TTestDocument d = OneLayer();
         return d;
       },
       "PSD file load error - Unexpected end of file!"},
  };
  return cases;
}

std::vector<uint8_t> HostileBytes(const THostile& c) {
  std::vector<uint8_t> bytes = c.make().Bytes();
  // The document itself is well formed, and the cut is made on its finished bytes. A PSD header
  // takes 26 bytes, so 20 end inside it. The case is found by its name, so renaming it in the
  // table alone would undo the cut.
  if (std::string(c.name) == "truncated_header") bytes.resize(20);
  return bytes;
}

}  // namespace

// QUILLORA_WRITE_PSD_FIXTURES=1 writes the hostile documents into
// tests/fixtures/psd/bad/ (the fixtures the table below and the fuzzer use).
TEST(PSDFixtures, WriteHostileDocuments) {
  // Skipped in a normal run, since it overwrites the fixtures that the next test reads. It has to
  // be run again after a change to the table or to the helpers that build the bytes.
  if (!std::getenv("QUILLORA_WRITE_PSD_FIXTURES")) GTEST_SKIP();
  for (const THostile& c : Hostile()) {
    std::vector<uint8_t> bytes = HostileBytes(c);
    TStreamRef out = OpenWriteStream(kBad + c.name + ".psd");
    ASSERT_TRUE(out);
    out->WriteBytes(bytes.data(), static_cast<int64_t>(bytes.size()));
    out->Close();
  }
}

TEST_F(PSDTest, HostileDocumentsAreRefusedWithTheirMessage) {
  for (const THostile& c : Hostile()) {
    SCOPED_TRACE(c.name);
    // Set again for each case, because a document that fails late leaves ActiveBoard null and the
    // next case would then start without an open board.
    ActiveBoard = board;
    std::vector<uint8_t> bytes = ReadFile(kBad + c.name + ".psd");
    // Compares the stored file with what the table makes now, so a changed case cannot go on
    // testing old bytes.
    ASSERT_EQ(bytes, HostileBytes(c)) << "fixture out of date";
    std::string message;
    EXPECT_FALSE(Import(bytes, message));
    EXPECT_EQ(message, c.message);
    // A file refused before its pixels are read keeps the open board; one
    // that fails later leaves no board.
    EXPECT_EQ(ActiveBoard, file ? nullptr : board);
  }
}

TEST_F(PSDTest, RefusedHeadersNameWhatWasFound) {
  // The loading values are depth 8, mode 3 and version 1, and each row departs from them in one
  // field. Modes 4 and 1 are named in the message, while mode 5 is given by its number. Version 2
  // is the large document format, so it gets its own message, unlike version 3.
  struct TCase {
    int32_t depth, mode, version;
    const char* message;
  } cases[] = {
      {16, 3, 1,
       "PSD header - channel depth not supported! (16 bits per channel; only 8-bit RGB documents "
       "are read)"},
      {8, 4, 1, "PSD header - color mode not supported! (CMYK; only 8-bit RGB documents are read)"},
      {8, 1, 1,
       "PSD header - color mode not supported! (Grayscale; only 8-bit RGB documents are read)"},
      {8, 5, 1,
       "PSD header - color mode not supported! (mode 5; only 8-bit RGB documents are read)"},
      {8, 3, 2, "PSD header - large document format (PSB) not supported!"},
      {8, 3, 3, "PSD header version error!"},
  };
  for (const TCase& c : cases) {
    TTestDocument d = OneLayer();
    d.depth = c.depth;
    d.mode = c.mode;
    d.version = c.version;
    std::string message;
    EXPECT_FALSE(Import(d.Bytes(), message));
    EXPECT_EQ(message, std::string("PSD file load error - ") + c.message);
  }
  TTestDocument big = OneLayer();
  // 7000 is over the 6400 limit. This message comes without the usual "PSD file load error - "
  // prefix and is compared letter for letter.
  big.width = 7000;
  std::string message;
  EXPECT_FALSE(Import(big.Bytes(), message));
  EXPECT_EQ(message,
            "The image is too big! Maximum supported size for witdh or height is 6400 pixels!");
  TTestDocument channels = OneLayer();
  // Two channels cannot hold red, green and blue, though the mode still says RGB.
  channels.channels = 2;
  EXPECT_FALSE(Import(channels.Bytes(), message));
  EXPECT_EQ(message, "PSD file load error - PSD header - channel count error!");
  // The board is set once for the whole test and not restored between the cases, so this shows
  // that none of the refusals above closed it.
  EXPECT_EQ(ActiveBoard, board);
}

TEST_F(PSDTest, AMissingFileIsNotFound) {
  std::string message;
  EXPECT_FALSE(OpenPSDForImport("/nonexistent/x.psd", nullptr, 6400, nullptr, message));
  EXPECT_EQ(message, "The image not found!");
  // Without a stream, ReadStart goes to the file by its name. Its message carries that name, while
  // the import above gives its own shorter one.
  auto document = TPSDfile::Make("/nonexistent/x.psd", 0, 0, TPSDfile::RGBA, nullptr);
  EXPECT_EQ(document->ReadStart(), "TPSDfile/Read fileName:/nonexistent/x.psd not found!");
}

// Documents a strict reader might refuse but that load: blocks longer than
// their kind reads, an unknown channel, long mask data, a layer far wider
// than the canvas.
TEST_F(PSDTest, LoadingTwinsImport) {
  // The four documents hold the same solid layer, so one pixel check serves them all. The key says
  // which twin failed and picks out the one that also has a mask to check.
  std::map<std::string, TTestDocument> twins;
  {
    TTestLayer layer = TTestLayer::Solid(10, 20, 30, 255);
    // 4 bytes of type, 8 of signature and blend key and 4 more make 16. Type 0 is an ordinary
    // layer, so the block must not turn the record into a group marker.
    layer.blocks = Block("lsct", TBytes().u32(0).chars("8BIMnorm").u32(0).b);
    twins["lsct_16"] = OneLayer(layer);
  }
  {
    TTestDocument d = OneLayer();
    // Resolution data takes 16 bytes. The 4 extra ones have to be passed over by the block's
    // stated length, or the reading of what follows would start too early.
    d.resources = TBytes().chars("8BIM").u16(1005).u16(0).u32(20).zeros(20).b;
    twins["resolution_20"] = d;
  }
  {
    TTestLayer layer = TTestLayer::Solid(10, 20, 30, 255);
    // The extra channel's value 77 must not reach the layer's colour, which is checked below.
    layer.channels.push_back({-3, RawChannel(4, 4, 77)});
    twins["channel_minus_3"] = OneLayer(layer);
  }
  {
    TTestLayer layer = TTestLayer::Solid(10, 20, 30, 255);
    layer.mask = MaskData(0, 0, 4, 4, 0, 28);
    layer.channels.push_back({-2, RawChannel(4, 4, 200)});
    twins["mask_data_28"] = OneLayer(layer);
  }
  for (auto& [name, document] : twins) {
    SCOPED_TRACE(name);
    std::string message;
    TBoardRef b = Import(document.Bytes(), message);
    ASSERT_TRUE(b) << message;
    auto layers = Layers(*b);
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(DocumentPixel(*b, *layers[0], 3, 3), 0xFF1E140Au);
    if (name == "mask_data_28") {
      ASSERT_TRUE(layers[0]->Mask);
      // The mask channel holds 200 and the board's mask keeps 255 - 200 = 55.
      EXPECT_EQ(DocumentPixel(*b, *layers[0]->Mask, 1, 1), 55u);
    }
    imported->DeleteData();
    imported = nullptr;
  }
}

TEST_F(PSDTest, AHugeLayerCostsNoMoreThanTheCanvas) {
  TTestDocument d;
  d.width = d.height = 64;
  // The layer is 30000 pixels wide, from -10000 to 20000, over a canvas of 64. A pixmap of its
  // full size would take 30000 * 64 * 4 = 7,680,000 bytes, against 16,384 for the canvas.
  TTestLayer layer;
  layer.left = -10000;
  layer.right = 20000;
  layer.bottom = 64;
  TBytes red;
  red.u16(1);
  for (int32_t y = 0; y < 64; y++) red.u16(470);
  for (int32_t y = 0; y < 64; y++) {
    // A repeat packet yields 257 - 129 = 128 bytes, so 234 of them make 29952, and the last packet
    // adds 48 to reach 30000. That is 235 packets of 2 bytes, the 470 stated for the row above.
    for (int32_t k = 0; k < 234; k++) red.u8(129).u8(y);
    red.u8(257 - 48).u8(y);
  }
  layer.channels = {{0, red.b}};
  d.layers = {layer};
  const int64_t before = PanelBuffer->fallbacks;
  std::string message;
  TBoardRef b = Import(d.Bytes(), message);
  ASSERT_TRUE(b) << message;
  // An unchanged counter is how the test sees that the stated width did not push the import past
  // its buffer.
  EXPECT_EQ(PanelBuffer->fallbacks, before);
  auto layers = Layers(*b);
  ASSERT_EQ(layers.size(), 1u);
  // Red holds the row number, 7 here. Green and blue are not in the file and read as 0, and
  // without a transparency channel the alpha is 255.
  EXPECT_EQ(DocumentPixel(*b, *layers[0], 5, 7), 0xFF000007u);
  EXPECT_EQ(DocumentPixel(*b, *layers[0], 63, 63), 0xFF00003Fu);
}

TEST_F(PSDTest, LayerSettingsAndNamesImport) {
  TTestDocument d;
  TTestLayer a = TTestLayer::Solid(255, 0, 0, 255);
  // A lone E9 byte is not valid UTF-8, so the name has to be taken as Latin-1 and comes out as the
  // two bytes C3 A9. The next layer's name is valid UTF-8 and has to stay as it is.
  a.name = "caf\xE9";  // Latin-1
  a.opacity = 191;
  a.blendKey = "mul ";
  // Bit 0 locks the transparency and bit 1 hides the layer, so 3 sets both.
  a.flags = 3;
  TTestLayer b = TTestLayer::Solid(0, 0, 255, 128);
  b.name = "caf\xC3\xA9 \xE2\x82\xAC";  // UTF-8
  // The format's usual value is 1; a 2 has to count as clipped as well and arrive as 1.
  b.clipping = 2;
  // An unknown blend key does not refuse the document: the layer gets blend 0.
  b.blendKey = "xxxx";
  TTestLayer c = TTestLayer::Solid(0, 0, 0, 0);
  c.blendKey = "lite";
  c.left = 2;  // partly outside the canvas
  c.right = 6;
  d.layers = {a, b, c};
  std::string message;
  TBoardRef board2 = Import(d.Bytes(), message);
  ASSERT_TRUE(board2) << message;
  auto layers = Layers(*board2);
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(layers[0]->name, "caf\xC3\xA9");
  EXPECT_DOUBLE_EQ(layers[0]->opacity, 191 / 255.0);
  EXPECT_EQ(layers[0]->blend, 1);
  EXPECT_EQ(layers[0]->lockedTransparency, 1);
  EXPECT_EQ(layers[0]->hidden, 1);
  EXPECT_EQ(layers[1]->name, "caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(layers[1]->clippedTransparency, 1);
  EXPECT_EQ(layers[1]->blend, 0);
  EXPECT_EQ(layers[1]->hidden, 0);
  EXPECT_EQ(layers[2]->blend, 11);
  // Alpha 128 is 0x80 and the blue stays at 255, so the colour is kept as stored and is not
  // multiplied by the alpha.
  EXPECT_EQ(DocumentPixel(*board2, *layers[1], 0, 0), 0x80FF0000u);
  EXPECT_EQ(board2->path, "in/test.qlr");
  EXPECT_EQ(board2->name, "test");
  EXPECT_EQ(SelectedElement.get(), OnlyPanel(*board2).get());
  EXPECT_EQ(OnlyPanel(*board2)->BorderSplineLayer->hidden, 1);
}

// The reader's own edge cases, on TPSDfile directly.
class PSDReaderTest : public PSDTest {
 protected:
  // Runs the reader in the order it needs: ReadStart, then one ReadPixmap for each record, then
  // ReadEnd. It stops at the first result other than ok and returns it without the import's
  // prefix. The pixmaps are collected by record, null for a record without pixels. With all set to
  // false it stops after the records, and the test makes the remaining calls itself.
  std::string Read(const std::vector<uint8_t>& bytes, bool all = true) {
    bytesHeld = bytes;
    pixmaps.clear();
    document = TPSDfile::Make("x.psd", 0, 0, TPSDfile::RGBA, nullptr);
    CurrentPSDfile = document;
    std::string result = document->ReadStart(StreamOf(bytes));
    if (result != PSDok || !all) return result;
    for (size_t i = 0; i < document->LayersAndMasks.Layers.Layer.size(); i++) {
      result = document->ReadPixmap();
      if (result != PSDok) return result;
      pixmaps.push_back(document->LayersAndMasks.Layers.Layer[i]->LayerPixmap);
    }
    return document->ReadEnd();
  }
  TPSDlayer& Record(size_t i) { return *document->LayersAndMasks.Layers.Layer[i]; }

  std::vector<uint8_t> bytesHeld;
  TPSDfileRef document;
  std::vector<TPixmapRef> pixmaps;
};

TEST_F(PSDReaderTest, SectionsAndRecordsEdgeCases) {
  {
    TTestDocument d;
    d.noLayerSection = true;
    EXPECT_EQ(Read(d.Bytes()), "ok");
    EXPECT_TRUE(document->LayersAndMasks.Layers.Layer.empty());
  }
  {
    TTestDocument d;
    d.layers = {TTestLayer::Solid(1, 2, 3, 4), TTestLayer::Solid(1, 2, 3, 4),
                TTestLayer::Solid(1, 2, 3, 4)};
    // The 16-bit count field then holds 65533, which is -3 as a signed number. In this format the
    // sign says something about the composite's transparency, and the number of layers is the
    // absolute value, 3.
    d.statedCount = 0x10000 - 3;
    EXPECT_EQ(Read(d.Bytes()), "ok");
    EXPECT_EQ(document->LayersAndMasks.Layers.Layer.size(), 3u);
  }
  {
    // A record of 0 x 0 pixels whose channels hold just their compression ids. Group markers look
    // like this too, and the lsct block tells them apart: type 3 begins a group, type 1 ends it,
    // and no block leaves a plain empty layer. All of them still take their turn in ReadPixmap.
    TTestLayer empty;
    empty.right = empty.bottom = 0;
    empty.channels = {{-1, {0, 0}}, {0, {0, 0}}, {1, {0, 0}}, {2, {0, 0}}};
    TTestLayer begin = empty, end = empty;
    begin.name = "</Layer set>";
    begin.blocks = Block("lsct", TBytes().u32(3).b);
    end.name = "Group";
    end.blocks = Block("lsct", TBytes().u32(1).b);
    TTestDocument d;
    d.layers = {begin, TTestLayer::Solid(1, 2, 3, 4), end, empty};
    ASSERT_EQ(Read(d.Bytes()), "ok");
    EXPECT_EQ(Record(0).IsBeginGroupLayer(), 1);
    EXPECT_EQ(Record(0).IsEndGroupLayer(), 0);
    EXPECT_EQ(Record(2).IsEndGroupLayer(), 1);
    EXPECT_EQ(Record(1).IsBeginGroupLayer() + Record(1).IsEndGroupLayer(), 0);
    EXPECT_FALSE(pixmaps[0]);
    EXPECT_FALSE(pixmaps[3]);
    EXPECT_TRUE(pixmaps[1]);
  }
  {
    // An odd unparsed resource with its padding byte, an odd-length name.
    TTestDocument d = OneLayer();
    // The name takes a length byte, 2 letters and a padding byte, 4 in all. The data states 3
    // bytes and is followed by a fourth. If either padding byte were not skipped, the next 8BIM
    // signature would be looked for one byte too early.
    d.resources = TBytes()
                      .chars("8BIM")
                      .u16(1000)
                      .u8(2)
                      .chars("ab")
                      .u8(0)
                      .u32(3)
                      .zeros(4)
                      .chars("8BIM")
                      .u16(1005)
                      .u16(0)
                      .u32(16)
                      .u16(300)
                      .zeros(14)
                      .b;
    ASSERT_EQ(Read(d.Bytes()), "ok");
    auto& blocks = document->ImageResources.ResourceBlocks;
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0]->name, "ab");
    // Resource 1005 is parsed into its own type, and its first two bytes give the resolution of
    // 300.
    auto* resolution = dynamic_cast<TPSDresolutionInfo*>(blocks[1]->Data.get());
    ASSERT_TRUE(resolution);
    EXPECT_EQ(resolution->hDPI, 300);
  }
  // The stored name is a length byte and the letters, padded to a multiple of 4. Three letters
  // need no padding (1 + 3), four need 3 more bytes (1 + 4 + 3), and an empty name takes 1 + 3.
  for (const std::string name : {"abc", "abcd", ""}) {
    TTestLayer layer = TTestLayer::Solid(1, 2, 3, 4);
    layer.name = name;
    ASSERT_EQ(Read(OneLayer(layer).Bytes()), "ok");
    EXPECT_EQ(Record(0).layerName, name);
  }
  // Both lengths of mask data the format describes. The reader returns the mask byte as stored, 9;
  // turning it into 255 - value is left to the import.
  for (size_t length : {20u, 36u}) {
    TTestLayer layer = TTestLayer::Solid(1, 2, 3, 4);
    layer.mask = MaskData(1, 1, 3, 3, 255, length);
    layer.channels.push_back({-2, RawChannel(2, 2, 9)});
    ASSERT_EQ(Read(OneLayer(layer).Bytes()), "ok");
    EXPECT_EQ(Record(0).LayerMaskInfo.defaultColor, 255);
    EXPECT_EQ(Record(0).wLayerMaskPixmap, 2);
    ASSERT_TRUE(Record(0).LayerMaskPixmap);
    EXPECT_EQ(Record(0).LayerMaskPixmap->ReadPixel(1, 1), 9u);
  }
}

TEST_F(PSDReaderTest, CompositeEdgeCases) {
  // Plane k is filled with k + 1, so the pixel shows which plane went where. With three planes the
  // alpha is 255, with four it is the fourth, and a fifth is passed over. One byte more or less
  // than the planes need is an error, and a pixel of 0 in the table means that none is compared.
  struct TCase {
    int32_t channels;
    int32_t extra;  // bytes added (+) or removed (-) after the composite
    uint32_t pixel;
    const char* result;
  } cases[] = {
      {3, 0, 0xFF030201u, "ok"},
      {4, 0, 0x04030201u, "ok"},
      {5, 0, 0x04030201u, "ok"},
      {3, 1, 0, "Image data byteCounterBitmapData<>imageDataLength error!"},
      {3, -1, 0, "Image data byteCounterBitmapData<>imageDataLength error!"},
  };
  for (const TCase& c : cases) {
    TTestDocument d = OneLayer();
    d.channels = c.channels;
    TBytes composite;
    composite.u16(0);
    for (int32_t k = 0; k < c.channels; k++) composite.b.insert(composite.b.end(), 16, k + 1);
    if (c.extra > 0) composite.u8(0);
    if (c.extra < 0) composite.b.pop_back();
    d.composite = composite.b;
    EXPECT_EQ(Read(d.Bytes()), c.result);
    if (c.pixel) EXPECT_EQ(document->ImageData.Pixmap->ReadPixel(2, 2), c.pixel);
  }
  // PackBits composite with its row-count table.
  TTestDocument d = OneLayer();
  TBytes packed;
  packed.u16(1);
  // The composite has one table for all its planes: 3 planes of 4 rows make 12 counts, and the 12
  // packed rows follow. Each packet repeats its byte 257 - 253 = 4 times, and k / 4 + 7 gives the
  // planes 7, 8 and 9.
  for (int32_t k = 0; k < 12; k++) packed.u16(2);
  for (int32_t k = 0; k < 12; k++) packed.u8(257 - 4).u8(k / 4 + 7);
  d.composite = packed.b;
  EXPECT_EQ(Read(d.Bytes()), "ok");
  EXPECT_EQ(document->ImageData.Pixmap->ReadPixel(0, 0), 0xFF090807u);
}

TEST_F(PSDReaderTest, PixmapsAreClippedToTheDocumentAndCleared) {
  TTestLayer layer;
  layer.left = -2;
  layer.top = 1;
  layer.right = 2;
  layer.bottom = 5;  // 4 x 4 from (-2, 1): (0, 1) .. (2, 4) on the canvas
  // Only red is stored. Green and blue have to be cleared to 0 rather than keep what the memory
  // held before, and the alpha becomes 255, so a pixel reads 0xFF000032 with 50 as its lowest
  // byte.
  layer.channels = {{0, RawChannel(4, 4, 50)}};
  ASSERT_EQ(Read(OneLayer(layer).Bytes(), false), "ok");
  ASSERT_EQ(document->ReadPixmap(), "ok");
  TPSDlayer& r = Record(0);
  EXPECT_EQ(r.xLayerPixmap, 0);
  EXPECT_EQ(r.yLayerPixmap, 1);
  // Columns -2 to 2 leave 2 on the canvas, and rows 1 to 5 leave 3 on a canvas 4 rows high.
  EXPECT_EQ(r.wLayerPixmap, 2);
  EXPECT_EQ(r.hLayerPixmap, 3);
  ASSERT_TRUE(r.LayerPixmap);
  EXPECT_EQ(r.LayerPixmap->width, 2);
  EXPECT_EQ(r.LayerPixmap->ReadPixel(1, 2), 0xFF000032u);
  EXPECT_EQ(document->ReadEnd(), "ok");
  // A mode with a key comes back unchanged from the round trip. A mode without one gives an empty
  // key, which reads as 0.
  for (int32_t k : {0, 1, 2, 3, 4, 7, 8, 11, 12, 13, 16, 17, 255})
    EXPECT_EQ(PSDBlendKeyToBlendMode(BlendModeToPSDBlendKey(k)),
              BlendModeToPSDBlendKey(k).empty() ? 0 : k);
  EXPECT_EQ(PSDBlendKeyToBlendMode("Norm"), 0);
  EXPECT_EQ(PSDBlendKeyToBlendMode("hue "), 9);
}

namespace {

// A varied byte for channel c at (x, y), so rows hold literal runs.
uint8_t Sample(int32_t c, int32_t x, int32_t y) {
  // The sum wraps at 256, and the product term breaks up the even steps. For c = 1, x = 2, y = 3
  // it is 14 + 39 + 50 + 6 = 109. The tests call it again with the same arguments to get the
  // expected pixel.
  return static_cast<uint8_t>(x * 7 + y * 13 + c * 50 + (x * y) % 11);
}

// Channel data of w x h bytes from `at`, PackBits (literal packets) or raw.
std::vector<uint8_t> ChannelOf(int32_t w, int32_t h, bool packed,
                               const std::function<uint8_t(int32_t, int32_t)>& at) {
  // The compression id comes first, 1 for PackBits and 0 for raw. The packed rows are built
  // separately before anything else is added, because the counts of all rows precede the data of
  // the first.
  TBytes t;
  t.u16(packed ? 1 : 0);
  if (!packed) {
    for (int32_t y = 0; y < h; y++)
      for (int32_t x = 0; x < w; x++) t.u8(at(x, y));
    return t.b;
  }
  std::vector<TBytes> rows(static_cast<size_t>(h));
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x += 128) {
      const int32_t n = std::min(128, w - x);
      // The header of a literal packet is its length less one, and a packet holds at most 128
      // bytes. A row of 146 becomes packets of 128 and 18 with headers 127 and 17, so its count is
      // 148.
      rows[static_cast<size_t>(y)].u8(n - 1);
      for (int32_t k = 0; k < n; k++) rows[static_cast<size_t>(y)].u8(at(x + k, y));
    }
  for (const TBytes& row : rows) t.u16(static_cast<int32_t>(row.size()));
  for (const TBytes& row : rows) t.bytes(row.b);
  return t.b;
}

}  // namespace

// Wide, tall layers go through the banded, interleaving decoder: clipped on
// three sides, a raw and PackBits mix, no transparency channel, a colour
// channel given twice (the later one wins), and the composite, all read
// alike at every processor level.
TEST_F(PSDReaderTest, WideLayersReadAlikeAtEveryLevel) {
  constexpr int32_t kW = 150, kH = 70;
  TTestLayer layer;
  layer.left = -5;
  layer.top = -3;
  layer.right = 141;
  layer.bottom = 75;
  // The layer is 146 x 78. On the 150 x 70 canvas it loses 5 columns on the left, 3 rows at the
  // top and 5 at the bottom, which leaves 141 x 70.
  const int32_t lw = layer.right - layer.left, lh = layer.bottom - layer.top;
  const auto channel = [&](int32_t c, bool packed) {
    return ChannelOf(lw, lh, packed, [c](int32_t x, int32_t y) { return Sample(c, x, y); });
  };
  // Id 0 comes first with the samples of channel 9 and again at the end with those of channel 0,
  // and the check below expects the latter.
  layer.channels = {
      {0, channel(9, true)}, {1, channel(1, false)}, {2, channel(2, true)}, {0, channel(0, true)}};
  TTestDocument d;
  d.width = kW;
  d.height = kH;
  d.layers = {layer};
  TBytes composite;
  composite.u16(1);
  std::vector<std::vector<uint8_t>> planes;
  for (int32_t c = 0; c < 3; c++)
    planes.push_back(
        ChannelOf(kW, kH, true, [c](int32_t x, int32_t y) { return Sample(c + 3, x, y); }));
  // ChannelOf gives each plane its own id and count table, while the composite has one id and then
  // the tables of all planes before any data. So the 2 id bytes are dropped, the tables of 2 * 70
  // = 140 bytes are joined, and the packed rows follow in a second pass.
  for (const auto& plane : planes)
    composite.b.insert(composite.b.end(), plane.begin() + 2, plane.begin() + 2 + 2 * kH);
  for (const auto& plane : planes)
    composite.b.insert(composite.b.end(), plane.begin() + 2 + 2 * kH, plane.end());
  d.composite = composite.b;
  const std::vector<uint8_t> bytes = d.Bytes();
  // Runs from the portable code up to the highest level this processor has. The scope object holds
  // the level for one round, so the same bytes are decoded again by each variant.
  for (int32_t level = CPU_LEVEL_PORTABLE; level <= DetectedCpuLevel(); level++) {
    TCpuLevelScope scope(level);
    // The composite may take the layer's arena: each is checked when read.
    ASSERT_EQ(Read(bytes, false), "ok") << CpuLevelName(level);
    ASSERT_EQ(document->ReadPixmap(), "ok");
    const TPixmap& p = *Record(0).LayerPixmap;
    ASSERT_EQ(p.width, 141);
    ASSERT_EQ(p.height, kH);
    int32_t wrong = 0;
    for (int32_t y = 0; y < kH; y++)
      for (int32_t x = 0; x < 141; x++) {
        // The pixmap starts at the canvas corner, which is column 5 and row 3 of the layer.
        // Differences are counted and not asserted one by one, so a broken level gives one failure
        // with its name.
        const int32_t sx = x + 5, sy = y + 3;
        const uint32_t want = 0xFF000000u | uint32_t(Sample(2, sx, sy)) << 16 |
                              uint32_t(Sample(1, sx, sy)) << 8 | Sample(0, sx, sy);
        if (p.ReadPixel(x, y) != want) wrong++;
      }
    ASSERT_EQ(document->ReadEnd(), "ok");
    for (int32_t y = 0; y < kH; y++)
      for (int32_t x = 0; x < kW; x++) {
        const uint32_t whole = 0xFF000000u | uint32_t(Sample(5, x, y)) << 16 |
                               uint32_t(Sample(4, x, y)) << 8 | Sample(3, x, y);
        if (document->ImageData.Pixmap->ReadPixel(x, y) != whole) wrong++;
      }
    EXPECT_EQ(wrong, 0) << CpuLevelName(level);
  }
}

// The import hands a tall layer to its tiles a band of tile rows at a time:
// every document pixel is the one the layer holds, across band and tile
// edges, with transparent rows left without tiles.
TEST_F(PSDTest, BandedImportPutsEveryPixelInPlace) {
  constexpr int32_t kW = 150, kH = 200;
  TTestLayer layer;
  layer.left = -3;
  layer.top = -7;
  layer.right = 140;
  layer.bottom = 190;
  const int32_t lw = layer.right - layer.left, lh = layer.bottom - layer.top;
  // Rows 107-176 of the document are transparent.
  const auto clear = [&](int32_t y) { return y + layer.top >= 107 && y + layer.top < 177; };
  const auto channel = [&](int32_t c) {
    return ChannelOf(lw, lh, true, [&, c](int32_t x, int32_t y) -> uint8_t {
      if (clear(y)) return 0;
      return c < 0 ? 255 : Sample(c, x, y);
    });
  };
  layer.channels = {{-1, channel(-1)}, {0, channel(0)}, {1, channel(1)}, {2, channel(2)}};
  TTestDocument d;
  d.width = kW;
  d.height = kH;
  d.layers = {layer};
  std::string message;
  TBoardRef b = Import(d.Bytes(), message);
  ASSERT_TRUE(b) << message;
  auto layers = Layers(*b);
  ASSERT_EQ(layers.size(), 1u);
  int32_t wrong = 0;
  for (int32_t y = 0; y < kH; y++)
    for (int32_t x = 0; x < kW; x++) {
      const int32_t sx = x - layer.left, sy = y - layer.top;
      // Stays 0 to the right of column 140, below row 190 and in the transparent band. The left
      // and top edges need no check, because the layer starts outside the canvas there.
      uint32_t want = 0;
      if (x < layer.right && y < layer.bottom && !clear(sy))
        want = 0xFF000000u | uint32_t(Sample(2, sx, sy)) << 16 | uint32_t(Sample(1, sx, sy)) << 8 |
               Sample(0, sx, sy);
      if (DocumentPixel(*b, *layers[0], x, y) != want) wrong++;
    }
  EXPECT_EQ(wrong, 0);
}

// The import leaves its layers and masks unjudged when it selects the next
// one: they must already be as compact as judging would make them (edge
// tiles, one-colour tiles, transparent bands, a mask).
TEST_F(PSDTest, ImportedLayersAndMasksNeedNoCompaction) {
  constexpr int32_t kW = 150, kH = 200;
  TTestLayer varied;
  varied.left = -3;
  varied.top = -7;
  varied.right = 140;
  varied.bottom = 190;
  const int32_t lw = varied.right - varied.left, lh = varied.bottom - varied.top;
  const auto channel = [&](int32_t c) {
    return ChannelOf(lw, lh, true, [&, c](int32_t x, int32_t y) -> uint8_t {
      // The channels give three kinds of area: layer rows 100 to 169 are fully transparent, the
      // first 70 columns have one colour, and the rest varies. With the layer's edges inside the
      // canvas, some cells are covered only in part.
      if (y >= 100 && y < 170) return 0;
      if (x < 70) return c < 0 ? 255 : 40 + c;
      return c < 0 ? 255 : Sample(c, x, y);
    });
  };
  varied.channels = {{-1, channel(-1)}, {0, channel(0)}, {1, channel(1)}, {2, channel(2)}};
  TTestLayer solid = TTestLayer::Solid(10, 20, 30, 255);
  solid.mask = MaskData(0, 0, 4, 4, 0, 28);
  solid.channels.push_back({-2, RawChannel(4, 4, 200)});
  TTestDocument d;
  d.width = kW;
  d.height = kH;
  // The varied layer stands before and after the masked one, so the check covers a layer followed
  // by another as well as the last one, which has no next layer to be selected after it.
  d.layers = {varied, solid, varied};
  std::string message;
  TBoardRef b = Import(d.Bytes(), message);
  ASSERT_TRUE(b) << message;
  auto layers = Layers(*b);
  ASSERT_EQ(layers.size(), 3u);
  ASSERT_TRUE(layers[1]->Mask);
  std::vector<TBaseBitmapLayer*> all = {layers[0].get(), layers[1].get(), layers[1]->Mask.get(),
                                        layers[2].get()};
  int32_t tiles = 0, shared = 0;
  for (TBaseBitmapLayer* layer : all) {
    // Addresses are kept, not pixels. Compaction that replaced a tile or its pixmap by an equal
    // one would still fail, since it would mean that the import had left work to do.
    std::vector<std::pair<TPixmapTile*, TPixmap*>> before;
    for (int32_t i = 0; i < layer->Columns(); i++)
      for (int32_t j = 0; j < layer->Rows(); j++) {
        TPixmapTile* tile = layer->TileAt(i, j);
        before.emplace_back(tile, tile ? tile->Pixmap.get() : nullptr);
        tiles += tile != nullptr;
        shared += tile && tile->sharedOneColorPixmap;
      }
    layer->SetOneColorPixmapsAndDeleteEmptyTiles();
    size_t k = 0;
    // Has to walk the cells in the same order as the loop that filled the list, because k is the
    // only link between the two.
    for (int32_t i = 0; i < layer->Columns(); i++)
      for (int32_t j = 0; j < layer->Rows(); j++, k++) {
        TPixmapTile* tile = layer->TileAt(i, j);
        ASSERT_EQ(tile, before[k].first) << layer->name << " " << i << "," << j;
        ASSERT_EQ(tile ? tile->Pixmap.get() : nullptr, before[k].second) << i << "," << j;
      }
  }
  // The document reaches every kind of cell.
  EXPECT_GT(shared, 0);
  EXPECT_GT(tiles, shared);
}

// A layer handed over in bands shares its one-colour pixmaps as one paste
// and its compaction would: one pixmap per colour for the whole layer, and
// none with the next layer.
TEST_F(PSDTest, ALayerPastedInBandsSharesOnePixmapPerColour) {
  constexpr int32_t kW = 150, kH = 330;
  TTestLayer layer;
  layer.right = kW;
  layer.bottom = kH;
  const auto channel = [&](int32_t c) {
    return ChannelOf(kW, kH, true, [c](int32_t, int32_t y) -> uint8_t {
      // The colour changes at row 150 and does not depend on x, so a tile on one side of that row
      // has a single colour while one that straddles it has two and is not shared.
      return c < 0 ? 255 : static_cast<uint8_t>(y < 150 ? 30 + c : 90 + c);
    });
  };
  layer.channels = {{-1, channel(-1)}, {0, channel(0)}, {1, channel(1)}, {2, channel(2)}};
  TTestDocument d;
  d.width = kW;
  d.height = kH;
  // The same layer twice, with the same two colours. Sharing across layers would therefore be
  // possible and would show in the last check.
  d.layers = {layer, layer};
  std::string message;
  TBoardRef b = Import(d.Bytes(), message);
  ASSERT_TRUE(b) << message;
  auto layers = Layers(*b);
  ASSERT_EQ(layers.size(), 2u);
  // Gathers the distinct pixmaps of the shared tiles for each layer. One made anew for each band
  // would push a set above two.
  std::set<const TPixmap*> pixmaps[2];
  int32_t shared = 0;
  for (size_t n = 0; n < 2; n++)
    for (int32_t i = 0; i < layers[n]->Columns(); i++)
      for (int32_t j = 0; j < layers[n]->Rows(); j++)
        if (TPixmapTile* tile = layers[n]->TileAt(i, j); tile && tile->sharedOneColorPixmap) {
          pixmaps[n].insert(tile->Pixmap.get());
          shared++;
        }
  EXPECT_GT(shared, 8);  // both colours reach several bands
  EXPECT_EQ(pixmaps[0].size(), 2u);
  EXPECT_EQ(pixmaps[1].size(), 2u);
  for (const TPixmap* p : pixmaps[0]) EXPECT_EQ(pixmaps[1].count(p), 0u);
}

namespace {

// Cell by cell, `b` holds what `a` holds: a tile or none, shared or not, the
// same bytes (with `samePixmap`, a shared tile the very same pixmap). Counts
// a's tiles and shared tiles.
void ExpectSameCells(const TBaseBitmapLayer& a, const TBaseBitmapLayer& b, bool samePixmap,
                     int32_t& tiles, int32_t& shared) {
  // A failed ASSERT leaves this function but not the test that called it, so the callers wrap the
  // call in ASSERT_NO_FATAL_FAILURE. The two counters are added to and not reset here.
  ASSERT_EQ(a.Columns(), b.Columns());
  ASSERT_EQ(a.Rows(), b.Rows());
  for (int32_t i = 0; i < a.Columns(); i++)
    for (int32_t j = 0; j < a.Rows(); j++) {
      TPixmapTile *p = a.TileAt(i, j), *q = b.TileAt(i, j);
      ASSERT_EQ(p == nullptr, q == nullptr) << i << "," << j;
      if (!p) continue;
      tiles++;
      shared += p->sharedOneColorPixmap;
      ASSERT_EQ(p->sharedOneColorPixmap, q->sharedOneColorPixmap) << i << "," << j;
      if (samePixmap && p->sharedOneColorPixmap) EXPECT_EQ(p->Pixmap, q->Pixmap) << i << "," << j;
      // Compares the bytes of the pixels in a row and not its whole pitch, so filler at the end of
      // a row does not matter.
      const auto bytes = static_cast<size_t>(p->Pixmap->width * BytesPerPixel(p->Pixmap->format));
      for (int32_t row = 0; row < p->Pixmap->height; row++)
        ASSERT_EQ(std::memcmp(p->Pixmap->PixelPtr(0, row), q->Pixmap->PixelPtr(0, row), bytes), 0)
            << i << "," << j << " row " << row;
    }
}

}  // namespace

// A band pasted from its planes leaves each cell as the same pixels
// interleaved and pasted compact would: no tile, a shared one-colour tile or
// a tile of its own with the same bytes, for bands that cover cells wholly or
// in part (left, right, fewer rows), and with a plane of one repeated row.
TEST_F(PSDTest, PlaneBandPasteMatchesTheInterleavedPaste) {
  TTestDocument d;
  d.width = 300;
  d.height = 260;
  d.layers = {TTestLayer::Solid(10, 20, 30, 255)};
  std::string message;
  TBoardRef b = Import(d.Bytes(), message);
  ASSERT_TRUE(b) << message;
  auto group = Group(*OnlyPanel(*b));
  struct Case {
    int32_t x, y, w, rows;
    bool opaque;  // the alpha plane one repeated row of 255
  };
  int32_t allTiles = 0, allShared = 0, allEmpty = 0;
  // The first row covers its cells from column 0 on, the next ones start or end inside a cell, and
  // two have fewer than 64 rows. The last one is drawn over the same columns as the first but with
  // the repeated alpha row.
  const Case cases[] = {{0, 0, 300, 64, false},    {-5, 64, 200, 64, false},
                        {70, 128, 150, 64, false}, {0, 192, 300, 30, false},
                        {33, 10, 129, 20, false},  {0, 64, 300, 64, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " " + std::to_string(c.w) + "x" +
                 std::to_string(c.rows) + (c.opaque ? " opaque" : ""));
    // Blocks of 64 columns: transparent (colour bytes left in), one colour,
    // a colour differing in one byte of the last pixel, varied.
    std::vector<uint8_t> planes[4];
    for (auto& plane : planes) plane.assign(static_cast<size_t>(c.w * c.rows), 0);
    for (int32_t y = 0; y < c.rows; y++)
      for (int32_t x = 0; x < c.w; x++) {
        // Blocks are counted in columns of the grid, not of the band, so they keep their place
        // when the band is shifted. With c.x = 70 the first column is 70 / 64 = 1, a one-colour
        // block. Division drops the fraction towards zero, so columns -5 to -1 join block 0.
        const int32_t block = ((x + c.x) / 64 + y / 64) % 4;
        const size_t at = static_cast<size_t>(y * c.w + x);
        // In a one-colour block this changes 91 to 9 in a single byte of the last row. A check
        // that stopped early or looked at one plane would take the cell for one colour.
        const bool last = x % 64 == 63 && y == c.rows - 1;
        for (int32_t k = 0; k < 4; k++)
          planes[k][at] = static_cast<uint8_t>(block == 0   ? (k == 3 ? 0 : x + k)
                                               : block == 1 ? 50 + k
                                               : block == 2 ? (last && k == 1 ? 9 : 90 + k)
                                                            : (x * 7 + y * 3 + k * 11) & 255);
      }
    const std::vector<uint8_t> full(static_cast<size_t>(c.w), 255);
    TPSDplaneBand band;
    for (int32_t k = 0; k < 4; k++) {
      band.plane[k] = planes[k].data();
      band.pitch[k] = c.w;
    }
    if (c.opaque) {
      band.plane[3] = full.data();
      // With a pitch of 0 each row reads the same 255s, so one row stands for the whole alpha
      // plane. The colour bytes of the transparent blocks then become visible, and those cells
      // have to get tiles.
      band.pitch[3] = 0;
    }
    band.width = c.w;
    band.rows = c.rows;
    TPixmapRef pixmap = TPixmap::Create(c.w, c.rows, PF_RGBA8888);
    // Both pastes start from the same band: this makes the pixmap for the plain one, and the other
    // reads the planes directly.
    InterleavePlaneRows(band, 0, 0, c.w, c.rows, pixmap->PixelPtr(0, 0), pixmap->pitch);
    auto plain = group->AddNewBitmapLayer(0), fromPlanes = group->AddNewBitmapLayer(0);
    // (c.x, c.y) in the grid's pixels.
    int32_t gx = 0, gy = 0;
    // Finds where the origin lies in the grid and takes it off, so that the band lands on grid
    // pixel (c.x, c.y). The two asserts confirm it, since the choice of whole and partly covered
    // cells depends on that place.
    plain->GridPlace(0, 0, gx, gy);
    const double x = c.x - gx, y = c.y - gy;
    int32_t px = 0, py = 0;
    plain->GridPlace(x, y, px, py);
    ASSERT_EQ(px, c.x);
    ASSERT_EQ(py, c.y);
    // The band first: the plain paste then finds its one-colour pixmaps
    // shared, and lets them go.
    PastePSDplaneBandAsCompactTiles(*fromPlanes, band, x, y);
    plain->CoverPastePixmapAsCompactTiles(pixmap, x, y);
    int32_t tiles = 0, shared = 0;
    // Here a shared tile has to hold the very same pixmap in both layers, not just equal bytes.
    ASSERT_NO_FATAL_FAILURE(ExpectSameCells(*plain, *fromPlanes, true, tiles, shared));
    allTiles += tiles;
    allShared += shared;
    allEmpty += plain->Columns() * plain->Rows() - tiles;
  }
  // The table reaches every outcome.
  EXPECT_GT(allShared, 0);
  EXPECT_GT(allTiles - allShared, 0);
  EXPECT_GT(allEmpty, 0);
}

// The import's mask paste leaves each cell exactly as the plain paste and the
// compaction after it would: no tile, a shared one-value tile or a tile of
// its own with the same bytes, for masks that cover cells wholly, partly or
// not at all, uniform or not, with defaults that end empty or not.
TEST_F(PSDTest, CompactMaskPasteMatchesPasteThenCompaction) {
  TTestDocument d;
  d.width = 300;
  d.height = 260;
  d.layers = {TTestLayer::Solid(10, 20, 30, 255)};
  std::string message;
  TBoardRef b = Import(d.Bytes(), message);
  ASSERT_TRUE(b) << message;
  auto layer = Layers(*b)[0];
  struct Case {
    int32_t x, y, w, h, defaultValue;
  };
  int32_t allTiles = 0, allShared = 0, allEmpty = 0;
  // The mask rectangles cover whole cells, parts of them, or more than the whole canvas. Two cases
  // have no pixels at all, so the default value alone decides: 255 ends as 0 and leaves the cells
  // empty, 0 ends as 255.
  const Case cases[] = {{0, 0, 300, 260, 0},    {-5, 3, 200, 130, 255}, {64, 64, 128, 64, 0},
                        {70, 10, 100, 90, 100}, {0, 0, 0, 0, 255},      {0, 0, 0, 0, 0},
                        {-40, -40, 500, 500, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " " + std::to_string(c.w) + "x" +
                 std::to_string(c.h) + " default " + std::to_string(c.defaultValue));
    // Stays null for the cases without a size, and both pastes have to accept that.
    TPixmapRef pixmap;
    if (c.w > 0) {
      // Blocks of one value (0, 255 and 77) beside blocks that vary.
      pixmap = TPixmap::Create(c.w, c.h, PF_A8);
      for (int32_t y = 0; y < c.h; y++)
        for (int32_t x = 0; x < c.w; x++) {
          // Blocks are counted in the mask's own pixels, so in a shifted mask they do not line up
          // with the tiles and a cell can hold parts of several. At x = 70, y = 70 the block is 1
          // + 2 = 3, one that varies.
          const int32_t block = (x / 64 + 2 * (y / 64)) % 4;
          pixmap->PixelPtr(x, y)[0] = static_cast<uint8_t>(block == 0   ? 0
                                                           : block == 1 ? 255
                                                           : block == 2 ? 77
                                                                        : (x * 7 + y) & 255);
        }
    }
    TMaskRef plain = TMask::Make(layer.get()), compact = TMask::Make(layer.get());
    // The position is given on the board, so the document's own place there is added to the case's
    // offset. This is the reference: the plain paste, then a separate compaction. The other mask
    // gets one call and no compaction after it.
    plain->PastePSDmaskPixmap(pixmap, int32_t(b->x) + c.x, int32_t(b->y) + c.y, c.defaultValue);
    plain->SetOneColorPixmapsAndDeleteEmptyTiles();
    PastePSDmaskAsCompactTiles(*compact, pixmap, int32_t(b->x) + c.x, int32_t(b->y) + c.y,
                               c.defaultValue);
    int32_t tiles = 0, shared = 0;
    // The two masks may keep separate pixmaps, so here equal bytes are enough. What has to agree
    // is how many distinct ones the shared tiles use, which is counted next.
    ASSERT_NO_FATAL_FAILURE(ExpectSameCells(*plain, *compact, false, tiles, shared));
    // The same one-value tiles share one pixmap per value in both.
    std::set<const TPixmap*> plainShared, compactShared;
    for (int32_t i = 0; i < plain->Columns(); i++)
      for (int32_t j = 0; j < plain->Rows(); j++)
        if (TPixmapTile* p = plain->TileAt(i, j); p && p->sharedOneColorPixmap) {
          plainShared.insert(p->Pixmap.get());
          // The tile in the second mask is known to exist and to be shared, because the comparison
          // above has already matched the cells one by one.
          compactShared.insert(compact->TileAt(i, j)->Pixmap.get());
        }
    EXPECT_EQ(plainShared.size(), compactShared.size());
    allTiles += tiles;
    allShared += shared;
    allEmpty += plain->Columns() * plain->Rows() - tiles;
    // Both masks are made by hand for this case, so their data is let go here before the next one.
    plain->DeleteData();
    compact->DeleteData();
  }
  // The table reaches every outcome.
  EXPECT_GT(allShared, 0);
  // Without these totals, a change to the cases could leave one kind of cell untested while the
  // comparisons still passed.
  EXPECT_GT(allTiles - allShared, 0);
  EXPECT_GT(allEmpty, 0);
}
