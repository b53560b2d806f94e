// The gradient: a first click sets the start, a second the end; a linear or
// radial gradient from the primary colour to the second colour (or to
// transparent) is painted into the working layer within the selection as
// one undo step. Between the clicks a line shows the direction.
#pragma once

#include <memory>

#include "tools/tool_engine.h"

class TGradientTool;

class TGradientEngine : public TToolEngine {
 public:
  static constexpr int32_t IDLE = 0, SET_DIRECTION = 1;

  std::shared_ptr<TGradientTool> GradientTool;
  // The start point in panel pixels (kept so through a zoom between the
  // clicks), and the end of the last gradient.
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t state = IDLE;

  int32_t Logic() override;
  int32_t Draw() override;
  virtual int32_t Init(const std::shared_ptr<TGradientTool>& tool,
                       const std::shared_ptr<TBaseBitmapLayer>& layer);
};

extern std::shared_ptr<TGradientEngine> GradientEngine;
