#include "document/document_module.h"

#include <gtest/gtest.h>

#include "document/board_texture.h"
#include "document/document_test_setup.h"
#include "document/element_base.h"
#include "document/saved_bitmap.h"
#include "document/undo_manager.h"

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
