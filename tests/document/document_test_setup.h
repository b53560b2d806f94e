// The modules the document tests need, made once: the document and every
// folder below it, with the pools and arenas the shell would make, and a
// temporary folder for the undo records' and the clipboard's files.
#pragma once

#include <cstdlib>
#include <string>

#include "document/document_module.h"
#include "foundation/run_log.h"
#include "foundation/user_folders.h"
#include "platform/files.h"
#include "raster/application_buffers.h"

// One folder for the whole test program, removed when it ends. The path is
// kept on the heap so the exit handler never reads a destroyed string.
inline const std::string& DocumentTestTempFolder() {
  static const std::string* folder = [] {
    char pattern[] = "/tmp/quillora-document-XXXXXX";
    const char* made = mkdtemp(pattern);
    auto* path = new std::string(made ? std::string(made) + "/" : std::string());
    if (!path->empty()) std::atexit([] { DeleteFolder(DocumentTestTempFolder(), true); });
    return path;
  }();
  return *folder;
}

inline void InitDocumentTestModules() {
  DebugLinesOff = 1;
  InitDocumentModule();
  MakeApplicationBuffers();
  if (!GameCustom) GameCustom = std::make_shared<TGameCustom>();
  if (GameCustom->pathTemporaryFiles.empty())
    GameCustom->pathTemporaryFiles = DocumentTestTempFolder();
}
