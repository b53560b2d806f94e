// The magic wand: on a click, the area around the clicked pixel (or every
// pixel of its colour) becomes the selection, or is added to or taken from
// it while the add or subtract key is held.
#pragma once

#include <memory>

#include "platform/pixmap.h"
#include "tools/tool_engine.h"

class TMagicWandTool;

class TMagicWandEngine : public TToolEngine {
 public:
  std::shared_ptr<TMagicWandTool> MagicWandTool;

  int32_t Logic() override;
  // Keeps the settings and the layer; flushes key hits when asked (the
  // toolbox always asks).
  virtual int32_t Init(const std::shared_ptr<TMagicWandTool>& tool,
                       const std::shared_ptr<TBaseBitmapLayer>& layer, int32_t flushKeys);
  // The bucket's, with the selection tiles at the layer's own resolution.
  virtual int32_t ColorizePixmapOutsideSelection(const TPixmapRef& pixmap, uint32_t colour);
};

extern std::shared_ptr<TMagicWandEngine> MagicWandEngine;
