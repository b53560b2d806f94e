/*
 * Drives the frame timer, the counters and the value sampler with a hand-moved clock, so that each
 * result is exact and no test has to wait. The fixture installs a clock that returns its own field
 * now, and Frame moves that field on, runs FixedRateLogic.Calc and returns the ticks for the step.
 * FixedRateLogic is a shared global, so the tests that use it begin with Create.
 */
#include "foundation/framework/frame_timing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/foundation_module.h"
#include "platform/system.h"

namespace {

class FrameTiming : public ::testing::Test {
 protected:
  void SetUp() override {
    InitFoundationModule();
    InitFrameTiming();
    // The lambda captures the fixture itself, so TearDown must take the clock out again before the
    // fixture is destroyed.
    SetMillisecondClock([this] { return now; });
  }
  void TearDown() override { SetMillisecondClock(nullptr); }
  // One frame of ms milliseconds.
  double Frame(int64_t ms) {
    now += ms;
    FixedRateLogic.Calc();
    return FixedRateLogic.NumTicks;
  }
  int64_t now = 1'000'000'000'000;  // past 2^31: readings are 64-bit
};

}  // namespace

TEST_F(FrameTiming, LongFramesAreCappedAtTheThreshold) {
  FixedRateLogic.Create();
  EXPECT_FLOAT_EQ(FixedRateLogic.MS, 1000.0f / 60.0f);
  EXPECT_NEAR(Frame(50), 3.0, 1e-6);
  // A frame of 200 ms yields the same 3 ticks as one of 50 ms: 50 / 16.667 = 3, and the excess
  // time is dropped.
  EXPECT_NEAR(Frame(200), 3.0, 1e-6);
  EXPECT_EQ(FixedRateLogic.Current, 3);
  // The tick length is a float slightly below 16.6667, so the quotient comes out just above 30.
  EXPECT_FLOAT_EQ(MsToTicks(500), 30.0000011f);
}

TEST_F(FrameTiming, HistoryAveragesFromTheSixthFrame) {
  FixedRateLogic.Create();
  // The first five frames pass through unsmoothed and do not enter the averages checked below.
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(Frame(10 + i), (10 + i) / FixedRateLogic.MS, 1e-6);
  EXPECT_NEAR(Frame(40), 40 / FixedRateLogic.MS, 1e-6);
  EXPECT_NEAR(Frame(20), 30 / FixedRateLogic.MS, 1e-6);  // (40 + 20) / 2
  EXPECT_NEAR(Frame(15), 25 / FixedRateLogic.MS, 1e-6);  // a real division: 75 / 3
  for (int i = 0; i < 40; ++i) Frame(16);
  // After 40 equal frames the history is capped at 25, so the older 40, 20 and 15 have dropped out
  // and the average is exactly 16.
  EXPECT_EQ(FixedRateLogic.HistorySize, 25);
  EXPECT_NEAR(FixedRateLogic.av, 16.0, 1e-9);
  FixedRateLogic.HistoryClear();
  // Clearing leaves a size of 1, not 0.
  EXPECT_EQ(FixedRateLogic.HistorySize, 1);
  FixedRateLogic.JitterCorrection = 0;
  EXPECT_NEAR(Frame(33), 33 / FixedRateLogic.MS, 1e-6);
}

TEST_F(FrameTiming, ClockGoingBackRepeatsTheLastFrame) {
  FixedRateLogic.Create();
  const double ticks = Frame(25);
  const double total = FixedRateLogic.acumulator;
  // The negative step is replaced by the previous 25 ms, which is also added to the running total.
  EXPECT_EQ(Frame(-100), ticks);
  EXPECT_EQ(FixedRateLogic.acumulator, total + 25);
  // The clock went +25, -100, +10. Measured from the highest reading this step would be -90, but
  // it counts as 10.
  EXPECT_NEAR(Frame(10), 10 / FixedRateLogic.MS, 1e-6);  // measured from the earlier reading
}

TEST_F(FrameTiming, CountersAndStopwatches) {
  TFPSCounter fps;
  fps.Init();
  for (int i = 0; i < 60; ++i) {
    now += 16;
    fps.Calc();
  }
  EXPECT_EQ(fps.Current, 0);  // 960 ms: not yet
  // This brings the time to 960 + 42 = 1002 ms, past one second, and makes it the 61st call.
  now += 42;
  fps.Calc();
  EXPECT_EQ(fps.Current, 61);
  EXPECT_EQ(fps.maximum, 61);

  TDebugVar stopwatch;
  stopwatch.Start();
  now += 5000;
  stopwatch.Calc();
  EXPECT_EQ(stopwatch.Current, 5000);
  // The maximum stops at 999 while Current keeps the full 5000.
  EXPECT_EQ(stopwatch.maximum, 999);

  TPerformanceProfile profile;
  profile.Start();
  now += 12;
  profile.Stop();
  EXPECT_EQ(profile.GetPassedTime(), "12/12.0000000ms");

  TTrackingVar shown;
  shown.Label = "L";
  shown.Current = 7;
  shown.maximum = 12;
  // Both numbers are padded with zeros to three digits.
  EXPECT_EQ(shown.GetDisplay(), "L007/012");
}

TEST_F(FrameTiming, SamplerComputesOnTheCallAfterItFills) {
  TValueAnalyzer sampler;
  sampler.Start(3, -1);
  for (float v : {1.0f, 2.0f, 3.0f}) sampler.AddValue(v);
  EXPECT_EQ(sampler.arrayFull, 0);
  sampler.AddValue(4);
  EXPECT_EQ(sampler.arrayFull, 1);
  EXPECT_FLOAT_EQ(sampler.average, 2.0f);
  // The deviation divides by the count, not by the count less one: the squared differences 1, 0
  // and 1 give the root of 2 / 3.
  EXPECT_NEAR(sampler.stD, 0.8165, 1e-4);
  EXPECT_EQ(sampler.value, (std::vector<float>{1, 2, 3}));  // the 4 is not stored
  // The second argument is taken as the mean as it stands. Around 0 the squares 1 and 9 average 5;
  // the real mean of 2 would have given 1.
  EXPECT_FLOAT_EQ(StandardDeviation({1, 3}, 0), std::sqrt(5.0f));
  TValueAnalyzer empty;
  // Start was not called, so there is no room for samples, and the average must stay 0.
  empty.AddValue(1);
  EXPECT_EQ(empty.average, 0);
}
