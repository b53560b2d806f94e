/*
 * Runs the engine's initialisers in a fixed order behind a flag set beforehand, so even a nested
 * call returns at once.
 */
#include "raster/raster_module.h"

#include "foundation/foundation_module.h"
#include "raster/cpu_level.h"
#include "raster/raster_compositing.h"
#include "raster/raster_transforms_init.h"

void InitRasterModule() {
  static bool done = false;
  if (done) return;
  done = true;
  InitFoundationModule();
  ChooseCpuLevel();
  InitRasterTransforms();
  InitRasterCompositing();
}
