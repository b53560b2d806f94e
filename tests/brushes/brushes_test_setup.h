// The modules the brush tests need, made once: the brushes and everything
// below them, with the pools and arenas the shell would make.
#pragma once

#include "brushes/brushes_module.h"
#include "foundation/run_log.h"
#include "raster/application_buffers.h"

inline void InitBrushesTestModules() {
  DebugLinesOff = 1;
  InitBrushesModule();
  MakeApplicationBuffers();
}
