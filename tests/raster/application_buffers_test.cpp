/*
 * Checks the names and minimum byte sizes of the global buffers that MakeApplicationBuffers
 * creates after InitRasterModule.
 */
#include "raster/application_buffers.h"

#include <gtest/gtest.h>

#include "foundation/run_log.h"
#include "raster/pixmap_pools.h"
#include "raster/raster_module.h"

TEST(ApplicationBuffers, ArenasHoldTheLargestPanelAndAlternateFromB) {
  DebugLinesOff = 1;
  InitRasterModule();
  MakeApplicationBuffers();
  // 6400 panel pixels and a margin of six hi-res tiles, in whole hi-res tiles.
  EXPECT_EQ(PanelBuffer->nameID, "PANEL BUFFER");
  EXPECT_GE(PanelBuffer->size, int64_t{7168} * 7168 * 4);
  EXPECT_GE(TransformBuffer->size, int64_t{7168} * 7168 * 4);
  EXPECT_EQ(BrushAlphaBufferA->nameID, "BRUSH ALPHA BUFFER-A");
  EXPECT_EQ(BrushAlphaBufferB->nameID, "BRUSH ALPHA BUFFER-B");
  // Brush alpha takes one byte per pixel, so the factor 4 of the panel sizes is absent.
  EXPECT_GE(BrushAlphaBufferA->size, int64_t{1500} * 1500);
}
