// The modules the document tests need, made once: raster kernels, pools and
// arenas, codec buffers, the undo history and the element templates.
#pragma once

#include "app/application_buffers.h"
#include "document/document_module.h"
#include "document/saved_bitmap.h"
#include "document/undo_manager.h"
#include "foundation/run_log.h"
#include "raster/alpha_curves.h"
#include "raster/flood_fill.h"
#include "raster/raster_compositing.h"
#include "raster/raster_transforms_init.h"

inline void InitDocumentTestModules() {
  DebugLinesOff = 1;
  InitRasterTransforms();
  InitRasterCompositing();
  InitPixmapOperations();
  InitStrokeAlphaCurves();
  MakeApplicationBuffers();
  InitDocumentModule();
}
