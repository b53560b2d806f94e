/*
 * Registers a factory for each vector element kind under its signature, so that an element can be
 * created from the signature alone.
 */
#include "vector/vector_module.h"

#include "document/element_kinds.h"
#include "tools/tools_module.h"
#include "vector/border_spline_layer.h"
#include "vector/perspectives_group.h"
#include "vector/poses_group.h"
#include "vector/splines_layer.h"
#include "vector/texts_group.h"

void InitVectorModule() {
  static bool done = false;
  if (done) return;
  // Set before the calls below, so a call that comes back here during start-up returns at once
  // instead of registering twice.
  done = true;
  InitToolsModule();
  RegisterElementKind("spla", [] { return std::make_shared<TSplinesLayer>(); });
  RegisterElementKind(BorderSplineLayerSignature,
                      [] { return std::make_shared<TBorderSplineLayer>(); });
  RegisterElementKind(PosesGroupSignature, [] { return std::make_shared<TPosesGroup>(); });
  RegisterElementKind(PerspectivesGroupSignature,
                      [] { return std::make_shared<TPerspectivesGroup>(); });
  RegisterElementKind(TextsGroupSignature, [] { return std::make_shared<TTextsGroup>(); });
}
