// The hooks through which the model reaches the application: selecting an
// element, refreshing the interface, recomputing a layers group's clipping,
// and the element tree's list operations (which list holds an element, and
// moving, inserting and deleting one). The application object installs them
// at start-up. Until then each raises "<name> not installed!": its caller
// cannot go on without the answer.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/hook.h"

class TLayerElement;
class TSuperLayersGroup;
using TElementListRef = std::shared_ptr<std::list<std::shared_ptr<TLayerElement>>>;

extern std::function<void(TLayerElement* element)> ChangeSelectedElementHook;
extern std::function<void(TLayerElement* element, int32_t flags)> UpdateGUIHook;
extern std::function<void(TSuperLayersGroup* group)> UpdateLayersClippingHook;
extern std::function<TElementListRef(TLayerElement* element)> GetElementStorageHook;
extern std::function<int32_t(const std::shared_ptr<TLayerElement>& element, TLayerElement* parent,
                             int32_t index)>
    SetElementListPositionHook;
extern std::function<int32_t(const std::shared_ptr<TLayerElement>& element,
                             const std::shared_ptr<TLayerElement>& elementBelow,
                             const std::string& saveName)>
    InsertElementHook;
extern std::function<int32_t(const std::shared_ptr<TLayerElement>& element,
                             const std::string& saveName)>
    DeleteElementHook;

// This folder's hook table (registered by InitDocumentModule).
std::vector<THookState> DocumentHooks();
// Every hook back to its default.
void ResetDocumentHooks();
