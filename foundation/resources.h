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

#include "foundation/composed_image.h"
#include "foundation/pak_archive.h"
#include "platform/canvas_painter.h"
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

void InitResourceLoaders();

std::string PackKeyOfPath(const std::string& path);

// Raises "Error loading stream " + path.
TStreamRef LoadStreamResource(const std::string& path);
// Raises "Error loading pixmap:" + path.
TPixmapRef LoadPixmapResource(const std::string& path);
// Images take the embedded copy before the plain path. flags -1 = the
// default image flags; predraw 1 prepares (and draws off-screen) every
// frame at once. Raise "Error loading bitmap " + path.
TImageRef LoadImageResource(const std::string& path, int32_t predraw, int32_t flags);
TImageRef LoadAnimImageResource(const std::string& path, int32_t frameWidth, int32_t frameHeight,
                                int32_t firstFrame, int32_t frameCount, int32_t predraw,
                                int32_t flags);
// An image of any size as parts of at most 512 x 512 over the loaded pixmap.
TComposedImageRef LoadTiledImageResource(const std::string& path);

int32_t ResourceInPack(const std::string& path);
// 1 file, 2 folder, 1 in a pack or embedded with a length above 0, else 0.
int32_t ResourceExists(const std::string& path);
void UnloadPack(const std::string& key);
