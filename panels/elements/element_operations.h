// The element operations behind the Elements window's buttons and its
// Ctrl-drag: move, copy, cut, paste, merge, delete and drop. Each structural
// change is one undo pair; the tree follows through the model's tree hooks,
// so these work (and are tested) without the window as well.
#pragma once

#include <cstdint>

#include "document/element_base.h"

// direction 1 "Move up" (toward the end of the stored list), -1 "Move
// down". A layer at the end of its group goes into the neighbouring group
// of the same kind. 1 when something moved.
int32_t MoveElement(TLayerElement* element, int32_t direction);
int32_t CopyElement(TLayerElement* element);
// With a selection on the layer's own panel only the selected pixels go;
// otherwise the element is copied and deleted.
int32_t CutElement(TLayerElement* element);
// Pastes CPelement where its kind belongs; 1 when something was pasted.
int32_t PasteElement();
// Applies a mask, or merges a layer onto the one below; 1 when done.
int32_t MergeElement(TLayerElement* element);
int32_t DeleteElement(TLayerElement* element);
// Moves the element to the index of the parent's list (a drop).
int32_t DropElement(TLayerElement* element, TLayerElement* parent, int32_t position);
