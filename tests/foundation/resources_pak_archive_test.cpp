// Pak archives: both layouts read back, and damaged archives are refused
// with the reader's own message instead of being read past.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/pak_archive.h"
#include "foundation/pak_file_manager.h"
#include "platform/files.h"
#include "platform/runtime_error.h"
#include "platform/stream.h"

namespace {

using Bytes = std::vector<uint8_t>;

void PutInt(Bytes& out, int32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

Bytes Deflate(const std::string& data) {
  uLongf size = compressBound(data.size());
  Bytes out(size);
  compress2(out.data(), &size, reinterpret_cast<const Bytef*>(data.data()), data.size(), 9);
  out.resize(size);
  return out;
}

struct Entry {
  std::string name;
  int32_t varType;
  std::string data;
};

Bytes Layout1(const std::vector<Entry>& entries) {
  Bytes out;
  PutInt(out, PakMagic);
  PutInt(out, PakVersion1);
  PutInt(out, static_cast<int32_t>(entries.size()));
  for (const auto& e : entries) {
    std::string name = e.name;
    name.resize(52, '\0');
    out.insert(out.end(), name.begin(), name.end());
    PutInt(out, e.varType);
    Bytes packed = Deflate(e.data);
    PutInt(out, static_cast<int32_t>(packed.size()));
    PutInt(out, static_cast<int32_t>(e.data.size()));
    out.insert(out.end(), packed.begin(), packed.end());
  }
  return out;
}

Bytes Layout11(const std::vector<Entry>& entries) {
  std::string table;
  Bytes data;
  for (const auto& e : entries) {
    Bytes packed = Deflate(e.data);
    Bytes row;
    PutInt(row, static_cast<int32_t>(packed.size()));
    PutInt(row, static_cast<int32_t>(data.size()));
    PutInt(row, static_cast<int32_t>(e.data.size()));
    PutInt(row, e.varType);
    std::string name = "  " + e.name;  // names are trimmed on reading
    name.resize(TTableItem::NAME_SIZE, ' ');
    row.insert(row.end(), name.begin(), name.end());
    table.append(row.begin(), row.end());
    data.insert(data.end(), packed.begin(), packed.end());
  }
  Bytes packedTable = Deflate(table);
  Bytes out;
  PutInt(out, PakMagic);
  PutInt(out, PakVersion11);
  PutInt(out, static_cast<int32_t>(entries.size()));
  PutInt(out, static_cast<int32_t>(packedTable.size()));
  PutInt(out, static_cast<int32_t>(table.size()));
  out.insert(out.end(), packedTable.begin(), packedTable.end());
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

TPakFile Read(const Bytes& bytes) {
  TMemoryStream stream(bytes.data(), static_cast<int64_t>(bytes.size()));
  TPakFile pak;
  pak.ReadFromStream(stream);
  return pak;
}

std::string ReadError(const Bytes& bytes) {
  try {
    Read(bytes);
  } catch (const TRuntimeError& e) {
    return e.what();
  }
  return "<no error>";
}

const std::vector<Entry> Sample = {
    {"data/graphics/a.png", 2, std::string(3000, 'x') + "end"},
    {"poses/p.txt", 1, "line one\nline two"},
    {"empty.bin", 0, ""},
};

}  // namespace

TEST(PakArchive, BothLayoutsReadBackNamesTypesAndBytes) {
  for (const Bytes& file : {Layout1(Sample), Layout11(Sample)}) {
    TPakFile pak = Read(file);
    ASSERT_EQ(pak.Items.size(), Sample.size());
    for (size_t i = 0; i < Sample.size(); ++i) {
      EXPECT_EQ(pak.Items[i]->Name, Sample[i].name);
      EXPECT_EQ(pak.Items[i]->VarType, Sample[i].varType);
      EXPECT_EQ(pak.Items[i]->GetString(), Sample[i].data);
    }
    TStreamRef s = pak.Items[1]->GetStream();
    EXPECT_EQ(s->ReadLine(), "line one");
  }
  EXPECT_TRUE(Read(Layout1({})).Items.empty());
}

TEST(PakArchive, DamagedArchivesAreRefused) {
  const Bytes good = Layout1(Sample);
  Bytes badMagic = good;
  badMagic[0] ^= 1;
  Bytes truncated(good.begin(), good.end() - 10);
  Bytes hugeCount = good;
  hugeCount[8] = 0xFF, hugeCount[9] = 0xFF, hugeCount[10] = 0xFF, hugeCount[11] = 0x7F;
  Bytes negativeCount = good;
  negativeCount[11] = 0x80;
  // First entry: name 52 bytes at 12, VarType at 64, C at 68, R at 72, data at 76.
  Bytes realSizeLie = good;
  realSizeLie[72] += 1;
  Bytes hugeRealSize = good;
  hugeRealSize[75] = 0x7F;
  Bytes compressedSizeLie = good;
  compressedSizeLie[71] = 0x10;
  Bytes damagedData = good;
  damagedData[80] ^= 0xFF;
  Bytes tableLie = Layout11(Sample);
  tableLie[16] += 1;

  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {{"bad magic", badMagic},
               {"truncated", truncated},
               {"huge count", hugeCount},
               {"negative count", negativeCount},
               {"real size lie", realSizeLie},
               {"huge real size", hugeRealSize},
               {"compressed size past the end", compressedSizeLie},
               {"damaged zlib data", damagedData},
               {"table size lie", tableLie},
               {"header only", Bytes(good.begin(), good.begin() + 6)}};
  for (const auto& c : cases) {
    EXPECT_EQ(ReadError(c.bytes), "TPakFile::Invalid pak file") << c.name;
  }
}

TEST(PakArchive, UnsupportedVersionNamesIt) {
  for (auto [version, text] : {std::pair<int32_t, const char*>{2, "2.0"}, {131073, "1.2"}}) {
    Bytes file;
    PutInt(file, PakMagic);
    PutInt(file, version);
    PutInt(file, 0);
    EXPECT_EQ(ReadError(file), std::string("TPakFile::Unsupported pakfile version ") + text);
  }
  EXPECT_EQ(PakVersionText(65537), "1.1");
}

TEST(PakArchive, VarTypesTextAndNames) {
  EXPECT_EQ(VarTypeOfPath("a/b.PNG"), 2);
  EXPECT_EQ(VarTypeOfPath("x.txt"), 1);
  EXPECT_EQ(VarTypeOfPath("f.ttf"), 3);
  EXPECT_EQ(VarTypeOfPath("s.ogg"), 4);
  EXPECT_EQ(VarTypeOfPath("d.xyz"), 0);
  EXPECT_EQ(VarTypeOfPath("noext"), 0);
  EXPECT_EQ(TrimPakName(std::string("\0 name.png \0\0", 14)), "name.png");

  TPakItem item;
  const uint8_t utf16le[] = {0xFF, 0xFE, 'h', 0, 0xE9, 0};
  item.Data = std::make_shared<TBank>(sizeof utf16le);
  std::memcpy(item.Data->Buf(), utf16le, sizeof utf16le);
  EXPECT_EQ(item.GetText(), "h\xC3\xA9");
  const uint8_t latin[] = {'c', 0xE9};
  item.Data = std::make_shared<TBank>(sizeof latin);
  std::memcpy(item.Data->Buf(), latin, sizeof latin);
  EXPECT_EQ(item.GetText(), "c\xC3\xA9");
  EXPECT_EQ(item.GetString(), std::string("c\xE9"));
}

TEST(PakArchive, CreateFromAMissingFileGivesNothing) {
  EXPECT_EQ(TPakFile::Create("/nonexistent/folder/x.pak"), nullptr);
}

TEST(PakArchive, ManagerMergesArchivesWithLooseFiles) {
  char pattern[] = "/tmp/quillora-pak-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string root = std::string(pattern) + "/";
  auto write = [&](const std::string& name, const std::string& bytes) {
    CreateFolderWithParents(ExtractFolder(root + name));
    TStreamRef s = OpenWriteStream(root + name);
    ASSERT_TRUE(s);
    s->WriteBytes(bytes.data(), static_cast<int64_t>(bytes.size()));
    s->Close();
  };
  const Bytes pak = Layout1({{"gfx/A.png", 2, "archived"}, {"only/in.pak", 0, "packed"}});
  write("data.pak", std::string(pak.begin(), pak.end()));
  write("gfx/a.png", "loose");
  write("texts/b.txt", "hello");
  write("sub/other.pak", "not read as a file");

  TPakFileManagerRef manager = TPakFileManager::Create(root, ".pak");
  EXPECT_EQ(manager->GetString("GFX/a.png"), "loose");  // loose files replace archive items
  EXPECT_EQ(manager->GetString("only/in.pak"), "packed");
  EXPECT_EQ(manager->GetText("texts/b.txt"), "hello");
  EXPECT_EQ(manager->GetItem("texts/b.txt")->VarType, 1);
  EXPECT_EQ(manager->GetItem("sub/other.pak"), nullptr);
  EXPECT_EQ(manager->GetString("missing"), "");
  EXPECT_EQ(manager->GetBinary("missing")->Size(), 0);
  EXPECT_EQ(manager->GetStream("missing"), nullptr);
  EXPECT_EQ(manager->GetPixmap("texts/b.txt"), nullptr);  // not an image

  // A TrueType item becomes an image font; other bytes do not.
  TPakItem font;
  TStreamRef ttf = OpenReadStream("incbin::data/fonts/verdana.ttf");
  ASSERT_TRUE(ttf);
  font.Data = std::make_shared<TBank>(ttf->Size());
  ttf->ReadBytes(font.Data->Buf(), ttf->Size());
  EXPECT_TRUE(font.GetImageFont(13, 0));
  EXPECT_FALSE(manager->GetItem("texts/b.txt")->GetImageFont(13, 0));

  uint32_t word = 0x11223344;
  SwapBytes32(&word);
  EXPECT_EQ(word, 0x44332211u);
  DeleteFolder(root, true);
}
