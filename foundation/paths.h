// Folder path helpers. Every folder path in the program ends with "/"; paths
// from the system keep their own separators and get "/"-separated parts
// appended.
#pragma once

#include <cstdint>
#include <string>

// path + "/" unless it already ends in "/" or "\".
std::string EnsureTrailingSlash(const std::string& path);
