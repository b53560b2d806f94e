/*
 * Writes and reads nested chunks through two stacks. The writer stacks payload starts, so that
 * each size can be patched once the payload's end is known. The reader stacks windows, and its
 * typed reads pass through Need, which tests the innermost window before the stream's end.
 * ReadElementChunk checks an element's head and gives the payload to WalkPayload, which calls the
 * handler registered for a tag; handlers read through the same reader. A failure sticks, so later
 * reads return false at once.
 */
#include "document/chunk_io.h"

#include <cstring>

#include "foundation/foundation_hooks.h"
#include "foundation/run_log.h"

std::string LoadErrorMessage;
int32_t TempFileCounter = 0;

// ---- writer ----

void TChunkWriter::Begin(const std::string& signature) {
  Chars(signature);
  Int(0);
  // The position after the placeholder is kept, so End finds the size field 4 bytes before it.
  open.push_back(stream.Position());
}

void TChunkWriter::End() {
  // An End without a matching Begin fails the writer instead of popping an empty stack.
  if (open.empty()) {
    failed = true;
    return;
  }
  int64_t p = open.back();
  open.pop_back();
  int64_t e = stream.Position();
  // A payload from 108 to 128 gives size 20, written at 104; the stream then returns to 128, so
  // the next write follows the chunk.
  int64_t size = e - p;
  if (size > INT32_MAX) failed = true;
  Check(stream.Seek(p - 4));
  Int(static_cast<int32_t>(size));
  Check(stream.Seek(e));
}

// ---- reader ----

TChunkReader::TChunkReader(TStream& s, const std::string& p) : stream(s), prefix(p) {}

int32_t TChunkReader::Fail(const std::string& text) {
  if (!failed) LoadErrorMessage = text;
  failed = true;
  return -1;
}

int64_t TChunkReader::Remaining() const {
  int64_t end = windows.empty() ? stream.Size() : windows.back().end;
  return end - stream.Position();
}

bool TChunkReader::Need(int64_t count) {
  if (failed) return false;
  int64_t pos = stream.Position();
  // Fail returns -1, which would convert to true, so the comma operator supplies the false.
  if (count < 0) return Fail(prefix + " error! Unexpected end of data"), false;
  if (!windows.empty() && pos + count > windows.back().end) {
    const TWindow& w = windows.back();
    // An empty tag marks an element's own payload. Reading 4 bytes at 118 in a window from 100 to
    // 120 reports size 22 against the saved 20.
    if (w.tag.empty()) {
      Fail(w.prefix + " error! Wrong size:" + std::to_string(pos + count - w.start) +
           " (saved:" + std::to_string(w.end - w.start) + ")");
    } else {
      Fail(w.prefix + " error! Wrong chunkSize for signature:" + w.tag);
    }
    return false;
  }
  if (pos + count > stream.Size()) return Fail(prefix + " error! Unexpected end of data"), false;
  return true;
}

bool TChunkReader::Int(int32_t& v) {
  v = 0;
  if (!Need(4)) return false;
  v = stream.ReadInt();
  return !stream.Failed() || (Fail(prefix + " error! Unexpected end of data"), false);
}

bool TChunkReader::Byte(int32_t& v) {
  v = 0;
  if (!Need(1)) return false;
  v = stream.ReadByte();
  return !stream.Failed() || (Fail(prefix + " error! Unexpected end of data"), false);
}

bool TChunkReader::Short(int32_t& v) {
  v = 0;
  if (!Need(2)) return false;
  v = stream.ReadShort();
  return !stream.Failed() || (Fail(prefix + " error! Unexpected end of data"), false);
}

bool TChunkReader::Float(float& v) {
  v = 0;
  if (!Need(4)) return false;
  v = stream.ReadFloat();
  return !stream.Failed() || (Fail(prefix + " error! Unexpected end of data"), false);
}

bool TChunkReader::Double(double& v) {
  v = 0;
  if (!Need(8)) return false;
  v = stream.ReadDouble();
  return !stream.Failed() || (Fail(prefix + " error! Unexpected end of data"), false);
}

bool TChunkReader::Bytes(void* data, int64_t count) {
  if (!Need(count)) return false;
  return stream.ReadBytes(data, count) || (Fail(prefix + " error! Unexpected end of data"), false);
}

bool TChunkReader::Skip(int64_t count) {
  if (!Need(count)) return false;
  return stream.Seek(stream.Position() + count) ||
         (Fail(prefix + " error! Unexpected end of data"), false);
}

bool TChunkReader::Chars(int32_t count, std::string& v) {
  v.clear();
  if (!Need(count)) return false;
  v.resize(static_cast<size_t>(count));
  return Bytes(v.data(), count);
}

bool TChunkReader::String(std::string& v) {
  v.clear();
  int32_t n;
  if (!Int(n)) return false;
  // Asking for one byte more than is left makes Need fail with the innermost window's own message.
  if (n < 0) return Need(Remaining() + 1);
  return Chars(n, v);
}

std::string TChunkReader::Peek4() {
  // Too few bytes is not a failure here: the caller gets an empty string and can go on reading.
  if (failed || Remaining() < 4 || stream.Position() + 4 > stream.Size()) return "";
  int64_t pos = stream.Position();
  std::string tag = stream.ReadChars(4);
  stream.Seek(pos);
  if (stream.Failed()) {
    Fail(prefix + " error! Unexpected end of data");
    return "";
  }
  return tag;
}

bool TChunkReader::Count(int32_t& v, int64_t minBytesEach, int32_t max) {
  if (!Int(v)) return false;
  // A count the chunk cannot hold fails like any read past the chunk's end,
  // before anything is allocated for it.
  if (v < 0 || v > max) {
    v = 0;
    Need(Remaining() + 1);
    return false;
  }
  // Need only tests and consumes nothing: 1000 entries of at least 8 bytes require 8000 bytes
  // after the count. The product is computed in 64 bits.
  if (minBytesEach > 0 && !Need(static_cast<int64_t>(v) * minBytesEach)) {
    v = 0;
    return false;
  }
  return true;
}

int32_t TChunkReader::ReadElementChunk(const std::string& elementPrefix,
                                       const std::string& signature, const THandlers& handlers,
                                       bool showProgress) {
  std::string outerPrefix = prefix;
  prefix = elementPrefix;
  int32_t result = -1;
  std::string tag;
  int32_t size;
  if (Chars(4, tag)) {
    if (tag != signature) {
      Fail(prefix + " error! Wrong start signature:" + tag);
    } else if (Int(size)) {
      // With no window open, a size beyond the rest means the stream ends early; inside a window
      // it contradicts the enclosing chunk, hence the different message.
      if (windows.empty() && size > Remaining()) {
        Fail(prefix + " error! Unexpected end of data");
      } else if (size < 0 || size > Remaining()) {
        Fail(prefix + " error! Wrong chunkSize for signature:" + tag);
      } else {
        result = WalkPayload(size, handlers, showProgress);
      }
    }
  }
  // Restored on failure too, so the outer element's later messages carry its own name.
  prefix = outerPrefix;
  return failed ? -1 : result;
}

int32_t TChunkReader::WalkPayload(int32_t size, const THandlers& handlers, bool showProgress) {
  if (failed) return -1;
  int64_t s = stream.Position();
  if (windows.empty() && size > Remaining()) return Fail(prefix + " error! Unexpected end of data");
  if (size < 0 || size > Remaining()) {
    return Fail(prefix + " error! Wrong size:0 (saved:" + std::to_string(size) + ")");
  }
  windows.push_back({s, s + size, "", prefix});
  int64_t remaining = size;
  while (remaining > 0 && !failed) {
    std::string tag;
    int32_t n;
    if (!Chars(4, tag) || !Int(n)) break;
    int64_t c = stream.Position();
    if (showProgress && stream.Size() > 0) {
      int k = static_cast<int>(static_cast<float>(c) * 100.0f / static_cast<float>(stream.Size()));
      SetStatusTextLeft("Loading... " + std::to_string(k) + " %");
    }
    auto handler = handlers.find(tag);
    bool known = handler != handlers.end();
    // c lies after the 8 header bytes, so n is compared with the room left for the payload alone.
    if (n < 0 || n > windows.back().end - c) {
      Fail(known ? prefix + " error! Wrong chunkSize for signature:" + tag
                 : prefix + " error! ChunkSize error for unknown signature:" + tag);
      break;
    }
    if (c + n > stream.Size()) {
      Fail(prefix + " error! Unexpected end of data");
      break;
    }
    if (known) {
      windows.push_back({c, c + n, tag, prefix});
      int32_t r = handler->second(*this, n);
      // Popped before the result is examined, so the window stack stays balanced when a handler
      // fails.
      windows.pop_back();
      if (r == -1 || failed) {
        // If a read inside the handler already failed, its text stays; this one serves a handler
        // that returned -1 without calling Fail.
        Fail(prefix + " error! Wrong chunkSize for signature:" + tag);
        break;
      }
      if (tag == VariablesChunkSignature && stream.Position() < c + n) stream.Seek(c + n);
    } else {
      DebugLine(prefix, " unknown signature:", tag);
      stream.Seek(c + n);
    }
    // A handler that stops short of its chunk's end is an error, because the next header would be
    // read from the wrong place.
    if (stream.Position() - c != n) {
      Fail(prefix + " error! Wrong chunkSize for signature:" + tag);
      break;
    }
    // The header counts towards the enclosing payload: with size 20, a sub-chunk of n = 12 uses 12
    // + 8 and ends the loop.
    remaining -= static_cast<int64_t>(n) + 8;
  }
  windows.pop_back();
  if (failed) return -1;
  int64_t consumed = stream.Position() - s;
  if (consumed != size) {
    return Fail(prefix + " error! Wrong size:" + std::to_string(consumed) +
                " (saved:" + std::to_string(size) + ")");
  }
  return 1;
}
