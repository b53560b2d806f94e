// Chunk framing of saved data: a chunk is a 4-character signature, an int32
// payload size (the 8 header bytes not counted) and the payload, which may
// hold further chunks. TChunkWriter patches sizes after the payload;
// TChunkReader reads inside nested windows, so a chunk that lies about its
// size can never make a reader run into its neighbour, and every size, count
// and string length is checked against what remains before anything is
// allocated. Readers return 1 or -1; the first failure's text stays in
// LoadErrorMessage.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/stream.h"

inline constexpr const char* VariablesChunkSignature = "cvar";
inline constexpr const char* BoardParametersChunkSignature = "papa";
inline constexpr const char* BitmapsPackChunkSignature = "bpck";
inline constexpr const char* PixelRecordSignature = "pixm";
inline constexpr const char* BoardFileSignature = "brql";
inline constexpr int32_t BoardFileVersion = 1;
inline constexpr const char* HeaderChunkSignature = "head";
inline constexpr const char* FlatImageChunkSignature = "flat";
inline constexpr const char* MiscDataChunkSignature = "mida";
inline constexpr const char* TempFileSignature = "qlwp";
inline constexpr int32_t TempFileVersion = 3750914;
inline constexpr const char* TempFileExtension = "qlw";
// The number that names the next temporary data file; whoever takes one
// counts it up. 0 at every start.
extern int32_t TempFileCounter;

// Text of the last load failure, shown by the file container.
extern std::string LoadErrorMessage;

class TChunkWriter {
 public:
  explicit TChunkWriter(TStream& stream) : stream(stream) {}

  // Writes the signature and a placeholder size; End() patches it.
  void Begin(const std::string& signature);
  void End();

  void Int(int32_t v) { Check(stream.WriteInt(v)); }
  void Byte(int32_t v) { Check(stream.WriteByte(v)); }
  void Short(int32_t v) { Check(stream.WriteShort(v)); }
  void Float(float v) { Check(stream.WriteFloat(v)); }
  void Double(double v) { Check(stream.WriteDouble(v)); }
  void String(const std::string& v) { Check(stream.WriteString(v)); }
  void Chars(const std::string& v) { Check(stream.WriteChars(v)); }
  void Bytes(const void* data, int64_t count) { Check(stream.WriteBytes(data, count)); }

  // True when every write, seek and patch succeeded and all chunks ended.
  bool Finish() const { return !failed && open.empty() && !stream.Failed(); }
  bool Failed() const { return failed || stream.Failed(); }

  TStream& stream;

 private:
  void Check(bool ok) {
    if (!ok) failed = true;
  }
  std::vector<int64_t> open;
  bool failed = false;
};

class TChunkReader {
 public:
  // prefix names the reader in messages ("Load board", "Load Layers group").
  TChunkReader(TStream& stream, const std::string& prefix);

  // Every read checks the innermost window and the stream's end. A short
  // read fails: past the stream's end with "<prefix> error! Unexpected end
  // of data", past a sub-chunk's end with its "Wrong chunkSize" message.
  bool Int(int32_t& v);
  bool Byte(int32_t& v);
  bool Short(int32_t& v);
  bool Float(float& v);
  bool Double(double& v);
  // The length is checked against the bytes left before allocating.
  bool String(std::string& v);
  bool Chars(int32_t count, std::string& v);
  bool Bytes(void* data, int64_t count);
  bool Skip(int64_t count);
  // The next four characters without consuming them ("" when none fit).
  std::string Peek4();
  // A count read from the data, checked: 0..max, and count x minBytesEach
  // must fit in what is left of the window.
  bool Count(int32_t& v, int64_t minBytesEach, int32_t max = INT32_MAX);

  // Bytes left in the innermost window.
  int64_t Remaining() const;
  int64_t Position() const { return stream.Position(); }

  // Sets LoadErrorMessage (unless a failure is already recorded) and returns -1.
  int32_t Fail(const std::string& text);
  bool Failed() const { return failed; }

  // An element's own chunk: reads the head and checks its signature ("<prefix>
  // error! Wrong start signature:"), then walks its payload with WalkPayload.
  using THandler = std::function<int32_t(TChunkReader& reader, int32_t size)>;
  using THandlers = std::map<std::string, THandler>;
  // The prefix is the element's own for the duration of the call.
  int32_t ReadElementChunk(const std::string& elementPrefix, const std::string& signature,
                           const THandlers& handlers, bool showProgress = false);
  // Walks a payload of the given size from the current position: each
  // sub-chunk's size is checked against what remains before dispatch, each
  // known sub-chunk is read inside its own window and must consume exactly
  // its size ("cvar" may hold more than its reader knows: the rest is
  // skipped), unknown ones are skipped. 1 or -1.
  int32_t WalkPayload(int32_t size, const THandlers& handlers, bool showProgress = false);

  TStream& stream;
  std::string prefix;

 private:
  struct TWindow {
    int64_t start;
    int64_t end;
    std::string tag;  // empty for an element's own payload
    std::string prefix;
  };
  bool Need(int64_t count);
  std::vector<TWindow> windows;
  bool failed = false;
};
