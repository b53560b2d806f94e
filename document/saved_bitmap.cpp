/*
 * Turns tile pixmaps into self-contained records and back, raw or coded one row at a time, and
 * groups records into packs. Saving checks the limits, then writes the header, a compression byte
 * and the rows, with a table of row lengths ahead of coded rows. Loading fills the record's fields
 * from the header first, and the loader chosen by the compression byte relies on them. Coded
 * records share RowLengthBuffer and RowDataBuffer in both directions, so InitBitmapCodecGlobals
 * must run first and one record must be finished before another starts. A pack needs BeginSave,
 * the bitmaps, then EndSave on the same object.
 */
#include "document/saved_bitmap.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "document/byte_mask_loader.h"
#include "document/packbits.h"
#include "foundation/run_log.h"
#include "raster/pixmap_pools.h"

TBankRef RowLengthBuffer;
TBankRef RowDataBuffer;

// Must run before the first coded save or load, since Grow dereferences the banks. The starting
// sizes hold the tallest row table, 16384 x 2 = 32768 bytes, and a full-width RGBA row at 8 bytes
// a pixel, 131072 bytes.
void InitBitmapCodecGlobals() {
  static bool done = false;
  if (done) return;
  done = true;
  RowLengthBuffer = TBank::Create(MaxSavedBitmapHeight * 2);
  RowDataBuffer = TBank::Create(MaxSavedBitmapWidth * 8);
  ByteMaskLoader = std::make_shared<TByteMaskLoader>();
}

namespace {

bool Grow(const TBankRef& bank, int64_t bytes, const char* what) {
  if (bank->Size() >= bytes) return true;
  DebugLine(what, bytes);
  return bank->Resize(bytes);
}

// Counts whatever is not RGBA as one byte a pixel, so the format must be checked first, as Savable
// and LoadHeader do.
int32_t Bpp(int32_t format) {
  return format == PF_RGBA8888 ? 4 : 1;
}

// The byte limit is 268435456: a 16384 x 16384 A8 mask just fits, while RGBA of that width stops
// at 4096 rows. The tests run left to right, so the product is formed from sizes already bounded.
bool Savable(const TPixmap& p) {
  // The same limits the reader applies, pitch included: a window into a very
  // wide pixmap would otherwise be written as a record no reader takes back.
  return p.pixels && (p.format == PF_A8 || p.format == PF_RGBA8888) && p.width > 0 &&
         p.height > 0 && p.width <= MaxSavedBitmapWidth && p.height <= MaxSavedBitmapHeight &&
         int64_t{p.width} * p.height * Bpp(p.format) <= MaxSavedBitmapBytes &&
         p.pitch >= p.width * Bpp(p.format) && p.pitch <= MaxSavedBitmapPitch;
}

// Writes the row table placeholder, then each coded row; patches the table.
template <class CodeRow>
bool WriteRows(TStream& stream, const TPixmap& pixmap, CodeRow codeRow) {
  // Row lengths are known only after coding, so the first table write merely reserves height x 2
  // bytes with whatever the bank holds. The caller must already have grown RowLengthBuffer for
  // this height.
  int64_t table = stream.Position();
  bool ok = stream.WriteBytes(RowLengthBuffer->Buf(), int64_t{pixmap.height} * 2);
  for (int32_t y = 0; y < pixmap.height && ok; y++) {
    int32_t bytes = 0, length = 0;
    // The coder leaves the row in RowDataBuffer and reports two counts: bytes to write, and the
    // length for the table in coded units. An RGBA run-length row of 10 units has length 10 but 40
    // bytes.
    if (!codeRow(pixmap.pixels + static_cast<ptrdiff_t>(y) * pixmap.pitch, bytes, length))
      return false;
    ok = stream.WriteBytes(RowDataBuffer->Buf(), bytes);
    RowLengthBuffer->PokeShort(int64_t{y} * 2, length);
  }
  int64_t end = stream.Position();
  ok = ok && stream.Seek(table) &&
       stream.WriteBytes(RowLengthBuffer->Buf(), int64_t{pixmap.height} * 2) && stream.Seek(end);
  return ok;
}

}  // namespace

// ---- records ----

bool TSDbitmap::SaveHeader(TStream& stream, const TPixmap& pixmap, int32_t column, int32_t row) {
  // Writes 4 + 2 + 2 + 4 + 2 + 2 + 2 = 18 bytes, height before width, and the caller adds the
  // compression byte as the 19th. LoadHeader must read the same order.
  bool ok = stream.WriteChars("pixm");
  ok = stream.WriteShort(pixmap.height) && ok;
  ok = stream.WriteShort(pixmap.width) && ok;
  ok = stream.WriteInt(pixmap.pitch) && ok;
  ok = stream.WriteShort(pixmap.format) && ok;
  ok = stream.WriteShort(column) && ok;
  ok = stream.WriteShort(row) && ok;
  return ok;
}

int32_t TSDbitmap::LoadHeader(TChunkReader& reader) {
  if (!reader.Chars(4, signature)) return -1;
  if (signature != "pixm") return reader.Fail("Signature error:" + signature);
  int32_t v;
  if (!reader.Short(height) || !reader.Short(width)) return -1;
  // The sizes are bounded here and the format below before either enters the pitch and byte-count
  // tests, which depend on both.
  if (width > MaxSavedBitmapWidth || height > MaxSavedBitmapHeight)
    return reader.Fail("Bitmap dimensions too big!");
  if (!reader.Int(pitch) || !reader.Short(format)) return -1;
  if (format != PF_RGBA8888 && format != PF_A8)
    return reader.Fail("Format error:" + std::to_string(format));
  // Rows shorter than their pixels would make every row land in the wrong
  // place; rows far longer than a pixmap row are not something we write.
  if (pitch < width * Bpp(format) || pitch > MaxSavedBitmapPitch) {
    return reader.Fail("Bitmap pitch error:" + std::to_string(pitch));
  }
  if (int64_t{width} * height * Bpp(format) > MaxSavedBitmapBytes)
    return reader.Fail("Bitmap dimensions too big!");
  if (!reader.Short(v)) return -1;
  xt = static_cast<uint16_t>(v);
  if (!reader.Short(v)) return -1;
  yt = static_cast<uint16_t>(v);
  // The raw size as stored, row padding included: 50 rows with a pitch of 112 make 5600 bytes even
  // when the width is 100.
  capacity = static_cast<int64_t>(height) * pitch;
  return 1;
}

TSDbitmap* TSDbitmap::Load(TChunkReader& reader, const TBitmapTarget& target) {
  if (LoadHeader(reader) != 1) return nullptr;
  if (!reader.Byte(compression)) return nullptr;
  switch (compression) {
    case UNCOMPRESSED:
      Pixmap = LoadUncompressed(reader, target);
      break;
    case RLE:
      Pixmap = LoadRLE(reader, target);
      break;
    case ZLIB:
      Pixmap = LoadZLIB(reader, target);
      break;
    default:
      reader.Fail("Compression error:" + std::to_string(compression));
      return nullptr;
  }
  return Pixmap ? this : nullptr;
}

TPixmapRef TSDbitmap::MakeTarget(TChunkReader& reader, const TBitmapTarget& target) {
  TPixmapRef p;
  if (target.pixmap) {
    p = target.pixmap;
    if (p->width != width || p->height != height || p->format != format) {
      reader.Fail("Bitmap target error! " + std::to_string(width) + "x" + std::to_string(height));
      return nullptr;
    }
  } else if (target.buffer) {
    p = target.buffer->GetPixmap(width, height, format);
  } else {
    p = TPixmap::Create(width, height, format);
  }
  if (!p || !p->pixels) {
    // A record with no width or no height has nothing to store, so missing pixels are not a memory
    // error here and an empty pixmap is a valid result.
    if (width == 0 || height == 0) return p ? p : TPixmap::Create(0, 0, format);
    reader.Fail("Bitmap memory error!");
    return nullptr;
  }
  return p;
}

// Rows go out at the full pitch, padding included, because the reader expects exactly height x
// pitch bytes after the compression byte.
bool TSDbitmap::SaveUncompressed(TStream& stream, const TPixmap& pixmap, int32_t column,
                                 int32_t row) {
  if (!Savable(pixmap)) return false;
  bool ok = SaveHeader(stream, pixmap, column, row) && stream.WriteByte(UNCOMPRESSED);
  for (int32_t y = 0; y < pixmap.height && ok; y++)
    ok = stream.WriteBytes(pixmap.PixelPtr(0, y), pixmap.pitch);
  return ok;
}

TPixmapRef TSDbitmap::LoadUncompressed(TChunkReader& reader, const TBitmapTarget& target) {
  // Tested before MakeTarget, so a record claiming more bytes than remain cannot cause an
  // allocation or touch the target's pixels.
  if (capacity > reader.Remaining()) {
    reader.Skip(capacity);  // fails with the enclosing chunk's message
    return nullptr;
  }
  TPixmapRef p = MakeTarget(reader, target);
  if (!p) return nullptr;
  int32_t rowBytes = width * Bpp(format);
  for (int32_t y = 0; y < height; y++) {
    if (!reader.Bytes(p->PixelPtr(0, y), rowBytes) || !reader.Skip(pitch - rowBytes))
      return nullptr;
  }
  return p;
}

// Leaves the table in RowLengthBuffer for the caller's row loop. maxRowLength is in coded units of
// unitBytes each, so a 256-pixel RGBA run-length row may have 512 units, 2048 bytes. RowDataBuffer
// is grown for that longest permitted row, which lets the caller read rows without checking them
// again.
bool TSDbitmap::LoadRowTable(TChunkReader& reader, int64_t maxRowLength, int64_t unitBytes) {
  if (!Grow(RowLengthBuffer, int64_t{height} * 2, "ResizeBank LinesLengthBuffer to:")) return false;
  if (!reader.Bytes(RowLengthBuffer->Buf(), int64_t{height} * 2)) return false;
  int64_t total = 0;
  for (int32_t y = 0; y < height; y++) {
    int64_t length = RowLengthBuffer->PeekShort(int64_t{y} * 2);
    if (length > maxRowLength) {
      reader.Fail("Bitmap row length error:" + std::to_string(length));
      return false;
    }
    total += length * unitBytes;
  }
  if (total > reader.Remaining()) {
    reader.Skip(total);
    return false;
  }
  return Grow(RowDataBuffer, maxRowLength * unitBytes, "ResizeBank LineDataBuffer to:");
}

// RGBA is coded as whole pixels over the width, with lengths in 4-byte units; A8 is coded as bytes
// over the full pitch, padding included. LoadRLE must make the same distinction or the lengths are
// misread.
bool TSDbitmap::SaveRLE(TStream& stream, const TPixmap& pixmap, int32_t column, int32_t row) {
  if (!Savable(pixmap)) return false;
  if (!SaveHeader(stream, pixmap, column, row) || !stream.WriteByte(RLE)) return false;
  if (!Grow(RowLengthBuffer, int64_t{pixmap.height} * 2, "ResizeBank LinesLengthBuffer to:"))
    return false;
  if (pixmap.format == PF_RGBA8888) {
    if (!Grow(RowDataBuffer, int64_t{pixmap.width} * 8, "ResizeBank LineDataBuffer to:"))
      return false;
    // Pixel rows and the bank are 4-byte aligned: code whole pixels in place.
    return WriteRows(stream, pixmap,
                     [&](const uint8_t* rowPixels, int32_t& bytes, int32_t& length) {
                       PackIntsEncode(reinterpret_cast<const uint32_t*>(rowPixels), pixmap.width,
                                      reinterpret_cast<int32_t*>(RowDataBuffer->Buf()), length);
                       bytes = length * 4;
                       return true;
                     });
  }
  if (!Grow(RowDataBuffer, int64_t{pixmap.pitch} * 2, "ResizeBank LineDataBuffer to:"))
    return false;
  return WriteRows(stream, pixmap, [&](const uint8_t* rowPixels, int32_t& bytes, int32_t& length) {
    PackBitsEncode(rowPixels, pixmap.pitch, RowDataBuffer->Buf(), length);
    bytes = length;
    return true;
  });
}

TPixmapRef TSDbitmap::LoadRLE(TChunkReader& reader, const TBitmapTarget& target) {
  bool rgba = format == PF_RGBA8888;
  int64_t maxRow = rgba ? int64_t{width} * 2 : PackBitsMaxLength(pitch);
  if (!LoadRowTable(reader, maxRow, rgba ? 4 : 1)) return nullptr;
  TPixmapRef p = MakeTarget(reader, target);
  if (!p) return nullptr;
  // An arena or a caller's pixmap may still hold older pixels; clearing leaves zeros wherever a
  // coded row stops short.
  p->ClearPixels(0);
  // A8 rows decode to the record's pitch, which may exceed the target's row, so they are unpacked
  // here and only width bytes are copied on.
  std::vector<uint8_t> row(rgba ? 0 : static_cast<size_t>(pitch));
  for (int32_t y = 0; y < height; y++) {
    int32_t length = RowLengthBuffer->PeekShort(int64_t{y} * 2);
    if (!reader.Bytes(RowDataBuffer->Buf(), int64_t{length} * (rgba ? 4 : 1))) return nullptr;
    if (rgba) {
      PackIntsDecode(reinterpret_cast<const int32_t*>(RowDataBuffer->Buf()), length,
                     reinterpret_cast<uint32_t*>(p->PixelPtr(0, y)), width);
    } else if (width > 0) {  // a zero-width record has rows but nothing to place
      std::fill(row.begin(), row.end(), 0);
      PackBitsDecode(RowDataBuffer->Buf(), length, row.data(), pitch);
      std::memcpy(p->PixelPtr(0, y), row.data(), static_cast<size_t>(width));
    }
  }
  return p;
}

bool TSDbitmap::SaveZLIB(TStream& stream, const TPixmap& pixmap, int32_t column, int32_t row) {
  if (!Savable(pixmap)) return false;
  if (!SaveHeader(stream, pixmap, column, row) || !stream.WriteByte(ZLIB)) return false;
  if (!Grow(RowLengthBuffer, int64_t{pixmap.height} * 2, "ResizeBank LinesLengthBuffer to:"))
    return false;
  int64_t bound = static_cast<int64_t>(compressBound(static_cast<uLong>(pixmap.pitch)));
  if (!Grow(RowDataBuffer, std::max<int64_t>(bound, int64_t{pixmap.pitch} * 2),
            "ResizeBank LineDataBuffer to:"))
    return false;
  return WriteRows(stream, pixmap, [&](const uint8_t* rowPixels, int32_t& bytes, int32_t& length) {
    // Passes in the room available and comes back as the compressed size, so it is set afresh for
    // each row. A result above 65535 is refused because the table holds 16-bit lengths.
    uLongf out = static_cast<uLongf>(RowDataBuffer->Size());
    if (compress2(RowDataBuffer->Buf(), &out, rowPixels, static_cast<uLong>(pixmap.pitch),
                  comprLevelZLIB) != Z_OK ||
        out > 0xFFFF)
      return false;
    bytes = length = static_cast<int32_t>(out);
    return true;
  });
}

TPixmapRef TSDbitmap::LoadZLIB(TChunkReader& reader, const TBitmapTarget& target) {
  int64_t maxRow = static_cast<int64_t>(compressBound(static_cast<uLong>(pitch)));
  if (!LoadRowTable(reader, std::min<int64_t>(maxRow, 0xFFFF), 1)) return nullptr;
  TPixmapRef p = MakeTarget(reader, target);
  if (!p) return nullptr;
  p->ClearPixels(0);
  std::vector<uint8_t> row(static_cast<size_t>(pitch));
  for (int32_t y = 0; y < height; y++) {
    int32_t length = RowLengthBuffer->PeekShort(int64_t{y} * 2);
    if (!reader.Bytes(RowDataBuffer->Buf(), length)) return nullptr;
    uLongf out = static_cast<uLongf>(pitch);
    // A row must inflate to exactly the pitch: with a pitch of 1024, a row yielding 1000 bytes is
    // rejected even though zlib reports success.
    if (uncompress(row.data(), &out, RowDataBuffer->Buf(), static_cast<uLong>(length)) != Z_OK ||
        out != static_cast<uLongf>(pitch)) {
      reader.Fail(reader.prefix + " error! ZLIB data error in bitmap row " + std::to_string(y));
      return nullptr;
    }
    if (width > 0)
      std::memcpy(p->PixelPtr(0, y), row.data(), static_cast<size_t>(width) * Bpp(format));
  }
  return p;
}

// ---- packs ----

bool TSDbitmapsPack::BeginSave(TStream& stream) {
  strPosStart = stream.Position();
  nBitmaps = 0;
  return stream.WriteInt(0) && stream.WriteInt(0);
}

bool TSDbitmapsPack::SaveBitmapUncompressed(TStream& stream, const TPixmap& pixmap, int32_t column,
                                            int32_t row) {
  TSDbitmap record;
  if (!record.SaveUncompressed(stream, pixmap, column, row)) return false;
  // Counted only after the whole record is written, so EndSave never counts a failed one.
  nBitmaps++;
  return true;
}

bool TSDbitmapsPack::SaveBitmapRLE(TStream& stream, const TPixmap& pixmap, int32_t column,
                                   int32_t row) {
  TSDbitmap record;
  if (!record.SaveRLE(stream, pixmap, column, row)) return false;
  nBitmaps++;
  return true;
}

bool TSDbitmapsPack::SaveBitmapZLIB(TStream& stream, const TPixmap& pixmap, int32_t column,
                                    int32_t row) {
  TSDbitmap record;
  if (!record.SaveZLIB(stream, pixmap, column, row)) return false;
  nBitmaps++;
  return true;
}

// Fills in the two integers reserved by BeginSave. The size includes those 8 bytes: an empty pack
// stores 8, and one raw A8 record of 64 rows with pitch 64 gives 8 + 19 + 4096 = 4123. The final
// seek lets later data follow the pack.
bool TSDbitmapsPack::EndSave(TStream& stream) {
  int64_t e = stream.Position();
  int64_t bytes = e - strPosStart;
  if (bytes > INT32_MAX) return false;
  return stream.Seek(strPosStart) && stream.WriteInt(static_cast<int32_t>(bytes)) &&
         stream.WriteInt(nBitmaps) && stream.Seek(e);
}

void TSDbitmapsPack::Reset() {
  size = 0;
  nBitmaps = 0;
  Bitmaps.clear();
}

int32_t TSDbitmapsPack::Load(TChunkReader& reader, TPixmapBuffer* buffer) {
  Reset();
  TBitmapTarget target;
  target.buffer = buffer;
  std::vector<std::shared_ptr<TSDbitmap>> records;
  int32_t result = LoadEach(reader, target, [&](const std::shared_ptr<TSDbitmap>& record) {
    records.push_back(record);
    return 1;
  });
  Bitmaps = std::move(records);
  if (buffer) buffer->ResetPosition();
  return result;
}

// With a pixmap target each record overwrites the one before, so take must use the pixels before
// returning. The total size is compared only after the last record, so a mismatch returns -1 when
// take has already handled them all.
int32_t TSDbitmapsPack::LoadEach(TChunkReader& reader, const TBitmapTarget& target,
                                 const TTakeRecord& take) {
  Reset();
  strPosStart = reader.Position();
  if (!reader.Int(size) || !reader.Count(nBitmaps, 19)) return -1;
  for (int32_t i = 0; i < nBitmaps; i++) {
    auto record = std::make_shared<TSDbitmap>();
    if (!record->Load(reader, target) || take(record) != 1) return -1;
  }
  int64_t read = reader.Position() - strPosStart;
  if (read != size) {
    return reader.Fail("TDSbitmapsPack/Load error! Read size:" + std::to_string(read) +
                       " Saved size:" + std::to_string(size));
  }
  return 1;
}

// Skips the 19 header bytes without reading them and takes the size from the pixmap, so the caller
// must supply one that matches the record. It works in local vectors and leaves the shared row
// banks alone.
bool DecodeRLEPixmapFromMemory(const uint8_t* block, int64_t blockSize, const TPixmapRef& pixmap) {
  if (!pixmap || pixmap->format != PF_RGBA8888 || !pixmap->pixels) return false;
  int64_t tableAt = 19, dataAt = tableAt + int64_t{pixmap->height} * 2;
  if (!block || blockSize < dataAt) return false;
  std::vector<uint32_t> pixels(static_cast<size_t>(pixmap->width));
  for (int32_t y = 0; y < pixmap->height; y++) {
    int64_t length = block[tableAt + 2 * y] | (block[tableAt + 2 * y + 1] << 8);
    if (length > int64_t{pixmap->width} * 2 || dataAt + length * 4 > blockSize) return false;
    // Coded rows start at arbitrary byte offsets in the block, for example 19 + 64 x 2 = 147 for
    // 64 rows, so they are copied out to get the alignment that int32_t access needs.
    std::vector<int32_t> units(static_cast<size_t>(length));
    // An empty row has no buffer to copy into (data() may be null).
    if (length > 0) std::memcpy(units.data(), block + dataAt, units.size() * 4);
    std::fill(pixels.begin(), pixels.end(), 0u);
    PackIntsDecode(units.data(), static_cast<int32_t>(length), pixels.data(), pixmap->width);
    std::memcpy(pixmap->PixelPtr(0, y), pixels.data(), pixels.size() * 4);
    dataAt += length * 4;
  }
  return true;
}
