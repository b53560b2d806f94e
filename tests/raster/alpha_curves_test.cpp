/*
 * Pins the three 256-entry stroke alpha curves: linear is the identity, step jumps from 0 to 255
 * at index 128, smooth is held at chosen entries, and each curve runs from 0 to 255 without
 * falling.
 */
#include "raster/alpha_curves.h"

#include <gtest/gtest.h>

TEST(AlphaCurves, PinnedEntriesAndShape) {
  InitStrokeAlphaCurves();
  InitStrokeAlphaCurves();  // a second call changes nothing
  for (int i = 0; i < 256; i++) EXPECT_EQ(LinearAlphaCurve[i], i);
  EXPECT_EQ(StepAlphaCurve[127], 0);
  EXPECT_EQ(StepAlphaCurve[128], 255);
  struct Pin {
    int index, value;
  };
  for (Pin p : {Pin{1, 1}, Pin{2, 1}, Pin{128, 120}, Pin{133, 127}, Pin{134, 129}, Pin{253, 255},
                Pin{75, 55}, Pin{76, 57}})
    EXPECT_EQ(SmoothAlphaCurve[p.index], p.value) << p.index;
  for (const int32_t* curve : {LinearAlphaCurve, SmoothAlphaCurve, StepAlphaCurve}) {
    EXPECT_EQ(curve[0], 0);
    EXPECT_EQ(curve[255], 255);
    for (int i = 1; i < 256; i++) EXPECT_GE(curve[i], curve[i - 1]);
  }
}
