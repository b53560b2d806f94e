// Kernel tests that run once per processor level (raster/cpu_level.h):
//
//   class HalvingAtLevel : public AtCpuLevel<> {};
//   TEST_P(HalvingAtLevel, ...) { ... }
//   INSTANTIATE_AT_EVERY_CPU_LEVEL(HalvingAtLevel);
//
// A level the processor lacks, or one above the level QUILLORA_CPU_LEVEL
// chose, is reported skipped with its name. The level in force is put back
// when the test ends, however it ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "raster/cpu_level.h"

template <class Fixture = ::testing::Test>
class AtCpuLevel : public Fixture, public ::testing::WithParamInterface<int32_t> {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    const int32_t level = GetParam();
    if (level > DetectedCpuLevel())
      GTEST_SKIP() << "this processor has no " << CpuLevelName(level) << " level";
    if (level > CpuLevel())
      GTEST_SKIP() << CpuLevelName(level) << " is above the chosen level "
                   << CpuLevelName(CpuLevel());
    held.emplace(level);
  }

 private:
  std::optional<TCpuLevelScope> held;
};

inline std::string CpuLevelParamName(const ::testing::TestParamInfo<int32_t>& info) {
  return CpuLevelName(info.param);
}

#define INSTANTIATE_AT_EVERY_CPU_LEVEL(Suite)                                            \
  INSTANTIATE_TEST_SUITE_P(CpuLevel, Suite,                                              \
                           ::testing::Range(int32_t(CPU_LEVEL_PORTABLE), CpuLevelCount), \
                           CpuLevelParamName)
