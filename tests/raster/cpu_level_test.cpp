// The processor-level switch: names, what the environment may ask for, and
// the scope that holds a level.
#include "raster/cpu_level.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "foundation/run_log.h"
#include "support/scoped_env.h"

namespace {

// The raster tests run at the level QUILLORA_CPU_LEVEL chooses, as the
// program does after InitRasterModule, so a lowered pass reaches every test.
class TChosenCpuLevel : public ::testing::Environment {
 public:
  void SetUp() override { ChooseCpuLevel(); }
};
[[maybe_unused]] ::testing::Environment* const ChosenCpuLevel =
    ::testing::AddGlobalTestEnvironment(new TChosenCpuLevel);

}  // namespace

TEST(CpuLevel, NamesAreTheSettingValues) {
  const char* names[] = {"portable", "sse2", "avx2", "avx512"};
  for (int32_t level = 0; level < CpuLevelCount; level++)
    EXPECT_EQ(std::string(CpuLevelName(level)), names[level]);
  EXPECT_EQ(std::string(CpuLevelName(CpuLevelCount)), "");
  EXPECT_EQ(std::string(CpuLevelName(-1)), "");
}

// The setting lowers the level and never raises it; what it cannot honour
// keeps the detected level with a debug line naming the value.
TEST(CpuLevel, SettingLowersTheDetectedLevelOnly) {
  const struct {
    const char* value;
    int32_t detected, chosen;
    bool logged;
  } cases[] = {
      {nullptr, CPU_LEVEL_AVX2, CPU_LEVEL_AVX2, false},
      {"", CPU_LEVEL_AVX2, CPU_LEVEL_AVX2, false},
      {"portable", CPU_LEVEL_AVX512_VBMI, CPU_LEVEL_PORTABLE, false},
      {"sse2", CPU_LEVEL_AVX2, CPU_LEVEL_SSE2, false},
      {"SSE2", CPU_LEVEL_AVX2, CPU_LEVEL_SSE2, false},
      {"avx2", CPU_LEVEL_AVX2, CPU_LEVEL_AVX2, false},
      {"avx512", CPU_LEVEL_AVX512_VBMI, CPU_LEVEL_AVX512_VBMI, false},
      {"avx512", CPU_LEVEL_AVX2, CPU_LEVEL_AVX2, true},
      {"avx2", CPU_LEVEL_PORTABLE, CPU_LEVEL_PORTABLE, true},
      {"neon", CPU_LEVEL_SSE2, CPU_LEVEL_SSE2, true},
      {"sse2 ", CPU_LEVEL_AVX2, CPU_LEVEL_AVX2, true},
  };
  const int32_t linesOff = DebugLinesOff;
  DebugLinesOff = 0;
  for (const auto& c : cases) {
    const std::string value = c.value ? c.value : "(unset)";
    testing::internal::CaptureStdout();
    EXPECT_EQ(CpuLevelFromSetting(c.value, c.detected), c.chosen) << value;
    const std::string printed = testing::internal::GetCapturedStdout();
    if (c.logged)
      EXPECT_NE(printed.find("QUILLORA_CPU_LEVEL=" + value), std::string::npos) << printed;
    else
      EXPECT_EQ(printed, "") << value;
  }
  DebugLinesOff = linesOff;
}

TEST(CpuLevel, InitialiserTakesTheLevelFromTheEnvironment) {
  const TCpuLevelScope kept(CpuLevel());
  {
    const TScopedEnv setting("QUILLORA_CPU_LEVEL", "portable");
    ChooseCpuLevel();
    EXPECT_EQ(CpuLevel(), CPU_LEVEL_PORTABLE);
  }
  const TScopedEnv unset("QUILLORA_CPU_LEVEL", nullptr);
  ChooseCpuLevel();
  EXPECT_EQ(CpuLevel(), DetectedCpuLevel());
}

TEST(CpuLevel, SetLevelStaysWithinTheProcessor) {
  const TCpuLevelScope kept(CpuLevel());
  SetCpuLevel(CpuLevelCount + 3);
  EXPECT_EQ(CpuLevel(), DetectedCpuLevel());
  EXPECT_EQ(SetCpuLevel(-2), DetectedCpuLevel());
  EXPECT_EQ(CpuLevel(), CPU_LEVEL_PORTABLE);
}

static void FailAtThePortableLevel() {
  const TCpuLevelScope held(CPU_LEVEL_PORTABLE);
  ASSERT_EQ(CpuLevel(), -1) << "fails on purpose";
}

TEST(CpuLevel, ScopePutsTheLevelBackWhenAnAssertionFails) {
  const TCpuLevelScope kept(DetectedCpuLevel());
  EXPECT_FATAL_FAILURE(FailAtThePortableLevel(), "fails on purpose");
  EXPECT_EQ(CpuLevel(), DetectedCpuLevel());
}
