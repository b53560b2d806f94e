/*
 * Measures each frame's length and turns it into logic ticks, with counters and samplers that keep
 * statistics on it. TFixedRateLogic::Calc caps the time since the previous call, may average it
 * over recent frames, and divides it by MS. The results stay in the global FixedRateLogic, where
 * MsToTicks reads MS and UpdateTimingAnalyzers reads the capped time. Create or Init must run
 * before the first Calc, because they set the starting time from which that frame is measured.
 */
#include "foundation/framework/frame_timing.h"

#include <algorithm>
#include <cmath>

#include "foundation/text_format.h"
#include "platform/canvas_painter.h"
#include "platform/system.h"

TFixedRateLogic FixedRateLogic;
TValueAnalyzer TickTimeAnalyzer;
TValueAnalyzer FrameRateAnalyzer;
float LogicDelta = 1.0f;

namespace {

double Mean(const std::vector<float>& values) {
  if (values.empty()) return 0;
  double sum = 0;
  for (float v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

}  // namespace

// At 60 frames a second MS is about 16.67, so 500 ms gives about 30 ticks.
float MsToTicks(int32_t ms) {
  return static_cast<float>(ms) / FixedRateLogic.MS;
}

void InitFrameTiming() {
  FixedRateLogic = TFixedRateLogic();
  TickTimeAnalyzer = TValueAnalyzer();
  FrameRateAnalyzer = TValueAnalyzer();
  LogicDelta = 1.0f;
}

// ------------------------------------------------------------ tracking var

void TTrackingVar::Init() {
  Current = 0;
  maximum = 0;
  displayLimit = 999;
  displayLimitChars = 3;
}

// Padding sets a minimum width for both numbers: with three characters, 7 of 12 becomes "007/012"
// after the label.
std::string TTrackingVar::GetDisplay() {
  return Label + PadLeftZeros(IntText(Current), displayLimitChars) + "/" +
         PadLeftZeros(IntText(maximum), displayLimitChars);
}

void TTrackingVar::Display(int32_t x, int32_t y) {
  DrawText(GetDisplay(), static_cast<float>(x), static_cast<float>(y));
}

// -------------------------------------------------------------- fps counter

void TFPSCounter::Init() {
  counter = 0;
  time = Millisecs();
  framerate = 0;
  // Starts high so that the first measured rate below 999 replaces it.
  minimum = 999;
  TTrackingVar::Init();
}

void TFPSCounter::Calc() {
  counter += 1;
  const int64_t now = Millisecs();
  // The count is not scaled to exactly one second, and the next period starts at now, so any
  // overshoot is dropped rather than carried over.
  if (now - time > 1001) {
    framerate = counter;
    counter = 0;
    time = now;
    maximum = std::max(maximum, framerate);
    minimum = std::min(minimum, framerate);
    Current = framerate;
  }
}

// -------------------------------------------------------------------- clock

void TFixedRateLogic::Create() {
  // Keeps at least one slot even when HistorySizeMax is zero or negative.
  History.assign(static_cast<size_t>(std::max(HistorySizeMax, 1)), 0);
  Init();
}

void TFixedRateLogic::Init() {
  CalcMS();
  // Starting from the present keeps the time before this call out of the first frame.
  LastTime = Millisecs();
  NumTicks = 0;
  LastNumTicks = 1.0;
  SetDelta(1.0f);
  acumulator = acumulatorStored = av = 0;
  TTrackingVar::Init();
  FPS.Init();
  // The next FirstMax frames use their raw time. The history itself is kept; HistoryClear empties
  // it.
  First = FirstMax;
}

void TFixedRateLogic::CalcMS() {
  MS = 1000.0f / Framerate;
}

void TFixedRateLogic::SetDelta(float delta) {
  LogicDelta = delta;
}

void TFixedRateLogic::HistoryClear() {
  const size_t n = std::min(History.size(), static_cast<size_t>(std::max(HistorySize, 0)));
  std::fill_n(History.begin(), n, 0);
  HistorySize = 1;
  HistoryCounter = 0;
}

void TFixedRateLogic::Calc() {
  const int64_t now = Millisecs();
  if (now >= LastTime) {
    TmpMS = static_cast<double>(std::min<int64_t>(now - LastTime, Threshold));
    // Taken before HistorySize grows, so the average covers only slots in use: from size 1, the
    // first frame averages slot 0, the second slots 0 and 1, up to HistorySizeMax. After that the
    // oldest slot is overwritten.
    const int32_t size = std::clamp<int32_t>(HistorySize, 1, static_cast<int32_t>(History.size()));
    if (First <= 0 && !History.empty()) {
      if (HistoryCounter < 0 || HistoryCounter >= size) HistoryCounter = 0;
      History[static_cast<size_t>(HistoryCounter)] = static_cast<int32_t>(TmpMS);
      double sum = 0;
      for (int32_t i = 0; i < size; ++i) sum += History[static_cast<size_t>(i)];
      av = sum / size;
      HistoryCounter += 1;
      if (HistorySize < std::min(HistorySizeMax, static_cast<int32_t>(History.size()))) {
        HistorySize += 1;
      }
      if (HistoryCounter >= HistorySize) HistoryCounter = 0;
    } else {
      First -= 1;
      av = TmpMS;
    }
    const double d = JitterCorrection != 0 ? av : TmpMS;
    NumTicks = d / MS;
    acumulator += d;
    acumulatorStored = acumulator;
  } else {
    NumTicks = LastNumTicks;
    // TmpMS still holds the previous frame's time, which stands in for the unknown one.
    acumulator += TmpMS;
  }
  LastTime = now;
  LastNumTicks = NumTicks;
  // Clamped first because converting an out-of-range double to an integer is undefined. The
  // fraction is cut off, so 0.96 ticks shows as 0.
  const int32_t ticks = static_cast<int32_t>(std::clamp(NumTicks, -1e9, 1e9));
  maximum = std::max(maximum, ticks);
  Current = ticks;
}

// --------------------------------------------------------------- stopwatches

void TDebugVar::Start() {
  started = Millisecs();
}

void TDebugVar::Calc() {
  Current = static_cast<int32_t>(std::clamp<int64_t>(Millisecs() - started, INT32_MIN, INT32_MAX));
  // Only the maximum is capped; Current may exceed displayLimit.
  maximum = std::min(std::max(maximum, Current), displayLimit);
}

void TPerformanceProfile::Start() {
  timeStart = Millisecs();
}

void TPerformanceProfile::Stop() {
  passedTime = Millisecs() - timeStart;
  passedTimeMax = std::max(passedTimeMax, static_cast<float>(passedTime));
}

std::string TPerformanceProfile::GetPassedTime() {
  return IntText(passedTime) + "/" + FloatString(passedTimeMax) + "ms";
}

// ------------------------------------------------------------------ sampler

void TValueAnalyzer::Start(int32_t size, float normal) {
  // A negative size gives an empty array. average and stD keep their earlier results until the
  // next full round.
  value.assign(static_cast<size_t>(std::max(size, 0)), 0.0f);
  normalValue = normal;
  counter = 0;
  arrayFull = 0;
}

void TValueAnalyzer::AddValue(float v) {
  const int32_t i = counter;
  counter = i + 1;
  // With three slots, calls 1 to 3 store, call 4 computes and drops its own value, and call 5
  // overwrites slot 0.
  if (i < 0 || i >= static_cast<int32_t>(value.size())) {
    arrayFull = 1;
    counter = 0;
  } else {
    value[static_cast<size_t>(i)] = v;
    arrayFull = 0;
  }
  if (arrayFull == 1) {
    average = static_cast<float>(Mean(value));
    stD = StandardDeviation(value, normalValue);
  }
}

// Divides by the number of values, not by one less: 2 and 4 around their own average 3 give 1.
float StandardDeviation(const std::vector<float>& values, float mean) {
  if (values.empty()) return 0;
  const double m = mean == -1.0f ? Mean(values) : mean;
  double sum = 0;
  for (float v : values) sum += (v - m) * (v - m);
  return static_cast<float>(std::sqrt(sum / static_cast<double>(values.size())));
}

void UpdateTimingAnalyzers() {
  // Counted before the sampling below, so a rate completed in this frame is the one sampled.
  FixedRateLogic.FPS.Calc();
  TickTimeAnalyzer.AddValue(static_cast<float>(FixedRateLogic.TmpMS));
  FrameRateAnalyzer.AddValue(static_cast<float>(FixedRateLogic.FPS.Current));
}
