// The one switch for the processor forms of the pixel kernels. Every kernel
// with a vector form reads CpuLevel() and runs the highest form up to it; all
// forms give the same bytes, so the level changes speed, never pixels.
//
// Levels, each including those below it:
// - portable: the plain loops, the reference the others must match.
// - sse2: the 128-bit forms. Every x86-64 processor has SSE2, so these are
//   compiled in unconditionally there; every one of them keeps its plain
//   loop as a twin, so portable still runs the plain loops on x86-64. Other
//   processors only have portable.
// - avx2: the 256-bit blend kernels, compiled per function.
// - avx512: the AVX-512 byte permutes (VBMI with the byte/word and 128/256-bit
//   forms), compiled per function (raster/byte_permutes.h).
//
// The level starts at what the build and the processor run; InitRasterModule
// lowers it once by the environment variable QUILLORA_CPU_LEVEL (a level
// name), so a machine can test the forms most users' processors take.
#pragma once

#include <cstdint>

enum : int32_t {
  CPU_LEVEL_PORTABLE = 0,
  CPU_LEVEL_SSE2 = 1,
  CPU_LEVEL_AVX2 = 2,
  CPU_LEVEL_AVX512_VBMI = 3,
};
constexpr int32_t CpuLevelCount = 4;

// "portable", "sse2", "avx2", "avx512"; "" outside the levels.
const char* CpuLevelName(int32_t level);

// The highest level this build and processor run.
int32_t DetectedCpuLevel();

// The level in force. Kept in one int the kernels read at every call.
extern int32_t CpuLevelInForce;
inline int32_t CpuLevel() {
  return CpuLevelInForce;
}

// Sets the level in force, never above the detected one; returns the level
// it replaced.
int32_t SetCpuLevel(int32_t level);

// The level a QUILLORA_CPU_LEVEL value asks for on a processor that runs up
// to `detected`: the named level (any letter case) when not above it, else
// `detected`. Unset or empty keeps it quietly; an unknown name or one the
// processor lacks keeps it with a debug line.
int32_t CpuLevelFromSetting(const char* value, int32_t detected);

// The detected level lowered by QUILLORA_CPU_LEVEL, put in force
// (InitRasterModule; test programs that skip it call it themselves).
void ChooseCpuLevel();

// Holds a level for a scope (a test or a benchmark) and puts the previous one
// back when the scope ends, however it ends.
class TCpuLevelScope {
 public:
  explicit TCpuLevelScope(int32_t level) : previous(SetCpuLevel(level)) {}
  ~TCpuLevelScope() { SetCpuLevel(previous); }
  TCpuLevelScope(const TCpuLevelScope&) = delete;
  TCpuLevelScope& operator=(const TCpuLevelScope&) = delete;

 private:
  int32_t previous;
};
