/*
 * Checks the run-length codecs, the saved bitmap record, the pack of several records and the byte
 * mask format, largely by writing to a memory stream, rewinding it and loading it back. The codec
 * tests work on plain arrays with guard values behind the row, so a write past the end shows up.
 * Broken input is built by hand, by overwriting fields of a good stream or from fixture files, and
 * the exact text left in LoadErrorMessage is compared. That string outlives a load, so the fixture
 * empties it before each test. A save leaves the stream at its end, so it has to be rewound before
 * a reader is put on it.
 */
#include "document/saved_bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "document/byte_mask_loader.h"
#include "document/packbits.h"
#include "foundation/run_log.h"
#include "support/read_file.h"

namespace {

// Builds a repeatable test image. Groups of three pixels get the byte 7 where group number plus
// row divides by four, so the groups shift by one from row to row: pixels 0 to 2 in row 0, pixels
// 9 to 11 in row 1. The loop writes width times bytes per pixel and leaves row padding at the 0xA5
// fill.
TPixmapRef Pattern(int32_t w, int32_t h, int32_t format, uint32_t seed) {
  TPixmapRef p = TPixmap::Create(w, h, format);
  p->ClearPixels(0xA5A5A5A5u);  // padding bytes must not matter
  int bpp = format == PF_A8 ? 1 : 4;
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w * bpp; x++) {
      // Runs and noise mixed, so both packet kinds occur.
      uint32_t v = (x / (bpp * 3) + y) % 4 == 0
                       ? 7u
                       : (seed * 2654435761u + static_cast<uint32_t>(x * 31 + y * 17)) >> 24;
      p->PixelPtr(0, y)[x] = static_cast<uint8_t>(v);
    }
  return p;
}

// Compares row by row through PixelPtr, and just the bytes that hold pixels. A window into a
// larger pixmap and a freshly loaded copy can therefore be equal although their pitch and padding
// differ.
bool SamePixels(const TPixmap& a, const TPixmap& b) {
  if (a.width != b.width || a.height != b.height || a.format != b.format) return false;
  int bpp = a.format == PF_A8 ? 1 : 4;
  for (int32_t y = 0; y < a.height; y++)
    if (std::memcmp(a.PixelPtr(0, y), b.PixelPtr(0, y), static_cast<size_t>(a.width * bpp)) != 0)
      return false;
  return true;
}

class SavedBitmapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitBitmapCodecGlobals();
    DebugLinesOff = 1;
    LoadErrorMessage.clear();
  }
};

}  // namespace

// A byte run is coded as 257 minus its length and a copy as its length minus one. Of 130 nines the
// first 128 make the longest run, 257 - 128 = 129, and the two left over go out as a copy packet
// with code 1, giving five bytes in all.
TEST(PackBits, SpecifiedEncodings) {
  uint8_t run[130];
  std::memset(run, 9, sizeof run);
  uint8_t out[200];
  int32_t length;
  PackBitsEncode(run, 130, out, length);
  ASSERT_EQ(length, 5);
  EXPECT_EQ(out[0], 129);
  EXPECT_EQ(out[1], 9);
  EXPECT_EQ(out[2], 1);
  EXPECT_EQ(out[3], 9);
  EXPECT_EQ(out[4], 9);
  const uint8_t small[3] = {1, 2, 2};
  PackBitsEncode(small, 3, out, length);
  // A repeat of two does not end a copy packet: 1, 2, 2 becomes a single copy of three, code 2.
  EXPECT_EQ(std::vector<uint8_t>(out, out + length), (std::vector<uint8_t>{2, 1, 2, 2}));
  // The three bounds equal n + n / 128 + 1, so even an empty row needs room for one byte.
  EXPECT_EQ(PackBitsMaxLength(0), 1);
  EXPECT_EQ(PackBitsMaxLength(128), 130);
  EXPECT_EQ(PackBitsMaxLength(129), 131);
}

TEST(PackBits, DecoderSkips128AndNeverOverflowsTheRow) {
  DebugLinesOff = 1;
  const uint8_t coded[] = {128, 1, 5, 6, 254, 7};
  uint8_t row[6] = {0};
  // Code 128 is passed over, 1 copies the two bytes 5 and 6, and 254 repeats 7 for 257 - 254 = 3
  // places. That fills the five bytes allowed, and the sixth must stay 0.
  PackBitsDecode(coded, sizeof coded, row, 5);
  EXPECT_EQ(std::vector<uint8_t>(row, row + 6), (std::vector<uint8_t>{5, 6, 7, 7, 7, 0}));
  // A run that does not fit is dropped and the next packet starts at the same place.
  const uint8_t overRun[] = {1, 5, 6, 253, 7};
  uint8_t runRow[6] = {0};
  // 253 asks for four sevens after two bytes are already out, and 2 + 4 is more than 5.
  PackBitsDecode(overRun, sizeof overRun, runRow, 5);
  EXPECT_EQ(std::vector<uint8_t>(runRow, runRow + 6), (std::vector<uint8_t>{5, 6, 0, 0, 0, 0}));
  // A copy that does not fit copies what fits, then decoding goes on from the
  // packet's first data byte at the same output position.
  const uint8_t tooLong[] = {4, 1, 2, 3, 4, 5};
  uint8_t shortRow[4] = {0};
  // Code 4 first copies 1, 2, 3 and leaves the output position at 0. Decoding resumes at the byte
  // 1, which copies 2 and 3, and then at 4, which has one data byte and one free place left and
  // puts 5 there.
  PackBitsDecode(tooLong, sizeof tooLong, shortRow, 3);
  EXPECT_EQ(std::vector<uint8_t>(shortRow, shortRow + 4), (std::vector<uint8_t>{2, 3, 5, 0}));
  // Random bytes as coded data: the row is never overrun.
  uint8_t noise[64], target[17];
  for (int i = 0; i < 64; i++) noise[i] = static_cast<uint8_t>(i * 97 + 13);
  // The target has one byte more than the decoder is told about; its 0xEE fill is the guard.
  std::memset(target, 0xEE, sizeof target);
  PackBitsDecode(noise, 64, target, 16);
  EXPECT_EQ(target[16], 0xEE);
  // The strict form, for rows whose length the file states, takes only a row
  // that fills exactly: one that decodes short is refused.
  struct TRow {
    const char* what;
    std::vector<uint8_t> coded;
    bool whole;
  } rows[] = {
      {"exact, a trailing 128 aside", {128, 1, 5, 6, 254, 7, 128}, true},
      {"one byte short", {1, 5, 6, 255, 7}, false},
      {"the copy's bytes cut", {4, 1, 2}, false},
      {"the run's value cut", {1, 5, 6, 254}, false},
      {"past the row's end", {1, 5, 6, 253, 7}, false},
  };
  // Short rows come from packets that add up to too little, 2 + 2 = 4 of 5 bytes, or from data
  // that ends inside a packet. Refused rows must leave the 16 guard bytes alone just as accepted
  // ones do.
  for (const TRow& r : rows) {
    std::vector<uint8_t> row(5 + 16, 0xEE);
    EXPECT_EQ(
        PackBitsDecodeRow(r.coded.data(), static_cast<int32_t>(r.coded.size()), row.data(), 5),
        r.whole)
        << r.what;
    EXPECT_EQ(std::count(row.begin() + 5, row.end(), 0xEE), 16) << r.what;
  }
}

// In the int form a run is stored as its negative length and a copy as its plain length, without
// the offset of one that the byte form has. The row becomes -4 1, then 3 with 2 3 3, then -3 4,
// then 1 5.
TEST(PackBits, IntsRoundTrip) {
  std::vector<uint32_t> row{1, 1, 1, 1, 2, 3, 3, 4, 4, 4, 5};
  std::vector<int32_t> coded(row.size() * 2);
  int32_t units;
  PackIntsEncode(row.data(), static_cast<int32_t>(row.size()), coded.data(), units);
  EXPECT_EQ(coded[0], -4);
  EXPECT_EQ(coded[2], 3);  // 2, 3, 3 form a copy packet
  std::vector<uint32_t> back(row.size());
  PackIntsDecode(coded.data(), units, back.data(), static_cast<int32_t>(back.size()));
  EXPECT_EQ(back, row);
}

TEST(PackBits, CountsNear2To31NeverWrapPastTheRow) {
  DebugLinesOff = 1;
  // After one pixel, a run or a copy of 2^31 - 1 units: the position plus the
  // count does not fit an int32, and must not pass for "fits the row".
  struct TCase {
    const char* what;
    std::vector<int32_t> coded;
    std::vector<uint32_t> row;
  } cases[] = {
      {"run", {1, 0x11, -INT32_MAX, 0x22}, {0x11, 0xEE, 0xEE, 0xEE}},
      {"run of INT32_MIN", {1, 0x11, INT32_MIN, 0x22}, {0x11, 0xEE, 0xEE, 0xEE}},
      // A copy copies what fits; decoding goes on from its first data unit (0: skipped).
      {"copy", {1, 0x11, INT32_MAX, 0, 0}, {0x11, 0, 0, 0xEE}},
  };
  for (const TCase& c : cases) {
    std::vector<uint32_t> row(4 + 64, 0xEE);  // the row and a guard behind it
    // With one pixel out, 1 + (2^31 - 1) would wrap to a negative int32 and compare as less than
    // 4. INT32_MIN is a case of its own because its negation does not fit an int32 either. The
    // copy case has two data units left, so it writes two zeros and the last pixel keeps 0xEE.
    PackIntsDecode(c.coded.data(), static_cast<int32_t>(c.coded.size()), row.data(), 4);
    EXPECT_EQ(std::vector<uint32_t>(row.begin(), row.begin() + 4), c.row) << c.what;
    EXPECT_EQ(std::count(row.begin() + 4, row.end(), 0xEEu), 64) << c.what;
  }
}

TEST_F(SavedBitmapTest, OneColourTileCodesEveryRowAsOneRun) {
  TPixmapRef tile = TPixmap::Create(64, 64, PF_RGBA8888);
  tile->ClearPixels(0x80402010u);
  auto stream = std::make_shared<TMemoryStream>();
  TSDbitmap record;
  ASSERT_TRUE(record.SaveRLE(*stream, *tile, 3, 4));
  // The header is 19 bytes, followed by a two-byte length for each of the 64 rows and then the
  // coded rows. Each row is one run of two ints, 8 bytes, so the total is 19 + 128 + 512 = 659.
  EXPECT_EQ(stream->Size(), 19 + 64 * 2 + 64 * 8);
  stream->Seek(19);
  // Row lengths count ints for this format, not bytes: 2 stands for the 8 bytes of a row.
  EXPECT_EQ(stream->ReadShort(), 2);
  stream->Seek(19 + 128);
  EXPECT_EQ(stream->ReadInt(), -64);
  EXPECT_EQ(static_cast<uint32_t>(stream->ReadInt()), 0x80402010u);
}

// Widths of 1, 5 and 7 give one-byte rows that are no multiple of four, where mixing up width and
// pitch would shift the pixels. All three codecs share one pack, so a record that reads too much
// or too little also spoils the ones after it.
TEST_F(SavedBitmapTest, PacksRoundTripEveryCodecForOddWidths) {
  for (int32_t format : {PF_A8, PF_RGBA8888}) {
    for (int32_t width : {1, 5, 7, 64}) {
      TPixmapRef source = Pattern(width, 6, format, static_cast<uint32_t>(width));
      auto stream = std::make_shared<TMemoryStream>();
      TSDbitmapsPack pack;
      ASSERT_TRUE(pack.BeginSave(*stream));
      ASSERT_TRUE(pack.SaveBitmapUncompressed(*stream, *source, 1, 2));
      ASSERT_TRUE(pack.SaveBitmapRLE(*stream, *source, 3, 4));
      ASSERT_TRUE(pack.SaveBitmapZLIB(*stream, *source, 5, 6));
      ASSERT_TRUE(pack.EndSave(*stream));
      stream->Seek(0);
      TChunkReader reader(*stream, "Load Bitmap layer");
      TSDbitmapsPack loaded;
      ASSERT_EQ(loaded.Load(reader, nullptr), 1) << LoadErrorMessage;
      ASSERT_EQ(loaded.Bitmaps.size(), 3u);
      for (int i = 0; i < 3; i++) {
        EXPECT_TRUE(SamePixels(*source, *loaded.Bitmaps[i]->Pixmap))
            << "format " << format << " width " << width << " codec " << i;
        // Each record was saved with its own position, (1, 2), (3, 4) and (5, 6), which shows that
        // the order is kept and no position is taken from a neighbour.
        EXPECT_EQ(loaded.Bitmaps[i]->xt, 1 + 2 * i);
        EXPECT_EQ(loaded.Bitmaps[i]->yt, 2 + 2 * i);
      }
    }
  }
}

TEST_F(SavedBitmapTest, WindowedPixmapKeepsItsRows) {
  TPixmapRef big = Pattern(20, 10, PF_A8, 5);
  TPixmapRef window = big->Window(3, 2, 9, 5);  // pitch of the big pixmap
  auto stream = std::make_shared<TMemoryStream>();
  TSDbitmap record;
  ASSERT_TRUE(record.SaveRLE(*stream, *window, 0, 0));
  stream->Seek(0);
  TChunkReader reader(*stream, "Load mask");
  TSDbitmap back;
  ASSERT_TRUE(back.Load(reader, {}));
  EXPECT_TRUE(SamePixels(*window, *back.Pixmap));
  // A window whose rows are longer than any record may hold is refused by
  // the writer too, instead of being written as a record that cannot load.
  TPixmapRef wide = TPixmap::Create(MaxSavedBitmapPitch + 4, 2, PF_A8);
  // The pixels must really have been allocated, or the refusals below could have another cause.
  ASSERT_TRUE(wide->pixels);
  TPixmapRef narrow = wide->Window(0, 0, 8, 2);
  auto refused = std::make_shared<TMemoryStream>();
  EXPECT_FALSE(TSDbitmap().SaveRLE(*refused, *narrow, 0, 0));
  EXPECT_FALSE(TSDbitmap().SaveUncompressed(*refused, *narrow, 0, 0));
}

namespace {
// A record header with the given fields, then `extra` bytes.
std::shared_ptr<TMemoryStream> Header(int32_t h, int32_t w, int32_t pitch, int32_t format,
                                      int32_t compression, const std::vector<uint8_t>& extra = {}) {
  // The fields must be written in this order and width: 4 + 2 + 2 + 4 + 2 + 2 + 2 + 1 = 19 bytes,
  // height before width. The stream comes back rewound, ready for a reader.
  auto s = std::make_shared<TMemoryStream>();
  s->WriteChars("pixm");
  s->WriteShort(h);
  s->WriteShort(w);
  s->WriteInt(pitch);
  s->WriteShort(format);
  s->WriteShort(0);
  s->WriteShort(0);
  s->WriteByte(compression);
  s->WriteBytes(extra.data(), static_cast<int64_t>(extra.size()));
  s->Seek(0);
  return s;
}
}  // namespace

TEST_F(SavedBitmapTest, HostileRecordsFailWithTheirMessage) {
  struct TCase {
    std::shared_ptr<TMemoryStream> stream;
    const char* message;
  } cases[] = {
      {Header(4, 16385, 16388, PF_A8, 0), "Bitmap dimensions too big!"},
      {Header(4, 4, 16, 5, 0), "Format error:5"},
      {Header(2, 2, 8, PF_RGBA8888, 7, std::vector<uint8_t>(16)), "Compression error:7"},
      {Header(2, 4, 3, PF_A8, 0, std::vector<uint8_t>(8)), "Bitmap pitch error:3"},
      {Header(8192, 8192, 32768, PF_RGBA8888, 0), "Load layer error! Unexpected end of data"},
      {Header(2, 2, 8, PF_RGBA8888, 1, {0xFF, 0x7F, 0, 0}), "Bitmap row length error:32767"},
      {Header(1, 4, 4, PF_A8, 2, {3, 0, 1, 2, 3}),
       "Load layer error! ZLIB data error in bitmap row 0"},
  };
  // Each record has one thing wrong and is otherwise plausible, so the message shows which check
  // stopped it. Code 7 comes with its full 16 bytes of pixels, and 8192 by 8192 has a correct
  // pitch of 4 * 8192 but none of its 256 MB of data. The bytes FF 7F are a little-endian row
  // length of 32767 for a row of two pixels.
  for (auto& c : cases) {
    LoadErrorMessage.clear();
    TChunkReader reader(*c.stream, "Load layer");
    TSDbitmap record;
    EXPECT_EQ(record.Load(reader, {}), nullptr);
    EXPECT_EQ(LoadErrorMessage, c.message);
  }
  // The stream ends right after the signature, so the signature has to be judged before the rest
  // of the header is missed.
  auto s = std::make_shared<TMemoryStream>();
  s->WriteChars("pxxm");
  s->Seek(0);
  TChunkReader reader(*s, "Load layer");
  TSDbitmap record;
  EXPECT_EQ(record.Load(reader, {}), nullptr);
  EXPECT_EQ(LoadErrorMessage, "Signature error:pxxm");
}

TEST_F(SavedBitmapTest, BadRecordFilesLoadSafelyOrFailWithTheirMessage) {
  // Hostile records kept as files; an empty message means the record loads,
  // its first row decoded as far as the data allows.
  struct TCase {
    const char* file;
    const char* message;
    std::vector<uint32_t> firstRow;
  } cases[] = {
      {"run_count_overflow.pixm", "", {0x11, 0, 0, 0}},
      {"copy_count_overflow.pixm", "", {0x11, 0, 0, 0}},
      // Found by fuzzing: rows of width 0 copied from a null row buffer.
      {"zero_width_rle.pixm", "", {}},
  };
  for (const TCase& c : cases) {
    LoadErrorMessage.clear();
    std::string path = QUILLORA_FIXTURES_DIR "/document/bad/";
    const std::string bytes = ReadAll(path += c.file);
    TMemoryStream stream(reinterpret_cast<const uint8_t*>(bytes.data()),
                         static_cast<int64_t>(bytes.size()));
    TChunkReader reader(stream, "Load layer");
    TSDbitmap record;
    TSDbitmap* loaded = record.Load(reader, {});
    EXPECT_EQ(LoadErrorMessage, c.message) << c.file;
    // A record expected to fail has no pixmap to look at, so the row comparison below is for the
    // loading ones.
    if (*c.message) {
      EXPECT_EQ(loaded, nullptr) << c.file;
      continue;
    }
    ASSERT_NE(loaded, nullptr) << c.file;
    const auto* row = reinterpret_cast<const uint32_t*>(record.Pixmap->PixelPtr(0, 0));
    // For the record of width 0 this compares two empty vectors; no pixel is read.
    EXPECT_EQ(std::vector<uint32_t>(row, row + c.firstRow.size()), c.firstRow) << c.file;
  }
}

TEST_F(SavedBitmapTest, PackSizeAndCountAreChecked) {
  TPixmapRef source = Pattern(4, 4, PF_A8, 1);
  auto stream = std::make_shared<TMemoryStream>();
  TSDbitmapsPack pack;
  pack.BeginSave(*stream);
  pack.SaveBitmapRLE(*stream, *source, 0, 0);
  pack.EndSave(*stream);
  stream->Seek(0);
  // The first int of a pack is its total size. Writing over it leaves the stream's length as it
  // was, so the stated size is 4 more than what gets read.
  stream->WriteInt(static_cast<int32_t>(stream->Size()) + 4);
  stream->Seek(0);
  {
    TChunkReader reader(*stream, "Load layer");
    TSDbitmapsPack loaded;
    EXPECT_EQ(loaded.Load(reader, nullptr), -1);
    EXPECT_EQ(LoadErrorMessage,
              "TDSbitmapsPack/Load error! Read size:" + std::to_string(stream->Size()) +
                  " Saved size:" + std::to_string(stream->Size() + 4));
  }
  stream->Seek(4);
  // The second int is the number of records. The size field is still 4 too high here, yet the
  // message is about the end of data: the impossible count stops the load before the sizes are
  // compared.
  stream->WriteInt(1 << 28);
  stream->Seek(0);
  LoadErrorMessage.clear();
  TChunkReader reader(*stream, "Load layer");
  TSDbitmapsPack loaded;
  EXPECT_EQ(loaded.Load(reader, nullptr), -1);
  EXPECT_EQ(LoadErrorMessage, "Load layer error! Unexpected end of data");
}

TEST_F(SavedBitmapTest, RecordFromMemory) {
  TPixmapRef source = Pattern(9, 5, PF_RGBA8888, 3);
  auto stream = std::make_shared<TMemoryStream>();
  TSDbitmap record;
  ASSERT_TRUE(record.SaveRLE(*stream, *source, 0, 0));
  TPixmapRef target = TPixmap::Create(9, 5, PF_RGBA8888);
  target->ClearPixels(0);
  ASSERT_TRUE(DecodeRLEPixmapFromMemory(stream->Bank()->Buf(), stream->Size(), target));
  EXPECT_TRUE(SamePixels(*source, *target));
  // 40 bytes hold the header, the five row lengths and 11 bytes of coded rows, while five rows of
  // at least one packet, 8 bytes each, need 40 for the rows alone.
  EXPECT_FALSE(DecodeRLEPixmapFromMemory(stream->Bank()->Buf(), 40, target));
  // Rows of length zero decode to cleared rows (nothing is copied for them).
  std::vector<uint8_t> empty(19 + 2 * 5, 0);
  // The header bytes are zero as well, without a signature or a size, so the rows are laid out by
  // the target's own dimensions.
  ASSERT_TRUE(DecodeRLEPixmapFromMemory(empty.data(), static_cast<int64_t>(empty.size()), target));
  // The last pixel still held image data from the decode above, so reading 0 shows that the rows
  // were cleared and not just left.
  EXPECT_EQ(target->ReadPixel(8, 4), 0u);
}

// The format stores where the non-zero stretches are and not their values, which is why 3 and 9
// both come back as 255.
TEST_F(SavedBitmapTest, ByteMaskRoundTripMakesSegments255) {
  TByteMaskRows rows{{0, 3, 3, 0, 9}, {0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}};
  auto stream = std::make_shared<TMemoryStream>();
  ASSERT_TRUE(ByteMaskLoader->SaveMask(*stream, rows));
  EXPECT_EQ(ByteMaskLoader->MaskLineFills[0].Segments.size(), 2u);
  // Two shorts for the dimensions, then for each row a two-byte count and four bytes per segment.
  // Row 0 has the segments 3 3 and 9, row 1 has none and row 2 has one: 4 + 10 + 2 + 6 = 22.
  EXPECT_EQ(stream->Size(), 4 + (2 + 8) + 2 + (2 + 4));
  stream->Seek(0);
  TChunkReader reader(*stream, "Load mask");
  TByteMaskRows back;
  ASSERT_TRUE(ByteMaskLoader->LoadMask(reader, back));
  EXPECT_EQ(back,
            (TByteMaskRows{{0, 255, 255, 0, 255}, {0, 0, 0, 0, 0}, {255, 255, 255, 255, 255}}));
  auto hostile = std::make_shared<TMemoryStream>();
  hostile->WriteShort(60000);
  hostile->WriteShort(60000);
  hostile->Seek(0);
  TChunkReader bad(*hostile, "Load mask");
  // No row data follows the dimensions, so the message shows that the size is judged before any
  // row is read.
  EXPECT_FALSE(ByteMaskLoader->LoadMask(bad, back));
  EXPECT_EQ(LoadErrorMessage, "Bitmap dimensions too big!");
}
