// Hostile files under the element operations: the clipboard file "cp"
// (it may change between Copy and Paste) and a deleted element's file read
// back by Undo. A failed paste says so and leaves the board and its history
// as they were; a failed undo says so, empties the history and leaves the
// element deleted.
#include <fstream>
#include <functional>
#include <vector>

#include "document/records/added_element_record.h"
#include "document/records/undo_manager.h"
#include "document/temp_data_file.h"
#include "elements_test_setup.h"

namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(QUILLORA_FIXTURES_DIR) + "/panels/bad/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The file in place of the temporary one; no fixture removes it.
void Replace(const std::string& saveName, const std::string& fixture) {
  DeleteTempDataFile(saveName);
  if (fixture.empty()) return;
  std::ofstream(TempDataFilePath(saveName), std::ios::binary) << Fixture(fixture);
}

class ElementFiles : public ElementsTest {
 protected:
  void SetUp() override {
    ElementsTest::SetUp();
    MakeFixtureBoard();
  }
};

TEST_F(ElementFiles, AFailedPasteChangesNothing) {
  struct TCase {
    const char* fixture;
    std::function<void()> copy;  // what the clipboard holds
    const char* message;
  };
  const auto layer = [&] { painted->MakeCPelement(); };
  const auto panel = [&] { first->MakeCPelement(); };
  const std::vector<TCase> cases = {
      {"", layer, "Stream=null for TLayersGroup/CPpaste!"},
      {"cp_other_signature.qlw", layer, "Wrong signature for TLayersGroup/CPpaste!"},
      {"cp_layer_cut_short.qlw", layer, "Load CP Data error for TLayersGroup/CPpaste!"},
      {"cp_hires_pixels.qlw", layer, "Load CP Data error for TLayersGroup/CPpaste!"},
      {"", panel, "Stream=null for TBoard/CPpaste!"},
      {"cp_panel_cut_short.qlw", panel, "Load CP Data error for TBoard/CPpaste!"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " " + c.message);
    c.copy();
    // Pasted from a texts group's selection: the layer goes to the panel's
    // topmost colour group, which this panel lacks, so a group is made for
    // it and must leave again.
    ClickRow(text);
    Replace("cp", c.fixture);
    const std::string before = BoardBytes();
    const size_t records = UndoManager->StoredStates.size();
    const size_t groups = second->LayersGroups->size();
    responder->records.clear();
    Click(GGtreeView->BPasteElement);
    EXPECT_EQ(responder->Texts(), std::vector<std::string>{c.message});
    EXPECT_TRUE(BoardBytes() == before);
    EXPECT_EQ(UndoManager->StoredStates.size(), records);
    EXPECT_EQ(second->LayersGroups->size(), groups);
    EXPECT_EQ(SelectedElement, TLayerElementRef(text));
    EXPECT_EQ(TreeText(), ModelText());
  }
}

TEST_F(ElementFiles, AFailedUndoOfADeleteLeavesTheElementDeleted) {
  struct TCase {
    const char* fixture;
    std::function<TLayerElementRef()> element;
    const char* message;
  };
  const std::vector<TCase> cases = {
      {"", [&] { return lowerLayer; }, "Stream=null for Load Undo Data for TBitmapLayer(Element)!"},
      {"laye_other_tag.qlw", [&] { return lowerTop; },
       "Wrong signature for Load Undo Data for TBitmapLayer(Element)!"},
      {"laye_cut_short.qlw", [&] { return plain; },
       "Load Undo Data error for TBitmapLayer(Element)!"},
      {"lmsk_cut_short.qlw", [&] { return painted->Mask; },
       "Load Undo Data error for TMask(Element)!"},
      {"spla_cut_short.qlw", [&] { return splines; },
       "Load Undo Data error for TSplinesLayer(Element)!"},
      {"lygr_cut_short.qlw", [&] { return hires; },
       "Load Undo Data error for TLayersGroup(Element)!"},
      {"panl_cut_short.qlw", [&] { return first; },
       "Load Undo Data error for TPicturePanel(Element)!"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fixture);
    TLayerElementRef element = c.element();
    ClickRow(element);
    UndoManager->Reset();
    Click(GGtreeView->BDeleteElement);
    auto* record = dynamic_cast<TSAddedElement*>(UndoManager->StoredStates.front().get());
    ASSERT_TRUE(record);
    ASSERT_FALSE(record->saveName.empty());
    Replace(record->saveName, c.fixture);
    const std::string deleted = BoardBytes();
    responder->records.clear();
    UndoManager->Undo();
    EXPECT_EQ(responder->Texts(), std::vector<std::string>{c.message});
    EXPECT_TRUE(UndoManager->StoredStates.empty());
    EXPECT_TRUE(BoardBytes() == deleted);
    EXPECT_EQ(element->Node, nullptr);
    EXPECT_EQ(TreeText(), ModelText());
  }
}

}  // namespace
