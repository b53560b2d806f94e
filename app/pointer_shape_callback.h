// PointerShapeCallback: how the model asks the window for a pointer shape
// (0 default, 3 busy) around long operations. The main loop installs the
// function that reaches the canvas; until then it does nothing.
#pragma once

#include <cstdint>
#include <functional>

extern std::function<void(int32_t shape)> PointerShapeCallback;

// Calls the callback when one is installed.
void SetPointerShape(int32_t shape);
