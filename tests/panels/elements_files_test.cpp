// Hostile files under the element operations: the clipboard file "cp"
// (it may change between Copy and Paste), a deleted element's file read
// back by Undo, and the file of a merge or an applied mask. A failed paste
// says so and leaves the board and its history as they were; a failed undo
// says so, empties the history and leaves the element deleted.
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "document/layer_undo_file.h"
#include "document/records/added_element_record.h"
#include "document/records/undo_manager.h"
#include "document/temp_data_file.h"
#include "elements_test_setup.h"
#include "foundation/list_item.h"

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

class ElementFiles;

// A file of the program's own writers that does not fit what it is read
// back into (written for a panel of another tile grid, or for an element
// of another make-up), in the place of the file a button's record made.
struct TMisfit {
  const char* what;
  std::function<TLayerElementRef(ElementFiles&)> element;
  TGadgetRef TGGtreeView::*button;                   // what makes the record: Delete, or Merge
  std::function<std::string(ElementFiles&)> chunks;  // made before the button
  const char* message;
};

class ElementFiles : public ElementsTest {
 protected:
  void SetUp() override {
    ElementsTest::SetUp();
    MakeFixtureBoard();
    inkLines = hires->AddNewSplinesLayer(0);
    inkLines->name = "Ink lines";
    lowerTop->AddMaskLayer(0);
    // Panel A's rasters again in a panel of another tile grid, out of the
    // board, each with a tile beyond Panel A's grid.
    twin = MakeTwin(1000, 800);
    auto twinColour = std::dynamic_pointer_cast<TLayersGroup>(twin->LayersGroups->front());
    twinPainted = std::dynamic_pointer_cast<TBitmapLayer>(twinColour->Layers->front());
    twinSplines = std::dynamic_pointer_cast<TBitmapLayer>(*std::next(twinColour->Layers->begin()));
    twinHires = std::dynamic_pointer_cast<TLayersGroup>(twin->LayersGroups->back());
    for (const auto& layer : *twinHires->Layers)
      std::dynamic_pointer_cast<TBitmapLayer>(layer)->WritableTile(15, 12);
    twinPainted->WritableTile(15, 12);
    twinPainted->Mask->WritableTile(15, 12);
    ASSERT_NE(twin->nTilesX, first->nTilesX);
    // Its make-up again in a panel of Panel A's columns and more rows, and
    // in one of more columns and Panel A's rows.
    twinRows = MakeTwin(400, 800);
    ASSERT_EQ(twinRows->nTilesX, first->nTilesX);
    ASSERT_NE(twinRows->nTilesY, first->nTilesY);
    twinColumns = MakeTwin(1000, 300);
    ASSERT_NE(twinColumns->nTilesX, first->nTilesX);
    ASSERT_EQ(twinColumns->nTilesY, first->nTilesY);
    ChangeSelectedElementHook(second.get());
    UndoManager->Reset();
    GGtreeView->Init();
    Pump();
  }

  // Undo, refused: the message, the element still out, the history empty,
  // the board as it was and opening again.
  void ExpectUndoRefused(const TLayerElementRef& element, const std::string& message) {
    const std::string before = BoardBytes();
    responder->records.clear();
    UndoManager->Undo();
    EXPECT_EQ(responder->Texts(), std::vector<std::string>{message});
    EXPECT_TRUE(UndoManager->StoredStates.empty());
    EXPECT_TRUE(BoardBytes() == before);
    EXPECT_EQ(element->Node, nullptr);
    EXPECT_EQ(TreeText(), ModelText());
    EXPECT_EQ(ReopenError(), "");
  }

  // A panel of Panel A's make-up and the size given, out of the board.
  std::shared_ptr<TPicturePanel> MakeTwin(int32_t width, int32_t height) {
    auto panel = board->AddPanel(50, 400, width, height, 0);
    auto colourGroup = panel->AddLayersGroup(0, 0);
    colourGroup->AddNewBitmapLayer(0)->AddMaskLayer(0);
    colourGroup->AddNewSplinesLayer(0)->AddMaskLayer(0);
    colourGroup->AddNewBitmapLayer(0);
    auto hiresGroup = panel->AddLayersGroup(0, 1);
    hiresGroup->AddNewBitmapLayer(0);
    hiresGroup->AddNewSplinesLayer(0);
    board->Panels->remove(panel);
    return panel;
  }

  // The element's chunk with the slot emptied: a layer without its mask.
  template <class Element, class Slot>
  static std::string ChunkWithout(Element& element, Slot& slot) {
    auto kept = slot;
    slot = nullptr;
    std::string chunk = SavedChunk(element);
    slot = kept;
    return chunk;
  }
  // The element's chunk with its top element twice in its list.
  template <class Element>
  static std::string ChunkWithTopTwice(Element& element, TElementList& list) {
    list.push_back(list.back());
    std::string chunk = SavedChunk(element);
    list.pop_back();
    return chunk;
  }
  // The element's chunk without the top element of its list.
  template <class Element>
  static std::string ChunkWithoutTop(Element& element, TElementList& list) {
    TLayerElementRef top = list.back();
    list.pop_back();
    std::string chunk = SavedChunk(element);
    list.push_back(top);
    return chunk;
  }

 public:
  static std::vector<TMisfit> Misfits();

 protected:
  std::shared_ptr<TBitmapLayer> inkLines, twinPainted, twinSplines;
  std::shared_ptr<TLayersGroup> twinHires;
  std::shared_ptr<TPicturePanel> twin, twinRows, twinColumns;
};

TEST_F(ElementFiles, AFailedPasteChangesNothing) {
  struct TCase {
    const char* fixture;         // null: the copy's own file
    std::function<void()> copy;  // what the clipboard holds
    const char* message;
  };
  const auto layer = [&] { painted->MakeCPelement(); };
  const auto panel = [&] { first->MakeCPelement(); };
  // Panel A copied with one of its rasters in the place of its twin of
  // another grid.
  const auto panelWith = [&](TElementList* list, const TLayerElementRef& own,
                             const TLayerElementRef& other) {
    return [&, list, own, other] {
      std::replace(list->begin(), list->end(), own, other);
      first->MakeCPelement();
      std::replace(list->begin(), list->end(), other, own);
    };
  };
  const auto panelWithMask = [&] {
    std::swap(painted->Mask, twinPainted->Mask);
    first->MakeCPelement();
    std::swap(painted->Mask, twinPainted->Mask);
  };
  const char* misfit = "Load CP Data error for TBoard/CPpaste!";
  const std::vector<TCase> cases = {
      {"", layer, "Stream=null for TLayersGroup/CPpaste!"},
      {"cp_other_signature.qlw", layer, "Wrong signature for TLayersGroup/CPpaste!"},
      {"cp_layer_cut_short.qlw", layer, "Load CP Data error for TLayersGroup/CPpaste!"},
      {"cp_hires_pixels.qlw", layer, "Load CP Data error for TLayersGroup/CPpaste!"},
      {"", panel, "Stream=null for TBoard/CPpaste!"},
      {"cp_panel_cut_short.qlw", panel, "Load CP Data error for TBoard/CPpaste!"},
      {nullptr, panelWith(colour->Layers.get(), painted, twinPainted), misfit},
      {nullptr, panelWith(colour->Layers.get(), splines, twinSplines), misfit},
      {nullptr, panelWith(first->LayersGroups.get(), hires, twinHires), misfit},
      {nullptr, panelWithMask, misfit},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.fixture ? c.fixture : "own file") + " " + c.message);
    c.copy();
    // Pasted from a texts group's selection: the layer goes to the panel's
    // topmost colour group, which this panel lacks, so a group is made for
    // it and must leave again.
    ClickRow(text);
    if (c.fixture) Replace("cp", c.fixture);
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
    EXPECT_EQ(ReopenError(), "");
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
    ExpectUndoRefused(element, c.message);
  }
}

// The file a record reads back: a deleted element's, or the one of the
// layers a merge or an applied mask changes.
std::string RecordFile(const TUndoStateRef& record) {
  if (auto* added = dynamic_cast<TSAddedElement*>(record.get())) return added->saveName;
  if (auto* layers = dynamic_cast<TULayersFileRecord*>(record.get())) return layers->saveName;
  return "";
}

// The chunks in the place of the file's own, after its header and tag.
void ReplaceBody(const std::string& saveName, const std::string& chunks) {
  std::string bytes;
  {
    std::ifstream in(TempDataFilePath(saveName), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GE(bytes.size(), 12u);
  std::ofstream(TempDataFilePath(saveName), std::ios::binary) << bytes.substr(0, 12) + chunks;
}

void PrintTo(const TMisfit& misfit, std::ostream* out) {
  *out << misfit.what;
}

// The board reader would refuse the board such an element came back into:
// the undo is refused instead.
class MisfitUndo : public ElementFiles, public testing::WithParamInterface<TMisfit> {};

TEST_P(MisfitUndo, IsRefusedAndTheBoardStillOpens) {
  const TMisfit& c = GetParam();
  TLayerElementRef element = c.element(*this);
  const std::string chunks = c.chunks(*this);
  ClickRow(element);
  UndoManager->Reset();
  Click(GGtreeView.get()->*c.button);
  ASSERT_FALSE(UndoManager->StoredStates.empty());
  const std::string file = RecordFile(UndoManager->StoredStates.front());
  ASSERT_FALSE(file.empty());
  ReplaceBody(file, chunks);
  ExpectUndoRefused(element, c.message);
}

std::vector<TMisfit> ElementFiles::Misfits() {
  return {
      {"BitmapLayerOfAnotherGrid", [](ElementFiles& f) { return f.painted; },
       &TGGtreeView::BDeleteElement, [](ElementFiles& f) { return SavedChunk(*f.twinPainted); },
       "Load Undo Data error for TBitmapLayer(Element)!"},
      {"SplinesLayerOfAnotherGrid", [](ElementFiles& f) { return f.splines; },
       &TGGtreeView::BDeleteElement, [](ElementFiles& f) { return SavedChunk(*f.twinSplines); },
       "Load Undo Data error for TSplinesLayer(Element)!"},
      {"HiresGroupOfAnotherGrid", [](ElementFiles& f) { return f.hires; },
       &TGGtreeView::BDeleteElement, [](ElementFiles& f) { return SavedChunk(*f.twinHires); },
       "Load Undo Data error for TLayersGroup(Element)!"},
      {"MaskOfAnotherGrid", [](ElementFiles& f) { return f.painted->Mask; },
       &TGGtreeView::BDeleteElement,
       [](ElementFiles& f) { return SavedChunk(*f.twinPainted->Mask); },
       "Load Undo Data error for TMask(Element)!"},
      // A whole panel of another grid passes the board reader on its own.
      {"PanelOfAnotherGrid", [](ElementFiles& f) { return f.first; }, &TGGtreeView::BDeleteElement,
       [](ElementFiles& f) { return SavedChunk(*f.twin); },
       "Load Undo Data error for TPicturePanel(Element)!"},
      {"PanelOfOtherRows", [](ElementFiles& f) { return f.first; }, &TGGtreeView::BDeleteElement,
       [](ElementFiles& f) { return SavedChunk(*f.twinRows); },
       "Load Undo Data error for TPicturePanel(Element)!"},
      {"PanelOfOtherColumns", [](ElementFiles& f) { return f.first; }, &TGGtreeView::BDeleteElement,
       [](ElementFiles& f) { return SavedChunk(*f.twinColumns); },
       "Load Undo Data error for TPicturePanel(Element)!"},
      // Its splines layer would keep the grid its deletion emptied: the board
      // would save and then fail with "Wrong number of tiles!".
      {"HiresGroupWithoutItsSplinesLayer", [](ElementFiles& f) { return f.hires; },
       &TGGtreeView::BDeleteElement,
       [](ElementFiles& f) { return ElementFiles::ChunkWithoutTop(*f.hires, *f.hires->Layers); },
       "Load Undo Data error for TLayersGroup(Element)!"},
      {"HiresGroupWithALayerMore", [](ElementFiles& f) { return f.hires; },
       &TGGtreeView::BDeleteElement,
       [](ElementFiles& f) { return ElementFiles::ChunkWithTopTwice(*f.hires, *f.hires->Layers); },
       "Load Undo Data error for TLayersGroup(Element)!"},
      {"HiresGroupAsAColourGroup", [](ElementFiles& f) { return f.hires; },
       &TGGtreeView::BDeleteElement,
       [](ElementFiles& f) {
         f.hires->kind = 0;
         std::string chunk = SavedChunk(*f.hires);
         f.hires->kind = 1;
         return chunk;
       },
       "Load Undo Data error for TLayersGroup(Element)!"},
      {"LayerWithoutItsMask", [](ElementFiles& f) { return f.painted; },
       &TGGtreeView::BDeleteElement,
       [](ElementFiles& f) { return ElementFiles::ChunkWithout(*f.painted, f.painted->Mask); },
       "Load Undo Data error for TBitmapLayer(Element)!"},
      {"PlainLayerAsASplinesLayer", [](ElementFiles& f) { return f.plain; },
       &TGGtreeView::BDeleteElement,
       [](ElementFiles& f) { return ElementFiles::ChunkWithout(*f.splines, f.splines->Mask); },
       "Load Undo Data error for TBitmapLayer(Element)!"},
      {"PanelWithoutAGroup", [](ElementFiles& f) { return f.first; }, &TGGtreeView::BDeleteElement,
       [](ElementFiles& f) {
         return ElementFiles::ChunkWithoutTop(*f.first, *f.first->LayersGroups);
       },
       "Load Undo Data error for TPicturePanel(Element)!"},
      {"MergedLayerWithoutItsMask", [](ElementFiles& f) { return f.lowerTop; },
       &TGGtreeView::BMergeElement,
       [](ElementFiles& f) {
         return ElementFiles::ChunkWithout(*f.lowerTop, f.lowerTop->Mask) +
                SavedChunk(*f.lowerLayer);
       },
       "Load Undo Data error 1 for TURestoreMergedLayers/Action!"},
      {"AppliedMaskOfAnotherGrid", [](ElementFiles& f) { return f.painted->Mask; },
       &TGGtreeView::BMergeElement, [](ElementFiles& f) { return SavedChunk(*f.twinPainted); },
       "Load Undo Data error for TURestoreLayerMask/Action!"},
      {"AppliedMaskMissing", [](ElementFiles& f) { return f.painted->Mask; },
       &TGGtreeView::BMergeElement,
       [](ElementFiles& f) { return ElementFiles::ChunkWithout(*f.painted, f.painted->Mask); },
       "Load Undo Data error for TURestoreLayerMask/Action!"},
  };
}

INSTANTIATE_TEST_SUITE_P(Files, MisfitUndo, testing::ValuesIn(ElementFiles::Misfits()),
                         [](const testing::TestParamInfo<TMisfit>& info) {
                           return std::string(info.param.what);
                         });

}  // namespace
