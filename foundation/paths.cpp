/*
 * Turns shell folder numbers into folder paths that a name can be appended to, and tests whether a
 * path exists.
 */
#include "foundation/paths.h"

#include "platform/files.h"
#include "platform/system.h"

std::string EnsureTrailingSlash(const std::string& path) {
  if (!path.empty() && (path.back() == '/' || path.back() == '\\')) return path;
  return path + "/";
}

std::string GraphicsPath = "data/graphics/";
std::string FontsPath = "data/fonts/";

std::string GetSpecialFolder(int32_t csidl) {
  // Both numbers give the same folder, so roaming and local data are not kept apart.
  if (csidl == CSIDL_APPDATA || csidl == CSIDL_LOCAL_APPDATA) {
    return EnsureTrailingSlash(PerUserDataFolder());
  }
  if (csidl == CSIDL_COMMON_APPDATA) return EnsureTrailingSlash(SharedDataFolder());
  return std::string();
}

int32_t PathExists(const std::string& path) {
  return FileType(path) != FILETYPE_NONE ? 1 : 0;
}
