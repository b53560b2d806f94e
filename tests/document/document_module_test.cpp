#include "document/document_module.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "document/board_texture.h"
#include "document/document_hooks.h"
#include "document/document_test_setup.h"
#include "document/element_base.h"
#include "document/records/undo_manager.h"
#include "document/saved_bitmap.h"

TEST(DocumentModule, MakesItsGlobalsOnceAndKeepsThemOnALaterCall) {
  InitDocumentTestModules();
  ASSERT_TRUE(UndoManager);
  ASSERT_TRUE(TemplateLayer);
  ASSERT_TRUE(RowLengthBuffer && RowDataBuffer);
  ASSERT_TRUE(BoardTexture);
  EXPECT_EQ(TemplateLayer->name, "Layer");
  auto history = UndoManager;
  auto layerTemplate = TemplateLayer;
  InitDocumentModule();
  EXPECT_EQ(UndoManager, history);
  EXPECT_EQ(TemplateLayer, layerTemplate);
}

TEST(DocumentModule, HooksRaiseOrDoTheDocumentsOwnWorkUntilTheApplicationInstallsThem) {
  InitDocumentTestModules();
  ResetDocumentHooks();
  auto element = std::make_shared<TLayerElement>();
  // The interface refresh and the clipping: the model cannot answer them.
  const std::vector<std::pair<std::string, std::function<void()>>> strict = {
      {"UpdateGUIHook", [&] { UpdateGUIHook(element.get(), 1); }},
      {"UpdateLayersClippingHook", [&] { UpdateLayersClippingHook(nullptr); }},
  };
  // The selection and the element tree's list operations default to the
  // document's own functions, and still count as not installed, so the
  // shell's install is checked at start-up.
  const std::vector<std::string> own = {"ChangeSelectedElementHook", "GetElementStorageHook",
                                        "SetElementListPositionHook", "InsertElementHook",
                                        "DeleteElementHook"};
  // The announcements that need no answer: they do nothing until installed.
  const std::vector<std::pair<std::string, std::function<void()>>> harmless = {
      {"DeleteTileImagesHook", [] { DeleteTileImagesHook(); }},
      {"RefreshSideWindowsHook", [] { RefreshSideWindowsHook(); }},
      {"RefreshUsedFontsHook", [] { RefreshUsedFontsHook(nullptr); }},
      {"UpdateTreeHook", [] { UpdateTreeHook(1); }},
      {"MoveNodeHook", [] { MoveNodeHook(nullptr, nullptr, 0); }},
      {"RemoveNodeHook", [] { RemoveNodeHook(nullptr, 0); }},
      {"RefreshTreeHook", [] { RefreshTreeHook(); }},
      {"ActivateMainWindowHook", [] { ActivateMainWindowHook(); }},
  };
  std::vector<THookState> table = DocumentHooks();
  ASSERT_EQ(table.size(), strict.size() + own.size() + harmless.size());
  auto state = [&](const std::string& name) {
    for (const THookState& hook : table)
      if (hook.name == name) return hook.installed ? 1 : 0;
    return -1;  // not in the table
  };
  for (const auto& [name, call] : harmless) {
    EXPECT_EQ(state(name), 0) << name;
    EXPECT_NO_THROW(call()) << name;
  }
  for (const std::string& name : own) EXPECT_EQ(state(name), 0) << name;
  // The storage lookup answers as the document's does: a bare element has
  // no list.
  try {
    GetElementStorageHook(element.get());
    ADD_FAILURE() << "a bare element has a list";
  } catch (const TRuntimeError& e) {
    EXPECT_STREQ(e.what(), "F:GetElementStorageB wrong object:noName");
  }
  for (const auto& [name, call] : strict) {
    EXPECT_EQ(state(name), 0) << name;
    try {
      call();
      ADD_FAILURE() << name;
    } catch (const TRuntimeError& e) {
      EXPECT_EQ(e.what(), name + " not installed!");
    }
  }
}
