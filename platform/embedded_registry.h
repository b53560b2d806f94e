// The registry of embedded files: the files under data/ that the build
// compiles into the program, found by their exact name ("data/graphics/x.png").
// Streams open them through the "incbin::" prefix (OpenReadStream).
#pragma once

#include <cstdint>
#include <string>

#include "platform/embedded_files.h"
#include "platform/stream.h"

// Adds a file under a name (replacing an earlier one of that name). The bytes
// must outlive the program's use of them. The build's table is always known;
// this is for files that come from elsewhere.
void RegisterEmbeddedFile(const std::string& name, const uint8_t* data, size_t size);

// The entry of that exact name, or null.
const TEmbeddedFileEntry* FindEmbeddedFile(const std::string& name);

// Its length in bytes, or -1 when there is no such file.
int64_t EmbeddedFileLength(const std::string& name);

// A read-only stream over it, or null.
TStreamRef OpenEmbeddedFile(const std::string& name);
