// The hooks through which the model reaches the application: selecting an
// element, refreshing the interface, recomputing a layers group's clipping,
// and the element tree's list operations (which list holds an element, and
// moving, inserting and deleting one). The application object installs them
// at start-up. Until then the interface refresh and the clipping raise
// "<name> not installed!" (their caller cannot go on without the answer);
// the selection and the list operations do the document's own work
// (ChangeSelectedElementB, GetElementStorageB and the element-tree undo
// callbacks), yet still count as not installed.
// Below them, the announcements the model makes and needs no answer to (the
// element tree's rows, the side windows, the fonts in use, the drawing
// images, the main window's focus): they do nothing until installed.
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
class TSuperBoard;
class TElementNode;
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

// Drops the drawing images of every panel, of the selection and of the lasso
// after the camera changed (DeleteAllTileImages).
extern std::function<void()> DeleteTileImagesHook;
// Redraws the main window and brings the visible tool windows to the front.
extern std::function<void()> RefreshSideWindowsHook;
// Recounts the fonts the board's texts use.
extern std::function<void(TSuperBoard* board)> RefreshUsedFontsHook;
// The element tree: rebuilt from the board (flag 1 also makes each panel's
// name image), one row moved under its parent row to an index, one row
// removed, the tree redrawn.
extern std::function<void(int32_t flag)> UpdateTreeHook;
extern std::function<void(TElementNode* node, TElementNode* parentNode, int32_t index)>
    MoveNodeHook;
extern std::function<void(TElementNode* node, int32_t flag)> RemoveNodeHook;
extern std::function<void()> RefreshTreeHook;
// Gives the main window the focus (after a panel was read from a file).
extern std::function<void()> ActivateMainWindowHook;

// This folder's hook table (registered by InitDocumentModule).
std::vector<THookState> DocumentHooks();
// Every hook back to its default (the element-tree ones to the document's own
// functions).
void ResetDocumentHooks();
