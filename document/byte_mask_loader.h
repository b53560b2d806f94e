// The byte-mask coder: an 8-bit mask stored as the runs of non-zero bytes of
// each row (start, length). Carried with the saved-bitmap codecs; a loaded
// mask is 255 over every run and 0 elsewhere.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/chunk_io.h"
#include "platform/stream.h"

using TByteMaskRows = std::vector<std::vector<uint8_t>>;

struct TMaskLineFill {
  int32_t start = 0;
  int32_t length = 0;
};

class TMaskLineFills {
 public:
  std::vector<TMaskLineFill> Segments;
  void AddFillSegment(const TMaskLineFill& segment) { Segments.push_back(segment); }
};

// The maximal runs of non-zero bytes of every row, left to right.
std::vector<TMaskLineFills> MakeMaskLineFills(const TByteMaskRows& rows);
TByteMaskRows MakeByteMaskFromLineFills(const std::vector<TMaskLineFills>& fills, int32_t width);

class TByteMaskLoader {
 public:
  std::vector<TMaskLineFills> MaskLineFills;

  virtual ~TByteMaskLoader() = default;
  // False when the mask is larger than the saved-bitmap limit or a write failed.
  virtual bool SaveMask(TStream& stream, const TByteMaskRows& rows);
  virtual void SaveDebugPrint();
  // The rows, or false with LoadErrorMessage set; segments are clipped to
  // the row.
  virtual bool LoadMask(TChunkReader& reader, TByteMaskRows& rows);
  virtual void LoadDebugPrint(const TByteMaskRows& rows);
};

extern std::shared_ptr<TByteMaskLoader> ByteMaskLoader;
