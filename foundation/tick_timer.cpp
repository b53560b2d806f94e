/*
 * Measures time by counting calls: one call of Run, Passed or Ratio is one tick, so an owner
 * calling twice in a tick runs at double speed. Durations arrive in milliseconds and are turned
 * into ticks by MsToTicks when they are set. The collided tiles are one list shared by the whole
 * program, and it grows until InitFrameworkHelpers clears it.
 */
#include "foundation/tick_timer.h"

#include <algorithm>

#include "platform/runtime_error.h"

std::vector<TColidedTiles> ColidedTilesList;

void InitFrameworkHelpers() {
  ColidedTilesList.clear();
}

void TColidedTiles::Add(int32_t xt, int32_t yt) {
  for (const auto& t : ColidedTilesList) {
    if (t.xt == xt && t.yt == yt) return;
  }
  TColidedTiles t;
  t.xt = xt;
  t.yt = yt;
  ColidedTilesList.push_back(t);
}

void TMyGlobalTimer::Init(int32_t ms) {
  count = 0;
  value = 0;
  countMAX = static_cast<int32_t>(MsToTicks(ms));
}

void TMyGlobalTimer::Run() {
  count += 1;
  // With countMAX 3, value rises on the third, sixth and ninth call; 0 or 1 raises it on each
  // call.
  if (count >= countMAX) {
    value += 1;
    count = 0;
  }
}

int32_t TMyTimer::Passed(int32_t ms, int32_t start) {
  // Only a changed ms restarts the timer and reads start; the same ms goes on counting.
  if (ms != tDelayMS) {
    tDelayMS = ms;
    tDelay = MsToTicks(ms);
    tCount = static_cast<float>(start);
  }
  tCount += tStep;
  if (tCount >= tDelay) {
    // Held at the limit, so that after Reverse the count falls at once.
    tCount = tDelay;
    return 1;
  }
  return 0;
}

float TMyTimer::Ratio(int32_t ms, int32_t start) {
  if (ms != tDelayMS) {
    tDelayMS = ms;
    tDelay = MsToTicks(ms);
    // A timer running backwards starts full, and its ratio sinks towards 0.
    tCount = tStep > 0.0f ? static_cast<float>(start) : tDelay;
  }
  tCount += tStep;
  if (tCount >= tDelay) {
    tCount = tDelay;
    return 1.0f;
  }
  if (tCount > 0.0f) return tCount / tDelay;
  tCount = 0.0f;
  return 0.0f;
}

void TMyTimer::Reset() {
  tCount = 0.0f;
  tDelayMS = 0;
  tStep = 1.0f;
}

void TTransition::AddlengthPhases(const std::vector<int32_t>& lengths) {
  lengthPhase.clear();
  for (int32_t ms : lengths) lengthPhase.push_back(static_cast<int32_t>(MsToTicks(ms)));
}

void TTransition::SetNumberOfKeyTypes(int32_t n) {
  for (int32_t i = 0; i < n; ++i) valueKey.emplace_back();
  valueCurrent.assign(static_cast<size_t>(std::max(n, 0)), 0);
}

void TTransition::AddValuesForKeyType(int32_t row, const std::vector<int32_t>& values) {
  if (row < 0 || row >= static_cast<int32_t>(valueKey.size())) {
    RuntimeError("TTransition - AddValue array bounds error!");
  }
  valueKey[static_cast<size_t>(row)] = values;
}

void TTransition::Run() {
  const int32_t phases = static_cast<int32_t>(lengthPhase.size());
  if (phases == 0) return;
  auto length = [&](int32_t p) { return std::max(lengthPhase[static_cast<size_t>(p)], 1); };
  if (phase < 0 || phase >= phases) phase = 0;
  countTime += 1;
  if (countTime > length(phase)) {
    countTime = 0;
    phase = phase + 1 >= phases ? 0 : phase + 1;
  }
  const double t = static_cast<double>(countTime) / length(phase);
  const int32_t next = phase + 1 >= phases ? 0 : phase + 1;
  for (size_t i = 0; i < valueKey.size() && i < valueCurrent.size(); ++i) {
    const auto& keys = valueKey[i];
    // A key type with fewer keys than phases keeps its value.
    if (static_cast<int32_t>(keys.size()) <= std::max(phase, next)) continue;
    const int32_t a = keys[static_cast<size_t>(phase)];
    const int32_t b = keys[static_cast<size_t>(next)];
    // Keys 0 and 10 over a length of 4 give 2, 5, 7 and 10, because the cast drops the fraction.
    valueCurrent[i] = static_cast<int32_t>(a + (b - a) * t);
  }
}
