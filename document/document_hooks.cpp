#include "document/document_hooks.h"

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

namespace {

const auto ForEachDocumentHook = [](auto visit) {
  visit(ChangeSelectedElementHook, "ChangeSelectedElementHook");
  visit(UpdateGUIHook, "UpdateGUIHook");
  visit(UpdateLayersClippingHook, "UpdateLayersClippingHook");
  visit(GetElementStorageHook, "GetElementStorageHook");
  visit(SetElementListPositionHook, "SetElementListPositionHook");
  visit(InsertElementHook, "InsertElementHook");
  visit(DeleteElementHook, "DeleteElementHook");
};

}  // namespace

std::vector<THookState> DocumentHooks() {
  return HookTable(ForEachDocumentHook);
}

void ResetDocumentHooks() {
  ResetHooks(ForEachDocumentHook, true);
}
