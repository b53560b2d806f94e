// A modifier pressed while a text field of the Tools window or of the Brush
// Editor has the focus (Ctrl+A to select the number, or a tap of Ctrl) is
// let go there too: the drag on the canvas that follows paints a stroke, one
// undo step, not the held-Ctrl straight line. And a Ctrl chord pressed and
// let go before a logic step reads it is still the chord, from a field as
// from the canvas.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/files/board_activation.h"
#include "app_test_setup.h"
#include "brushes/tool_settings.h"
#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/layers_group.h"
#include "document/records/undo_manager.h"
#include "foundation/input_state.h"
#include "panels/elements/elements_window.h"
#include "platform/gui_test_driver.h"
#include "tools/brush_engine.h"
#include "tools/tool_engine.h"
#include "widgets/base/commands.h"
#include "widgets/brushes/brush_editor.h"
#include "widgets/controls/spinner.h"
#include "widgets/toolboxes/bitmap_layer_toolbox.h"
#include "widgets/toolboxes/brush_options.h"

namespace {

const TSimKey CtrlDown{SIM_KEY_CONTROL, "", 0, false, false, 0xffe3};
const TSimKey CtrlUp{SIM_KEY_CONTROL, "", MODIFIER_CONTROL, false, false, 0xffe3};
const TSimKey CtrlA{'A', "\x01", MODIFIER_CONTROL};
const TSimKey Enter{SIM_KEY_RETURN, "\r"};
const TSimKey KeyE{'E', "e"};
const TSimKey CtrlE{'E', "\x05", MODIFIER_CONTROL};

class TextFieldModifiersShellTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    if (ActiveBoard) CloseActiveBoard();
    NewBoard();
    if (HasFatalFailure()) return;
    RunLogicStep();
    size = CurrentBrushTool->sizeDefault;
  }
  void TearDown() override {
    CurrentBrushTool->sizeDefault = size;
    DropRequests();
    if (ActiveBoard) CloseActiveBoard();
    RunLogicStep();
    AppTest::TearDown();
  }

  int32_t size = 0;
};

TEST_F(TextFieldModifiersShellTest, ACtrlLetGoInATextFieldLeavesTheNextDragAStroke) {
  struct TCase {
    const char* name;
    std::function<TGadgetRef()> field;  // after `open` ran
    bool selectAll;                     // Ctrl+A and "40", or a tap of Ctrl
    std::function<void()> open, close;
    int32_t sizeAfter;  // 0: unchanged
  };
  const auto none = [] {};
  const TCase cases[] = {
      {"the brush size field, Ctrl+A 40 Enter",
       [] { return GGbitmapLayer->GGbrush->BrushSizeSelector->TFdabSize->textfield; }, true, none,
       none, 40},
      {"the opacity spinner, Ctrl tapped",
       [] { return GGbitmapLayer->GGbrush->OpacitySpinner->textfield; }, false, none, none, 0},
      {"the Brush Editor's size spinner, Ctrl tapped",
       [] { return GGbrushEditor->SizeSpinner->textfield; }, false,
       [] {
         ASSERT_TRUE(RunCommand("toolbox.bitmap.brush-editor"));
         Pump();
         ASSERT_EQ(WindowsManager->state, TWindowsManager::BRUSH_EDITOR);
       },
       [] {
         SimulateClick(GGbrushEditor->Bok.get());
         Pump();
         ASSERT_EQ(WindowsManager->state, TWindowsManager::NORMAL);
       },
       0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    if (HasFatalFailure()) return;
    const TGadgetRef field = c.field();
    ASSERT_TRUE(field);
    // Clicking the field takes the focus from the canvas.
    field->Activate();
    Pump();
    SimulateKeyPress(field.get(), CtrlDown);
    Pump();
    RunLogicStep();
    if (c.selectAll) {
      SimulateKeyPress(field.get(), CtrlA);
      SimulateKeyRelease(field.get(), CtrlA);
    }
    SimulateKeyRelease(field.get(), CtrlUp);
    Pump();
    RunLogicStep();
    EXPECT_EQ(KeyDownBuffered(162), 0);
    if (c.selectAll) {
      SimulateTyping(field.get(), "40");
      SimulateKeyPress(field.get(), Enter);
      Pump();
    }
    c.close();
    if (HasFatalFailure()) return;
    if (c.sizeAfter) {
      EXPECT_EQ(CurrentBrushTool->sizeDefault, c.sizeAfter);
    }
    ASSERT_EQ(ActiveToolEngine, BrushEngine);

    ASSERT_EQ(PaintedPixels(*ActiveBitmapLayer), 0);
    UndoManager->Reset();
    DragAcrossCanvas();
    const int64_t painted = PaintedPixels(*ActiveBitmapLayer);
    EXPECT_GT(painted, 100);
    // One undo step takes the whole stroke back; there is none before it.
    const TUndoStateRef stroke = UndoManager->LastState;
    ASSERT_TRUE(stroke);
    UndoManager->Undo();
    EXPECT_EQ(PaintedPixels(*ActiveBitmapLayer), 0);
    const TUndoStateRef start = UndoManager->LastState;
    EXPECT_NE(start, stroke);
    UndoManager->Undo();
    EXPECT_EQ(UndoManager->LastState, start);
    CurrentBrushTool->sizeDefault = size;
  }
}

// Typing in a field is no key hit: Ctrl held there is not seen as pressed,
// only as held, so a key rule that asks for a Ctrl hit stays quiet.
TEST_F(TextFieldModifiersShellTest, ACtrlPressedInATextFieldIsHeldButNoKeyHit) {
  const TGadgetRef field = GGbitmapLayer->GGbrush->BrushSizeSelector->TFdabSize->textfield;
  field->Activate();
  Pump();
  ClearKeyHitsBuffered();
  SimulateKeyPress(field.get(), CtrlDown);
  Pump();
  EXPECT_EQ(KeyDownBuffered(162), 1);
  EXPECT_EQ(KeyHitBuffered(162), 0);
  SimulateKeyRelease(field.get(), CtrlUp);
  Pump();
  EXPECT_EQ(KeyDownBuffered(162), 0);
}

// xdotool's `key ctrl+e`, or a quick chord that a busy program meets late,
// delivers all four key events before the next logic step; by then Ctrl is
// up again. It is still Ctrl+E (merge down), as the same chord held through
// a step is, with the focus left in the brush size field after a size typed
// and Enter, and on the canvas. A plain E picks the eraser.
TEST_F(TextFieldModifiersShellTest, AQuickCtrlChordIsTheChordFromAFieldAndFromTheCanvas) {
  // The window system holds Ctrl as long as the key events say, so the
  // flush after the merge keeps none held.
  SetKeyboardModifiersQuery([] { return KeyDownFlags[162] ? MODIFIER_CONTROL : 0; });
  const TGadgetRef field = GGbitmapLayer->GGbrush->BrushSizeSelector->TFdabSize->textfield;
  struct TCase {
    const char* name;
    bool fromField;
    bool ctrl;
    bool stepBetween;  // a logic step while both keys are held
  };
  const TCase cases[] = {
      {"field, Ctrl+E within a step", true, true, false},
      {"field, Ctrl+E held through a step", true, true, true},
      {"canvas, Ctrl+E within a step", false, true, false},
      {"canvas, Ctrl+E held through a step", false, true, true},
      {"canvas, E", false, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(RunCommand("toolbox.bitmap.brush"));
    Pump();
    ASSERT_EQ(ActiveTool, CurrentBrushTool);
    auto layer = ActiveLayersGroup->AddNewBitmapLayer(0);
    ChangeSelectedElementB(layer.get());
    RunLogicStep();  // the Elements window shows the new row
    Pump();
    const size_t layers = ActiveLayersGroup->Layers->size();
    ASSERT_GE(layers, 2u);
    ASSERT_TRUE(CommandEnabled("elements.merge"));

    TGadgetRef source = Canvas;
    if (c.fromField) {
      source = field;
      field->Activate();
      Pump();
      SimulateKeyPress(field.get(), CtrlDown);
      SimulateKeyPress(field.get(), CtrlA);
      SimulateKeyRelease(field.get(), CtrlA);
      SimulateKeyRelease(field.get(), CtrlUp);
      SimulateTyping(field.get(), "40");
      SimulateKeyPress(field.get(), Enter);
      Pump();
      RunLogicStep();
      ASSERT_EQ(CurrentBrushTool->sizeDefault, 40);
    } else {
      Canvas->Activate();
      Pump();
    }
    const TSimKey& key = c.ctrl ? CtrlE : KeyE;
    if (c.ctrl) SimulateKeyPress(source.get(), CtrlDown);
    SimulateKeyPress(source.get(), key);
    if (c.stepBetween) {
      Pump();
      RunLogicStep();
    }
    SimulateKeyRelease(source.get(), key);
    if (c.ctrl) SimulateKeyRelease(source.get(), CtrlUp);
    Pump();
    RunLogicStep();
    Pump();
    EXPECT_EQ(KeyDownBuffered(162), 0);
    if (c.ctrl) {
      EXPECT_EQ(ActiveTool, CurrentBrushTool);
      EXPECT_EQ(ActiveLayersGroup->Layers->size(), layers - 1);
    } else {
      EXPECT_EQ(ActiveTool, CurrentEraserTool);
      EXPECT_EQ(ActiveLayersGroup->Layers->size(), layers);
    }
    CurrentBrushTool->sizeDefault = size;
  }
  SetKeyboardModifiersQuery({});
  RunCommand("toolbox.bitmap.brush");
  Pump();
}

}  // namespace
