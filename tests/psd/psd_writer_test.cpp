// The PSD writer: its documents read back by our reader, its edge cases as
// bytes, its refusals and write errors, and seeded random documents read
// back equal on the canvas.
#include <cstring>
#include <random>

#include "document/tile_compositing.h"
#include "psd/psd_test_setup.h"

namespace {

// The pattern is set per byte, not per pixel: 7 noisy bytes, then 14 equal ones, shifted one step
// with each row. In row 0 bytes 0 to 6 are random and 7 to 20 are 0. An RGBA channel takes every
// fourth byte, so its runs are shorter. The same generator state gives the same pixmap.
TPixmapRef RandomPixmap(int32_t w, int32_t h, int32_t format, std::mt19937& random) {
  TPixmapRef p = TPixmap::Create(w, h, format);
  for (int32_t y = 0; y < h; y++) {
    uint8_t* row = p->PixelPtr(0, y);
    const int32_t bytes = w * BytesPerPixel(format);
    // Runs and noise, so both packet kinds are written.
    for (int32_t x = 0; x < bytes; x++)
      row[x] = (x / 7 + y) % 3 == 0 ? static_cast<uint8_t>(random()) : static_cast<uint8_t>(y * 3);
  }
  return p;
}

// A stream over memory that fails every write after `limit` bytes.
class TLimitedStream : public TMemoryStream {
 public:
  explicit TLimitedStream(int64_t limit) : limit_(limit) {}
  int64_t WriteRaw(const void* buffer, int64_t count) override {
    // A write is all or nothing. With a limit of 10 and the position at 8, 2 bytes still fit,
    // while 3 bytes store nothing, mark the stream failed and return 0.
    if (Position() + count > limit_) {
      MarkFailed();
      return 0;
    }
    return TMemoryStream::WriteRaw(buffer, count);
  }

 private:
  int64_t limit_;
};

// Holds the writer along with its stream, so a test can still inspect either after the document is
// finished.
struct TWritten {
  TPSDfileRef file;
  std::shared_ptr<TMemoryStream> stream;
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> bytes(static_cast<size_t>(stream->Size()));
    // The stream is shared, so although this method is const it moves the stream's position: to
    // the start, then past the last byte read.
    stream->Seek(0);
    stream->ReadBytes(bytes.data(), stream->Size());
    return bytes;
  }
};

// Writes records with their pixmaps (pairs) and the composite.
TWritten Write(int32_t w, int32_t h, int32_t mode, const std::vector<TPSDlayerRef>& records,
               const std::vector<std::pair<TPixmapRef, TPixmapRef>>& pixels,
               const TPixmapRef& composite) {
  // The calls follow the file's layout: start with the records, one WritePixmap per record in
  // record order, the end of the layers, then the composite. So `pixels` needs an entry for each
  // record, a pair of nulls for a group marker. The checks are EXPECT because gtest's ASSERT
  // macros need a function that returns void.
  TWritten out;
  out.file = TPSDfile::Make("mem.psd", w, h, mode, nullptr);
  out.file->AddResourceBlock(TPSDresolutionInfo::Make(300, 1, 1), "");
  for (const auto& r : records) out.file->AddLayer(r);
  out.stream = std::make_shared<TMemoryStream>();
  EXPECT_EQ(out.file->WriteStart(out.stream), "ok");
  for (const auto& [pixmap, mask] : pixels) EXPECT_EQ(out.file->WritePixmap(pixmap, mask), "ok");
  EXPECT_EQ(out.file->WriteLayersEnd(), "ok");
  EXPECT_EQ(out.file->WriteImageData(composite), "ok");
  return out;
}

uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
  // Big-endian, so the bytes 00 00 00 28 give 40. Each shifted byte is widened to unsigned first,
  // since a byte of 128 or more shifted by 24 would not fit a signed int. The caller must make
  // sure that four bytes exist at `at`.
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

}  // namespace

class PSDWriterTest : public PSDTest {
 protected:
  // Reads a written document back: ReadStart, every ReadPixmap (keeping a
  // copy of each layer and mask pixmap), ReadEnd.
  std::string ReadBack(const std::vector<uint8_t>& bytes) {
    reader = TPSDfile::Make("mem.psd", 0, 0, TPSDfile::RGBA, nullptr);
    // The base fixture's TearDown sets this global back to null.
    CurrentPSDfile = reader;
    layerPixmaps.clear();
    maskPixmaps.clear();
    // The first result other than "ok" is returned at once, and the pixmap lists then hold just
    // the layers read before it.
    std::string result = reader->ReadStart(StreamOf(bytes));
    if (result != "ok") return result;
    for (const auto& record : reader->LayersAndMasks.Layers.Layer) {
      result = reader->ReadPixmap();
      if (result != "ok") return result;
      // One entry is added per record, null where it has no pixmap, so both lists keep the index
      // of the record.
      layerPixmaps.push_back(record->LayerPixmap ? record->LayerPixmap->Copy() : nullptr);
      maskPixmaps.push_back(record->LayerMaskPixmap ? record->LayerMaskPixmap->Copy() : nullptr);
    }
    return reader->ReadEnd();
  }
  // Compares the whole of `a` with the part of `b` that starts at (bx, by). `b` must have the same
  // format and cover that part; its size is not checked, so a larger `b` can still match. Rows are
  // compared one by one, which leaves any padding between them out.
  static bool SamePixels(const TPixmap& a, const TPixmap& b, int32_t bx = 0, int32_t by = 0) {
    for (int32_t y = 0; y < a.height; y++)
      if (std::memcmp(a.PixelPtr(0, y), b.PixelPtr(bx, by + y),
                      static_cast<size_t>(a.width) * BytesPerPixel(a.format)) != 0)
        return false;
    return true;
  }

  TPSDfileRef reader;
  std::vector<TPixmapRef> layerPixmaps, maskPixmaps;
};

TEST_F(PSDWriterTest, LayersGroupsAndMasksReadBack) {
  std::mt19937 random(7);
  TPixmapRef a = RandomPixmap(40, 30, PF_RGBA8888, random);
  TPixmapRef b = RandomPixmap(24, 16, PF_RGBA8888, random);
  TPixmapRef mask = RandomPixmap(24, 16, PF_A8, random);
  TPixmapRef composite = RandomPixmap(40, 30, PF_RGBA8888, random);
  auto background = TPSDlayer::Make(PF_RGBA8888, 0, 0, 40, 30, 0, 0, 0, 0);
  background->SetParameters(255, 0, "norm", "Background", 0, 0);
  // The second rectangle is the mask's, here the same as the layer's; a mask width of 0, as for
  // the background, means no mask. The layer ends at (29, 23), inside the 40 x 30 canvas, so it
  // reads back uncut.
  auto masked = TPSDlayer::Make(PF_RGBA8888, 5, 7, 24, 16, 5, 7, 24, 16);
  masked->SetParameters(128, 1, BlendModeToPSDBlendKey(6), "Tone \xC3\xA9\xE2\x82\xAC", 1, 1);
  // A group is a pair of marker records around its layers: the begin marker comes first, and the
  // end marker after them carries the group's name and opacity.
  std::vector<TPSDlayerRef> records = {background, TPSDlayer::MakeBeginGroupLayer(), masked,
                                       TPSDlayer::MakeEndGroupLayer("Panel 1 - Group", 200)};
  TWritten w = Write(40, 30, TPSDfile::RGBA, records,
                     {{a, nullptr}, {nullptr, nullptr}, {b, mask}, {nullptr, nullptr}}, composite);
  ASSERT_EQ(ReadBack(w.Bytes()), "ok");
  auto& read = reader->LayersAndMasks.Layers.Layer;
  ASSERT_EQ(read.size(), 4u);
  EXPECT_TRUE(SamePixels(*a, *layerPixmaps[0]));
  EXPECT_EQ(read[1]->IsBeginGroupLayer(), 1);
  EXPECT_EQ(read[1]->layerName, "</Layer set>");
  EXPECT_EQ(read[1]->blendMode, "pass");
  EXPECT_EQ(read[1]->flags, 56);
  EXPECT_EQ(read[3]->IsEndGroupLayer(), 1);
  EXPECT_EQ(read[3]->layerName, "Panel 1 - Group");
  EXPECT_EQ(read[3]->opacity, 200);
  // A marker has no pixels, so each of its channels is just the two-byte compression word.
  for (const auto& channel : read[3]->Channel) EXPECT_EQ(channel->dataLength, 2);
  const TPSDlayer& m = *read[2];
  // The accented letter survives the round trip, but the euro sign comes back as a question mark.
  EXPECT_EQ(m.layerName, "Tone \xC3\xA9?");
  EXPECT_EQ(m.blendMode, "scrn");
  EXPECT_EQ(m.opacity, 128);
  EXPECT_EQ(m.clipping, 1);
  // The last two arguments of SetParameters, both 1, end up as the two lowest bits: 1 + 2 = 3.
  EXPECT_EQ(m.flags, 3);
  // Four 32-bit edges, the default colour, the flags and two bytes of padding: 16 + 1 + 1 + 2.
  EXPECT_EQ(m.LayerMaskInfo.length, 20);
  ASSERT_EQ(m.Channel.size(), 5u);
  // Alpha comes first, then red, green and blue; the mask's channel, -2, is there because this
  // record has a mask.
  const int32_t ids[] = {-1, 0, 1, 2, -2};
  for (size_t i = 0; i < 5; i++) EXPECT_EQ(m.Channel[i]->id, ids[i]);
  EXPECT_TRUE(SamePixels(*b, *layerPixmaps[2]));
  // The stored mask is written inverted.
  for (int32_t y = 0; y < 16; y++)
    for (int32_t x = 0; x < 24; x++)
      ASSERT_EQ(maskPixmaps[2]->ReadPixel(x, y), 255 - mask->ReadPixel(x, y));
  // The composite: RGB written, alpha not.
  for (int32_t y = 0; y < 30; y++)
    for (int32_t x = 0; x < 40; x++)
      ASSERT_EQ(reader->ImageData.Pixmap->ReadPixel(x, y),
                composite->ReadPixel(x, y) | 0xFF000000u);
  auto& resources = reader->ImageResources.ResourceBlocks;
  // Write adds the resolution block; the writer itself adds 1026, with one group id per layer
  // record, so four here.
  ASSERT_EQ(resources.size(), 2u);
  EXPECT_EQ(resources[0]->id, 1005);
  EXPECT_EQ(dynamic_cast<TPSDresolutionInfo&>(*resources[0]->Data).hDPI, 300);
  EXPECT_EQ(resources[1]->id, 1026);
  EXPECT_EQ(dynamic_cast<TPSDlayersGroupInformation&>(*resources[1]->Data).layersGroupID.size(),
            4u);
}

TEST_F(PSDWriterTest, EdgeCasesAsBytes) {
  TPixmapRef grey = TPixmap::Create(4, 2, PF_A8);
  ClearPixmap(grey, 0);
  // No layer records: layer info of length 2 (the count 0), then the
  // composite; a greyscale composite of 0 is written as 255.
  TWritten empty = Write(4, 2, TPSDfile::GREYSCALE, {}, {}, grey);
  std::vector<uint8_t> b = empty.Bytes();
  EXPECT_EQ(b[24], 0);
  EXPECT_EQ(b[25], 1);  // colour mode 1
  // The header is 26 bytes: signature 4, version 2, zeros 6, channels 2, height 4, width 4, depth
  // 2, mode 2. The 4 skipped after it are the colour mode data's length, which puts the resources'
  // length at 30.
  size_t at = 26 + 4;
  const uint32_t resources = Read32(b, at);
  at += 4 + resources;
  // 1005 (16 bytes) then 1026 with no ids: 12 + 16 + 12 + 0.
  EXPECT_EQ(resources, 40u);
  EXPECT_EQ(Read32(b, at), 6u);      // the section: the layer info's length and count
  EXPECT_EQ(Read32(b, at + 4), 2u);  // the layer info: the count
  at += 4 + 6;
  EXPECT_EQ(b[at + 1], 1);  // PackBits
  // Skips the compression word and one two-byte packed length for each of the two rows of the
  // single grey channel, to reach the first row's data.
  at += 2 + 2 * 2;
  // A PackBits run of n equal bytes is stored as 257 - n and the byte, so a row of four is 253,
  // 255.
  EXPECT_EQ(b[at], 257 - 4);
  EXPECT_EQ(b[at + 1], 255);

  // Names of 3, 4 and 0 characters take 4, 8 and 4 bytes; an odd layer
  // info gets a counted zero byte.
  for (const auto& [name, bytes] :
       std::vector<std::pair<std::string, uint32_t>>{{"abc", 4}, {"abcd", 8}, {"", 4}}) {
    // A marker record keeps the sums simple: four channels of two bytes and no pixel data.
    auto record = TPSDlayer::MakeBeginGroupLayer();
    record->layerName = name;
    std::vector<uint8_t> doc = Write(4, 2, TPSDfile::RGBA, {record}, {{nullptr, nullptr}},
                                     TPixmap::Create(4, 2, PF_RGBA8888))
                                   .Bytes();
    // Record: 18 + 4 x 6 + 16, extra: mask 4, ranges 4, name, lsct block 16.
    const size_t info = 26 + 4 + 4 + Read32(doc, 30) + 4;
    // From the layer info's length: 4 for that length, 2 for the count, 18 for the rectangle and
    // channel count, 24 for four channel entries, and 12 for signature, blend key and four single
    // bytes. The extra data's length follows.
    const uint32_t extra = Read32(doc, info + 4 + 2 + 18 + 24 + 12);
    EXPECT_EQ(extra, 8 + bytes + 16) << name;
    const uint32_t infoLength = Read32(doc, info);
    EXPECT_EQ(infoLength % 2, 0u);
    // For "abc" the extra data is 8 + 4 + 16 = 28, so the layer info is 2 + 18 + 24 + 16 + 28 + 8
    // = 96. The three names give 28, 32 and 28, all even, so the last term adds 0 here.
    EXPECT_EQ(infoLength, 2 + 18 + 24 + 16 + extra + 4 * 2 + (extra % 2));
  }
  EXPECT_EQ(BlendModeToPSDBlendKey(4), "lddg");
  // A mode without a key gives an empty string, and the unit 7 below gives 0.
  EXPECT_EQ(BlendModeToPSDBlendKey(2), "");
  EXPECT_EQ(BoardUnitToPSDUnit(2), 1);
  EXPECT_EQ(BoardUnitToPSDUnit(0), 3);
  EXPECT_EQ(BoardUnitToPSDUnit(7), 0);
}

TEST_F(PSDWriterTest, RefusalsAndWriteErrors) {
  // PSD allows at most 30000 pixels a side, so this width is one too many.
  auto big = TPSDfile::Make("big.psd", 30001, 10, TPSDfile::RGBA, nullptr);
  EXPECT_EQ(big->WriteStart(std::make_shared<TMemoryStream>()), "TPSDfile/Write size error!");

  auto record = TPSDlayer::Make(PF_RGBA8888, 0, 0, 8, 8, 0, 0, 8, 8);
  record->SetParameters(255, 0, "norm", "L", 0, 0);
  auto file = TPSDfile::Make("sized.psd", 8, 8, TPSDfile::RGBA, nullptr);
  file->AddLayer(record);
  ASSERT_EQ(file->WriteStart(std::make_shared<TMemoryStream>()), "ok");
  // The pixmap is one row short of the 8 rows its record announces.
  EXPECT_EQ(file->WritePixmap(TPixmap::Create(8, 7, PF_RGBA8888), nullptr),
            "TPSDfile/WritePixmap size error!");

  // A limit of 10 ends inside the 26-byte header; the larger ones let the header through and cut a
  // later write.
  for (int64_t limit : {10, 200, 400}) {
    auto cut = TPSDfile::Make("cut.psd", 8, 8, TPSDfile::RGBA, nullptr);
    auto r = TPSDlayer::Make(PF_RGBA8888, 0, 0, 8, 8, 0, 0, 0, 0);
    r->SetParameters(255, 0, "norm", "L", 0, 0);
    cut->AddLayer(r);
    std::mt19937 random(1);
    std::string result = cut->WriteStart(std::make_shared<TLimitedStream>(limit));
    // Each step runs only if the one before succeeded, so `result` keeps the first error, and the
    // message must be the same whichever call meets it.
    if (result == "ok") result = cut->WritePixmap(RandomPixmap(8, 8, PF_RGBA8888, random), nullptr);
    if (result == "ok") result = cut->WriteLayersEnd();
    if (result == "ok") result = cut->WriteImageData(TPixmap::Create(8, 8, PF_RGBA8888));
    EXPECT_EQ(result, "TPSDfile/Write fileName:cut.psd write error!") << limit;
  }
}

// Seeded random documents: layers partly outside the canvas, masks, odd
// names, groups; every layer reads back equal to what was written, clipped
// to the canvas.
TEST_F(PSDWriterTest, RandomDocumentsReadBackEqualOnTheCanvas) {
  for (uint32_t seed = 1; seed <= 12; seed++) {
    // Adds the seed to every failure message below, so a failing document can be built again.
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto pick = [&](int32_t lo, int32_t hi) {
      // Both bounds are included.
      return std::uniform_int_distribution<int32_t>(lo, hi)(random);
    };
    const int32_t w = pick(1, 90), h = pick(1, 70);
    std::vector<TPSDlayerRef> records;
    std::vector<std::pair<TPixmapRef, TPixmapRef>> pixels;
    const int32_t n = pick(0, 6);
    for (int32_t i = 0; i < n; i++) {
      if (pick(0, 3) == 0) {
        records.push_back(TPSDlayer::MakeBeginGroupLayer());
        // An empty pair keeps `pixels` in step with `records`, which the checks below index
        // together.
        pixels.push_back({});
        continue;
      }
      // A layer may lie wholly off the canvas: at x = w it starts just past the right edge, and at
      // x = -30 with a width of 30 it ends just before the left one.
      const int32_t lw = pick(1, 60), lh = pick(1, 60), x = pick(-30, w), y = pick(-30, h);
      const bool withMask = pick(0, 1) == 1;
      auto record = TPSDlayer::Make(PF_RGBA8888, x, y, lw, lh, x, y, withMask ? lw : 0, lh);
      std::string name;
      // Up to 300 characters, to go past the 255 that a one-byte length can state.
      for (int32_t k = pick(0, 300); k > 0; k--) name.push_back(static_cast<char>(pick(32, 126)));
      // The checks compare with the values kept in the record, so the order in which these
      // arguments are drawn does not matter.
      record->SetParameters(pick(0, 255), pick(0, 1), BlendModeToPSDBlendKey(pick(0, 1)), name,
                            pick(0, 1), pick(0, 1));
      records.push_back(record);
      pixels.push_back({RandomPixmap(lw, lh, PF_RGBA8888, random),
                        withMask ? RandomPixmap(lw, lh, PF_A8, random) : nullptr});
    }
    std::vector<uint8_t> bytes =
        Write(w, h, TPSDfile::RGBA, records, pixels, RandomPixmap(w, h, PF_RGBA8888, random))
            .Bytes();
    ASSERT_EQ(ReadBack(bytes), "ok");
    for (size_t i = 0; i < records.size(); i++) {
      const TPSDlayer& r = *reader->LayersAndMasks.Layers.Layer[i];
      EXPECT_EQ(r.layerName, records[i]->layerName.substr(0, 255));
      EXPECT_EQ(r.opacity, records[i]->opacity);
      EXPECT_EQ(r.flags, records[i]->flags);
      const TPixmapRef& written = pixels[i].first;
      if (!written) continue;
      // Nothing of this layer lies on the canvas, so the reader must leave it without a pixmap.
      if (r.wLayerPixmap == 0) {
        EXPECT_FALSE(layerPixmaps[i]);
        continue;
      }
      ASSERT_TRUE(layerPixmaps[i]);
      // The reader keeps only the part on the canvas, so the written pixmap is cut the same way. A
      // layer 30 wide at x = -10 is kept from canvas column 0, which is its own column 0 - (-10) =
      // 10, for 20 columns.
      TPixmapRef expected = written->Window(r.xLayerPixmap - r.xLeft, r.yLayerPixmap - r.yTop,
                                            r.wLayerPixmap, r.hLayerPixmap);
      EXPECT_TRUE(SamePixels(*expected, *layerPixmaps[i]));
      if (pixels[i].second) {
        ASSERT_TRUE(maskPixmaps[i]);
        // The mask was given the layer's rectangle, so the layer's corner serves as its origin
        // too; the values come back inverted.
        for (int32_t y = 0; y < r.hLayerMaskPixmap; y++)
          for (int32_t x = 0; x < r.wLayerMaskPixmap; x++)
            ASSERT_EQ(maskPixmaps[i]->ReadPixel(x, y),
                      255 - pixels[i].second->ReadPixel(x + r.xLayerMaskPixmap - r.xLeft,
                                                        y + r.yLayerMaskPixmap - r.yTop));
      }
    }
  }
}

// A clipped layer written by our writer imports clipped and, once the
// group's clipping is linked (the shell's hook), composites as a clipping
// group: the clipped layer shows only where its base has pixels.
TEST_F(PSDWriterTest, AClippedLayerImportsAsAClippingGroup) {
  // Must be set before the import, which is expected to return with the links already made.
  UpdateLayersClippingHook = [](TSuperLayersGroup* group) {
    std::shared_ptr<TSuperBitmapLayer> base;
    for (const auto& e : *group->Layers) {
      auto layer = std::dynamic_pointer_cast<TSuperBitmapLayer>(e);
      if (!layer) continue;
      // `base` is the nearest unclipped bitmap layer so far, so several clipped layers in a row
      // share one base. A clipped layer with no base before it takes the other branch: it loses
      // its link and becomes the base itself.
      if (layer->clippedTransparency == 1 && base) {
        layer->ClippingLayer = base;
      } else {
        layer->ClippingLayer.reset();
        base = layer;
      }
    }
  };
  TPixmapRef base = TPixmap::Create(8, 8, PF_RGBA8888);
  ClearRGBAPixmap(base, 0);
  for (int32_t y = 0; y < 4; y++)
    for (int32_t x = 0; x < 8; x++) base->WritePixel(x, y, 0xFF0000FFu);  // red top half
  TPixmapRef top = TPixmap::Create(8, 8, PF_RGBA8888);
  ClearRGBAPixmap(top, 0xFF00FF00u);  // green everywhere
  auto baseRecord = TPSDlayer::Make(PF_RGBA8888, 0, 0, 8, 8, 0, 0, 0, 0);
  baseRecord->SetParameters(255, 0, "norm", "Base", 0, 0);
  auto clippedRecord = TPSDlayer::Make(PF_RGBA8888, 0, 0, 8, 8, 0, 0, 0, 0);
  clippedRecord->SetParameters(255, 1, "norm", "Clipped", 0, 0);
  std::vector<uint8_t> bytes = Write(8, 8, TPSDfile::RGBA, {baseRecord, clippedRecord},
                                     {{base, nullptr}, {top, nullptr}}, base)
                                   .Bytes();
  std::string message;
  TBoardRef b = Import(bytes, message);
  ASSERT_TRUE(b) << message;
  auto layers = Layers(*b);
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[1]->clippedTransparency, 1);
  EXPECT_EQ(layers[1]->ClippingLayer.lock(), layers[0]);
  // The base is transparent here; DocumentPixel also gives 0 where a layer has no tile.
  EXPECT_EQ(DocumentPixel(*b, *layers[0], 2, 6), 0u);
  EXPECT_EQ(DocumentPixel(*b, *layers[0], 2, 1), 0xFF0000FFu);
  // The clipped layer keeps its own green pixels outside the base: clipping takes effect in
  // compositing, not in the stored pixels.
  EXPECT_EQ(DocumentPixel(*b, *layers[1], 2, 6), 0xFF00FF00u);
  auto panel = OnlyPanel(*b);
  // The bitmap grid's origin in document pixels, by the same sum as in DocumentPixel.
  const int32_t gx = static_cast<int32_t>((panel->xBitmapGridFloat - b->x) / b->scale);
  const int32_t gy = static_cast<int32_t>((panel->yBitmapGridFloat - b->y) / b->scale);
  // The composite pixel at a document pixel.
  auto composite = [&](int32_t dx, int32_t dy) {
    // The division rounds toward zero, so the pixel must not lie left of or above the grid's
    // origin.
    const int32_t column = (dx - gx) / 64, row = (dy - gy) / 64;
    TPixmapRef tile = TPixmap::Create(64, 64, PF_RGBA8888);
    // The buffer's fill mark is put back after the call, so repeated composites do not use it up.
    const int64_t mark = TileCompositeBuffer->used;
    CompositeTile(panel.get(), column, row, tile, 0, BlendTransparentFunc, 64);
    TileCompositeBuffer->used = mark;
    return tile->ReadPixel(dx - gx - column * 64, dy - gy - row * 64);
  };
  EXPECT_EQ(composite(2, 1), 0xFF00FF00u);  // green over the base
  // Only alpha is checked, since the colour of a fully transparent pixel has no meaning.
  EXPECT_EQ(composite(2, 6) >> 24, 0u);     // nothing where the base has none
}
