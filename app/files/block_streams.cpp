/*
 * Puts one block of memory between a caller and a slower stream, for reading and for writing. Both
 * classes keep their own position beside innerPosition, the place where the inner stream really
 * stands, and seek the inner stream only when the two differ at a transfer. The inner stream must
 * therefore not be moved by others meanwhile. After reading, HandBack brings it into step; after
 * writing, Flush does, and must be called or the last block stays in memory.
 */
#include "app/files/block_streams.h"

#include <algorithm>
#include <cstring>

// ------------------------------------------------------- TReadAheadStream

TReadAheadStream::TReadAheadStream(TStream& inner, int64_t blockBytes)
    : inner(inner),
      size(inner.Size()),
      blockBytes(std::max<int64_t>(1, blockBytes)),
      innerPosition(inner.Position()),
      position(innerPosition) {}

// A failed seek or read counts as 0 bytes, which ends the caller's loop with what it has so far.
int64_t TReadAheadStream::ReadInner(uint8_t* to, int64_t count) {
  if (innerPosition != position) {
    if (!inner.Seek(position)) return 0;
    innerPosition = position;
  }
  const int64_t got = std::max<int64_t>(0, inner.ReadRaw(to, count));
  innerPosition += got;
  return got;
}

int64_t TReadAheadStream::ReadRaw(void* buffer, int64_t count) {
  auto* to = static_cast<uint8_t*>(buffer);
  count = std::min(count, size - position);
  int64_t done = 0;
  while (done < count) {
    // With blockStart 100 and blockLength 50, position 120 gives offset 20, so up to 30 bytes come
    // from memory; position 150 is outside and loads a new block.
    const int64_t offset = position - blockStart;
    if (offset >= 0 && offset < blockLength) {
      const int64_t n = std::min(count - done, blockLength - offset);
      std::memcpy(to + done, block.data() + offset, static_cast<size_t>(n));
      done += n;
      position += n;
      continue;
    }
    const int64_t rest = count - done;
    if (rest >= blockBytes) {
      // A read as large as a block goes straight to its destination.
      const int64_t got = ReadInner(to + done, rest);
      done += got;
      position += got;
      break;
    }
    block.resize(static_cast<size_t>(blockBytes));
    blockStart = position;
    blockLength = ReadInner(block.data(), std::min(blockBytes, size - position));
    if (blockLength == 0) break;
  }
  return done;
}

bool TReadAheadStream::Seek(int64_t to) {
  if (to < 0 || to > size) {
    failed = true;
    return false;
  }
  position = to;
  return true;
}

// Filling a block usually leaves the inner stream ahead of what the caller has consumed, so it is
// moved back here.
bool TReadAheadStream::HandBack() {
  if (innerPosition == position) return true;
  if (!inner.Seek(position)) return false;
  innerPosition = position;
  return true;
}

// ------------------------------------------------------ TWriteBehindStream

TWriteBehindStream::TWriteBehindStream(TStream& inner, int64_t blockBytes)
    : inner(inner),
      blockBytes(std::max<int64_t>(1, blockBytes)),
      innerPosition(inner.Position()),
      innerSize(inner.Size()),
      position(innerPosition),
      blockStart(innerPosition) {}

int64_t TWriteBehindStream::WriteInner(const uint8_t* from, int64_t count, int64_t at) {
  if (innerPosition != at) {
    if (!inner.Seek(at)) return 0;
    innerPosition = at;
  }
  const int64_t put = std::max<int64_t>(0, inner.WriteRaw(from, count));
  innerPosition += put;
  innerSize = std::max(innerSize, innerPosition);
  return put;
}

bool TWriteBehindStream::WriteBlock() {
  if (blockLength == 0) return true;
  const bool whole = WriteInner(block.data(), blockLength, blockStart) == blockLength;
  // Emptied even after a short write, so the same bytes are not tried again; the callers record
  // the failure.
  blockLength = 0;
  return whole;
}

int64_t TWriteBehindStream::WriteRaw(const void* buffer, int64_t count) {
  const auto* from = static_cast<const uint8_t*>(buffer);
  int64_t done = 0;
  while (done < count) {
    int64_t offset = position - blockStart;
    // The block holds one run of bytes with no gap: a write elsewhere, or
    // past its room, starts a new one.
    if (offset < 0 || offset > blockLength || offset >= blockBytes) {
      if (!WriteBlock()) {
        failed = true;
        return done;
      }
      blockStart = position;
      offset = 0;
    }
    const int64_t rest = count - done;
    // Only an empty block may be bypassed, or bytes would go out of order. With blocks of 100 and
    // 30 bytes held, appending 250 first copies 70, writes the full block, then sends the other
    // 180 directly.
    if (blockLength == 0 && rest >= blockBytes) {
      // A write as large as a block goes straight out.
      const int64_t put = WriteInner(from + done, rest, position);
      position += put;
      blockStart = position;
      if (put < rest) failed = true;
      return done + put;
    }
    const int64_t n = std::min(rest, blockBytes - offset);
    block.resize(static_cast<size_t>(blockBytes));
    std::memcpy(block.data() + offset, from + done, static_cast<size_t>(n));
    // A patch inside the block must not shorten it: 4 bytes at offset 10 of 100 held leave the
    // length at 100.
    blockLength = std::max(blockLength, offset + n);
    position += n;
    done += n;
  }
  return done;
}

bool TWriteBehindStream::Seek(int64_t to) {
  if (to < 0) {
    failed = true;
    return false;
  }
  position = to;
  return true;
}

int64_t TWriteBehindStream::Size() const {
  // As a file being written: bytes past the end count once sought to.
  return std::max({innerSize, blockStart + blockLength, position});
}

bool TWriteBehindStream::Flush() {
  bool ok = WriteBlock();
  blockStart = position;
  // After a patch further back, the block just written ends beyond position, so the inner stream
  // has to return.
  if (ok && innerPosition != position) {
    ok = inner.Seek(position);
    if (ok) innerPosition = position;
  }
  // The inner flush comes first in the expression so that it runs even when the block could not be
  // written.
  ok = inner.Flush() && ok;
  if (!ok) failed = true;
  return !failed;
}
