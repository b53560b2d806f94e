// TBank: a resizable byte buffer (a memory bank). The saved-bitmap codecs keep
// their row tables and row data in banks and read and write them as blocks;
// TMemoryStream streams over one. Multi-byte peeks and pokes are
// little-endian; offsets outside the bank read 0 and write nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TStream;
class TBank;
using TBankRef = std::shared_ptr<TBank>;

class TBank {
 public:
  TBank() = default;
  explicit TBank(int64_t size) { Resize(size); }
  static TBankRef Create(int64_t size) { return std::make_shared<TBank>(size); }

  int64_t Size() const { return static_cast<int64_t>(bytes.size()); }
  // New bytes are 0. Negative sizes are taken as 0. False when memory is
  // exhausted (the bank is unchanged then).
  bool Resize(int64_t size);
  // Room for growth to `size` without moving the bytes; pages are touched
  // only when written. False when memory is exhausted (nothing changes).
  bool Reserve(int64_t size);
  uint8_t* Buf() { return bytes.data(); }
  const uint8_t* Buf() const { return bytes.data(); }

  int32_t PeekByte(int64_t offset) const;
  void PokeByte(int64_t offset, int32_t value);
  // 16-bit values read back unsigned, 0..65535.
  int32_t PeekShort(int64_t offset) const;
  void PokeShort(int64_t offset, int32_t value);
  int32_t PeekInt(int64_t offset) const;
  void PokeInt(int64_t offset, int32_t value);

  // Reads count bytes from the stream into the bank at offset; the count is
  // cut to the bank's end. Returns the bytes read (short reads set the
  // stream's error flag).
  int64_t ReadFrom(TStream& stream, int64_t offset, int64_t count);
  // Writes count bytes of the bank from offset (cut to the bank's end).
  // Returns the bytes written.
  int64_t WriteTo(TStream& stream, int64_t offset, int64_t count) const;

 private:
  bool InRange(int64_t offset, int64_t size) const {
    return offset >= 0 && size <= Size() && offset <= Size() - size;
  }
  std::vector<uint8_t> bytes;
};
