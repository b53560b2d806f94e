// The game framework's timing: a fixed-rate logic clock that tells how many
// logic ticks of a nominal frame rate the last frame took (smoothed by a
// history, capped against stalls), the conversion of milliseconds into
// ticks for timers and fades, a frames-per-second counter, stopwatches and a
// sampler for mean and standard deviation. All times come from the
// injectable millisecond clock (Millisecs), so the clock measures the frame
// that passed however frames are paced. The program's own loop runs on
// platform timers and uses only MsToTicks (through the framework timers).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A value with its maximum, shown as Label + "007/012".
class TTrackingVar {
 public:
  int32_t Current = 0;
  int32_t maximum = 0;
  int32_t displayLimit = 999;
  int32_t displayLimitChars = 3;
  std::string Label;

  virtual ~TTrackingVar() = default;
  virtual void Init();
  virtual void Display(int32_t x, int32_t y);
  virtual std::string GetDisplay();
};

class TFPSCounter : public TTrackingVar {
 public:
  int32_t counter = 0;
  int64_t time = 0;
  int32_t framerate = 0;
  int32_t minimum = 999;
  void Init() override;
  // One frame; the rate is taken once more than 1001 ms have passed.
  void Calc();
};

class TFixedRateLogic : public TTrackingVar {
 public:
  float FramerateDefault = 60.0f;
  float Framerate = 60.0f;
  int64_t LastTime = 0;
  double TmpMS = 0;  // the last frame's milliseconds, capped
  double NumTicks = 0;
  double LastNumTicks = 0;
  float MS = 1000.0f / 60.0f;  // milliseconds per tick
  TFPSCounter FPS;
  int32_t Threshold = 50;  // cap of one frame's milliseconds
  int32_t JitterCorrection = 1;
  int32_t HistorySize = 1;
  int32_t HistorySizeMax = 25;
  std::vector<int32_t> History = std::vector<int32_t>(25, 0);
  int32_t HistoryCounter = 0;
  int32_t First = 0;  // frames still to skip before the history is used
  int32_t FirstMax = 5;
  double acumulator = 0;
  double acumulatorStored = 0;
  double av = 0;

  void Init() override;
  void Create();
  void CalcMS();
  void SetThreshold(int32_t ms) { Threshold = ms; }
  // Once per frame: NumTicks = the frame's milliseconds (or the history's
  // average) in ticks. A clock that went back repeats the last NumTicks.
  void Calc();
  void SetDelta(float delta);
  void HistoryClear();
};

// A stopwatch in Current, its maximum held at most displayLimit.
class TDebugVar : public TTrackingVar {
 public:
  void Start();
  void Calc();

 private:
  int64_t started = 0;
};

class TPerformanceProfile {
 public:
  int64_t timeStart = 0;
  int64_t passedTime = 0;
  float passedTimeMax = 0;
  virtual ~TPerformanceProfile() = default;
  virtual void Start();
  virtual void Stop();
  // passedTime + "/" + passedTimeMax (nine significant digits) + "ms".
  virtual std::string GetPassedTime();
};

class TValueAnalyzer {
 public:
  static constexpr int32_t OFF = 0;
  static constexpr int32_t ON = 1;
  float normalValue = 0;  // the mean to measure against; -1: the samples' own mean
  std::vector<float> value;
  int32_t counter = 0;
  int32_t arrayFull = 0;
  float average = 0;
  float stD = -1.0f;
  virtual ~TValueAnalyzer() = default;
  virtual void Start(int32_t size, float normal);
  // Stores the value; the call after the array filled stores nothing and
  // computes average and stD over the stored values instead.
  virtual void AddValue(float v);
};

extern TFixedRateLogic FixedRateLogic;
extern TValueAnalyzer TickTimeAnalyzer;
extern TValueAnalyzer FrameRateAnalyzer;
// What a fade advances per logic tick.
extern float LogicDelta;

// ms / FixedRateLogic.MS, in single precision.
float MsToTicks(int32_t ms);
// The root mean square distance from mean (-1: from the values' average).
float StandardDeviation(const std::vector<float>& values, float mean);
void UpdateTimingAnalyzers();

// Makes the clock and the two samplers anew.
void InitFrameTiming();
