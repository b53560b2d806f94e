/*
 * Builds the three stroke alpha tables in one loop and tells whether a given pointer is the linear
 * one. The tables are plain globals that start as zeros, so InitStrokeAlphaCurves has to run
 * before a stroke reads them. The linear test compares addresses, not contents, so a copy of the
 * linear table counts as non-linear.
 */
#include "raster/alpha_curves.h"

int32_t LinearAlphaCurve[256];
int32_t SmoothAlphaCurve[256];
int32_t StepAlphaCurve[256];
const int32_t* StrokeAlphaCurve = nullptr;

// Hand-tuned data, not a formula: slope about 0.5 near 0, 1.4 in the middle
// and 0.4 near 255, crossing 127.5 between entries 133 and 134.
// clang-format off
static constexpr int32_t kSmoothCurve[256] = {
    0,   1,   1,   2,   2,   3,   3,   4,   4,   5,   5,   6,   6,   7,   8,   8,
    9,   9,   10,  10,  11,  12,  12,  13,  13,  14,  15,  15,  16,  17,  17,  18,
    19,  19,  20,  21,  21,  22,  23,  24,  24,  25,  26,  27,  27,  28,  29,  30,
    31,  31,  32,  33,  34,  35,  36,  37,  37,  38,  39,  40,  41,  42,  43,  44,
    45,  46,  47,  48,  48,  49,  50,  51,  52,  53,  54,  55,  57,  58,  59,  60,
    61,  62,  63,  64,  65,  66,  67,  68,  69,  71,  72,  73,  74,  75,  76,  77,
    79,  80,  81,  82,  83,  85,  86,  87,  88,  90,  91,  92,  93,  95,  96,  97,
    98,  100, 101, 102, 104, 105, 106, 108, 109, 110, 112, 113, 114, 116, 117, 119,
    120, 121, 123, 124, 126, 127, 129, 130, 131, 133, 134, 136, 137, 139, 140, 142,
    143, 145, 146, 148, 149, 151, 152, 153, 155, 156, 158, 159, 161, 162, 164, 165,
    167, 168, 170, 171, 173, 174, 175, 177, 178, 180, 181, 183, 184, 185, 187, 188,
    190, 191, 192, 194, 195, 196, 198, 199, 200, 202, 203, 204, 205, 207, 208, 209,
    210, 212, 213, 214, 215, 216, 217, 219, 220, 221, 222, 223, 224, 225, 226, 227,
    228, 229, 230, 231, 232, 233, 233, 234, 235, 236, 237, 238, 238, 239, 240, 240,
    241, 242, 242, 243, 244, 244, 245, 245, 246, 246, 247, 247, 248, 248, 249, 249,
    249, 250, 250, 251, 251, 251, 252, 252, 253, 253, 253, 254, 254, 255, 255, 255,
};
// clang-format on

static bool curvesBuilt = false;

void InitStrokeAlphaCurves() {
  if (curvesBuilt) return;
  // The flag has no lock, so the first call has to finish before another thread uses the tables.
  curvesBuilt = true;
  for (int i = 0; i < 256; i++) {
    LinearAlphaCurve[i] = i;
    SmoothAlphaCurve[i] = kSmoothCurve[i];
    // Entry 127 gives 0 and entry 128 gives 255, so no partial coverage survives.
    StepAlphaCurve[i] = i < 128 ? 0 : 255;
  }
}

bool IsLinearAlphaCurve(const int32_t* curve) {
  // Before the fill the linear table holds zeros, and skipping the look-up would then change the
  // result; hence the flag.
  return curve == LinearAlphaCurve && curvesBuilt;
}
