// The modules the document tests need, made once: the document and every
// folder below it, with the pools and arenas the shell would make.
#pragma once

#include "document/document_module.h"
#include "foundation/run_log.h"
#include "raster/application_buffers.h"

inline void InitDocumentTestModules() {
  DebugLinesOff = 1;
  InitDocumentModule();
  MakeApplicationBuffers();
}
