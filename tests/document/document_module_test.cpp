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
#include "document/saved_bitmap.h"
#include "document/records/undo_manager.h"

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

TEST(DocumentModule, HooksRaiseUntilTheApplicationInstallsThem) {
  InitDocumentTestModules();
  ResetDocumentHooks();
  auto element = std::make_shared<TLayerElement>();
  const std::vector<std::pair<std::string, std::function<void()>>> calls = {
      {"ChangeSelectedElementHook", [&] { ChangeSelectedElementHook(element.get()); }},
      {"UpdateGUIHook", [&] { UpdateGUIHook(element.get(), 1); }},
      {"UpdateLayersClippingHook", [&] { UpdateLayersClippingHook(nullptr); }},
      {"GetElementStorageHook", [&] { GetElementStorageHook(element.get()); }},
      {"SetElementListPositionHook", [&] { SetElementListPositionHook(element, nullptr, 0); }},
      {"InsertElementHook", [&] { InsertElementHook(element, nullptr, ""); }},
      {"DeleteElementHook", [&] { DeleteElementHook(element, ""); }},
  };
  // After the strict ones, the announcements that need no answer: they do
  // nothing until installed.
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
  ASSERT_EQ(table.size(), calls.size() + harmless.size());
  for (size_t i = 0; i < harmless.size(); i++) {
    EXPECT_EQ(table[calls.size() + i].name, harmless[i].first);
    EXPECT_FALSE(table[calls.size() + i].installed);
    EXPECT_NO_THROW(harmless[i].second());
  }
  for (size_t i = 0; i < calls.size(); i++) {
    EXPECT_EQ(table[i].name, calls[i].first);
    EXPECT_FALSE(table[i].installed);
    try {
      calls[i].second();
      ADD_FAILURE() << calls[i].first;
    } catch (const TRuntimeError& e) {
      EXPECT_EQ(e.what(), calls[i].first + " not installed!");
    }
  }
}
