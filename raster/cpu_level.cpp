/*
 * Picks which processor form the pixel kernels run. The detected features set a ceiling, a setting
 * may lower it, and the result lands in CpuLevelInForce, which the kernels read. ChooseCpuLevel
 * takes the whole path, from the environment through CpuLevelFromSetting to SetCpuLevel, whose
 * clamp has the last word. Where features are probed, the probe runs once and its answer is kept.
 */
#include "raster/cpu_level.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "foundation/run_log.h"

namespace {

// Indexed by level number, so the order must match the CPU_LEVEL_ constants; CpuLevelFromSetting
// returns the index of the matching name as the level.
constexpr const char* kNames[CpuLevelCount] = {"portable", "sse2", "avx2", "avx512"};

}  // namespace

const char* CpuLevelName(int32_t level) {
  return level >= 0 && level < CpuLevelCount ? kNames[level] : "";
}

int32_t DetectedCpuLevel() {
#if defined(__SSE2__) && defined(__GNUC__)
  static const int32_t level = [] {
    // The level may be asked for before the compiler's own start-up code has
    // read the processor's features.
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2")) return int32_t(CPU_LEVEL_SSE2);
    // All four features are needed together: with avx512f but no avx512vbmi the level stays at
    // avx2.
    const bool permutes = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vl") &&
                          __builtin_cpu_supports("avx512vbmi");
    return int32_t(permutes ? CPU_LEVEL_AVX512_VBMI : CPU_LEVEL_AVX2);
  }();
  return level;
#else
  return CPU_LEVEL_PORTABLE;
#endif
}

// The kernels may run before InitRasterModule (tests, benchmarks): they run
// the processor's best until the choice is made.
int32_t CpuLevelInForce = DetectedCpuLevel();

int32_t SetCpuLevel(int32_t level) {
  const int32_t previous = CpuLevelInForce;
  CpuLevelInForce = std::clamp<int32_t>(level, CPU_LEVEL_PORTABLE, DetectedCpuLevel());
  return previous;
}

int32_t CpuLevelFromSetting(const char* value, int32_t detected) {
  if (!value || !value[0]) return detected;
  std::string name(value);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  for (int32_t level = 0; level < CpuLevelCount; level++) {
    if (name != kNames[level]) continue;
    // Levels compare as numbers: "AVX2" is 2, so where `detected` is 1 (sse2) it falls through to
    // the debug line and yields 1.
    if (level <= detected) return level;
    DebugLine("QUILLORA_CPU_LEVEL=", value, ": this processor runs up to ", CpuLevelName(detected),
              "; running ", CpuLevelName(detected));
    return detected;
  }
  DebugLine("QUILLORA_CPU_LEVEL=", value,
            " names no level (portable, sse2, avx2, avx512); running ", CpuLevelName(detected));
  return detected;
}

void ChooseCpuLevel() {
  const int32_t detected = DetectedCpuLevel();
  SetCpuLevel(CpuLevelFromSetting(std::getenv("QUILLORA_CPU_LEVEL"), detected));
}
