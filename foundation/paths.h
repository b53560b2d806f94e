// Folder path helpers. Every folder path in the program ends with "/"; paths
// from the system keep their own separators and get "/"-separated parts
// appended.
#pragma once

#include <cstdint>
#include <string>

// path + "/" unless it already ends in "/" or "\".
std::string EnsureTrailingSlash(const std::string& path);

// The interface images, also the name prefix of the embedded ones.
extern std::string GraphicsPath;
// The interface font's folder, also the name prefix of the embedded font.
extern std::string FontsPath;

// Shell folder numbers asked of GetSpecialFolder.
inline constexpr int32_t CSIDL_APPDATA = 26;
inline constexpr int32_t CSIDL_LOCAL_APPDATA = 28;
inline constexpr int32_t CSIDL_COMMON_APPDATA = 35;

// The system folder of that shell folder number with "/" appended: the
// per-user data folder for the (roaming or local) application data, the
// data folder shared by all accounts for the common application data; ""
// for numbers this system has no folder for.
std::string GetSpecialFolder(int32_t csidl);

// 1 when a file or folder of that path exists.
int32_t PathExists(const std::string& path);
