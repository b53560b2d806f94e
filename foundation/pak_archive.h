// Pak archives: one file holding many zlib-compressed resource files under
// their relative paths. The resource loaders read them through a registered
// pack; nothing writes them. A damaged archive is refused as a whole.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/bank.h"
#include "platform/canvas_painter.h"
#include "platform/image_font.h"
#include "platform/pixmap.h"
#include "platform/stream.h"

inline constexpr int32_t PakMagic = 3585246;  // bytes DE B4 36 00
inline constexpr int32_t PakVersion1 = 1;
inline constexpr int32_t PakVersion11 = 65537;  // layout 1.1

class TTableItem {
 public:
  static constexpr int32_t NAME_SIZE = 256;
  static constexpr int32_t ITEM_SIZE = 272;

  int32_t Size = 0;
  int32_t Offset = 0;  // kept but unused: the data streams follow each other
  int32_t RealSize = 0;
  int32_t VarType = 0;
  std::string Name;

  // False when the stream ended early.
  bool ReadFromStream(TStream& stream);
};

class TPakItem {
 public:
  std::string Name;
  int32_t VarType = 0;
  TBankRef Data = std::make_shared<TBank>();  // the inflated bytes

  std::string ToString() const { return Name; }
  TBankRef GetBinary() const { return Data; }
  // One character per byte, every byte kept.
  std::string GetString() const;
  TBankRef GetBank() const { return Data; }
  TStreamRef GetStream() const;
  // Honours a byte-order mark (UTF-16 BE/LE, UTF-8); otherwise one character
  // per byte. The result is UTF-8.
  std::string GetText() const;
  // Decoded by the image codecs; null when the bytes are no image.
  TPixmapRef GetPixmap() const;
  TImageRef GetImage(int32_t flags) const;
  TImageRef GetAnimImage(int32_t frameWidth, int32_t frameHeight, int32_t firstFrame,
                         int32_t frameCount, int32_t flags) const;
  // A font over its own copy of the TrueType bytes; null when FreeType
  // refuses them or no size down to 1 is accepted.
  TImageFontRef GetImageFont(int32_t size, int32_t style) const;
};
using TPakItemRef = std::shared_ptr<TPakItem>;

class TPakFile {
 public:
  std::vector<TPakItemRef> Items;

  // Null when the file cannot be opened; raises on a damaged archive.
  static std::shared_ptr<TPakFile> Create(const std::string& path);
  // Raises "TPakFile::Invalid pak file" for a bad magic, a size that does not
  // fit the file, a truncated file or data that does not inflate to its
  // stated size, and "TPakFile::Unsupported pakfile version " + version text.
  void ReadFromStream(TStream& stream);
};
using TPakFileRef = std::shared_ptr<TPakFile>;

// 0 data/binary, 1 text, 2 image, 3 TrueType font, 4 sound.
int32_t VarTypeOfPath(const std::string& path);
// Low 16 bits "." high 16 bits: 65537 gives "1.1".
std::string PakVersionText(int32_t version);
// Names are trimmed of leading and trailing bytes 0..32.
std::string TrimPakName(const std::string& raw);
