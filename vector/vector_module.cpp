#include "vector/vector_module.h"

#include "brushes/spline_brush_tool.h"
#include "document/element_kinds.h"
#include "tools/tools_hooks.h"
#include "tools/tools_module.h"
#include "vector/engines/modify_splines_engine.h"
#include "vector/engines/spline_shape_constructor.h"
#include "vector/engines/transform_splines_engine.h"
#include "vector/perspective/perspective.h"
#include "vector/perspective/perspectives_group.h"
#include "vector/poses/pose_presets.h"
#include "vector/poses/poses_group.h"
#include "vector/splines/border_spline_layer.h"
#include "vector/splines/splines_layer.h"
#include "vector/text/font_lists.h"
#include "vector/text/texts_group.h"

void InitVectorModule() {
  static bool done = false;
  if (done) return;
  done = true;
  InitToolsModule();
  MakeSplinePens();
  SuperElipseConstructor = std::make_shared<TSuperElipseConstructor>();
  RectangleConstructor = std::make_shared<TRectangleConstructor>();
  ModifySplinesEngine = std::make_shared<TModifySplinesEngine>();
  TransformSplinesEngine = std::make_shared<TTransformSplinesEngine>();
  ActiveSplinesEngine = ModifySplinesEngine;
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
