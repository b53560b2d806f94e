// Streams: the byte channels every reader and writer of the program uses.
// TStream holds the typed readers and writers (little-endian unless the
// stream is big-endian, as the PSD code's is); TFileStream, TMemoryStream and
// TBigEndianStream provide the bytes. OpenReadStream also opens embedded files
// by their "incbin::" name.
//
// Error reporting: a short read or a failed write sets the stream's sticky
// error flag (Failed()) and is also visible in the return value: reads give
// what they could (0, an empty text, false) and writes return false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/bank.h"

class TStream;
using TStreamRef = std::shared_ptr<TStream>;

class TStream {
 public:
  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;
  virtual ~TStream() = default;

  // ---- raw bytes, provided by each kind of stream ----
  // Bytes actually read or written (less than count at the end of the input,
  // or on an error). A raw read never sets the error flag (the typed readers
  // do); a file stream's failed raw write does.
  virtual int64_t ReadRaw(void* buffer, int64_t count) = 0;
  virtual int64_t WriteRaw(const void* buffer, int64_t count) = 0;
  virtual int64_t Position() const = 0;
  // Moves to an absolute position (0..Size(); past the end only for
  // writable streams). Returns false, and sets the error flag, otherwise.
  virtual bool Seek(int64_t position) = 0;
  virtual int64_t Size() const = 0;
  // Pushes buffered bytes to their destination; false when that failed.
  virtual bool Flush() { return !failed; }
  // Flushes and releases the stream; false when the stream failed at any
  // point (a write lost, a short read). A closed stream reads and writes nothing.
  virtual bool Close() { return Flush(); }

  bool Eof() const { return Position() >= Size(); }
  int64_t Remaining() const;
  bool Failed() const { return failed; }
  void ClearError() { failed = false; }
  // For helpers outside the stream that move raw bytes (banks, codecs).
  void MarkFailed() { failed = true; }
  bool IsBigEndian() const { return bigEndian; }

  // ---- typed readers ----
  // Exactly count bytes, or false (and the error flag) on a short read.
  bool ReadBytes(void* buffer, int64_t count);
  bool Skip(int64_t count);
  uint8_t ReadByte();
  // 16-bit values read back unsigned, 0..65535.
  int32_t ReadShort();
  int32_t ReadInt();
  float ReadFloat();
  double ReadDouble();
  // An int32 byte count and that many 8-bit characters. A negative count or
  // one larger than what remains fails (empty text) without allocating.
  std::string ReadString();
  // Exactly count characters with no length before them (chunk signatures).
  std::string ReadChars(int32_t count);
  // A text line: ends at LF, at a 0 byte or at the end of the stream; every
  // CR in it is dropped. At the end of the stream the line is empty.
  std::string ReadLine();

  // ---- typed writers: false (and the error flag) when not all was written ----
  bool WriteBytes(const void* buffer, int64_t count);
  bool WriteByte(int32_t value);
  bool WriteShort(int32_t value);
  bool WriteInt(int32_t value);
  bool WriteFloat(float value);
  bool WriteDouble(double value);
  // An int32 byte count and the bytes.
  bool WriteString(const std::string& text);
  // The bytes alone (signatures, raw text).
  bool WriteChars(const std::string& text);
  // The text followed by CR LF.
  bool WriteLine(const std::string& text);

 protected:
  // The sticky error flag: set by a short read, a failed write, seek or flush.
  bool failed = false;
  bool bigEndian = false;

 private:
  bool ReadOrdered(void* value, int size);
  bool WriteOrdered(const void* value, int size);
};

// A file on disk, buffered.
class TFileStream : public TStream {
 public:
  enum TMode { READ, WRITE, UPDATE, CREATE_NEW };
  // READ: an existing file, read only. WRITE: created or truncated, readable
  // too (writers patch sizes). UPDATE: an existing file, read and written.
  // CREATE_NEW: as WRITE, but fails when anything exists at the path.
  static std::shared_ptr<TFileStream> Open(const std::string& path, TMode mode);
  ~TFileStream() override;

  int64_t ReadRaw(void* buffer, int64_t count) override;
  int64_t WriteRaw(const void* buffer, int64_t count) override;
  int64_t Position() const override;
  bool Seek(int64_t position) override;
  int64_t Size() const override;
  bool Flush() override;
  bool Close() override;
  // Flushes and asks the system to put the bytes on the disk.
  bool Sync();

  const std::string& Path() const { return path; }

 private:
  TFileStream() = default;
  void* file = nullptr;  // FILE*
  std::string path;
  TMode mode = READ;
  int64_t readOnlySize = 0;  // a READ stream's size, fixed at opening
  bool lastWasWrite = false;
  bool lastWasRead = false;
};

// Bytes in memory: either a bank the stream reads and writes (writing past
// its end grows it) or a read-only block it does not own (embedded files).
class TMemoryStream : public TStream {
 public:
  // Over a new empty bank.
  TMemoryStream();
  // Over a bank that others may also hold.
  explicit TMemoryStream(TBankRef bank);
  // Read-only over a block that outlives the stream.
  TMemoryStream(const uint8_t* data, int64_t size);

  int64_t ReadRaw(void* buffer, int64_t count) override;
  int64_t WriteRaw(const void* buffer, int64_t count) override;
  int64_t Position() const override { return position; }
  bool Seek(int64_t position) override;
  int64_t Size() const override;
  bool Close() override;

  // The bank written to; null for a read-only block.
  const TBankRef& Bank() const { return bank; }

 private:
  TBankRef bank;
  const uint8_t* readOnly = nullptr;
  int64_t readOnlySize = 0;
  int64_t position = 0;
  bool closed = false;
};

// Big-endian values over another stream (PSD). Raw bytes, position and size
// are the inner stream's.
class TBigEndianStream : public TStream {
 public:
  explicit TBigEndianStream(TStreamRef inner);

  int64_t ReadRaw(void* buffer, int64_t count) override { return inner->ReadRaw(buffer, count); }
  int64_t WriteRaw(const void* buffer, int64_t count) override {
    return inner->WriteRaw(buffer, count);
  }
  int64_t Position() const override { return inner->Position(); }
  bool Seek(int64_t position) override;
  int64_t Size() const override { return inner->Size(); }
  bool Flush() override;
  bool Close() override;

  const TStreamRef& Inner() const { return inner; }

 private:
  TStreamRef inner;
};

// The prefix of embedded file names in paths ("incbin::data/graphics/x.png").
inline constexpr const char* EmbeddedPathPrefix = "incbin::";

// Opens a file for reading, or the embedded file for an "incbin::" path.
// Null when it does not exist or cannot be opened.
TStreamRef OpenReadStream(const std::string& path);
// Creates or truncates a file. Null when it cannot be created.
TStreamRef OpenWriteStream(const std::string& path);
// Opens an existing file for reading and writing. Null when that fails.
TStreamRef OpenUpdateStream(const std::string& path);
