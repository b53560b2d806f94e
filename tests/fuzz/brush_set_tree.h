// A folder tree described by bytes, for the brush set import target and its
// seeds: files, sub-folders, symbolic links, order files and small valid
// pictures, built under a folder. Each record starts with an operation byte:
//   0 file:    name, length (2 bytes, big-endian, at most 4096), the bytes
//   1 folder:  name; the folder is made and entered (at most 6 deep)
//   2 up:      back to the parent (never above the root)
//   3 link:    name, target (from the table below)
//   4 order:   length (1 byte), the text of "listorder.txt"
//   5 picture: name, side (3..40): a black square PNG
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/image_codecs.h"

namespace brush_set_tree {

enum : uint8_t { FILE_OP = 0, FOLDER_OP, UP_OP, LINK_OP, ORDER_OP, PICTURE_OP, OPS };

inline const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = {
      "a.png",         "b.png",   "c.png",   "sub",     "deep",  "x_QRK",
      "continous",     "sharpen", "m10.png", "m20.png", "..png", ".hidden.png",
      "listorder.txt", "z",       "big.png", "e"};
  return names;
}

// Link targets: relative ones out of the tree and into it, absolute ones to
// the folders the import must leave alone (given by the caller).
inline std::vector<std::string> LinkTargets(const std::string& sentinel,
                                            const std::string& brushFolder) {
  return {"..", "../..", "/", sentinel, "a.png", "sub", "missing", brushFolder};
}

struct TReader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool More() const { return at < size; }
  uint8_t Byte() { return at < size ? data[at++] : 0; }
};

inline void WriteFileBytes(const std::string& path, const uint8_t* bytes, size_t size) {
  SaveFileAtomically(path,
                     [&](TStream& s) { return size == 0 || s.WriteBytes(bytes, int64_t(size)); });
}

// Looked at without following a link: the tree's own links must never lead
// its building out of it.
inline bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}
inline bool IsOwnFolder(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Builds the tree the bytes describe under root (an existing folder).
inline void BuildTree(const std::string& root, const uint8_t* data, size_t size,
                      const std::vector<std::string>& targets) {
  TReader in{data, size};
  std::vector<std::string> path = {root};
  int32_t records = 0;
  while (in.More() && records++ < 64) {
    const std::string& here = path.back();
    const uint8_t op = in.Byte() % OPS;
    if (op == UP_OP) {
      if (path.size() > 1) path.pop_back();
      continue;
    }
    if (op == ORDER_OP) {
      const size_t length = std::min<size_t>(in.Byte(), in.size - in.at);
      WriteFileBytes(here + "/listorder.txt", in.data + in.at, length);
      in.at += length;
      continue;
    }
    const std::string name = Names()[in.Byte() % Names().size()];
    const std::string entry = here + "/" + name;
    if (op == FILE_OP) {
      const size_t wanted = ((size_t{in.Byte()} << 8) | in.Byte()) % 4097;
      const size_t length = std::min(wanted, in.size - in.at);
      if (!Exists(entry)) WriteFileBytes(entry, in.data + in.at, length);
      in.at += length;
    } else if (op == FOLDER_OP) {
      if (path.size() < 7 && (IsOwnFolder(entry) || (!Exists(entry) && CreateFolder(entry))))
        path.push_back(entry);
    } else if (op == LINK_OP) {
      const std::string& target = targets[in.Byte() % targets.size()];
      if (symlink(target.c_str(), entry.c_str()) != 0) continue;
    } else if (op == PICTURE_OP) {
      const int32_t side = 3 + in.Byte() % 38;
      TPixmapRef p = TPixmap::Create(side, side, PF_RGBA8888);
      if (!p->pixels) continue;
      p->ClearPixels(0);
      for (int32_t y = 1; y < side - 1; y++)
        for (int32_t x = 1; x < side - 1; x++) p->WritePixel(x, y, 0xFF000000u);
      if (!Exists(entry)) SavePixmapPNG(*p, entry, 5);
    }
  }
}

// True when a symbolic link lies anywhere under the folder.
inline bool HoldsLink(const std::string& folder) {
  for (const std::string& name : ListFolder(folder)) {
    const std::string entry = folder + "/" + name;
    struct stat info;
    if (lstat(entry.c_str(), &info) != 0) continue;
    if (S_ISLNK(info.st_mode)) return true;
    if (S_ISDIR(info.st_mode) && HoldsLink(entry)) return true;
  }
  return false;
}

}  // namespace brush_set_tree
