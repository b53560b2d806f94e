#include "vector/vector_module.h"

#include "document/element_kinds.h"
#include "tools/tools_hooks.h"
#include "tools/tools_module.h"
#include "vector/border_spline_layer.h"
#include "vector/perspective/perspective.h"
#include "vector/perspective/perspectives_group.h"
#include "vector/poses/pose_presets.h"
#include "vector/poses/poses_group.h"
#include "vector/splines_layer.h"
#include "vector/text/font_lists.h"
#include "vector/text/texts_group.h"

void InitVectorModule() {
  static bool done = false;
  if (done) return;
  done = true;
  InitToolsModule();
  RegisterElementKind("spla", [] { return std::make_shared<TSplinesLayer>(); });
  RegisterElementKind(BorderSplineLayerSignature,
                      [] { return std::make_shared<TBorderSplineLayer>(); });
  RegisterElementKind(PosesGroupSignature, [] { return std::make_shared<TPosesGroup>(); });
  RegisterElementKind(PerspectivesGroupSignature,
                      [] { return std::make_shared<TPerspectivesGroup>(); });
  RegisterElementKind(TextsGroupSignature, [] { return std::make_shared<TTextsGroup>(); });
  InitPoses();
  InitPerspectives();
  InitTexts();
  PanelPerspectivesHook = PanelPerspectiveDirections;
}
