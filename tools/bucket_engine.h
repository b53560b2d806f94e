// The bucket: on a click, the region around the clicked pixel (or every
// pixel of its colour) found on the working layer, the panel's source layer
// or the panel's composite, filled with the primary colour on the working
// layer only where the selection allows, as one undo step.
#pragma once

#include <memory>

#include "platform/pixmap.h"
#include "tools/tool_engine.h"

class TBucketTool;

class TBucketEngine : public TToolEngine {
 public:
  std::shared_ptr<TBucketTool> BucketTool;

  int32_t Logic() override;
  // Keeps the settings and the layer; flushes key hits.
  virtual int32_t Init(const std::shared_ptr<TBucketTool>& tool,
                       const std::shared_ptr<TBaseBitmapLayer>& layer);
  // Pixels outside the selection take exactly the colour.
  virtual int32_t ColorizePixmapOutsideSelection(const TPixmapRef& pixmap, uint32_t colour);
};

extern std::shared_ptr<TBucketEngine> BucketEngine;
