// The files under data/ compiled into the program. The table is generated at
// build time; the registry functions look names up in it ("data/fonts/...").
#pragma once

#include <cstddef>
#include <cstdint>

struct TEmbeddedFileEntry {
  const char* name;
  const uint8_t* data;
  size_t size;
};

// Terminated by an entry whose name is null.
extern const TEmbeddedFileEntry EmbeddedFileTable[];
extern const size_t EmbeddedFileCount;
