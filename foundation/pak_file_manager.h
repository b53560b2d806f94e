// The items of every pak archive in a folder together with the loose files
// below it, in one map by lower-case name (a loose file replaces an archive
// item of the same name). Nothing in the program makes one; it serves a
// program that ships its data as archives.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "foundation/pak_archive.h"

class TPakFileManager {
 public:
  std::string Path;  // the folder, absolute, with a trailing "/"
  std::string Ext;   // the archives' file extension
  std::map<std::string, TPakItemRef> Map;

  static std::shared_ptr<TPakFileManager> Create(const std::string& path, const std::string& ext);

  void Reload();
  // Archives in the folder itself (not below it), in name order; returns 0.
  int32_t LoadPaks(const std::string& path, const std::string& ext);
  // Every file below the folder except the archives; returns 0.
  int32_t LoadFiles(const std::string& path);
  void LoadPakFile(const std::string& path);

  TPakItemRef GetItem(const std::string& name) const;
  TBankRef GetBinary(const std::string& name) const;  // empty for a missing item
  std::string GetString(const std::string& name) const;
  TBankRef GetBank(const std::string& name) const;
  TStreamRef GetStream(const std::string& name) const;
  std::string GetText(const std::string& name) const;
  TPixmapRef GetPixmap(const std::string& name) const;
  TImageRef GetImage(const std::string& name, int32_t flags) const;
  TImageRef GetAnimImage(const std::string& name, int32_t frameWidth, int32_t frameHeight,
                         int32_t firstFrame, int32_t frameCount, int32_t flags) const;
  TImageFontRef GetImageFont(const std::string& name, int32_t size, int32_t style) const;
};
using TPakFileManagerRef = std::shared_ptr<TPakFileManager>;

// Reverses the order of the four bytes in place.
void SwapBytes32(void* pointer);
