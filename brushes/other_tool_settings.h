// The settings of the bitmap tools other than the brush and the eraser: one
// object per tool, read by its engine and edited by its option group. All
// but the transform's save and load themselves as preset text in the tool
// presets folder (and, given a stream, from the current-values files).
// Reals are stored as PresetReal (Int(100 x v)) and read back as n / 100.
#pragma once

#include <memory>
#include <string>

#include "brushes/tool_settings.h"

class TBucketTool : public TTool {
 public:
  double colorTolerance = 0.0;     // 0..1
  int32_t expandAreaInPixels = 0;  // growth of the filled area, 0..5
  double opacity = 1.0;
  int32_t changeColor = 0;  // kept in the file; nothing reads it
  int32_t antialiasing = 0;
  int32_t source = 3;  // 0 working layer, 1 the panel's source layer, 3 the panel
  int32_t contigous = 1;

  TBucketTool() { name = "Bucket Tool"; }
  int32_t SaveParameters(TStream* stream) override;
  int32_t LoadParameters(TStream* stream) override;
};

class TGradientTool : public TTool {
 public:
  static constexpr int32_t LINEAR = 0, RADIAL = 1;
  static constexpr int32_t PRIMARY_TO_TRANSPARENT = 0, PRIMARY_TO_SECONDARY = 1;
  double opacity = 1.0;
  int32_t kind = LINEAR;
  int32_t colorsKind = PRIMARY_TO_TRANSPARENT;

  TGradientTool() { name = "Gradient Fill Tool"; }
  int32_t SaveParameters(TStream* stream) override;
  int32_t LoadParameters(TStream* stream) override;
};

class TEyeDropperTool : public TTool {
 public:
  int32_t source = 4;  // 0 the working layer, 4 the whole board

  TEyeDropperTool() { name = "Eye Dropper"; }
  int32_t SaveParameters(TStream* stream) override;
  int32_t LoadParameters(TStream* stream) override;
};

class TLassoTool : public TTool {
 public:
  int32_t mode = 0;  // 0 free hand, 1 point to point, 2 rectangle
  int32_t antialiasing = 0;

  TLassoTool() { name = "Lasso"; }
  int32_t SaveParameters(TStream* stream) override;
  int32_t LoadParameters(TStream* stream) override;
};

class TMagicWandTool : public TTool {
 public:
  double colorTolerance = 0.0;
  int32_t expandAreaInPixels = 0;
  int32_t antialiasing = 0;
  int32_t source = 3;
  int32_t contigous = 1;

  TMagicWandTool() { name = "Magic Wand"; }
  int32_t SaveParameters(TStream* stream) override;
  int32_t LoadParameters(TStream* stream) override;
};

// No preset of its own: the base's SaveParameters and LoadParameters.
class TBitmapTransformTool : public TTool {
 public:
  // "translate", "scale", "rotate", "shearX", "shearY" (or "pointer")
  std::string operation = "translate";

  TBitmapTransformTool() { name = "Bitmap Transform tool"; }
};

extern std::shared_ptr<TBucketTool> BucketToolSettings;
extern std::shared_ptr<TGradientTool> GradientToolSettings;
extern std::shared_ptr<TEyeDropperTool> EyeDropperToolSettings;
extern std::shared_ptr<TLassoTool> LassoToolSettings;
extern std::shared_ptr<TMagicWandTool> MagicWandToolSettings;
extern std::shared_ptr<TBitmapTransformTool> BitmapTransformToolSettings;
