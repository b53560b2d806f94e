/*
 * Holds the one definition of the stroke seed, zero at start.
 */
#include "brushes/stroke_random_seed.h"

int32_t StrokeRandomSeed = 0;
