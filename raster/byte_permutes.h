// Whether the processor has the AVX-512 byte permutes (with byte and
// 128/256-bit forms) that some kernels compile per function and choose at
// run time, and the target attribute those functions carry.
#pragma once

// Cleared, the kernels take their SSE2 forms even where the permutes exist
// (the tests run both forms on one machine).
inline bool BytePermutesAllowed = true;

#if defined(__SSE2__) && defined(__GNUC__)
#define BYTE_PERMUTES 1
#define BYTE_PERMUTES_TARGET __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi")))

inline bool HasBytePermutes() {
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vl") &&
                          __builtin_cpu_supports("avx512vbmi");
  return has && BytePermutesAllowed;
}
#else
#define BYTE_PERMUTES 0
#endif
