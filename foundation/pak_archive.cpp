/*
 * Loads a whole archive into memory and hands out its items as strings, text, streams, images or
 * fonts. TPakFile::Create opens the path and runs ReadFromStream, which picks one of two layouts
 * by version; in both, each data block goes through ReadCompressed and then Inflate. Afterwards
 * the items answer from their own Data and the file is closed. A file that cannot be opened gives
 * null, while damaged content ends in RuntimeError.
 */
#include "foundation/pak_archive.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>

#include "foundation/text_format.h"
#include "platform/files.h"
#include "platform/image_codecs.h"
#include "platform/runtime_error.h"

namespace {

const char* const InvalidPak = "TPakFile::Invalid pak file";

// zlib cannot expand data by more than about 1032 to 1, so a stated size
// beyond that is a lie and must not decide an allocation.
bool PlausibleInflatedSize(int64_t compressed, int64_t real) {
  // Ten packed bytes may claim up to 10 * 1032 + 64 = 10384. The 64-bit arguments keep the product
  // from overflowing.
  return real >= 0 && compressed >= 0 && real <= compressed * 1032 + 64;
}

int32_t ReadCheckedInt(TStream& stream) {
  uint8_t b[4];
  if (!stream.ReadBytes(b, 4)) RuntimeError(InvalidPak);
  // Assembles the bytes lowest first, whatever the host's byte order: 78 56 34 12 reads as
  // 0x12345678. The shifts are unsigned because the top byte may reach the sign bit.
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                              static_cast<uint32_t>(b[2]) << 16 |
                              static_cast<uint32_t>(b[3]) << 24);
}

std::vector<uint8_t> ReadCompressed(TStream& stream, int32_t size) {
  // Checked before the allocation, so a damaged length cannot request more memory than the stream
  // has bytes left.
  if (size < 0 || size > stream.Remaining()) RuntimeError(InvalidPak);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (size > 0 && !stream.ReadBytes(bytes.data(), size)) RuntimeError(InvalidPak);
  return bytes;
}

// Inflates to exactly `realSize` bytes; anything else means the data is damaged.
TBankRef Inflate(const std::vector<uint8_t>& packed, int32_t realSize) {
  if (!PlausibleInflatedSize(static_cast<int64_t>(packed.size()), realSize))
    RuntimeError(InvalidPak);
  auto bank = std::make_shared<TBank>(realSize);
  if (bank->Size() != realSize) RuntimeError(InvalidPak);
  // An empty item may be stored with no packed bytes at all, which zlib would reject as an
  // incomplete stream.
  if (realSize == 0 && packed.empty()) return bank;
  uint8_t spare = 0;  // uncompress wants a buffer even for an empty item
  // Holds the buffer's capacity on entry and the byte count written on return. Data longer than
  // stated fails in rc; shorter data shows only in the count, so both are tested.
  uLongf produced = static_cast<uLongf>(realSize);
  const int rc = uncompress(realSize > 0 ? bank->Buf() : &spare, &produced, packed.data(),
                            static_cast<uLong>(packed.size()));
  if (rc != Z_OK || produced != static_cast<uLongf>(realSize)) RuntimeError(InvalidPak);
  return bank;
}

}  // namespace

// Strips bytes up to 32 from both ends, which covers zero and space padding in fixed-width name
// fields. The unsigned comparison matters: with a signed char, bytes above 127 would be negative
// and be trimmed too.
std::string TrimPakName(const std::string& raw) {
  size_t b = 0, e = raw.size();
  while (b < e && static_cast<uint8_t>(raw[b]) <= 32) ++b;
  while (e > b && static_cast<uint8_t>(raw[e - 1]) <= 32) --e;
  return raw.substr(b, e - b);
}

bool TTableItem::ReadFromStream(TStream& stream) {
  uint8_t entry[ITEM_SIZE];
  // A short read returns before any field is assigned, so the item keeps its old values.
  if (!stream.ReadBytes(entry, ITEM_SIZE)) return false;
  auto at = [&](int o) {
    return static_cast<int32_t>(
        static_cast<uint32_t>(entry[o]) | static_cast<uint32_t>(entry[o + 1]) << 8 |
        static_cast<uint32_t>(entry[o + 2]) << 16 | static_cast<uint32_t>(entry[o + 3]) << 24);
  };
  Size = at(0);
  Offset = at(4);
  RealSize = at(8);
  VarType = at(12);
  // The name follows four 4-byte integers. Its length is passed explicitly, so a name filling the
  // whole field needs no terminator.
  Name = TrimPakName(std::string(reinterpret_cast<const char*>(entry + 16), NAME_SIZE));
  return true;
}

// Returns the bytes undecoded, zeros included; GetText is the one that converts encodings.
std::string TPakItem::GetString() const {
  return std::string(reinterpret_cast<const char*>(Data->Buf()), static_cast<size_t>(Data->Size()));
}

TStreamRef TPakItem::GetStream() const {
  return std::make_shared<TMemoryStream>(Data);
}

std::string TPakItem::GetText() const {
  const uint8_t* p = Data->Buf();
  const int64_t n = Data->Size();
  std::string out;
  // FE FF marks big-endian UTF-16 and FF FE little-endian.
  if (n >= 2 && ((p[0] == 0xFE && p[1] == 0xFF) || (p[0] == 0xFF && p[1] == 0xFE))) {
    const bool big = p[0] == 0xFE;
    std::vector<int32_t> units;
    units.reserve(static_cast<size_t>(n / 2));
    // Starts behind the mark and ignores an odd last byte. FF FE 41 00 yields the single unit
    // 0x0041, "A".
    for (int64_t i = 2; i + 1 < n; i += 2)
      units.push_back(big ? (p[i] << 8 | p[i + 1]) : (p[i + 1] << 8 | p[i]));
    return CodesToText(units);
  }
  if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
    return std::string(reinterpret_cast<const char*>(p + 3), static_cast<size_t>(n - 3));
  }
  // Without a mark each byte counts as one code from 0 to 255, so E9 becomes the two bytes C3 A9.
  // UTF-8 text is therefore recognised only by its mark.
  for (int64_t i = 0; i < n; ++i) AppendUtf8(out, p[i]);
  return out;
}

TPixmapRef TPakItem::GetPixmap() const {
  TMemoryStream stream(Data);
  TPixmapRef pixmap = LoadPixmap(stream);
  // A pixmap without pixels counts as a failed load, so GetImage and GetAnimImage need only test
  // for null.
  return pixmap && pixmap->pixels ? pixmap : nullptr;
}

TImageRef TPakItem::GetImage(int32_t flags) const {
  TPixmapRef pixmap = GetPixmap();
  return pixmap ? TImage::Create(pixmap, flags) : nullptr;
}

TImageRef TPakItem::GetAnimImage(int32_t frameWidth, int32_t frameHeight, int32_t firstFrame,
                                 int32_t frameCount, int32_t flags) const {
  TPixmapRef pixmap = GetPixmap();
  return pixmap ? TImage::CreateAnim(pixmap, frameWidth, frameHeight, firstFrame, frameCount, flags)
                : nullptr;
}

TImageFontRef TPakItem::GetImageFont(int32_t size, int32_t style) const {
  if (Data->Size() == 0) return nullptr;
  return TImageFont::LoadFromMemory(Data->Buf(), static_cast<size_t>(Data->Size()), size, style);
}

std::shared_ptr<TPakFile> TPakFile::Create(const std::string& path) {
  TStreamRef stream = OpenReadStream(path);
  if (!stream) return nullptr;
  auto pak = std::make_shared<TPakFile>();
  pak->ReadFromStream(*stream);
  stream->Close();
  return pak;
}

void TPakFile::ReadFromStream(TStream& stream) {
  if (ReadCheckedInt(stream) != PakMagic) RuntimeError(InvalidPak);
  const int32_t version = ReadCheckedInt(stream);
  if (version != PakVersion1 && version != PakVersion11) {
    RuntimeError("TPakFile::Unsupported pakfile version " + PakVersionText(version));
  }
  const int32_t count = ReadCheckedInt(stream);
  std::vector<TPakItemRef> items;
  if (version == PakVersion1) {
    // Each entry takes at least its 64-byte header.
    if (count < 0 || count > stream.Remaining() / 64) RuntimeError(InvalidPak);
    items.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
      // In this layout each item's header stands directly before its data: 52 name bytes and three
      // 4-byte integers, 64 in all.
      char name[52];
      if (!stream.ReadBytes(name, 52)) RuntimeError(InvalidPak);
      auto item = std::make_shared<TPakItem>();
      item->Name = TrimPakName(std::string(name, 52));
      item->VarType = ReadCheckedInt(stream);
      const int32_t packedSize = ReadCheckedInt(stream);
      const int32_t realSize = ReadCheckedInt(stream);
      item->Data = Inflate(ReadCompressed(stream, packedSize), realSize);
      items.push_back(item);
    }
  } else {
    const int32_t tableSize = ReadCheckedInt(stream);
    const int32_t tableReal = ReadCheckedInt(stream);
    // Ties the count to the stated table size before entries are allocated; Inflate then checks
    // that size against the packed bytes.
    if (count < 0 || static_cast<int64_t>(count) * TTableItem::ITEM_SIZE != tableReal)
      RuntimeError(InvalidPak);
    TBankRef table = Inflate(ReadCompressed(stream, tableSize), tableReal);
    TMemoryStream tableStream(table);
    std::vector<TTableItem> entries(static_cast<size_t>(count));
    for (auto& entry : entries) {
      if (!entry.ReadFromStream(tableStream)) RuntimeError(InvalidPak);
    }
    items.reserve(entries.size());
    // The data blocks are read in table order from where the table ended, each read leaving the
    // stream at the next block.
    for (const auto& entry : entries) {
      auto item = std::make_shared<TPakItem>();
      item->Name = entry.Name;
      item->VarType = entry.VarType;
      item->Data = Inflate(ReadCompressed(stream, entry.Size), entry.RealSize);
      items.push_back(item);
    }
  }
  // Assigned last, so Items keeps its earlier contents until every entry has been read and
  // inflated.
  Items = std::move(items);
}

int32_t VarTypeOfPath(const std::string& path) {
  std::string ext = ExtractExtension(path);
  // Folding the case lets "PNG" match "png". The lambda takes unsigned char because tolower is
  // undefined for negative values other than EOF.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  if (ext == "txt") return 1;
  if (ext == "png" || ext == "jpg" || ext == "tga" || ext == "bmp") return 2;
  if (ext == "ttf") return 3;
  if (ext == "wav" || ext == "ogg") return 4;
  return 0;
}

std::string PakVersionText(int32_t version) {
  const uint32_t v = static_cast<uint32_t>(version);
  // The low 16 bits come before the dot and the high 16 after it: 0x00010001 gives "1.1" and 1
  // gives "1.0".
  return std::to_string(v & 0xFFFF) + "." + std::to_string(v >> 16);
}
