// The Presets window on a real board beside the bitmap layer toolbox: its
// rows, what a row click switches (the same preset objects the toolbox's
// combo switches), and the two following each other.
#include "widgets/toolbar/presets_window.h"

#include <memory>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "brushes/brush_data.h"
#include "brushes/other_tool_settings.h"
#include "brushes/spline_brush_tool.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/records/undo_manager.h"
#include "platform/gui_test_driver.h"
#include "tools/brush_engine.h"
#include "tools/tools_module.h"
#include "tools_state_setup.h"
#include "vector/perspective/perspective.h"
#include "vector/poses/pose.h"
#include "vector/text/text.h"
#include "vector/vector_test_setup.h"
#include "widgets/base/interface_windows.h"
#include "widgets/toolboxes/bitmap_layer_toolbox.h"
#include "widgets/toolboxes/element_toolboxes.h"
#include "widgets/toolboxes/splines_toolboxes.h"
#include "widgets_test_setup.h"

namespace {

// Builds two brushes, two erasers, the toolbox, the Presets window and a board with a selected
// bitmap layer, so that a click runs through the real switching code. The tools are globals, which
// is why their former values are saved first and restored at the end.
class PresetsRows : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    InitToolsModule();
    boards.Start();
    // Must be taken before the presets and current tools below are replaced, since TearDown
    // restores what is held here.
    saved = TSavedTools{};
    // Pen and Ink each draw with a shape of their own; the erasers share a
    // third one.
    erasersShape = MakeHardRoundBrushData();
    for (const char* name : {"Pen", "Ink"}) {
      // shapes[0] belongs to Pen and shapes[1] to Ink; the tests tell by these indices whose dabs
      // were freed or kept.
      shapes.push_back(MakeHardRoundBrushData());
      auto brush = std::make_shared<TBrushTool>();
      brush->Make(name, shapes.back());
      BrushPresets.push_back(brush);
      auto eraser = std::make_shared<TEraserTool>();
      eraser->Make(std::string(name) + " eraser", erasersShape);
      EraserPresets.push_back(eraser);
    }
    CurrentBrushTool = BrushPresets.front();
    CurrentEraserTool = EraserPresets.front();
    ActiveTool = CurrentBrushTool;
    ActiveToolEngine = BrushEngine;
    ToolsWindow = CreateWindow("Tools", 0, 0, 250, 600, nullptr, WINDOW_CLIENTCOORDS);
    PresetsWindow = CreateWindow("Presets", 300, 0, 160, 200, nullptr, WINDOW_CLIENTCOORDS);
    MakeElementToolboxes();
    box = GGbitmapLayer;
    GGbrushPresetsList = TBrushPresetsList::Make(
        0, 0, PresetsWindow->ClientWidth(), PresetsWindow->ClientHeight(), PresetsWindow.get());
    list = GGbrushPresetsList;
    // Builds one row per preset, so the presets and the current tools have to be set before.
    list->Init();
    auto panel = boards.board->AddPanel(100, 100, 300, 200, 0);
    ASSERT_TRUE(panel);
    auto group = panel->AddLayersGroup(0, 0);
    ASSERT_TRUE(group);
    layer = group->AddNewBitmapLayer(0);
    ASSERT_TRUE(layer);
    // With the layer selected, the toolbox shown next is the bitmap layer's, whose combo the rows
    // must stay in step with.
    ChangeSelectedElementB(layer.get());
    ShowElementToolbox();
    Pump();
    // Read last, after the panel, group and layer were added, so that ExpectNoUndo measures the
    // test's own clicks and not the set-up.
    undoId = NextUndoStateId;
  }
  // The test's own references go first, then the toolboxes, then the windows that hold the
  // gadgets. The tools are restored and the layer released before the board stops.
  void TearDown() override {
    list = nullptr;
    box = nullptr;
    ForgetElementToolboxes();
    PresetsWindow->Free();
    ToolsWindow->Free();
    saved.Restore();
    layer = nullptr;
    boards.Stop();
    WidgetTest::TearDown();
  }

  void Press(const TGadgetRef& button) {
    // A failed assertion leaves just this helper, not the calling test; it prevents the click on a
    // null button.
    ASSERT_TRUE(button);
    SimulateClick(button.get());
    Pump();
  }
  // One number per button in row order, 1 for pressed and 0 for not, so a single comparison also
  // catches two rows pressed at once.
  static std::vector<int32_t> States(const std::vector<TGadgetRef>& buttons) {
    std::vector<int32_t> states;
    for (const TGadgetRef& button : buttons) states.push_back(button->State());
    return states;
  }
  // Switching presets is not an edit of the document: no undo state may exist and the next id must
  // not have moved since SetUp.
  void ExpectNoUndo() const {
    EXPECT_FALSE(UndoManager->LastState);
    EXPECT_EQ(NextUndoStateId, undoId);
  }

  TSavedTools saved;
  TBoardFixture boards;
  std::vector<std::shared_ptr<TBrushData>> shapes;
  std::shared_ptr<TBrushData> erasersShape;
  std::shared_ptr<TGGbitmapLayer> box;
  std::shared_ptr<TBrushPresetsList> list;
  std::shared_ptr<TBitmapLayer> layer;
  int32_t undoId = 0;
};

TEST_F(PresetsRows, OneRowPerPresetWithItsNameAndDabPicture) {
  // The window is 160 wide: less the left margin of 5 and 20 more it leaves 135 for a row. The
  // name button starts at 29, after the picture, and so is 135 - 29 = 106 wide.
  EXPECT_EQ(list->wSlot, (160 - 5) - 20);
  for (const TGadgetRef& scroll : {list->BrushToolsScrollPanel, list->EraserToolsScrollPanel}) {
    EXPECT_EQ(scroll->X(), 5);
    EXPECT_EQ(scroll->Y(), 5);
    EXPECT_EQ(scroll->Width(), PresetsWindow->ClientWidth() - 5);
    EXPECT_EQ(scroll->Height(), PresetsWindow->ClientHeight() - 10);
    // Two rows of 24 make a content height of 48, whatever the height of the visible panel.
    EXPECT_EQ(scroll->ScrollClient()->Height(), 2 * 24);
  }
  ASSERT_EQ(list->BrushToolsButtons.size(), 2U);
  ASSERT_EQ(list->EraserToolsButtons.size(), 2U);
  const std::vector<std::pair<TGadgetRef, std::string>> rows = {
      {list->BrushToolsButtons[0], "Pen"},
      {list->BrushToolsButtons[1], "Ink"},
      {list->EraserToolsButtons[0], "Pen eraser"},
      {list->EraserToolsButtons[1], "Ink eraser"}};
  for (size_t i = 0; i < rows.size(); i++) {
    const auto& [button, name] = rows[i];
    EXPECT_EQ(button->Text(), name);
    EXPECT_EQ(button->X(), 29);
    // The table lists the brushes first and then the erasers, and each list has its own panel, so
    // the rows start over: 0, 24, 0, 24.
    EXPECT_EQ(button->Y(), 24 * static_cast<int32_t>(i % 2));
    EXPECT_EQ(button->Width(), list->wSlot - 29);
  }
  for (const TGadgetRef& picture : list->BrushToolsPixmapPanels) {
    ASSERT_TRUE(picture->Pixmap());
    // The dab picture must fit in the space left of the name, however large the brush's own size
    // is.
    EXPECT_LE(picture->Pixmap()->width, 19);
  }
  // Each row keeps pixels of its own: the next row's picture or any other
  // preview does not draw over them.
  EXPECT_NE(list->BrushToolsPixmapPanels[0]->Pixmap()->pixels,
            list->BrushToolsPixmapPanels[1]->Pixmap()->pixels);
  // The brush is active: its list shows with Pen pressed.
  EXPECT_FALSE(list->BrushToolsScrollPanel->Hidden());
  EXPECT_TRUE(list->EraserToolsScrollPanel->Hidden());
  EXPECT_EQ(States(list->BrushToolsButtons), (std::vector<int32_t>{1, 0}));
}

TEST_F(PresetsRows, ARowClickSwitchesTheCurrentBrushAsTheComboDoes) {
  const TSuperBrushToolRef pen = BrushPresets.front(), ink = BrushPresets.back();
  // Row 1 is Ink. The click must reach the current brush, the active tool and the engine alike,
  // and leave the current eraser alone.
  Press(list->BrushToolsButtons[1]);
  EXPECT_EQ(CurrentBrushTool, ink);
  EXPECT_EQ(ActiveTool, ink);
  EXPECT_EQ(BrushEngine->BrushTool, ink);
  EXPECT_EQ(CurrentEraserTool, EraserPresets.front());
  // Pen's shape, which nothing else draws with, is freed; Ink's is loaded.
  EXPECT_TRUE(shapes[0]->TemplateDabs.empty());
  EXPECT_FALSE(shapes[1]->TemplateDabs.empty());
  EXPECT_EQ(box->CBToolsPresets->SelectedItem(), 1);
  EXPECT_EQ(States(list->BrushToolsButtons), (std::vector<int32_t>{0, 1}));
  // Clicking the current row again changes nothing.
  Press(list->BrushToolsButtons[1]);
  EXPECT_EQ(CurrentBrushTool, ink);
  EXPECT_EQ(States(list->BrushToolsButtons), (std::vector<int32_t>{0, 1}));
  // The combo back to Pen: the rows follow.
  SimulateChooseItem(box->CBToolsPresets.get(), 0);
  Pump();
  EXPECT_EQ(CurrentBrushTool, pen);
  EXPECT_EQ(States(list->BrushToolsButtons), (std::vector<int32_t>{1, 0}));
  ExpectNoUndo();
}

TEST_F(PresetsRows, AnEraserRowKeepsTheDabsOfTheSharedShape) {
  // The toolbox button makes the eraser active, which has to swap the visible list: both panels
  // exist all the time and one of them is hidden.
  Press(box->IBeraser);
  EXPECT_TRUE(list->BrushToolsScrollPanel->Hidden());
  EXPECT_FALSE(list->EraserToolsScrollPanel->Hidden());
  EXPECT_EQ(States(list->EraserToolsButtons), (std::vector<int32_t>{1, 0}));
  const TSuperBrushToolRef brush = CurrentBrushTool;
  Press(list->EraserToolsButtons[1]);
  EXPECT_EQ(CurrentEraserTool, EraserPresets.back());
  EXPECT_EQ(ActiveTool, EraserPresets.back());
  EXPECT_EQ(CurrentBrushTool, brush);
  // The old eraser's shape is the new one's too: its dabs stay.
  EXPECT_FALSE(erasersShape->TemplateDabs.empty());
  EXPECT_EQ(box->CBToolsPresets->SelectedItem(), 1);
  EXPECT_EQ(States(list->EraserToolsButtons), (std::vector<int32_t>{0, 1}));
  ExpectNoUndo();
}

TEST_F(PresetsRows, ARowClickWhileTheEyeDropperIsLentChangesNothing) {
  // Left Alt lends the active slot to the eye dropper over the brush.
  const TSuperBrushToolRef pen = CurrentBrushTool;
  // Set directly, which leaves the current brush at Pen: the active tool and the current brush now
  // differ, as they do while the key is held.
  ActiveTool = EyeDropperToolSettings;
  Press(list->BrushToolsButtons[1]);
  EXPECT_EQ(ActiveTool, EyeDropperToolSettings);
  EXPECT_EQ(CurrentBrushTool, pen);
  EXPECT_FALSE(shapes[0]->TemplateDabs.empty());
  // The click lands on Ink's button, so the pressed look must be put back to Pen, or the rows
  // would show a brush that is not current.
  EXPECT_EQ(States(list->BrushToolsButtons), (std::vector<int32_t>{1, 0}));
}

TEST_F(PresetsRows, OtherToolsAndLoosePresetsLeaveOrClearThePressedRow) {
  // The bucket leaves the list as it was.
  ActiveTool = BucketToolSettings;
  // The tool was changed by assignment, which tells no window, so the list has to be updated by
  // hand.
  list->UpdateGadgets();
  EXPECT_FALSE(list->BrushToolsScrollPanel->Hidden());
  EXPECT_EQ(States(list->BrushToolsButtons), (std::vector<int32_t>{1, 0}));
  // A current brush no row holds presses none.
  auto loose = std::make_shared<TBrushTool>();
  // Shares Pen's shape, so the rows must be matched by the preset object; a match by shape would
  // wrongly press Pen.
  loose->Make("loose", shapes[0]);
  CurrentBrushTool = loose;
  ActiveTool = loose;
  list->UpdateGadgets();
  EXPECT_EQ(States(list->BrushToolsButtons), (std::vector<int32_t>{0, 0}));
}

TEST_F(PresetsRows, InitRebuildsTheRowsFromThePresets) {
  // Holding a reference keeps the old button object alive past the rebuild, so its freed flag can
  // still be read afterwards.
  const TGadgetRef oldRow = list->BrushToolsButtons[0];
  BrushPresets.pop_front();
  // The current brush has to be one that is still listed before Init runs, otherwise no row would
  // come up pressed.
  CurrentBrushTool = BrushPresets.front();
  ActiveTool = CurrentBrushTool;
  list->Init();
  EXPECT_TRUE(oldRow->freed);
  ASSERT_EQ(list->BrushToolsButtons.size(), 1U);
  EXPECT_EQ(list->BrushToolsButtons[0]->Text(), "Ink");
  // Ink was in the second row at 24 and moves up to 0, so the places are worked out anew; the two
  // eraser rows are rebuilt with their number unchanged.
  EXPECT_EQ(list->BrushToolsButtons[0]->Y(), 0);
  EXPECT_EQ(States(list->BrushToolsButtons), (std::vector<int32_t>{1}));
  EXPECT_EQ(list->EraserToolsButtons.size(), 2U);
}

}  // namespace
