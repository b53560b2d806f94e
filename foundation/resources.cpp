/*
 * Turns a path into a stream, pixmap or image by trying several sources in turn, and raises a
 * runtime error when the last one yields nothing. PackRegistry maps a folder key, computed by
 * PackKeyOfPath, to a pack whose archive is opened at the first lookup and kept in Pak until
 * UnloadPack drops it. A source that fails reports null, which sends the loader on to the next
 * one. The two switches are read on each load, so a change takes effect with the next call.
 */
#include "foundation/resources.h"

#include <algorithm>

#include "foundation/run_log.h"
#include "foundation/tick_timer.h"
#include "platform/embedded_registry.h"
#include "platform/files.h"
#include "platform/image_codecs.h"
#include "platform/runtime_error.h"

// Keys have the form PackKeyOfPath returns, with forward slashes; a null entry counts as no pack.
std::map<std::string, TMyPackRef> PackRegistry;
int32_t PacksEnabled = 1;
int32_t EmbeddedFilesEnabled = 1;

namespace {

// The item of the pack registered for the path, loading the pack's archive
// on first use. Null when no pack serves the path; the search stops at the
// first item of that name even when it yields nothing.
TPakItemRef PackItem(const std::string& path, TMyPackRef* packOut = nullptr) {
  if (PacksEnabled != 1) return nullptr;
  auto it = PackRegistry.find(PackKeyOfPath(path));
  if (it == PackRegistry.end() || !it->second) return nullptr;
  TMyPack& pack = *it->second;
  // Opened only when the archive path is a file (1), not a folder (2). A failed opening leaves Pak
  // null, so the next lookup tries again.
  if (!pack.Pak && ResourceExists(pack.pakPath) == 1) pack.Pak = TPakFile::Create(pack.pakPath);
  if (!pack.Pak) return nullptr;
  // Set before the item search, so the caller may receive the pack even when the result is null.
  if (packOut) *packOut = it->second;
  for (const auto& item : pack.Pak->Items) {
    // Exact comparison with the path as passed; slashes are normalised for the registry key only.
    if (item && item->Name == path) return item;
  }
  return nullptr;
}

TPixmapRef DecodeFrom(const std::string& source) {
  TStreamRef stream = OpenReadStream(source);
  if (!stream) return nullptr;
  TPixmapRef pixmap = LoadPixmap(*stream);
  // A pixmap without pixels counts as a failure, so the caller moves on to its next source.
  if (pixmap && !pixmap->pixels) return nullptr;
  return pixmap;
}

TPixmapRef FromPack(const std::string& path) {
  TPakItemRef item = PackItem(path);
  if (!item) return nullptr;
  TPixmapRef pixmap = item->GetPixmap();
  if (pixmap && !pixmap->pixels) return nullptr;
  return pixmap;
}

// Images: the pack, then the embedded copy, then the plain path.
TPixmapRef ImageSourcePixmap(const std::string& path) {
  TPixmapRef pixmap = FromPack(path);
  if (!pixmap && EmbeddedFilesEnabled == 1) pixmap = DecodeFrom(EmbeddedPathPrefix + path);
  if (!pixmap) pixmap = DecodeFrom(path);
  return pixmap;
}

// Needs a non-null image, so both loaders call it after their error check.
void Predraw(const TImageRef& image) {
  for (int frame = 0; frame < image->FrameCount(); ++frame) {
    image->PrepareFrame(frame);
    DrawImage(image, 3000, 3000, frame);
  }
}

}  // namespace

std::shared_ptr<TMyPack> TMyPack::Create(const std::string& pakPath) {
  auto pack = std::make_shared<TMyPack>();
  pack->pakPath = pakPath;
  return pack;
}

// Drops every registered pack, so registration has to come after this call.
void InitResourceLoaders() {
  PackRegistry.clear();
}

// Reduces a path to its folder and removes a resolution, language or collision folder at its end,
// so such variants share the parent's pack: "gfx\English\a.png" gives "gfx/". A bare file name
// gives "/".
std::string PackKeyOfPath(const std::string& path) {
  std::string p = path;
  for (char& c : p) {
    if (c == '\\') c = '/';
  }
  const size_t slash = p.rfind('/');
  std::string folder = (slash == std::string::npos ? std::string() : p.substr(0, slash)) + "/";
  static const char* const subfolders[] = {
      "collision_maps/", "1280x960/", "1280x1024/", "1440x900/", "English/", "German/", "French/"};
  for (const char* sub : subfolders) {
    const std::string name = sub;
    if (folder.size() >= name.size() &&
        folder.compare(folder.size() - name.size(), name.size(), name) == 0) {
      std::string out;
      size_t from = 0;
      // Cuts every occurrence of the matched name, not just the last: "English/x/English/" becomes
      // "x/". Other listed names stay, as the function returns after the first match.
      for (size_t at = folder.find(name); at != std::string::npos; at = folder.find(name, from)) {
        out += folder.substr(from, at - from);
        from = at + name.size();
      }
      out += folder.substr(from);
      return out;
    }
  }
  return folder;
}

TStreamRef LoadStreamResource(const std::string& path) {
  TStreamRef stream;
  if (TPakItemRef item = PackItem(path)) stream = item->GetStream();
  if (!stream) stream = OpenReadStream(path);
  if (!stream && EmbeddedFilesEnabled == 1) {
    stream = OpenReadStream(EmbeddedPathPrefix + path);
    DebugLine("embedResources stream:" + path);
    if (!stream) DebugLine("NULL!");
  }
  if (!stream) RuntimeError("Error loading stream " + path);
  return stream;
}

TPixmapRef LoadPixmapResource(const std::string& path) {
  TPixmapRef pixmap = FromPack(path);
  if (!pixmap) pixmap = DecodeFrom(path);
  if (!pixmap && EmbeddedFilesEnabled == 1) pixmap = DecodeFrom(EmbeddedPathPrefix + path);
  if (!pixmap) RuntimeError("Error loading pixmap:" + path);
  return pixmap;
}

TImageRef LoadImageResource(const std::string& path, int32_t predraw, int32_t flags) {
  TImageRef image;
  // A missing pixmap and a failed image creation both leave image null and end in the same error.
  if (TPixmapRef pixmap = ImageSourcePixmap(path)) image = TImage::Create(pixmap, flags);
  if (!image) RuntimeError("Error loading bitmap " + path);
  if (predraw == 1) Predraw(image);
  return image;
}

TImageRef LoadAnimImageResource(const std::string& path, int32_t frameWidth, int32_t frameHeight,
                                int32_t firstFrame, int32_t frameCount, int32_t predraw,
                                int32_t flags) {
  DebugLine("path:", path, " frWidth:", frameWidth, " frHeight:", frameHeight,
            " frStart:", firstFrame, " frCount:", frameCount);
  TMyPackRef pack;
  TImageRef image;
  // PackItem fills pack before it can return an item, so pack is set inside this branch.
  if (TPakItemRef item = PackItem(path, &pack)) {
    DebugLine(path + "  PACK:" + pack->pakPath);
    image = item->GetAnimImage(frameWidth, frameHeight, firstFrame, frameCount, flags);
  }
  // Each step tests the image, not the pixmap, so a source that decodes but cannot be cut into
  // frames still gives way to the next.
  if (!image && EmbeddedFilesEnabled == 1) {
    if (TPixmapRef pixmap = DecodeFrom(EmbeddedPathPrefix + path))
      image = TImage::CreateAnim(pixmap, frameWidth, frameHeight, firstFrame, frameCount, flags);
  }
  if (!image) {
    if (TPixmapRef pixmap = DecodeFrom(path))
      image = TImage::CreateAnim(pixmap, frameWidth, frameHeight, firstFrame, frameCount, flags);
  }
  if (!image) RuntimeError("Error loading bitmap " + path);
  if (predraw == 1) Predraw(image);
  return image;
}

TComposedImageRef LoadTiledImageResource(const std::string& path) {
  TPixmapRef pixmap = LoadPixmapResource(path);
  auto composed = std::make_shared<TComposedImage>();
  composed->width = pixmap->width;
  composed->height = pixmap->height;
  constexpr int32_t tile = 512;
  // The remainder adds a last, narrower column: a width of 1300 gives 2 + 1 = 3 columns of 512,
  // 512 and 276, while 1024 gives exactly 2.
  const int32_t columns = pixmap->width / tile + (pixmap->width % tile > 0 ? 1 : 0);
  const int32_t rows = pixmap->height / tile + (pixmap->height % tile > 0 ? 1 : 0);
  for (int32_t c = 0; c < columns; ++c) {
    for (int32_t r = 0; r < rows; ++r) {
      const int32_t w = std::min(tile, pixmap->width - c * tile);
      const int32_t h = std::min(tile, pixmap->height - r * tile);
      composed->AddImagePart(TImage::Create(pixmap->Window(c * tile, r * tile, w, h)), c * tile,
                             r * tile);
    }
  }
  return composed;
}

// Consults the pack's list of names without opening the archive, and ignores PacksEnabled;
// ResourceExists tests that switch itself.
int32_t ResourceInPack(const std::string& path) {
  auto it = PackRegistry.find(PackKeyOfPath(path));
  if (it == PackRegistry.end() || !it->second) return 0;
  for (const auto& name : it->second->packedFile) {
    if (name == path) return 1;
  }
  return 0;
}

int32_t ResourceExists(const std::string& path) {
  int32_t t = FileType(path);
  if (t == 0 && PacksEnabled == 1) t = ResourceInPack(path);
  // The length query takes the path without the embedded prefix; an empty embedded file counts as
  // missing.
  if (t == 0 && EmbeddedFilesEnabled == 1 && EmbeddedFileLength(path) > 0) return 1;
  return t;
}

// Takes a registry key, not a file path. The entry stays registered, so a later lookup opens the
// archive again.
void UnloadPack(const std::string& key) {
  auto it = PackRegistry.find(key);
  if (it == PackRegistry.end() || !it->second) return;
  it->second->Pak = nullptr;
  DebugLine("pak:" + it->second->pakPath + " deleted!");
}
