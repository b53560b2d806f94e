#include "tools/tools_module.h"

#include "document/document_module.h"
#include "tools/brush_engine.h"
#include "tools/constraint_direction_points.h"
#include "tools/direction_constraints.h"
#include "tools/tools_hooks.h"

void InitToolsModule() {
  static bool done = false;
  if (done) return;
  done = true;
  InitDocumentModule();
  if (!ConstraintDirectionPoints) {
    ConstraintDirectionPoints = std::make_shared<TConstraintDirectionPoints>();
    ConstraintDirectionPoints->Refill = [](double x, double y, TBaseBitmapLayer* layer) {
      return MakeDirectionConstraintPoints(x, y, layer);
    };
  }
  if (!BrushEngine) BrushEngine = std::make_shared<TBrushEngine>();
  RegisterHookTable(&ToolsHooks);
}
