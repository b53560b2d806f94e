/*
 * Moves typed values and text between callers and raw bytes. Numbers pass through ReadOrdered and
 * WriteOrdered, which fix the byte order, then through ReadBytes and WriteBytes, which compare the
 * count moved with the count asked, and end in the virtual ReadRaw and WriteRaw of a file, memory
 * or big-endian stream. A shortfall sets the sticky flag but does not block later calls, so a
 * caller can run a series of reads and test Failed() once at the end.
 */
#include "platform/stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "platform/embedded_registry.h"

// ---------------------------------------------------------------- TStream

int64_t TStream::Remaining() const {
  // A closed memory stream reports size 0 but keeps its position, so the plain difference could be
  // negative; the clamp gives 0.
  return std::max<int64_t>(0, Size() - Position());
}

bool TStream::ReadBytes(void* buffer, int64_t count) {
  if (count <= 0) return count == 0;
  const int64_t got = ReadRaw(buffer, count);
  if (got == count) return true;
  failed = true;
  return false;
}

bool TStream::Skip(int64_t count) {
  // Checking before adding keeps the target within the stream; a refused skip leaves the position
  // where it was.
  if (count < 0 || count > Remaining()) {
    failed = true;
    return false;
  }
  return Seek(Position() + count);
}

bool TStream::ReadOrdered(void* value, int size) {
  if (!ReadBytes(value, size)) {
    // A short read may have stored some bytes already. Clearing them makes ReadInt with two bytes
    // left return 0, though those two bytes are consumed.
    std::memset(value, 0, static_cast<size_t>(size));
    return false;
  }
  // Swaps only when stream and machine disagree: the bytes 01 02 read as a short give 513 from a
  // little-endian stream and 258 from a big-endian one.
  if (bigEndian != (std::endian::native == std::endian::big))
    std::reverse(static_cast<uint8_t*>(value), static_cast<uint8_t*>(value) + size);
  return true;
}

bool TStream::WriteOrdered(const void* value, int size) {
  // Eight bytes fit the largest value passed here, a double. The swap works on this copy because
  // the caller's value is const.
  uint8_t bytes[8];
  std::memcpy(bytes, value, static_cast<size_t>(size));
  if (bigEndian != (std::endian::native == std::endian::big)) std::reverse(bytes, bytes + size);
  return WriteBytes(bytes, size);
}

uint8_t TStream::ReadByte() {
  uint8_t value = 0;
  ReadOrdered(&value, 1);
  return value;
}

int32_t TStream::ReadShort() {
  uint16_t value = 0;
  ReadOrdered(&value, 2);
  return value;
}

int32_t TStream::ReadInt() {
  int32_t value = 0;
  ReadOrdered(&value, 4);
  return value;
}

float TStream::ReadFloat() {
  float value = 0;
  ReadOrdered(&value, 4);
  return value;
}

double TStream::ReadDouble() {
  double value = 0;
  ReadOrdered(&value, 8);
  return value;
}

std::string TStream::ReadString() {
  const int32_t count = ReadInt();
  // The flag is sticky, so a failure from before this call also gives an empty text, after the
  // count has been consumed.
  if (failed) return {};
  return ReadChars(count);
}

std::string TStream::ReadChars(int32_t count) {
  if (count < 0 || count > Remaining()) {
    failed = true;
    return {};
  }
  std::string text(static_cast<size_t>(count), '\0');
  if (!ReadBytes(text.data(), count)) return {};
  return text;
}

std::string TStream::ReadLine() {
  std::string line;
  uint8_t c = 0;
  // ReadRaw rather than ReadBytes: reaching the end finishes the last line without setting the
  // error flag. A blank line and the end both return an empty text, so loops need Eof() to tell
  // them apart.
  while (ReadRaw(&c, 1) == 1) {
    if (c == '\n' || c == 0) break;
    if (c != '\r') line.push_back(static_cast<char>(c));
  }
  return line;
}

bool TStream::WriteBytes(const void* buffer, int64_t count) {
  if (count <= 0) return count == 0;
  if (WriteRaw(buffer, count) == count) return true;
  failed = true;
  return false;
}

bool TStream::WriteByte(int32_t value) {
  const uint8_t v = static_cast<uint8_t>(value);
  return WriteOrdered(&v, 1);
}

bool TStream::WriteShort(int32_t value) {
  // Keeps the low 16 bits: -1 is stored as FF FF and reads back as 65535, and 65536 is stored as
  // 0.
  const uint16_t v = static_cast<uint16_t>(value);
  return WriteOrdered(&v, 2);
}

bool TStream::WriteInt(int32_t value) {
  return WriteOrdered(&value, 4);
}
bool TStream::WriteFloat(float value) {
  return WriteOrdered(&value, 4);
}
bool TStream::WriteDouble(double value) {
  return WriteOrdered(&value, 8);
}

bool TStream::WriteString(const std::string& text) {
  if (text.size() > INT32_MAX) {
    failed = true;
    return false;
  }
  const bool a = WriteInt(static_cast<int32_t>(text.size()));
  const bool b = WriteChars(text);
  return a && b;
}

bool TStream::WriteChars(const std::string& text) {
  return WriteBytes(text.data(), static_cast<int64_t>(text.size()));
}

bool TStream::WriteLine(const std::string& text) {
  const bool a = WriteChars(text);
  const bool b = WriteBytes("\r\n", 2);
  return a && b;
}

// ------------------------------------------------------------ TFileStream

namespace {

FILE* AsFile(void* file) {
  return static_cast<FILE*>(file);
}

}  // namespace

std::shared_ptr<TFileStream> TFileStream::Open(const std::string& path, TMode mode) {
  if (path.empty()) return nullptr;
  // "e": the descriptor is not inherited by programs we start.
  const char* how = mode == READ     ? "rbe"
                    : mode == WRITE  ? "wb+e"
                    : mode == UPDATE ? "rb+e"
                                     : "wb+xe";
  FILE* file = std::fopen(path.c_str(), how);
  if (!file) return nullptr;
  struct stat info;
  // fopen can open a directory for reading on Linux, where only the later reads would fail; it is
  // refused here instead.
  if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
    std::fclose(file);
    return nullptr;
  }
  std::shared_ptr<TFileStream> stream(new TFileStream());
  stream->file = file;
  stream->path = path;
  stream->mode = mode;
  stream->readOnlySize = static_cast<int64_t>(info.st_size);
  return stream;
}

TFileStream::~TFileStream() {
  // The result of fclose is lost here, so a writer that must know whether its last buffered bytes
  // got out calls Close() first.
  if (file) std::fclose(AsFile(file));
}

int64_t TFileStream::ReadRaw(void* buffer, int64_t count) {
  if (!file || count <= 0) return 0;
  // C streams need a positioning call between a write and a read.
  if (lastWasWrite) std::fseek(AsFile(file), 0, SEEK_CUR);
  lastWasWrite = false;
  lastWasRead = true;
  return static_cast<int64_t>(std::fread(buffer, 1, static_cast<size_t>(count), AsFile(file)));
}

int64_t TFileStream::WriteRaw(const void* buffer, int64_t count) {
  if (!file || count <= 0 || mode == READ) return 0;
  // The same rule in the other direction: a write after a read needs a positioning call, and
  // moving by 0 satisfies it without changing the place.
  if (lastWasRead) std::fseek(AsFile(file), 0, SEEK_CUR);
  lastWasRead = false;
  lastWasWrite = true;
  const size_t put = std::fwrite(buffer, 1, static_cast<size_t>(count), AsFile(file));
  if (put < static_cast<size_t>(count)) failed = true;
  return static_cast<int64_t>(put);
}

int64_t TFileStream::Position() const {
  if (!file) return 0;
  const off_t at = ftello(AsFile(file));
  return at < 0 ? 0 : static_cast<int64_t>(at);
}

bool TFileStream::Seek(int64_t position) {
  // A writable file may seek past its end. With 10 bytes, seeking to 20 and writing one gives 21,
  // and the gap reads as zeros.
  if (!file || position < 0 || (mode == READ && position > Size())) {
    failed = true;
    return false;
  }
  lastWasRead = lastWasWrite = false;
  // Seeking flushes pending writes; a failure there is a failed write.
  if (fseeko(AsFile(file), static_cast<off_t>(position), SEEK_SET) != 0) {
    failed = true;
    return false;
  }
  return true;
}

int64_t TFileStream::Size() const {
  if (!file) return 0;
  // Reading loops ask at every line; a file opened for reading keeps its size
  // for the stream's purposes.
  if (mode == READ) return readOnlySize;
  struct stat info;
  if (fstat(fileno(AsFile(file)), &info) != 0) return 0;
  // Bytes still in the write buffer lie before the current position.
  return std::max<int64_t>(static_cast<int64_t>(info.st_size), Position());
}

bool TFileStream::Flush() {
  if (!file) return !failed;
  // The C stream remembers an earlier write error even if this flush succeeds, and ClearError()
  // does not reset that memory.
  if (std::fflush(AsFile(file)) != 0 || std::ferror(AsFile(file))) failed = true;
  return !failed;
}

bool TFileStream::Sync() {
  // A stream its writer already closed has nothing left to sync.
  if (!file) return false;
  // The order matters: fflush hands our buffer to the kernel, and fsync can only push to disk what
  // the kernel already has.
  if (!Flush()) return false;
  if (fsync(fileno(AsFile(file))) != 0) failed = true;
  return !failed;
}

bool TFileStream::Close() {
  if (!file) return !failed;
  // Must be asked before fclose, which frees the handle. fclose writes the remaining buffer, so it
  // can fail by itself, for example on a full disk.
  if (std::ferror(AsFile(file))) failed = true;
  if (std::fclose(AsFile(file)) != 0) failed = true;
  file = nullptr;
  return !failed;
}

// ---------------------------------------------------------- TMemoryStream

TMemoryStream::TMemoryStream() : bank(std::make_shared<TBank>()) {}

// In the initialiser "bank" is the parameter. A null one is replaced by an empty bank, so a null
// member marks a read-only block and nothing else.
TMemoryStream::TMemoryStream(TBankRef bank)
    : bank(bank ? std::move(bank) : std::make_shared<TBank>()) {}

TMemoryStream::TMemoryStream(const uint8_t* data, int64_t size)
    : readOnly(data), readOnlySize(data ? std::max<int64_t>(0, size) : 0) {}

int64_t TMemoryStream::Size() const {
  if (closed) return 0;
  return bank ? bank->Size() : readOnlySize;
}

int64_t TMemoryStream::ReadRaw(void* buffer, int64_t count) {
  if (closed || count <= 0) return 0;
  // Size 10, position 8 and count 5 give 2 bytes. The size is asked anew because another holder
  // may have resized the bank.
  const int64_t n = std::min(count, std::max<int64_t>(0, Size() - position));
  if (n <= 0) return 0;
  const uint8_t* from = bank ? bank->Buf() : readOnly;
  std::memcpy(buffer, from + position, static_cast<size_t>(n));
  position += n;
  return n;
}

int64_t TMemoryStream::WriteRaw(const void* buffer, int64_t count) {
  if (closed || !bank || count <= 0) return 0;
  // The bank's vector grows its capacity geometrically, so many small
  // writes stay linear.
  if (position + count > bank->Size() && !bank->Resize(position + count)) return 0;
  // Buf() is fetched after the resize, since growing can move the block. Writing 5 bytes at
  // position 8 of 10 overwrites two and adds three.
  std::memcpy(bank->Buf() + position, buffer, static_cast<size_t>(count));
  position += count;
  return count;
}

bool TMemoryStream::Seek(int64_t to) {
  // The size itself is a valid target, as appending starts there; unlike a writable file, this
  // stream cannot seek beyond it.
  if (closed || to < 0 || to > Size()) {
    failed = true;
    return false;
  }
  position = to;
  return true;
}

bool TMemoryStream::Close() {
  // The bank is kept, so Bank() still hands out the written bytes after closing.
  closed = true;
  return !failed;
}

// ------------------------------------------------------- TBigEndianStream

TBigEndianStream::TBigEndianStream(TStreamRef inner) : inner(std::move(inner)) {
  // Affects typed calls made through this wrapper; the inner stream keeps its own byte order but
  // shares the position.
  bigEndian = true;
}

bool TBigEndianStream::Seek(int64_t position) {
  if (inner->Seek(position)) return true;
  // Failed() looks at the wrapper's own flag, so an inner failure has to be copied here.
  failed = true;
  return false;
}

bool TBigEndianStream::Flush() {
  if (!inner->Flush()) failed = true;
  return !failed;
}

bool TBigEndianStream::Close() {
  if (!inner->Close()) failed = true;
  return !failed;
}

// ---------------------------------------------------------------- opening

TStreamRef OpenReadStream(const std::string& path) {
  const std::string prefix = EmbeddedPathPrefix;
  // "incbin::data/graphics/x.png" is looked up as "data/graphics/x.png". A path shorter than the
  // prefix compares unequal and is opened as a file.
  if (path.compare(0, prefix.size(), prefix) == 0)
    return OpenEmbeddedFile(path.substr(prefix.size()));
  return TFileStream::Open(path, TFileStream::READ);
}

TStreamRef OpenWriteStream(const std::string& path) {
  return TFileStream::Open(path, TFileStream::WRITE);
}

TStreamRef OpenUpdateStream(const std::string& path) {
  return TFileStream::Open(path, TFileStream::UPDATE);
}
