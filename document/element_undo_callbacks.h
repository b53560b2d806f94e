// What the element tree's undo records do to the document (the targets of
// SetElementListPositionHook, InsertElementHook and DeleteElementHook): move
// an element within or between lists, put a removed element back (reloading
// pixels it left in a temporary file), and take one out.
#pragma once

#include <cstdint>
#include <string>

#include "document/element_base.h"

class TLayersGroup;

int32_t BSetElementListPosition(const TLayerElementRef& element, TLayerElement* parent,
                                int32_t position);
// elementBelow: the element to insert after (null: first). saveName: the
// temporary file holding the element's pixels, or "" when it kept them.
// 1, or -1 after a message box with the element out of its list again: a
// file that cannot be read, or whose content does not fit the element
// (another grid than its panel's, another kind or set of layers or masks),
// so that what comes back always passes the board reader.
int32_t BInsertElement(const TLayerElementRef& element, const TLayerElementRef& elementBelow,
                       const std::string& saveName);
int32_t BDeleteElement(const TLayerElementRef& element, const std::string& saveName);
// Points the element-tree hooks at the document's own functions: the
// selection, the storage lookup and the three above. They are the hooks'
// defaults too; the shell installs them itself, so that its choice is made
// and checked at start-up.
void InstallElementTreeCallbacks();
// The live group's layers take the pixels of the loaded group's layers (the
// same layers in the same order, as BInsertElement checks before); splines
// layers are rendered again.
int32_t RestoreLayersGroupPixels(TLayersGroup& live, TLayersGroup& loaded);
