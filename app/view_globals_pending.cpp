/*
 * Defines the canvas size and view rotation globals, starting at zero.
 */
#include "app/view_globals_pending.h"
int32_t CanvasWidth = 0, CanvasHeight = 0;
int32_t ViewRotation = 0;
