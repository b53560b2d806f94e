/*
 * Packs rows into runs and copy packets and unpacks them again. One Encode and one Decode template
 * serve both bytes and 32-bit pixels; the public functions supply only how a packet header is
 * written or read. Decoding through the template returns 0 even for a damaged row, while
 * PackBitsDecodeRow has its own loop and reports any mismatch.
 */
#include "document/packbits.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "foundation/run_log.h"

// The worst case is all copy packets, with one header byte for each 128 bytes: 300 bytes need at
// most 2 * 129 + 44 + 1 = 303.
int32_t PackBitsMaxLength(int32_t n) {
  return (n / 128) * 129 + (n % 128) + 1;
}

namespace {

// Generic PackBits over units (bytes or pixels): runs of three or more equal
// units, copy packets otherwise. maxPacket 0 means unlimited.
template <class Unit, class Emit>
void Encode(const Unit* s, int32_t n, int32_t maxPacket, Emit&& emit) {
  int32_t p = 0;
  // A run needs three equal units: for bytes, a pair costs two either way and could split a copy
  // packet, adding a header.
  auto runStartsAt = [&](int32_t q) { return q + 2 < n && s[q + 1] == s[q] && s[q + 2] == s[q]; };
  while (p < n) {
    int32_t max = maxPacket > 0 ? std::min(n - p, maxPacket) : n - p;
    if (runStartsAt(p)) {
      int32_t count = 3;
      while (count < max && s[p + count] == s[p]) count++;
      emit(true, p, count);
      p += count;
    } else {
      // A copy packet stops where a run could start, so 5 5 5 5 9 8 becomes a run of 4 and a copy
      // of 2.
      int32_t count = 1;
      while (count < max && !runStartsAt(p + count)) count++;
      emit(false, p, count);
      p += count;
    }
  }
}

template <class Unit, class Header>
void Decode(const Unit* source, int32_t sourceLength, Unit* destination, int32_t rowLength,
            Header header) {
  int32_t in = 0, out = 0;
  // A packet takes at least a header and one unit, so a lone last unit is ignored.
  while (sourceLength - in > 1 && out < rowLength) {
    int32_t n = 0;
    int kind = header(source[in++], n);  // 0 skip, 1 run, 2 copy
    if (kind == 0) continue;
    if (kind == 1) {
      Unit value = source[in++];
      // Counts are compared with the room left, never added to the position:
      // a 32-bit count near 2^31 would wrap the sum and pass the test.
      if (n <= rowLength - out) {
        for (int32_t i = 0; i < n; i++) destination[out++] = value;
      } else {
        DebugLine("unpacked RLE data would overflow row (run)");
      }
    } else {
      if (n <= rowLength - out) {
        // A copy cut short by the end of the source is dropped whole.
        if (sourceLength - in < n) break;
        std::memcpy(destination + out, source + in, sizeof(Unit) * static_cast<size_t>(n));
        in += n;
        out += n;
      } else {
        int32_t fit = std::min(rowLength - out, sourceLength - in);
        std::memcpy(destination + out, source + in,
                    sizeof(Unit) * static_cast<size_t>(std::max(fit, 0)));
        DebugLine("unpacked RLE data would overflow row (copy)");
      }
    }
  }
  if (out < rowLength) DebugLine("not enough RLE data for row");
}

}  // namespace

int32_t PackBitsEncode(const uint8_t* source, int32_t n, uint8_t* destination, int32_t& outLength) {
  int32_t length = 0;
  Encode(source, n, 128, [&](bool run, int32_t p, int32_t count) {
    if (run) {
      // Runs of 3 to 128 give headers 254 down to 129 and copies give 0 to 127, so 128, which the
      // decoders skip, is never written.
      destination[length++] = static_cast<uint8_t>((257 - count) & 0xFF);
      destination[length++] = source[p];
    } else {
      destination[length++] = static_cast<uint8_t>(count - 1);
      std::memcpy(destination + length, source + p, static_cast<size_t>(count));
      length += count;
    }
  });
  outLength = length;
  return length;
}

int32_t PackBitsDecode(const uint8_t* source, int32_t sourceLength, uint8_t* destination,
                       int32_t rowLength) {
  Decode(source, sourceLength, destination, rowLength, [](uint8_t h, int32_t& n) {
    if (h == 128) return 0;
    if (h > 128) {
      n = 257 - h;
      return 1;
    }
    n = h + 1;
    return 2;
  });
  return 0;
}

bool PackBitsDecodeRow(const uint8_t* source, int32_t sourceLength, uint8_t* destination,
                       int32_t rowLength) {
  int32_t in = 0, out = 0;
  // Unlike Decode, this reads on after the row is full, so a surplus packet is refused instead of
  // passing unseen.
  while (in < sourceLength) {
    const uint8_t header = source[in++];
    if (header == 128) continue;
    if (header > 128) {
      const int32_t n = 257 - header;
      if (in >= sourceLength || out + n > rowLength) return false;
      std::memset(destination + out, source[in++], static_cast<size_t>(n));
      out += n;
    } else {
      const int32_t n = header + 1;
      if (in + n > sourceLength || out + n > rowLength) return false;
      std::memcpy(destination + out, source + in, static_cast<size_t>(n));
      in += n;
      out += n;
    }
  }
  // Packets that end early leave the row short, which also fails.
  return out == rowLength;
}

int32_t PackIntsEncode(const uint32_t* source, int32_t count, int32_t* destination,
                       int32_t& outLength) {
  int32_t length = 0;
  Encode(source, count, 0, [&](bool run, int32_t p, int32_t n) {
    if (run) {
      // The sign tells the packet type: 7 7 7 7 3 becomes -4 7 1 3. With no packet limit, a longer
      // row of one colour still takes two units.
      destination[length++] = -n;
      destination[length++] = static_cast<int32_t>(source[p]);
    } else {
      destination[length++] = n;
      std::memcpy(destination + length, source + p, 4 * static_cast<size_t>(n));
      length += n;
    }
  });
  outLength = length;
  return length;
}

int32_t PackIntsDecode(const int32_t* source, int32_t sourceLength, uint32_t* destination,
                       int32_t rowLength) {
  Decode(reinterpret_cast<const uint32_t*>(source), sourceLength, destination, rowLength,
         [](uint32_t h, int32_t& n) {
           int32_t v = static_cast<int32_t>(h);
           if (v == 0) return 0;
           if (v < 0) {
             // Negating INT32_MIN would overflow, so the largest count is used; it fails the room
             // test for any shorter row.
             n = v == INT32_MIN ? INT32_MAX : -v;
             return 1;
           }
           n = v;
           return 2;
         });
  return 0;
}

std::vector<uint8_t> PackBitsEncodeToArray(const uint8_t* source, int32_t n) {
  // Sized for the worst case, since PackBitsEncode does not check the room, then cut to the length
  // used.
  std::vector<uint8_t> scratch(static_cast<size_t>(PackBitsMaxLength(n)));
  int32_t length;
  PackBitsEncode(source, n, scratch.data(), length);
  scratch.resize(static_cast<size_t>(length));
  return scratch;
}

int32_t PackBitsDecodeArray(const std::vector<uint8_t>& array, uint8_t* destination,
                            int32_t rowLength) {
  return PackBitsDecode(array.data(), static_cast<int32_t>(array.size()), destination, rowLength);
}
