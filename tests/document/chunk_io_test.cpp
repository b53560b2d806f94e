/*
 * Checks the chunk format from both sides: TChunkWriter builds nested chunks in memory, and
 * TChunkReader walks them through tables of handlers keyed by signature. A chunk is a
 * four-character signature, a four-byte size that does not count these eight bytes, and the data.
 * WritePage and ReadPage are a matching pair, and TReadResult collects what the handlers saw.
 * Sound pages must be read to their end; damaged ones, built here or opened from fixture files,
 * must give -1 and an exact LoadErrorMessage.
 */
#include "document/chunk_io.h"

#include <gtest/gtest.h>

#include "document/board_parameters.h"
#include "foundation/run_log.h"
#include "platform/stream.h"

namespace {

struct TReadResult {
  int32_t result = 0;
  int32_t cvarValue = 0;
  int32_t layers = 0;
  TBoardParameters parameters;
};

// A page reader in the shape of the board's: "cvar", "papa" and a list
// chunk "lyst" of "laye" elements, each with its own "cvar".
int32_t ReadPage(TStream& stream, TReadResult& out) {
  TChunkReader reader(stream, "Load board");
  // A handler returns 1 when its fields could be read and -1 to stop the reading. Layers need a
  // table of their own, since the page's cvar handler would overwrite out.cvarValue with the
  // layer's number.
  TChunkReader::THandlers layerHandlers{{"cvar", [](TChunkReader& r, int32_t) {
                                           int32_t v, reserved;
                                           return r.Int(v) && r.Int(reserved) ? 1 : -1;
                                         }}};
  TChunkReader::THandlers handlers{
      {"cvar",
       [&](TChunkReader& r, int32_t) {
         int32_t reserved;
         return r.Int(out.cvarValue) && r.Int(reserved) ? 1 : -1;
       }},
      {"papa", [&](TChunkReader& r, int32_t) { return out.parameters.Load(r); }},
      {"lyst", [&](TChunkReader& r, int32_t) {
         int32_t count;
         // 8 is the least a laye chunk can take, signature plus size, which gives Count a measure
         // for refusing a number of elements that the data cannot hold.
         if (!r.Count(count, 8)) return -1;
         for (int32_t i = 0; i < count; i++) {
           // The first argument opens the error message, so a fault inside a layer is reported as
           // "Load Bitmap layer" and not as "Load board".
           if (r.ReadElementChunk("Load Bitmap layer", "laye", layerHandlers) != 1) return -1;
           // Counted after the whole layer was accepted, so after a failure it still tells how
           // many came through.
           out.layers++;
         }
         return 1;
       }}};
  out.result = reader.ReadElementChunk("Load board", "page", handlers);
  return out.result;
}

// The two flags make pages that are unusual but valid: extraCvarField gives cvar eight bytes more
// than its handler reads, and unknownChunk adds a signature that has no handler.
void WritePage(TChunkWriter& w, int layers, bool extraCvarField, bool unknownChunk) {
  w.Begin("page");
  w.Begin("cvar");
  w.Int(42);
  w.Int(0);
  if (extraCvarField) w.Double(3.5);
  w.End();
  if (unknownChunk) {
    w.Begin("zzzz");
    w.Int(1);
    w.End();
  }
  w.Begin("papa");
  TBoardParameters p;
  p.MakeDefault();
  // Save writes to the writer's stream directly; it has to stand between Begin and End for its
  // bytes to count in the size of papa.
  p.Save(w.stream);
  w.End();
  w.Begin("lyst");
  w.Int(layers);
  for (int i = 0; i < layers; i++) {
    w.Begin("laye");
    w.Begin("cvar");
    w.Int(i);
    w.Int(0);
    w.End();
    w.End();
  }
  w.End();
  w.End();
}

class ChunkIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The message is a global that outlasts a test, so an old one could be mistaken for this
    // test's result.
    LoadErrorMessage.clear();
    DebugLinesOff = 1;
  }
};

}  // namespace

TEST_F(ChunkIoTest, WriterPatchesSizesAndReaderWalksTheTree) {
  auto stream = std::make_shared<TMemoryStream>();
  TChunkWriter w(*stream);
  w.Begin("none");
  w.End();
  WritePage(w, 3, false, false);
  ASSERT_TRUE(w.Finish());
  stream->Seek(0);
  // Reading the empty chunk by hand shows its size of 0 and leaves the stream at the start of the
  // page.
  EXPECT_EQ(stream->ReadChars(4), "none");
  EXPECT_EQ(stream->ReadInt(), 0);
  TReadResult out;
  EXPECT_EQ(ReadPage(*stream, out), 1) << LoadErrorMessage;
  EXPECT_EQ(out.cvarValue, 42);
  EXPECT_EQ(out.layers, 3);
  EXPECT_EQ(out.parameters.wSafeArea, 949);
  EXPECT_EQ(stream->Position(), stream->Size());
}

TEST_F(ChunkIoTest, LongerCvarAndUnknownChunksAreSkipped) {
  auto stream = std::make_shared<TMemoryStream>();
  TChunkWriter w(*stream);
  WritePage(w, 1, true, true);
  ASSERT_TRUE(w.Finish());
  stream->Seek(0);
  TReadResult out;
  EXPECT_EQ(ReadPage(*stream, out), 1) << LoadErrorMessage;
  EXPECT_EQ(out.layers, 1);
}

// The parameters themselves are valid, but four bytes of papa stay unread. Spare bytes are allowed
// at the end of cvar and not here, so the page fails.
TEST_F(ChunkIoTest, KnownChunkThatReadsLessThanItsSizeFails) {
  auto stream = std::make_shared<TMemoryStream>();
  TChunkWriter w(*stream);
  w.Begin("page");
  w.Begin("papa");
  TBoardParameters p;
  p.MakeDefault();
  p.Save(stream.operator*());
  w.Int(0);  // four bytes the reader does not know
  w.End();
  w.End();
  stream->Seek(0);
  TReadResult out;
  EXPECT_EQ(ReadPage(*stream, out), -1);
  EXPECT_EQ(LoadErrorMessage, "Load board error! Wrong chunkSize for signature:papa");
}

// Finish returns false for two reasons: a write that failed, here on a stream made over a constant
// block, and a chunk that was begun but not ended.
TEST_F(ChunkIoTest, WriteErrorsAreReported) {
  static const uint8_t block[4] = {0};
  TMemoryStream readOnly(block, sizeof block);
  TChunkWriter w(readOnly);
  w.Begin("page");
  w.Int(1);
  w.End();
  EXPECT_FALSE(w.Finish());
  auto stream = std::make_shared<TMemoryStream>();
  TChunkWriter open(*stream);
  open.Begin("page");
  EXPECT_FALSE(open.Finish());
}

struct THostileCase {
  const char* file;
  const char* message;
};

class HostileChunkFiles : public ::testing::TestWithParam<THostileCase> {};

TEST_P(HostileChunkFiles, FailWithTheirMessage) {
  // This suite does not derive from ChunkIoTest, so it has to clear the message itself.
  LoadErrorMessage.clear();
  DebugLinesOff = 1;
  std::string path = std::string(QUILLORA_FIXTURES_DIR) + "/document/bad/" + GetParam().file;
  TStreamRef stream = OpenReadStream(path);
  ASSERT_TRUE(stream) << path;
  TReadResult out;
  EXPECT_EQ(ReadPage(*stream, out), -1);
  EXPECT_EQ(LoadErrorMessage, GetParam().message);
  EXPECT_LE(out.layers, 1);
}

// The wording depends on the place of the damage: a bad size gives "Wrong chunkSize" if the
// signature has a handler and "ChunkSize error" if it has none.
INSTANTIATE_TEST_SUITE_P(
    Bad, HostileChunkFiles,
    ::testing::Values(
        THostileCase{"negative_size.qlr", "Load board error! Wrong chunkSize for signature:papa"},
        THostileCase{"negative_size_unknown.qlr",
                     "Load board error! ChunkSize error for unknown signature:zzzz"},
        THostileCase{"size_past_end.qlr", "Load board error! Wrong chunkSize for signature:papa"},
        THostileCase{"unknown_size_past_end.qlr",
                     "Load board error! ChunkSize error for unknown signature:zzzz"},
        THostileCase{"truncated.qlr", "Load board error! Unexpected end of data"},
        THostileCase{"huge_count.qlr", "Load board error! Wrong chunkSize for signature:lyst"},
        THostileCase{"negative_count.qlr", "Load board error! Wrong chunkSize for signature:lyst"},
        THostileCase{"huge_string.qlr", "Load board error! Wrong chunkSize for signature:papa"},
        THostileCase{"short_cvar.qlr", "Load board error! Wrong chunkSize for signature:cvar"},
        THostileCase{"wrong_layer_signature.qlr",
                     "Load Bitmap layer error! Wrong start signature:lmxx"},
        THostileCase{"short_layer_cvar.qlr",
                     "Load Bitmap layer error! Wrong chunkSize for signature:cvar"},
        THostileCase{"sizes_do_not_add_up.qlr", "Load board error! Wrong size:20 (saved:18)"},
        THostileCase{"negative_board_width.qlr", "Load board error! Wrong board parameters"},
        THostileCase{"centre_flag_two.qlr", "Load board error! Wrong board parameters"}),
    [](const auto& info) {
      // GoogleTest allows no dot in a parameter name, so negative_size.qlr becomes negative_size.
      std::string name = info.param.file;
      return name.substr(0, name.find('.'));
    });
