/*
 * Fills the global engine pointers once per run. Each is tested for null first, so an instance put
 * there earlier is kept rather than replaced.
 */
#include "tools/tools_module.h"

#include "document/document_module.h"
#include "tools/bitmap_transform_engine.h"
#include "tools/brush_engine.h"
#include "tools/bucket_engine.h"
#include "tools/constraint_direction_points.h"
#include "tools/direction_constraints.h"
#include "tools/eye_dropper_engine.h"
#include "tools/gradient_engine.h"
#include "tools/lasso_engine.h"
#include "tools/magic_wand_engine.h"
#include "tools/tools_hooks.h"

void InitToolsModule() {
  static bool done = false;
  if (done) return;
  // Set before the work begins, so a call that comes back here from one of the initialisers
  // returns at once instead of running the set-up twice.
  done = true;
  InitDocumentModule();
  if (!ConstraintDirectionPoints) {
    ConstraintDirectionPoints = std::make_shared<TConstraintDirectionPoints>();
    // The lambda captures nothing, so it stays valid for as long as the list keeps it.
    ConstraintDirectionPoints->Refill = [](double x, double y, TBaseBitmapLayer* layer) {
      return MakeDirectionConstraintPoints(x, y, layer);
    };
  }
  if (!BrushEngine) BrushEngine = std::make_shared<TBrushEngine>();
  if (!BucketEngine) BucketEngine = std::make_shared<TBucketEngine>();
  if (!GradientEngine) GradientEngine = std::make_shared<TGradientEngine>();
  if (!EyeDropperEngine) EyeDropperEngine = std::make_shared<TEyeDropperEngine>();
  if (!LassoEngine) LassoEngine = std::make_shared<TLassoEngine>();
  if (!MagicWandEngine) MagicWandEngine = std::make_shared<TMagicWandEngine>();
  if (!BitmapTransformEngine) BitmapTransformEngine = std::make_shared<TBitmapTransformEngine>();
  RegisterHookTable(&ToolsHooks);
}
