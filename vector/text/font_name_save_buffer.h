// The font-name table of the board file: the names of the fonts the board's
// texts use, saved once in the file and referred to by number. Until texts
// carry fonts the table is empty when written; a table read back is checked
// against the bytes it was given.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/stream.h"

class TFontNameSaveIDBuffer {
 public:
  std::vector<std::string> names;

  // An int32 count, then per name an int32 length and its 8-bit characters.
  // False when a write failed.
  virtual bool Save(TStream& stream);
  // The same layout within size bytes: 1, or -1 when a count or a length
  // runs past them (nothing is allocated for it).
  virtual int32_t Load(TStream& stream, int32_t size);
  virtual ~TFontNameSaveIDBuffer() = default;
};

extern std::shared_ptr<TFontNameSaveIDBuffer> FontNameSaveIDBuffer;
// 1 when the last text loaded had a missing font replaced.
extern int32_t MissingFontSubstituted;
