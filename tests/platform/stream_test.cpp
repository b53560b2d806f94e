/*
 * Checks the streams and the bank beneath them: byte order, short reads and writes, text lines,
 * files on disk and files embedded in the program. Reads and writes share one position, so tests
 * seek back to 0 before reading what they wrote. A failed transfer sets a flag that stays until it
 * is cleared, which is why several tests clear it before the next step.
 */
#include "platform/stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/embedded_registry.h"
#include "platform/files.h"
#include "temp_folder.h"

namespace {

// Copies the whole bank from its start, wherever the stream's position stands.
std::vector<uint8_t> BytesOf(const TMemoryStream& stream) {
  const TBankRef& bank = stream.Bank();
  return std::vector<uint8_t>(bank->Buf(), bank->Buf() + bank->Size());
}

// Gives 25 bytes: 1 + 2 + 4 + 4 + 8 for the numbers, then a 4-byte length and the two characters
// of the string.
void WriteSample(TStream& s) {
  s.WriteByte(0xAB);
  s.WriteShort(0xFFFE);
  s.WriteInt(0x01020304);
  s.WriteFloat(1.5f);
  s.WriteDouble(-2.25);
  s.WriteString("hi");
}

}  // namespace

TEST(Stream, TypedValuesHaveTheirByteOrderAndReadBack) {
  auto little = std::make_shared<TMemoryStream>();
  WriteSample(*little);
  auto bigBank = TBank::Create(0);
  // The wrapper is built over a bank kept here, so the raw big-endian bytes can be inspected as
  // well as read back.
  TBigEndianStream big(std::make_shared<TMemoryStream>(bigBank));
  WriteSample(big);

  const std::vector<uint8_t> le = BytesOf(*little);
  const std::vector<uint8_t> be(bigBank->Buf(), bigBank->Buf() + bigBank->Size());
  ASSERT_EQ(le.size(), 1u + 2 + 4 + 4 + 8 + 4 + 2);
  ASSERT_EQ(be.size(), le.size());
  EXPECT_EQ(std::vector<uint8_t>(le.begin(), le.begin() + 7),
            (std::vector<uint8_t>{0xAB, 0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01}));
  EXPECT_EQ(std::vector<uint8_t>(be.begin(), be.begin() + 7),
            (std::vector<uint8_t>{0xAB, 0xFF, 0xFE, 0x01, 0x02, 0x03, 0x04}));
  // The float starts after 1 + 2 + 4 = 7 bytes; 1.5f is 0x3FC00000, most significant byte first.
  EXPECT_EQ(std::vector<uint8_t>(be.begin() + 7, be.begin() + 11),
            (std::vector<uint8_t>{0x3F, 0xC0, 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(le.end() - 6, le.end()),
            (std::vector<uint8_t>{2, 0, 0, 0, 'h', 'i'}));

  for (TStream* s : {static_cast<TStream*>(little.get()), static_cast<TStream*>(&big)}) {
    ASSERT_TRUE(s->Seek(0));
    EXPECT_EQ(s->ReadByte(), 0xAB);
    EXPECT_EQ(s->ReadShort(), 65534);  // 16-bit reads are unsigned
    EXPECT_EQ(s->ReadInt(), 0x01020304);
    EXPECT_EQ(s->ReadFloat(), 1.5f);
    EXPECT_EQ(s->ReadDouble(), -2.25);
    EXPECT_EQ(s->ReadString(), "hi");
    EXPECT_TRUE(s->Eof());
    EXPECT_FALSE(s->Failed());
  }
}

TEST(Stream, ShortReadsFailAndTheFlagSticks) {
  const uint8_t three[] = {1, 2, 3};
  TMemoryStream s(three, 3);
  // Three bytes cannot fill a 4-byte integer, so the result is 0 rather than a partly assembled
  // value.
  EXPECT_EQ(s.ReadInt(), 0);
  EXPECT_TRUE(s.Failed());
  ASSERT_TRUE(s.Seek(0));
  EXPECT_EQ(s.ReadByte(), 1);  // later reads work, the flag stays
  EXPECT_TRUE(s.Failed());
  s.ClearError();
  // Only two bytes remain here. The flag was just cleared, so the check below sees this failure
  // and not the earlier one.
  EXPECT_FALSE(s.ReadBytes(std::vector<uint8_t>(8).data(), 8));
  EXPECT_TRUE(s.Failed());
}

TEST(Stream, HostileStringLengthsAreRefusedWithoutAllocating) {
  struct Case {
    int32_t length;
    const char* why;
  };
  // Four characters follow the length, so 5 is the smallest length that runs past the end.
  for (const Case c : {Case{-1, "negative"}, Case{0x7FFFFFFF, "huge"}, Case{5, "past the end"}}) {
    TMemoryStream s;
    s.WriteInt(c.length);
    s.WriteChars("abcd");
    ASSERT_TRUE(s.Seek(0));
    EXPECT_EQ(s.ReadString(), "") << c.why;
    EXPECT_TRUE(s.Failed()) << c.why;
  }
}

TEST(Stream, FailedWritesAreReported) {
  // /dev/full accepts the open and fails every write with ENOSPC.
  auto full = OpenUpdateStream("/dev/full");
  ASSERT_NE(full, nullptr);
  full->WriteInt(7);  // may sit in the buffer
  EXPECT_FALSE(full->Flush());
  EXPECT_TRUE(full->Failed());
  // A mebibyte in one call must report the failure from the write itself, with no flush needed to
  // bring it out.
  std::vector<uint8_t> big(1 << 20, 1);
  auto full2 = OpenUpdateStream("/dev/full");
  EXPECT_FALSE(full2->WriteBytes(big.data(), static_cast<int64_t>(big.size())));
  EXPECT_FALSE(full2->Close());

  const uint8_t data[] = {1};
  TMemoryStream readOnly(data, 1);
  EXPECT_FALSE(readOnly.WriteByte(1));
  EXPECT_TRUE(readOnly.Failed());
}

TEST(Stream, TextLinesEndAtLineFeedZeroOrEndAndDropCarriageReturns) {
  const char text[] = "a\r\nb\0c\rd\n\r\ne";
  // The text holds a zero byte, so its length comes from sizeof, less the terminator; strlen would
  // stop after "b".
  TMemoryStream s(reinterpret_cast<const uint8_t*>(text), sizeof text - 1);
  std::vector<std::string> lines;
  while (!s.Eof()) lines.push_back(s.ReadLine());
  // The line feed ends "a", the zero ends "b", the carriage return inside "cd" vanishes, "\r\n"
  // alone gives an empty line, and the end of the data closes "e".
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "cd", "", "e"}));
  EXPECT_EQ(s.ReadLine(), "");
  EXPECT_FALSE(s.Failed());

  TMemoryStream out;
  out.WriteLine("x");
  out.WriteLine("");
  EXPECT_EQ(BytesOf(out), (std::vector<uint8_t>{'x', '\r', '\n', '\r', '\n'}));
}

TEST(Stream, FileStreamPatchesAnEarlierFieldAndReadsBack) {
  TTempFolder dir;
  const std::string path = dir / "chunk.bin";
  {
    auto s = OpenWriteStream(path);
    ASSERT_NE(s, nullptr);
    s->WriteChars("abcd");
    s->WriteInt(0);
    const int64_t start = s->Position();
    s->WriteString("payload");
    const int64_t end = s->Position();
    EXPECT_EQ(s->Size(), end);
    // Goes back over the 4-byte placeholder to store the length: 4 bytes of string length plus 7
    // characters make 11. The seek to the end afterwards puts the position back behind the
    // payload.
    ASSERT_TRUE(s->Seek(start - 4));
    s->WriteInt(static_cast<int32_t>(end - start));
    ASSERT_TRUE(s->Seek(end));
    EXPECT_EQ(s->ReadByte(), 0);  // reading at the end is a short read
    EXPECT_TRUE(s->Failed());
    s->ClearError();
    EXPECT_TRUE(s->Close());
  }
  auto s = OpenReadStream(path);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->ReadChars(4), "abcd");
  EXPECT_EQ(s->ReadInt(), 11);
  EXPECT_EQ(s->ReadString(), "payload");
  EXPECT_TRUE(s->Eof());
  EXPECT_FALSE(s->Seek(100));  // read-only files do not seek past their end
  EXPECT_FALSE(s->WriteByte(1));
  EXPECT_EQ(OpenReadStream(dir / "missing"), nullptr);
  EXPECT_EQ(OpenReadStream(dir.path), nullptr);  // a folder is not a stream
}

TEST(Stream, IncbinPathsOpenEmbeddedFiles) {
  static const uint8_t bytes[] = {'q', 'l', 'r', 0};
  // The size counts the trailing 0 byte, hence a length of 4 although only three characters are
  // read as text.
  RegisterEmbeddedFile("data/test/embedded.bin", bytes, sizeof bytes);
  auto s = OpenReadStream("incbin::data/test/embedded.bin");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Size(), 4);
  EXPECT_EQ(s->ReadChars(3), "qlr");
  EXPECT_EQ(EmbeddedFileLength("data/test/embedded.bin"), 4);
  EXPECT_EQ(FileType("incbin::data/test/embedded.bin"), FILETYPE_FILE);
  EXPECT_EQ(FileSize("incbin::data/test/embedded.bin"), 4);
  EXPECT_EQ(OpenReadStream("incbin::data/test/none.bin"), nullptr);
  EXPECT_EQ(EmbeddedFileLength("test/embedded.bin"), -1);  // names match exactly
  EXPECT_EQ(FileType("incbin::data/test/none.bin"), FILETYPE_NONE);
}

TEST(Bank, PeeksPokesAndBlockTransfers) {
  TBank bank(6);
  bank.PokeShort(0, 0xFFFF);
  // Fills bytes 2 to 5 with FE FF FF FF, so the bank's last byte is 0xFF. A short at offset 5
  // would need a byte 6 that does not exist, and neither reading nor writing may touch half of it.
  bank.PokeInt(2, -2);
  EXPECT_EQ(bank.PeekShort(0), 65535);
  EXPECT_EQ(bank.PeekInt(2), -2);
  EXPECT_EQ(bank.PeekShort(5), 0);  // past the end: nothing
  bank.PokeShort(5, 0x1234);
  EXPECT_EQ(bank.PeekByte(5), 0xFF);  // unchanged: the int written before
  ASSERT_TRUE(bank.Resize(8));
  EXPECT_EQ(bank.PeekShort(6), 0);  // grown bytes are 0
  EXPECT_EQ(bank.PeekInt(2), -2);

  TMemoryStream out;
  EXPECT_EQ(bank.WriteTo(out, 2, 100), 6);  // cut to the bank's end
  ASSERT_TRUE(out.Seek(0));
  TBank other(8);
  EXPECT_EQ(other.ReadFrom(out, 0, 8), 6);  // short read
  EXPECT_TRUE(out.Failed());
  // The copy began at offset 2 of the source, so the integer stored there now sits at 0.
  EXPECT_EQ(other.PeekInt(0), -2);
}
