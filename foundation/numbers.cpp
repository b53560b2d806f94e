/*
 * Small numeric helpers that work on their arguments and keep no state here. RandomChance,
 * CumulativeShares and DrawRectOutline also reach outside, to the generator, the debug log and the
 * canvas. Several helpers build on others: CoverSize asks DiffersLessThanPercent whether to snap,
 * and CumulativeShares sums what DecayingShares returns.
 */
#include "foundation/numbers.h"

#include <cmath>
#include <cstdlib>

#include "foundation/run_log.h"
#include "platform/canvas_painter.h"
#include "platform/system.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

double Atan2Degrees(double y, double x) {
  return std::atan2(y, x) * kDegreesPerRadian;
}

}  // namespace

int32_t RoundToInt(float x) {
  const float sign = x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f);
  // The cast drops the fraction toward zero, so the half must point away from zero: -2.3 becomes
  // -2.8 and then -2.
  return static_cast<int32_t>(x + 0.5f * sign);
}

int32_t RoundHalfUp(float x) {
  return static_cast<int32_t>(std::floor(x + 0.5f));
}

int32_t RoundDownToInt(float x) {
  if (x > 0.0f) return static_cast<int32_t>(x);
  if (x == 0.0f) return 0;
  return static_cast<int32_t>(x) - 1;
}

float TruncateToTenth(float x) {
  // Cuts toward zero on both sides: 2.79 gives 2.7 and -2.79 gives -2.7.
  return static_cast<float>(static_cast<int32_t>(x * 10.0f)) / 10.0f;
}

int32_t NearestPowerOfTwo(int32_t n) {
  double best = 0.0;
  // For n = 7 the limit runs 7, 6, 5, 3, -1 and 8 wins. For n = 6 it stops at 2 with 4, as 8 is no
  // nearer. With n <= 0 no distance is below the limit, so best stays 0.
  int64_t limit = n;
  for (int i = 0; i <= 20; ++i) {
    const int64_t p = int64_t{1} << i;
    // The new limit keeps its sign: once a power above n has won, the limit is
    // negative and no later power can.
    if (std::llabs(n - p) < limit) {
      limit = n - p;
      best = static_cast<double>(p);
    }
  }
  return static_cast<int32_t>(best);
}

int32_t PowerOfTwoCeiling(int32_t n) {
  for (int i = 0; i <= 20; ++i) {
    // Zero and negative n already pass at i = 0 and give 1; 5 gives 8.
    if ((int32_t{1} << i) >= n) return int32_t{1} << i;
  }
  return 0;
}

int32_t NextPowerOfTwoShift(int32_t n) {
  int32_t p = 1;
  while (p < n && p < (int32_t{1} << 30)) p *= 2;
  return p;
}

int32_t RandomChance(int32_t percent) {
  return percent >= Rand(1, 100) ? 1 : 0;
}

int32_t DiffersLessThanPercent(int32_t a, int32_t b, int32_t percent) {
  const int64_t lower = a < b ? a : b;
  if (lower == 0) return 0;
  const int64_t diff = std::llabs(int64_t{a} - b);
  // For 100 and 139 the quotient is 39, below 40; for 100 and 140 it is 40 and fails. The 64-bit
  // difference leaves room for the factor 100.
  return diff * 100 / lower < percent ? 1 : 0;
}

void ClampPercent(int32_t& v) {
  if (v < 0) v = 0;
  if (v > 100) v = 100;
}

float HertzToMs(int32_t hz) {
  return hz == 0 ? 0.0f : 1000.0f / static_cast<float>(hz);
}

int32_t ValueToSlot(float value, int32_t maximum, int32_t slots, int32_t ascending) {
  // Float division, unguarded: a maximum of 0 gives an infinite share.
  const float share = value / static_cast<float>(maximum);
  // With value 25, maximum 100 and 4 slots, ascending gives 0.25 * 4, slot 1; descending gives
  // 0.75 * 4, slot 3.
  const float scaled = (ascending != 0 ? share : 1.0f - share) * static_cast<float>(slots);
  const double slot = std::floor(static_cast<double>(scaled));
  if (!(slot < slots)) return slots - 1;  // also NaN
  // Guards the cast, which is undefined for a double outside the int32 range, such as minus
  // infinity.
  if (slot < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(slot);
}

std::vector<float> DecayingShares(float total, int32_t count, float power) {
  if (count <= 0) return {};
  std::vector<float> shares(static_cast<size_t>(count), 0.0f);
  if (total == 0.0f) return shares;
  double sum = 0.0;
  for (int32_t i = 0; i < count; ++i) {
    shares[i] = static_cast<float>((total / count) / std::pow(i + 1.0, power));
    sum += shares[i];
  }
  if (sum == 0.0) return shares;
  // Rescales the raw shares to the total. For total 6, count 2 and power 1 they are 3 and 1.5, so
  // the factor 6 / 4.5 turns them into 4 and 2.
  const double factor = total / sum;
  for (float& s : shares) s = static_cast<float>(s * factor);
  return shares;
}

std::vector<float> CumulativeShares(float total, int32_t count, float power) {
  std::vector<float> shares = DecayingShares(total, count, power);
  float running = 0.0f;
  for (float& s : shares) {
    running += s;
    s = running;
    DebugLine(s);
  }
  return shares;
}

void CoverSize(int32_t& outW, int32_t& outH, int32_t w, int32_t h, int32_t boxW, int32_t boxH,
               int32_t scale, int32_t snap) {
  if (w == 0 || h == 0 || boxH == 0) return;
  // One side close to the box is enough to drop the scale to 1.
  if (snap == 1 &&
      (DiffersLessThanPercent(w, boxW, 40) != 0 || DiffersLessThanPercent(h, boxH, 40) != 0)) {
    scale = 1;
  }
  const double r = static_cast<double>(w) / h;
  // A shape relatively wider than the box is fitted by height so that its width reaches beyond:
  // 400 x 300 over 100 x 100 at scale 2 gives height 200 and width 266, the fraction cut off.
  if (r >= static_cast<double>(boxW) / boxH) {
    outH = static_cast<int32_t>(static_cast<double>(boxH) * scale);
    outW = static_cast<int32_t>(outH * r);
  } else {
    outW = static_cast<int32_t>(static_cast<double>(boxW) * scale);
    outH = static_cast<int32_t>(outW / r);
  }
}

float VectorAngle(float dx, float dy) {
  // atan2 gives -180..180 and fmod keeps the sign, so 360 is added first: -90 becomes 270.
  return static_cast<float>(std::fmod(Atan2Degrees(dy, dx) + 360.0, 360.0));
}

float GetAngleBetweenPoints(float x1, float y1, float x2, float y2) {
  // y1 - y2 flips the downward screen axis, so a point straight above gives 90.
  return static_cast<float>(std::fmod(
      Atan2Degrees(static_cast<double>(y1) - y2, static_cast<double>(x2) - x1) + 360.0, 360.0));
}

float GetAngleBetweenPointsClockwise(float x1, float y1, float x2, float y2) {
  return static_cast<float>(std::fmod(
      Atan2Degrees(static_cast<double>(y2) - y1, static_cast<double>(x2) - x1) + 360.0, 360.0));
}

float AngleDistance(float a, float b) {
  // fmod can leave a negative remainder, hence the second fold: 10 and 350 give -340, then 340,
  // then 20.
  const double d = std::fabs(std::fmod(static_cast<double>(a) + 180.0 - b, 360.0) - 180.0);
  return static_cast<float>(d > 180.0 ? std::fabs(d - 360.0) : d);
}

float SignedAngleDifference(float a, float b) {
  double d = std::fmod(static_cast<double>(a) + 180.0 - b, 360.0) - 180.0;
  if (d > 180.0) d -= 360.0;
  // For a = 10 and b = 350, d is -340 here and becomes 20.
  if (d < -180.0) d += 360.0;
  return static_cast<float>(d);
}

void DrawRectOutline(float x, float y, float w, float h) {
  DrawLine(x, y, x + w, y);
  DrawLine(x + w, y, x + w, y + h);
  DrawLine(x + w, y + h, x, y + h);
  DrawLine(x, y + h, x, y);
}
