/*
 * Defines the hook variables and two lists that pair them with their names. DocumentHooks joins
 * both lists into one table; ResetDocumentHooks resets both, then gives five hooks the document's
 * own functions. A new hook needs an entry in one of the lists, or neither the table nor the reset
 * reaches it.
 */
#include "document/document_hooks.h"

#include "document/active_elements.h"
#include "document/element_undo_callbacks.h"

std::function<void(TLayerElement*)> ChangeSelectedElementHook;
std::function<void(TLayerElement*, int32_t)> UpdateGUIHook;
std::function<void(TSuperLayersGroup*)> UpdateLayersClippingHook;
std::function<TElementListRef(TLayerElement*)> GetElementStorageHook;
std::function<int32_t(const std::shared_ptr<TLayerElement>&, TLayerElement*, int32_t)>
    SetElementListPositionHook;
std::function<int32_t(const std::shared_ptr<TLayerElement>&, const std::shared_ptr<TLayerElement>&,
                      const std::string&)>
    InsertElementHook;
std::function<int32_t(const std::shared_ptr<TLayerElement>&, const std::string&)> DeleteElementHook;
std::function<void()> DeleteTileImagesHook;
std::function<void()> RefreshSideWindowsHook;
std::function<void(TSuperBoard*)> RefreshUsedFontsHook;
std::function<void(int32_t)> UpdateTreeHook;
std::function<void(TElementNode*, TElementNode*, int32_t)> MoveNodeHook;
std::function<void(TElementNode*, int32_t)> RemoveNodeHook;
std::function<void()> RefreshTreeHook;
std::function<void()> ActivateMainWindowHook;

namespace {

// The hooks have different function types and so cannot share a plain array; the generic visitor
// is called once per hook with that hook's own type.
const auto ForEachDocumentHook = [](auto visit) {
  visit(ChangeSelectedElementHook, "ChangeSelectedElementHook");
  visit(UpdateGUIHook, "UpdateGUIHook");
  visit(UpdateLayersClippingHook, "UpdateLayersClippingHook");
  visit(GetElementStorageHook, "GetElementStorageHook");
  visit(SetElementListPositionHook, "SetElementListPositionHook");
  visit(InsertElementHook, "InsertElementHook");
  visit(DeleteElementHook, "DeleteElementHook");
};

// Kept apart from the list above because the reset passes false for these hooks and true for
// those.
const auto ForEachHarmlessHook = [](auto visit) {
  visit(DeleteTileImagesHook, "DeleteTileImagesHook");
  visit(RefreshSideWindowsHook, "RefreshSideWindowsHook");
  visit(RefreshUsedFontsHook, "RefreshUsedFontsHook");
  visit(UpdateTreeHook, "UpdateTreeHook");
  visit(MoveNodeHook, "MoveNodeHook");
  visit(RemoveNodeHook, "RemoveNodeHook");
  visit(RefreshTreeHook, "RefreshTreeHook");
  visit(ActivateMainWindowHook, "ActivateMainWindowHook");
};

}  // namespace

std::vector<THookState> DocumentHooks() {
  std::vector<THookState> table = HookTable(ForEachDocumentHook);
  for (const THookState& hook : HookTable(ForEachHarmlessHook)) table.push_back(hook);
  return table;
}

void ResetDocumentHooks() {
  // The list resets come first, since they cover the five hooks set below and would otherwise undo
  // them. UpdateGUIHook and UpdateLayersClippingHook get no function of their own and keep the
  // default from this call.
  ResetHooks(ForEachDocumentHook, true);
  ResetHooks(ForEachHarmlessHook, false);
  // The element tree's own operations need nothing above the document.
  ResetHookToOwn(ChangeSelectedElementHook,
                 [](TLayerElement* element) { ChangeSelectedElementB(element); });
  ResetHookToOwn(GetElementStorageHook, GetElementStorageB);
  ResetHookToOwn(SetElementListPositionHook, BSetElementListPosition);
  ResetHookToOwn(InsertElementHook, BInsertElement);
  ResetHookToOwn(DeleteElementHook, BDeleteElement);
}
