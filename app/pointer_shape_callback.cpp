/*
 * Forwards shape requests to the installed function, or drops them without one.
 */
#include "app/pointer_shape_callback.h"

std::function<void(int32_t shape)> PointerShapeCallback;

void SetPointerShape(int32_t shape) {
  if (PointerShapeCallback) PointerShapeCallback(shape);
}
