// The settings objects of the bitmap tools other than the brushes, as far as
// InitToolsAndPresets makes them. Their fields and preset files come with the
// tools that use them.
#pragma once

#include <memory>

#include "brushes/tool_settings.h"

class TBucketTool : public TTool {
 public:
  TBucketTool() { name = "Bucket Tool"; }
};
class TGradientTool : public TTool {
 public:
  TGradientTool() { name = "Gradient Fill Tool"; }
};
class TEyeDropperTool : public TTool {
 public:
  TEyeDropperTool() { name = "Eye Dropper"; }
};
class TLassoTool : public TTool {
 public:
  TLassoTool() { name = "Lasso"; }
};
class TMagicWandTool : public TTool {
 public:
  TMagicWandTool() { name = "Magic Wand"; }
};
class TBitmapTransformTool : public TTool {
 public:
  TBitmapTransformTool() { name = "Bitmap Transform tool"; }
};

// A named list of colours; the "dynamic" one collects recently used colours.
class TSwatchesSet : public TListItem {
 public:
  TSwatchesSet* Make(const std::string& setName) {
    name = setName;
    return this;
  }
};

extern std::shared_ptr<TBucketTool> BucketToolSettings;
extern std::shared_ptr<TGradientTool> GradientToolSettings;
extern std::shared_ptr<TEyeDropperTool> EyeDropperToolSettings;
extern std::shared_ptr<TLassoTool> LassoToolSettings;
extern std::shared_ptr<TMagicWandTool> MagicWandToolSettings;
extern std::shared_ptr<TBitmapTransformTool> BitmapTransformToolSettings;
extern std::shared_ptr<TSwatchesSet> DynamicSwatchesSet;
extern std::list<std::shared_ptr<TSwatchesSet>> SwatchesSets;
