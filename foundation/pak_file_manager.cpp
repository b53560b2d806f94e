/*
 * Gathers resources from pak archives and loose files into one map, from which the getters serve
 * them by name. Create fixes the folder and extension and calls Reload, which empties the map and
 * fills it from the archives first and the loose files second. That order matters, because a later
 * entry overwrites an earlier one under the same lower-case key. Each getter finds its item
 * through GetItem and leaves the decoding to the item.
 */
#include "foundation/pak_file_manager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "platform/files.h"

namespace {

std::string Lower(std::string text) {
  // Taking each byte as unsigned char matters: std::tolower is undefined for negative values,
  // which bytes above 127 would be where char is signed.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  // The length test comes first so that the subtraction below cannot wrap when the text is shorter
  // than the tail.
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string AbsoluteFolder(const std::string& path) {
  std::error_code error;
  // An empty path means the current folder. With the error code passed, a failure is reported
  // there instead of thrown, and the path is then used as given.
  std::string folder = std::filesystem::absolute(path.empty() ? "." : path, error).string();
  if (error) folder = path;
  // Callers append names directly and LoadFiles cuts off exactly this prefix, so the slash must be
  // there.
  if (folder.empty() || folder.back() != '/') folder += "/";
  return folder;
}

// Files below the folder, depth first where each subfolder is listed.
void ListFilesRecursive(const std::string& folder, const std::string& ext,
                        std::vector<std::string>& out) {
  for (const std::string& name : ListFolder(folder)) {
    const std::string full = folder + name;
    const int32_t type = FileType(full);
    // Names ending in ext are left out at every depth. An empty ext excludes nothing; without that
    // check every name would match it and be dropped.
    if (type == FILETYPE_FOLDER) {
      ListFilesRecursive(full + "/", ext, out);
    } else if (type == FILETYPE_FILE && !(!ext.empty() && EndsWith(name, ext))) {
      out.push_back(full);
    }
  }
}

}  // namespace

std::shared_ptr<TPakFileManager> TPakFileManager::Create(const std::string& path,
                                                         const std::string& ext) {
  auto manager = std::make_shared<TPakFileManager>();
  manager->Path = AbsoluteFolder(path);
  manager->Ext = ext;
  // Reload reads Path and Ext, so both must be set by now.
  manager->Reload();
  return manager;
}

void TPakFileManager::Reload() {
  Map.clear();
  LoadPaks(Path, Ext);
  LoadFiles(Path);
}

int32_t TPakFileManager::LoadPaks(const std::string& path, const std::string& ext) {
  const std::string folder = AbsoluteFolder(path);
  // A damaged archive raises from TPakFile::Create, so all are opened before the first item enters
  // Map; a raise then leaves Map as this call found it.
  std::vector<TPakFileRef> archives;
  for (const std::string& name : ListFolder(folder)) {
    if (!EndsWith(name, ext)) continue;
    if (TPakFileRef pak = TPakFile::Create(folder + name)) archives.push_back(pak);
  }
  for (const auto& pak : archives) {
    for (const auto& item : pak->Items) Map[Lower(item->Name)] = item;
  }
  return 0;
}

int32_t TPakFileManager::LoadFiles(const std::string& path) {
  const std::string folder = AbsoluteFolder(path);
  std::vector<std::string> files;
  ListFilesRecursive(folder, Ext, files);
  for (const std::string& file : files) {
    TStreamRef stream = OpenReadStream(file);
    if (!stream) continue;
    auto item = std::make_shared<TPakItem>();
    // The key is relative to the folder: "/data/img/a.png" below "/data/" becomes "img/a.png".
    item->Name = file.substr(folder.size());
    item->VarType = VarTypeOfPath(item->Name);
    item->Data = std::make_shared<TBank>();
    const int64_t size = stream->Size();
    // A file that cannot be sized, held or read in full is skipped before Map is touched. An empty
    // file needs no read and is still entered.
    if (size < 0 || !item->Data->Resize(size)) continue;
    if (size > 0 && !stream->ReadBytes(item->Data->Buf(), size)) continue;
    Map[Lower(item->Name)] = item;
  }
  return 0;
}

void TPakFileManager::LoadPakFile(const std::string& path) {
  TPakFileRef pak = TPakFile::Create(path);
  if (!pak) return;
  // These items replace those of the same name, loose files included, and last only until the next
  // Reload clears Map.
  for (const auto& item : pak->Items) Map[Lower(item->Name)] = item;
}

TPakItemRef TPakFileManager::GetItem(const std::string& name) const {
  // Only case is folded, so separators must match the stored name.
  auto it = Map.find(Lower(name));
  return it == Map.end() ? nullptr : it->second;
}

TBankRef TPakFileManager::GetBinary(const std::string& name) const {
  TPakItemRef item = GetItem(name);
  // A miss gives a fresh bank that is not in Map, whereas GetBank gives null.
  return item ? item->GetBinary() : std::make_shared<TBank>();
}

std::string TPakFileManager::GetString(const std::string& name) const {
  TPakItemRef item = GetItem(name);
  return item ? item->GetString() : std::string();
}

TBankRef TPakFileManager::GetBank(const std::string& name) const {
  TPakItemRef item = GetItem(name);
  return item ? item->GetBank() : nullptr;
}

TStreamRef TPakFileManager::GetStream(const std::string& name) const {
  TPakItemRef item = GetItem(name);
  return item ? item->GetStream() : nullptr;
}

std::string TPakFileManager::GetText(const std::string& name) const {
  TPakItemRef item = GetItem(name);
  return item ? item->GetText() : std::string();
}

TPixmapRef TPakFileManager::GetPixmap(const std::string& name) const {
  TPakItemRef item = GetItem(name);
  return item ? item->GetPixmap() : nullptr;
}

TImageRef TPakFileManager::GetImage(const std::string& name, int32_t flags) const {
  TPakItemRef item = GetItem(name);
  return item ? item->GetImage(flags) : nullptr;
}

TImageRef TPakFileManager::GetAnimImage(const std::string& name, int32_t frameWidth,
                                        int32_t frameHeight, int32_t firstFrame, int32_t frameCount,
                                        int32_t flags) const {
  TPakItemRef item = GetItem(name);
  return item ? item->GetAnimImage(frameWidth, frameHeight, firstFrame, frameCount, flags)
              : nullptr;
}

TImageFontRef TPakFileManager::GetImageFont(const std::string& name, int32_t size,
                                            int32_t style) const {
  TPakItemRef item = GetItem(name);
  return item ? item->GetImageFont(size, style) : nullptr;
}

void SwapBytes32(void* pointer) {
  // The pointer must address four writable bytes: 01 02 03 04 becomes 04 03 02 01, and a second
  // call restores them.
  auto* b = static_cast<uint8_t*>(pointer);
  std::swap(b[0], b[3]);
  std::swap(b[1], b[2]);
}
