#include "raster/raster_module.h"

#include "raster/raster_compositing.h"
#include "raster/raster_transforms_init.h"

void InitRasterModule() {
  InitRasterTransforms();
  InitRasterCompositing();
}
