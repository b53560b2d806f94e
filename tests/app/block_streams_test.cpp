// The board file's block streams: reading ahead gives the file's bytes at
// every position, however reads and seeks fall across blocks; writing
// behind leaves the same file as writing straight through, patches and gaps
// included, in few writes; a failed write below fails the flush.
#include "app/files/block_streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app_test_setup.h"
#include "platform/files.h"
#include "platform/stream.h"
#include "support/read_file.h"

namespace {

std::string Pattern(int32_t count, int32_t seed) {
  std::string bytes(static_cast<size_t>(count), '\0');
  for (int32_t i = 0; i < count; i++) bytes[i] = static_cast<char>((i * 7 + seed) % 251);
  return bytes;
}

std::string Folder() {
  static const std::string folder = MakeTestFolder("quillora-block-streams");
  return folder + "/";
}

const int64_t BlockSizes[] = {1, 5, 64, int64_t{1} << 20};

// A memory stream that counts its writes and takes only limit bytes.
class TCountingStream : public TMemoryStream {
 public:
  explicit TCountingStream(int64_t limit) : limit(limit) {}
  int64_t WriteRaw(const void* buffer, int64_t count) override {
    writes++;
    const int64_t n = std::min(count, std::max<int64_t>(0, limit - Size()));
    return TMemoryStream::WriteRaw(buffer, n);
  }
  int32_t writes = 0;
  int64_t limit;
};

}  // namespace

TEST(BlockStreams, ReadingAheadGivesTheFileAtEveryPosition) {
  const std::string bytes = Pattern(1000, 3), path = Folder() + "read.bin";
  ASSERT_TRUE(SaveFileAtomically(path, [&](TStream& s) { return s.WriteChars(bytes); }));
  // Seek (-1: none), then read; short at the end.
  struct TStep {
    int64_t seek, read;
  };
  const TStep steps[] = {{-1, 3},  {-1, 10}, {8, 4},    {-1, 200}, {900, 1},
                         {20, 70}, {995, 9}, {1000, 4}, {0, 1000}};
  for (int64_t blockBytes : BlockSizes) {
    TStreamRef file = OpenReadStream(path);
    ASSERT_TRUE(file);
    // It reads on from where the file stream stands.
    ASSERT_TRUE(file->Seek(10));
    TReadAheadStream ahead(*file, blockBytes);
    EXPECT_EQ(ahead.Position(), 10);
    EXPECT_EQ(ahead.Size(), 1000);
    for (const TStep& step : steps) {
      if (step.seek >= 0) {
        ASSERT_TRUE(ahead.Seek(step.seek));
      }
      const int64_t at = ahead.Position();
      std::string got(static_cast<size_t>(step.read), '\0');
      const int64_t n = ahead.ReadRaw(got.data(), step.read);
      got.resize(static_cast<size_t>(n));
      EXPECT_EQ(got, bytes.substr(static_cast<size_t>(at), static_cast<size_t>(step.read)))
          << "block " << blockBytes << " at " << at;
      EXPECT_EQ(ahead.Position(), at + n);
    }
    EXPECT_FALSE(ahead.Seek(1001));
    EXPECT_TRUE(ahead.Failed());
    ASSERT_TRUE(ahead.Seek(321));
    EXPECT_TRUE(ahead.HandBack());
    EXPECT_EQ(file->Position(), 321);
    file->Close();
  }
}

TEST(BlockStreams, WritingBehindLeavesTheFileAWriteThroughLeaves) {
  // As a chunk writer does: heads written with a size patched later, a
  // patch far back, a write larger than a block, a seek past the end.
  const auto script = [](TStream& s) {
    bool ok = s.WriteChars(Pattern(12, 1));
    for (int32_t k = 0; k < 20; k++) {
      const int64_t head = s.Position();
      ok = s.WriteInt(0) && s.WriteChars(Pattern(3 + k * 5, k)) && ok;
      const int64_t end = s.Position();
      ok = s.Seek(head) && s.WriteInt(static_cast<int32_t>(end - head)) && s.Seek(end) && ok;
    }
    ok = s.Seek(4) && s.WriteChars("PATCH") && s.Seek(s.Size()) && ok;
    ok = s.WriteChars(Pattern(300, 9)) && ok;
    const int64_t size = s.Size();
    ok = s.Seek(size + 7) && s.WriteChars("after a gap") && ok;
    ok = s.Seek(size + 2) && s.WriteChars("in") && ok;
    return ok && s.Size() == size + 18 && s.Position() == size + 4;
  };
  const std::string expected = Folder() + "through.bin";
  std::shared_ptr<TFileStream> through = TFileStream::Open(expected, TFileStream::WRITE);
  ASSERT_TRUE(through);
  ASSERT_TRUE(script(*through));
  ASSERT_TRUE(through->Close());
  for (int64_t blockBytes : BlockSizes) {
    const std::string path = Folder() + "behind" + std::to_string(blockBytes) + ".bin";
    std::shared_ptr<TFileStream> file = TFileStream::Open(path, TFileStream::WRITE);
    ASSERT_TRUE(file);
    TWriteBehindStream behind(*file, blockBytes);
    EXPECT_TRUE(script(behind)) << blockBytes;
    EXPECT_TRUE(behind.Flush());
    EXPECT_EQ(file->Position(), behind.Position());
    ASSERT_TRUE(file->Close());
    EXPECT_EQ(ReadAll(path), ReadAll(expected)) << "block " << blockBytes;
  }
}

TEST(BlockStreams, WritingBehindGoesOutInBlocksAndReportsAFailedWrite) {
  // 4000 ints with a patch every fourth: one write of the block.
  TCountingStream counted(INT64_MAX);
  {
    TWriteBehindStream behind(counted, 1 << 16);
    bool ok = true;
    for (int32_t k = 0; k < 4000; k++) {
      ok = behind.WriteInt(k) && ok;
      if (k % 4 == 3)
        ok = behind.Seek(behind.Position() - 12) && behind.WriteInt(-k) &&
             behind.Seek(behind.Position() + 8) && ok;
    }
    EXPECT_TRUE(ok);
    EXPECT_TRUE(behind.Flush());
  }
  EXPECT_EQ(counted.writes, 1);
  EXPECT_EQ(counted.Size(), 16000);

  // A stream below that takes 40 bytes of 100: the write that fills the
  // block it cannot take fails, and so does the flush.
  TCountingStream full(40);
  TWriteBehindStream behind(full, 16);
  bool ok = true;
  for (int32_t k = 0; k < 25; k++) ok = behind.WriteInt(k) && ok;
  EXPECT_FALSE(ok);
  EXPECT_FALSE(behind.Flush());
  EXPECT_TRUE(behind.Failed());
}
