#include "platform/embedded_registry.h"

#include <map>

namespace {

// Registered files by name; the build's table is merged in on first use so
// nothing depends on the order of static initialisation.
std::map<std::string, TEmbeddedFileEntry>& Registry() {
  static std::map<std::string, TEmbeddedFileEntry> registry = [] {
    std::map<std::string, TEmbeddedFileEntry> table;
    for (size_t i = 0; i < EmbeddedFileCount && EmbeddedFileTable[i].name; ++i)
      table[EmbeddedFileTable[i].name] = EmbeddedFileTable[i];
    return table;
  }();
  return registry;
}

// Names given to RegisterEmbeddedFile, kept so the entries' name pointers stay valid.
std::map<std::string, std::string>& OwnedNames() {
  static std::map<std::string, std::string> names;
  return names;
}

}  // namespace

void RegisterEmbeddedFile(const std::string& name, const uint8_t* data, size_t size) {
  const std::string& stored = OwnedNames().emplace(name, name).first->second;
  Registry()[name] = TEmbeddedFileEntry{stored.c_str(), data, size};
}

const TEmbeddedFileEntry* FindEmbeddedFile(const std::string& name) {
  auto& registry = Registry();
  auto it = registry.find(name);
  return it == registry.end() ? nullptr : &it->second;
}

int64_t EmbeddedFileLength(const std::string& name) {
  const TEmbeddedFileEntry* entry = FindEmbeddedFile(name);
  return entry ? static_cast<int64_t>(entry->size) : -1;
}

TStreamRef OpenEmbeddedFile(const std::string& name) {
  const TEmbeddedFileEntry* entry = FindEmbeddedFile(name);
  if (!entry) return nullptr;
  return std::make_shared<TMemoryStream>(entry->data, static_cast<int64_t>(entry->size));
}
