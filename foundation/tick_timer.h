// Framework timers measured in logic ticks of the fixed-rate clock: a
// repeating counter, a one-shot timer with a progress ratio, a looping
// key-frame animator of integer values and a set of tile coordinates.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/framework/frame_timing.h"

class TColidedTiles {
 public:
  int32_t xt = 0, yt = 0;
  // Appends (xt, yt) to ColidedTilesList unless the pair is there already.
  static void Add(int32_t xt, int32_t yt);
};
extern std::vector<TColidedTiles> ColidedTilesList;

class TMyGlobalTimer {
 public:
  int32_t count = 0;
  int32_t countMAX = 0;
  int32_t value = 0;
  virtual ~TMyGlobalTimer() = default;
  virtual void Init(int32_t ms);
  virtual void Run();
};

class TMyTimer {
 public:
  int32_t tDelayMS = 0;
  float tDelay = 0.0f;
  float tCount = 0.0f;
  float tStep = 1.0f;
  virtual ~TMyTimer() = default;
  virtual int32_t Passed(int32_t ms, int32_t start);
  virtual float Ratio(int32_t ms, int32_t start);
  virtual void Reverse() { tStep = -tStep; }
  virtual void Reset();
};

class TTransition {
 public:
  std::vector<std::vector<int32_t>> valueKey;  // per key type, its value at each key
  std::vector<int32_t> lengthPhase;            // ticks of each phase
  std::vector<int32_t> valueCurrent;
  int32_t phase = 0;
  int32_t countPhase = 0;
  int32_t countTime = 0;
  virtual ~TTransition() = default;
  virtual void AddlengthPhases(const std::vector<int32_t>& lengths);
  virtual void SetNumberOfKeyTypes(int32_t n);
  virtual void AddValuesForKeyType(int32_t row, const std::vector<int32_t>& values);
  // One tick: each phase moves linearly from its key to the next phase's key
  // and the animation loops. A phase shorter than one tick counts as one; a
  // transition without phases does nothing.
  virtual void Run();
};

void InitFrameworkHelpers();
