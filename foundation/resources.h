// Resource loading with embedded fallbacks. Every image and stream the
// program reads by a path is looked for in a registered pack, beside the
// program and among the files embedded in the executable ("incbin::" +
// path). Pixmaps and streams prefer a file beside the program; images
// (drawable, made from the same bytes) prefer the embedded copy.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/pak_archive.h"
#include "platform/pixmap.h"
#include "platform/stream.h"

class TMyPack {
 public:
  std::string packedDir;
  std::string pakPath;
  TPakFileRef Pak;                      // loaded on first use
  std::vector<std::string> packedFile;  // full paths the pack serves

  static std::shared_ptr<TMyPack> Create(const std::string& pakPath);
};
using TMyPackRef = std::shared_ptr<TMyPack>;

extern std::map<std::string, TMyPackRef> PackRegistry;
extern int32_t PacksEnabled;
extern int32_t EmbeddedFilesEnabled;

// Turns encoded image bytes (PNG, JPEG, TGA, BMP) into a pixmap; null when
// the bytes cannot be decoded. Start-up sets it to the platform's codecs;
// until then nothing decodes.
using TPixmapDecoder = TPixmapRef (*)(TStream& stream);
extern TPixmapDecoder PixmapDecoder;

void InitResourceLoaders();

std::string PackKeyOfPath(const std::string& path);

// Raises "Error loading stream " + path.
TStreamRef LoadStreamResource(const std::string& path);
// Raises "Error loading pixmap:" + path.
TPixmapRef LoadPixmapResource(const std::string& path);
// The pixels an image or animation image is made from, in the images' order
// (pack, embedded copy, then the plain path); raises "Error loading bitmap "
// + path.
TPixmapRef LoadImageSourcePixmap(const std::string& path);

int32_t ResourceInPack(const std::string& path);
// 1 file, 2 folder, 1 in a pack or embedded with a length above 0, else 0.
int32_t ResourceExists(const std::string& path);
void UnloadPack(const std::string& key);
