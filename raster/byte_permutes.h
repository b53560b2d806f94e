// The AVX-512 byte permutes (with the byte and 128/256-bit forms) that some
// kernels compile per function, the target attribute those functions carry,
// and whether the processor level in force lets them run.
#pragma once

#include "raster/cpu_level.h"

#if defined(__SSE2__) && defined(__GNUC__)
#define BYTE_PERMUTES 1
#define BYTE_PERMUTES_TARGET __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi")))
#else
#define BYTE_PERMUTES 0
#endif

// Below the level, the kernels take their SSE2 or plain forms.
inline bool BytePermutesAllowed() {
  return CpuLevel() >= CPU_LEVEL_AVX512_VBMI;
}
