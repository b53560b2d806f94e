// Pixel records and packs: how tile pixmaps are saved in the board file, in
// temporary undo files and in the clipboard. A record is a 19-byte header
// ("pixm", size, pitch, format, tile position, compression) and the pixels
// raw, run-length coded or zlib-compressed row by row; a pack is a size, a
// count and the records. Row y is always the pixmap's row y (y x pitch).
// Readers check every size, count and row length before allocating and
// report failures in LoadErrorMessage.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/chunk_io.h"
#include "platform/bank.h"
#include "platform/pixmap.h"
#include "platform/stream.h"

class TPixmapBuffer;

// A whole hi-res layer of the largest panel fits (the clipboard saves one).
inline constexpr int32_t MaxSavedBitmapWidth = 16384;
inline constexpr int32_t MaxSavedBitmapHeight = 16384;
// Bytes per stored row: a full-width RGBA row.
inline constexpr int32_t MaxSavedBitmapPitch = MaxSavedBitmapWidth * 4;
// Bytes of one record's pixels: a whole layer of the largest panel, colour
// or hi-res, fits; a few bytes of run-length rows cannot ask for more.
inline constexpr int64_t MaxSavedBitmapBytes = int64_t{MaxSavedBitmapWidth} * MaxSavedBitmapHeight;

extern TBankRef RowLengthBuffer;
extern TBankRef RowDataBuffer;

// Where a reader puts the pixels: an arena, a pixmap filled in place (it must
// have the record's size and format), or (both null) a new pixmap.
struct TBitmapTarget {
  TPixmapBuffer* buffer = nullptr;
  TPixmapRef pixmap;
};

class TSDbitmap {
 public:
  static constexpr int32_t UNCOMPRESSED = 0;
  static constexpr int32_t RLE = 1;
  static constexpr int32_t ZLIB = 2;

  std::string signature;
  int32_t height = 0, width = 0, pitch = 0, format = 0;
  int64_t capacity = 0;
  uint16_t xt = 0, yt = 0;
  int32_t comprLevelZLIB = 4;
  int32_t compression = 0;
  TPixmapRef Pixmap;

  virtual ~TSDbitmap() = default;

  // Writers: false when the pixmap cannot be saved (format, size) or a write
  // failed.
  virtual bool SaveHeader(TStream& stream, const TPixmap& pixmap, int32_t column, int32_t row);
  virtual int32_t LoadHeader(TChunkReader& reader);
  // The record, or null with LoadErrorMessage set.
  virtual TSDbitmap* Load(TChunkReader& reader, const TBitmapTarget& target);
  virtual bool SaveUncompressed(TStream& stream, const TPixmap& pixmap, int32_t column,
                                int32_t row);
  virtual TPixmapRef LoadUncompressed(TChunkReader& reader, const TBitmapTarget& target);
  virtual bool SaveRLE(TStream& stream, const TPixmap& pixmap, int32_t column, int32_t row);
  virtual TPixmapRef LoadRLE(TChunkReader& reader, const TBitmapTarget& target);
  virtual bool SaveZLIB(TStream& stream, const TPixmap& pixmap, int32_t column, int32_t row);
  virtual TPixmapRef LoadZLIB(TChunkReader& reader, const TBitmapTarget& target);

 private:
  TPixmapRef MakeTarget(TChunkReader& reader, const TBitmapTarget& target);
  // Reads the row table and checks that the rows fit what is left.
  bool LoadRowTable(TChunkReader& reader, int64_t maxRowLength, int64_t unitBytes);
};

class TSDbitmapsPack {
 public:
  int32_t size = 0;
  int32_t nBitmaps = 0;
  std::vector<std::shared_ptr<TSDbitmap>> Bitmaps;
  int64_t strPosStart = 0;

  virtual ~TSDbitmapsPack() = default;

  virtual bool BeginSave(TStream& stream);
  virtual bool SaveBitmapUncompressed(TStream& stream, const TPixmap& pixmap, int32_t column,
                                      int32_t row);
  virtual bool SaveBitmapRLE(TStream& stream, const TPixmap& pixmap, int32_t column, int32_t row);
  virtual bool SaveBitmapZLIB(TStream& stream, const TPixmap& pixmap, int32_t column, int32_t row);
  virtual bool EndSave(TStream& stream);
  // 1, or -1 with LoadErrorMessage set. A given buffer is rewound on every
  // way out: copy the pixmaps before its next use.
  virtual int32_t Load(TChunkReader& reader, TPixmapBuffer* buffer);
  // Reads the pack one record at a time into the target, handing each to
  // take before the next is read; take returns 1, or -1 after reader.Fail.
  // Bitmaps stays empty. 1, or -1 with LoadErrorMessage set.
  using TTakeRecord = std::function<int32_t(const std::shared_ptr<TSDbitmap>& record)>;
  virtual int32_t LoadEach(TChunkReader& reader, const TBitmapTarget& target,
                           const TTakeRecord& take);
  virtual void Reset();
};

// Decodes a run-length RGBA record held in memory into the pixmap (format 6
// only); false when the block is too short or does not match the pixmap.
bool DecodeRLEPixmapFromMemory(const uint8_t* block, int64_t blockSize, const TPixmapRef& pixmap);

// Run-once: the row buffers.
void InitBitmapCodecGlobals();
