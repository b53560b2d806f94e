// Rounding, powers of two, percentages, shares and angles in degrees. The
// rounding and angle functions lie on hot paths (pointer samples, tiles,
// rulers, pose joints) and allocate nothing. "Int" below truncates toward
// zero; angles count counter-clockwise on screen (0 right, 90 up) unless
// named Clockwise; screen y grows downward.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// The rounding helpers work in single precision, as the program always has:
// a double argument is first rounded to float, and x + 0.5 is a float sum
// (0.49999997f rounds to 1), so positions and sizes come out as before.
// Halves away from zero: 2.5 -> 3, -2.5 -> -3.
int32_t RoundToInt(float x);
// Halves toward plus infinity: -2.5 -> -2.
int32_t RoundHalfUp(float x);
// Int(x) - 1 for every negative x, so -2.0 gives -3 (kept as the program has
// always done it).
int32_t RoundDownToInt(float x);
float TruncateToTenth(float x);

// The power of two nearest to n among 2^0..2^20, the lower one on a tie; 0
// for n <= 0.
int32_t NearestPowerOfTwo(int32_t n);
// The first of 2^0..2^20 that is at least n; 0 above 2^20.
int32_t PowerOfTwoCeiling(int32_t n);
// Doubling from 1 while below n; 1 for n <= 1. Stops at 2^30.
int32_t NextPowerOfTwoShift(int32_t n);

// 1 when percent >= a uniform draw of 1..100 from the program's generator.
int32_t RandomChance(int32_t percent);
// 1 when |a - b| x 100 / min(a, b) (integer division) is below percent; 0
// when min(a, b) is 0.
int32_t DiffersLessThanPercent(int32_t a, int32_t b, int32_t percent);
void ClampPercent(int32_t& v);
// 1000 / hz; 0 for hz = 0.
float HertzToMs(int32_t hz);
// The slot of value in 0..maximum split into slots; at most slots - 1.
// Computed in single precision (0.7 of 10 slots is slot 7).
int32_t ValueToSlot(float value, int32_t maximum, int32_t slots, int32_t ascending);

template <class T>
int32_t IsNotNull(const std::shared_ptr<T>& object) {
  return object ? 1 : 0;
}
template <class T>
int32_t IsNotNull(const T* object) {
  return object ? 1 : 0;
}

// count shares adding up to total, falling off as 1 / (i + 1)^power.
std::vector<float> DecayingShares(float total, int32_t count, float power);
// The running sums of DecayingShares; each is also written as a debug line.
std::vector<float> CumulativeShares(float total, int32_t count, float power);

// The size that keeps w:h and covers boxW x boxH at the integer scale (one
// side equals it, the other reaches beyond). With snap, a size within 40% of
// the box uses scale 1. Leaves outW, outH unchanged when w, h or boxH is 0.
void CoverSize(int32_t& outW, int32_t& outH, int32_t w, int32_t h, int32_t boxW, int32_t boxH,
               int32_t scale, int32_t snap);

// Degrees of atan2(dy, dx) in 0..360.
float VectorAngle(float dx, float dy);
// Direction from point 1 to point 2, counter-clockwise on screen (90 = up).
float GetAngleBetweenPoints(float x1, float y1, float x2, float y2);
// The same direction counted clockwise on screen (90 = down).
float GetAngleBetweenPointsClockwise(float x1, float y1, float x2, float y2);
// Unsigned difference of two angles, 0..180.
float AngleDistance(float a, float b);
// a - b brought into -180..180.
float SignedAngleDifference(float a, float b);

// The outline of a w x h box as four lines in the current colour, blend and
// alpha: (x, y)-(x+w, y), (x+w, y)-(x+w, y+h), (x+w, y+h)-(x, y+h),
// (x, y+h)-(x, y), each with its last pixel (the debug views' cell outlines).
void DrawRectOutline(float x, float y, float w, float h);
