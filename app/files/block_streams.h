// Streams that move a board file in large blocks. Its page is read and
// written in over a million small pieces (a tile row, an int, a position
// check, a size patched a few kilobytes back); straight through a C file
// stream each read costs a locked fread and ftello, and each patch a flush, a
// seek and a read of the block it lands in. The file container wraps the file
// in these for the board's load and save.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/stream.h"

inline constexpr int64_t BoardFileBlockBytes = int64_t{1} << 20;

// Reads another stream from its present position in blocks, serving reads
// from memory. Read only.
class TReadAheadStream : public TStream {
 public:
  // The inner size is taken once: a file opened for reading keeps its size.
  explicit TReadAheadStream(TStream& inner, int64_t blockBytes = BoardFileBlockBytes);

  int64_t ReadRaw(void* buffer, int64_t count) override;
  int64_t WriteRaw(const void*, int64_t) override { return 0; }
  int64_t Position() const override { return position; }
  // Moves the read position only; the inner stream follows at the next read.
  bool Seek(int64_t to) override;
  int64_t Size() const override { return size; }

  // Puts the inner stream where this stream's reading stopped; false when
  // that seek failed.
  bool HandBack();

 private:
  int64_t ReadInner(uint8_t* to, int64_t count);

  TStream& inner;
  const int64_t size;
  const int64_t blockBytes;
  int64_t innerPosition;
  int64_t position;
  std::vector<uint8_t> block;
  int64_t blockStart = 0;
  int64_t blockLength = 0;
};

// Collects writes to another stream in a block: writes, and seeks back to
// patch what lies in the block, stay in memory; the block goes to the inner
// stream when a write runs past it, a seek leaves it, or on Flush. Write only.
class TWriteBehindStream : public TStream {
 public:
  // Writes from the inner stream's present position on.
  explicit TWriteBehindStream(TStream& inner, int64_t blockBytes = BoardFileBlockBytes);

  int64_t ReadRaw(void*, int64_t) override { return 0; }
  int64_t WriteRaw(const void* buffer, int64_t count) override;
  int64_t Position() const override { return position; }
  bool Seek(int64_t to) override;
  int64_t Size() const override;
  // Writes the block out and flushes the inner stream, which is then at
  // this stream's position; false when any write failed.
  bool Flush() override;

 private:
  // Writes `count` bytes at `at` in the inner stream; what was written.
  int64_t WriteInner(const uint8_t* from, int64_t count, int64_t at);
  // Writes the block at its place in the inner stream and empties it.
  bool WriteBlock();

  TStream& inner;
  const int64_t blockBytes;
  int64_t innerPosition;
  int64_t innerSize;
  int64_t position;
  std::vector<uint8_t> block;
  int64_t blockStart;
  int64_t blockLength = 0;
};
