// The active elements: the selected element and, derived from it, the active
// element of each kind, which most of the program works on. Selecting an
// element sets them together (the application's selection hook); only the
// globals and their reset are here so far.
#pragma once

#include <memory>

#include "document/element_base.h"

class TLayersGroup;
class TBitmapLayer;
class TMask;

extern std::shared_ptr<TSuperPanel> ActivePanel;
extern std::shared_ptr<TLayersGroup> ActiveLayersGroup;
// The selected layer itself (plain, splines or border); null when a mask is.
extern TLayerElementRef ActiveLayer;
extern std::shared_ptr<TBitmapLayer> ActiveBitmapLayer;
extern std::shared_ptr<TBitmapLayer> ActiveSplinesLayer;
extern std::shared_ptr<TBitmapLayer> ActiveBorderSplineLayer;
extern std::shared_ptr<TMask> ActiveMask;
extern TLayerElementRef ActiveTextsGroup, ActiveText, ActivePosesGroup, ActivePose,
    ActivePerspectivesGroup, ActivePerspective;

// Every active-element global and SelectedElement back to null.
int32_t ClearActiveElements();
