/*
 * Declares the canvas size and view rotation globals for other code.
 */
#pragma once
#include <cstdint>
extern int32_t CanvasWidth, CanvasHeight;
extern int32_t ViewRotation;
