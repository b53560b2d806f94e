// The run-length decoders on their own: byte PackBits and 32-bit PackInts,
// into a row whose length comes from the input, with guards on both sides.
#include <cstring>
#include <vector>

#include "document/packbits.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InitFuzzModules();
  if (size < 2) return 0;
  // The first two bytes, low byte first, give a length from 0 to 4096: 0x05 0x10 is 4101, which
  // wraps to 4.
  const int32_t rowLength = (data[0] | data[1] << 8) % 4097;
  data += 2;
  size -= 2;
  constexpr int32_t kGuard = 16;
  std::vector<uint8_t> bytes(static_cast<size_t>(rowLength + 2 * kGuard), 0xA5);
  PackBitsDecode(data, static_cast<int32_t>(size), bytes.data() + kGuard, rowLength);
  // The guards touch the row on both sides, so a stray write that changes one of these bytes traps
  // even when it stays inside the vector.
  for (int32_t i = 0; i < kGuard; ++i)
    if (bytes[i] != 0xA5 || bytes[static_cast<size_t>(kGuard + rowLength + i)] != 0xA5)
      __builtin_trap();
  std::vector<uint8_t> array(data, data + size);
  PackBitsDecodeArray(array, bytes.data() + kGuard, rowLength);

  // The copy gives the decoder aligned integers; up to three trailing bytes are dropped, so 11
  // bytes make 2 units.
  std::vector<int32_t> units(size / 4);
  // An empty vector may return a null pointer, which memcpy must not be given.
  if (!units.empty()) std::memcpy(units.data(), data, units.size() * 4);
  std::vector<uint32_t> pixels(static_cast<size_t>(rowLength + 2 * kGuard), 0xA5A5A5A5u);
  PackIntsDecode(units.data(), static_cast<int32_t>(units.size()), pixels.data() + kGuard,
                 rowLength);
  // Here the guard counts pixels, 64 bytes on each side.
  for (int32_t i = 0; i < kGuard; ++i)
    if (pixels[i] != 0xA5A5A5A5u ||
        pixels[static_cast<size_t>(kGuard + rowLength + i)] != 0xA5A5A5A5u)
      __builtin_trap();
  return 0;
}
