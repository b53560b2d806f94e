// The eye dropper: while the button is held, at most five times a second,
// the primary colour becomes the colour under the pointer, of the working
// layer or of the composed page (Shift swaps the two).
#pragma once

#include <memory>

#include "tools/tool_engine.h"

class TEyeDropperTool;

class TEyeDropperEngine : public TToolEngine {
 public:
  int64_t timeStored = 0;  // the last pick, milliseconds
  std::shared_ptr<TEyeDropperTool> EyeDropperTool;

  int32_t Logic() override;
  // Keeps the settings and the layer; flushes key hits.
  virtual int32_t Init(const std::shared_ptr<TEyeDropperTool>& tool,
                       const std::shared_ptr<TBaseBitmapLayer>& layer);

 private:
  void PickFromPage();
  void PickFromLayer();
};

extern std::shared_ptr<TEyeDropperEngine> EyeDropperEngine;
