// StrokeRandomSeed: the random seed the brush engine records when a stroke
// begins; a layer re-seeds the generator with it at the stroke's start so a
// stroke drawn again repeats its jitter.
#pragma once

#include <cstdint>

extern int32_t StrokeRandomSeed;
