/*
 * Stores byte masks as runs of set pixels. A saved mask is its height and width as shorts, then
 * for each row a segment count and that many start and length pairs. SaveMask and LoadMask leave
 * the runs in MaskLineFills, which SaveDebugPrint prints.
 */
#include "document/byte_mask_loader.h"

#include <algorithm>
#include <string>

#include "document/saved_bitmap.h"
#include "foundation/run_log.h"

std::shared_ptr<TByteMaskLoader> ByteMaskLoader;

std::vector<TMaskLineFills> MakeMaskLineFills(const TByteMaskRows& rows) {
  std::vector<TMaskLineFills> fills(rows.size());
  for (size_t r = 0; r < rows.size(); r++) {
    const auto& row = rows[r];
    int32_t start = -1;
    // Runs one step past the end, where set is false, so a run touching the right edge is closed
    // too: 0, 255, 255 gives start 1, length 2.
    for (int32_t x = 0; x <= static_cast<int32_t>(row.size()); x++) {
      bool set = x < static_cast<int32_t>(row.size()) && row[static_cast<size_t>(x)] != 0;
      if (set && start < 0) start = x;
      if (!set && start >= 0) {
        fills[r].AddFillSegment({start, x - start});
        start = -1;
      }
    }
  }
  return fills;
}

TByteMaskRows MakeByteMaskFromLineFills(const std::vector<TMaskLineFills>& fills, int32_t width) {
  TByteMaskRows rows(fills.size(),
                     std::vector<uint8_t>(static_cast<size_t>(std::max(width, 0)), 0));
  for (size_t r = 0; r < fills.size(); r++)
    for (const auto& s : fills[r].Segments) {
      // Segments are cut to the row: start 90 and length 20 in a width of 100 fill 90 to 99. Set
      // pixels come back as 255, whatever nonzero value they had.
      int32_t from = std::clamp(s.start, 0, width),
              to = std::clamp(s.start + s.length, from, width);
      std::fill(rows[r].begin() + from, rows[r].begin() + to, 255);
    }
  return rows;
}

// The width is taken from the first row, so the rows must be equally long. Oversized masks are
// refused before anything is written.
bool TByteMaskLoader::SaveMask(TStream& stream, const TByteMaskRows& rows) {
  int32_t width = rows.empty() ? 0 : static_cast<int32_t>(rows[0].size());
  if (static_cast<int64_t>(rows.size()) > MaxSavedBitmapHeight || width > MaxSavedBitmapWidth)
    return false;
  MaskLineFills = MakeMaskLineFills(rows);
  DebugLine("yxMask.length:", rows.size(), " yxMask[0].length:", width);
  bool ok = stream.WriteShort(static_cast<int32_t>(rows.size())) && stream.WriteShort(width);
  for (const auto& fills : MaskLineFills) {
    ok = ok && stream.WriteShort(static_cast<int32_t>(fills.Segments.size()));
    for (const auto& s : fills.Segments)
      ok = ok && stream.WriteShort(s.start) && stream.WriteShort(s.length);
  }
  return ok;
}

void TByteMaskLoader::SaveDebugPrint() {
  for (size_t r = 0; r < MaskLineFills.size(); r++) {
    std::string line = std::to_string(r) + ":";
    for (const auto& s : MaskLineFills[r].Segments)
      line += " " + std::to_string(s.start) + "+" + std::to_string(s.length);
    DebugLine(line);
  }
}

bool TByteMaskLoader::LoadMask(TChunkReader& reader, TByteMaskRows& rows) {
  int32_t count, width;
  if (!reader.Short(count) || !reader.Short(width)) return false;
  if (count > MaxSavedBitmapHeight || width > MaxSavedBitmapWidth) {
    reader.Fail("Bitmap dimensions too big!");
    return false;
  }
  // Each row needs at least its two-byte segment count, so a count the data cannot hold is refused
  // before memory is reserved for it.
  if (int64_t{count} * 2 > reader.Remaining()) {
    reader.Skip(int64_t{count} * 2);
    return false;
  }
  std::vector<TMaskLineFills> fills(static_cast<size_t>(count));
  for (auto& row : fills) {
    int32_t segments;
    if (!reader.Short(segments)) return false;
    // A segment takes four bytes, two shorts.
    if (int64_t{segments} * 4 > reader.Remaining()) {
      reader.Skip(int64_t{segments} * 4);
      return false;
    }
    for (int32_t i = 0; i < segments; i++) {
      TMaskLineFill s;
      if (!reader.Short(s.start) || !reader.Short(s.length)) return false;
      row.AddFillSegment(s);
    }
  }
  // Reached only after a complete read, so a failure leaves MaskLineFills and rows untouched.
  MaskLineFills = fills;
  rows = MakeByteMaskFromLineFills(fills, width);
  return true;
}

void TByteMaskLoader::LoadDebugPrint(const TByteMaskRows& rows) {
  for (const auto& row : rows) {
    std::string line;
    for (uint8_t v : row) line += v ? '#' : '.';
    DebugLine(line);
  }
}
