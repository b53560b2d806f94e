/*
 * Resizes a byte vector and moves values and blocks in and out of it. Values are split and joined
 * by shifts, so their layout is the same on any host, and one that doesn't fit whole is dropped.
 * Block transfers are cut to the bank's end instead.
 */
#include "platform/bank.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/stream.h"

bool TBank::Resize(int64_t size) {
  if (size < 0) size = 0;
  try {
    bytes.resize(static_cast<size_t>(size), 0);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

bool TBank::Reserve(int64_t size) {
  // A negative size would become a huge size_t in the cast below.
  if (size <= 0) return true;
  try {
    bytes.reserve(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

int32_t TBank::PeekByte(int64_t offset) const {
  return InRange(offset, 1) ? bytes[offset] : 0;
}

void TBank::PokeByte(int64_t offset, int32_t value) {
  // Keeps the low 8 bits: 300 is stored as 44, and -1 as 255.
  if (InRange(offset, 1)) bytes[offset] = static_cast<uint8_t>(value);
}

int32_t TBank::PeekShort(int64_t offset) const {
  if (!InRange(offset, 2)) return 0;
  return bytes[offset] | (bytes[offset + 1] << 8);
}

void TBank::PokeShort(int64_t offset, int32_t value) {
  if (!InRange(offset, 2)) return;
  bytes[offset] = static_cast<uint8_t>(value);
  bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

int32_t TBank::PeekInt(int64_t offset) const {
  if (!InRange(offset, 4)) return 0;
  // Each byte is widened to unsigned first, since a top byte of 128 or more shifted by 24 doesn't
  // fit an int.
  const uint32_t v = uint32_t(bytes[offset]) | (uint32_t(bytes[offset + 1]) << 8) |
                     (uint32_t(bytes[offset + 2]) << 16) | (uint32_t(bytes[offset + 3]) << 24);
  return static_cast<int32_t>(v);
}

void TBank::PokeInt(int64_t offset, int32_t value) {
  if (!InRange(offset, 4)) return;
  const uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

int64_t TBank::ReadFrom(TStream& stream, int64_t offset, int64_t count) {
  if (offset < 0 || offset > Size() || count <= 0) return 0;
  // At offset 6 of an 8-byte bank a count of 10 becomes 2, and getting those 2 is no failure.
  count = std::min(count, Size() - offset);
  const int64_t got = stream.ReadRaw(bytes.data() + offset, count);
  if (got < count) stream.MarkFailed();
  return got;
}

int64_t TBank::WriteTo(TStream& stream, int64_t offset, int64_t count) const {
  if (offset < 0 || offset > Size() || count <= 0) return 0;
  count = std::min(count, Size() - offset);
  const int64_t put = stream.WriteRaw(bytes.data() + offset, count);
  if (put < count) stream.MarkFailed();
  return put;
}
