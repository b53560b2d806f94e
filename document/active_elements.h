// The active elements: the selected element and, derived from it, the active
// element of each kind, which most of the program works on. Selecting an
// element (ChangeSelectedElementB, the target of ChangeSelectedElementHook)
// sets them together; ClearActiveElements resets them. Also which list holds
// an element and whether it or a parent is hidden.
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

// Selects the element (null: nothing): the layer left behind is compacted,
// every active-element global is derived again, a selected panel brings its
// composite tiles to every level, the board remembers the selection.
int32_t ChangeSelectedElementB(TLayerElement* element);
// Tells the next ChangeSelectedElementB that the selected layer is already
// compact (a compact paste made it), so leaving it need not judge its tiles
// again. Any selection change forgets it, whichever element it names.
void MarkSelectedLayerCompact();
// Every active-element global and SelectedElement back to null.
int32_t ClearActiveElements();
// The list that holds the element (a mask: its owner's group's layers).
TElementListRef GetElementStorageB(TLayerElement* element);
// 1 when the element or one of its parents up to its panel is hidden.
int32_t GetParentsHidden(TLayerElement* element);
