// Stroke alpha curves: every dab byte of a brush or eraser stroke passes
// through one 256-entry table before the stroke compositor scales it by the
// stroke opacity and the selection mask. Linear keeps the dab, the S-curve
// softens its faint fringe, the step makes a one-tone (aliased) dab.
#pragma once

#include <cstdint>

extern int32_t LinearAlphaCurve[256];
extern int32_t SmoothAlphaCurve[256];
extern int32_t StepAlphaCurve[256];

// The curve of the current stroke; null until start-up picks one. Stroke
// set-up points it at one of the three tables above.
extern const int32_t* StrokeAlphaCurve;

// Fills the three tables. Runs once; later calls do nothing.
void InitStrokeAlphaCurves();

// True when `curve` is the filled linear table, which gives every byte back,
// so a kernel may skip the look-up.
bool IsLinearAlphaCurve(const int32_t* curve);
