// The tool engine base: what every bitmap-layer tool engine shares. Only the
// part the interface reads is here yet: `ready` (0 while the engine cannot
// take interface events, for example while a stroke is still rendered in
// time slices) and the active engine, which the main loop asks before it
// routes a gadget, menu, drop or close event.
#pragma once

#include <cstdint>
#include <memory>

class TToolEngine {
 public:
  virtual ~TToolEngine() = default;
  int32_t ready = 1;
};

// The engine the bitmap-layer mode runs; null while none is chosen.
extern std::shared_ptr<TToolEngine> ActiveToolEngine;
