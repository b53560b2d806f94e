#include "document/active_elements.h"

#include "document/bitmap_layer.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"

std::shared_ptr<TSuperPanel> ActivePanel;
std::shared_ptr<TLayersGroup> ActiveLayersGroup;
TLayerElementRef ActiveLayer;
std::shared_ptr<TBitmapLayer> ActiveBitmapLayer;
std::shared_ptr<TBitmapLayer> ActiveSplinesLayer;
std::shared_ptr<TBitmapLayer> ActiveBorderSplineLayer;
std::shared_ptr<TMask> ActiveMask;
TLayerElementRef ActiveTextsGroup, ActiveText, ActivePosesGroup, ActivePose,
    ActivePerspectivesGroup, ActivePerspective;

int32_t ClearActiveElements() {
  SelectedElement = nullptr;
  ActivePanel = nullptr;
  ActiveLayersGroup = nullptr;
  ActiveLayer = nullptr;
  ActiveBitmapLayer = ActiveSplinesLayer = ActiveBorderSplineLayer = nullptr;
  ActiveMask = nullptr;
  ActiveTextsGroup = ActiveText = ActivePosesGroup = ActivePose = nullptr;
  ActivePerspectivesGroup = ActivePerspective = nullptr;
  return 0;
}
