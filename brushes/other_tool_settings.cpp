#include "brushes/other_tool_settings.h"

std::shared_ptr<TBucketTool> BucketToolSettings;
std::shared_ptr<TGradientTool> GradientToolSettings;
std::shared_ptr<TEyeDropperTool> EyeDropperToolSettings;
std::shared_ptr<TLassoTool> LassoToolSettings;
std::shared_ptr<TMagicWandTool> MagicWandToolSettings;
std::shared_ptr<TBitmapTransformTool> BitmapTransformToolSettings;
std::shared_ptr<TSwatchesSet> DynamicSwatchesSet;
std::list<std::shared_ptr<TSwatchesSet>> SwatchesSets;
