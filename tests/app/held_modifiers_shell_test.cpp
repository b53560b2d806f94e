// Shift, Ctrl and Alt are held as the window system says with each of its
// key and pointer events, whatever key events the program missed or met
// late: after each sequence a plain E picks the eraser and merges nothing,
// and E with Ctrl held merges the layer down.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/files/board_activation.h"
#include "app_test_setup.h"
#include "brushes/tool_settings.h"
#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/layers_group.h"
#include "foundation/input_state.h"
#include "platform/gui_test_driver.h"
#include "widgets/base/commands.h"
#include "widgets/toolboxes/bitmap_layer_toolbox.h"
#include "widgets/toolboxes/brush_options.h"

namespace {

// X11 key symbols of the modifier keys.
enum : uint32_t {
  ShiftL = 0xffe1,
  ShiftR = 0xffe2,
  CtrlL = 0xffe3,
  CtrlR = 0xffe4,
  AltL = 0xffe9,
  AltR = 0xffea,
};

int32_t ModifierOf(uint32_t sym) {
  return sym == ShiftL || sym == ShiftR ? MODIFIER_SHIFT
         : sym == CtrlL || sym == CtrlR ? MODIFIER_CONTROL
                                        : MODIFIER_ALT;
}

int32_t QtKeyOf(uint32_t sym) {
  const int32_t bit = ModifierOf(sym);
  return bit == MODIFIER_SHIFT     ? SIM_KEY_SHIFT
         : bit == MODIFIER_CONTROL ? SIM_KEY_CONTROL
                                   : SIM_KEY_ALT;
}

// The keyboard as the window system knows it: every event made here carries
// the modifiers it holds (a modifier key's own event those from before it,
// as X11 reports them), and asking the window system tells the same.
class TKeyboard {
 public:
  int32_t Held() const { return HeldBut(0); }
  // The key goes down while another program has the keyboard, or while the
  // program is busy (its event comes later, TellDown).
  void DownElsewhere(uint32_t sym) { down.insert(sym); }
  void Down(TGadget* to, uint32_t sym, bool repeat = false) {
    down.insert(sym);
    TellDown(to, sym, repeat);
  }
  void TellDown(TGadget* to, uint32_t sym, bool repeat = false) {
    SimulateKeyPress(to, {QtKeyOf(sym), "", repeat ? Held() : HeldBut(sym), false, repeat, sym});
  }
  void Up(TGadget* to, uint32_t sym) {
    const int32_t before = Held();
    down.erase(sym);
    SimulateKeyRelease(to, {QtKeyOf(sym), "", before, false, false, sym});
  }
  void UpAll(TGadget* to) {
    while (!down.empty()) Up(to, *down.begin());
  }
  void Type(TGadget* to, int32_t key, const std::string& text) {
    SimulateKeyPress(to, {key, text, Held()});
    SimulateKeyRelease(to, {key, text, Held()});
  }
  void Click(TGadget* to) {
    const int32_t x = to->Width() / 2, y = to->Height() / 2;
    SimulateMouseMove(to, x, y, Held());
    SimulateMousePress(to, 1, x, y, Held());
    SimulateMouseRelease(to, 1, x, y, Held());
  }

 private:
  int32_t HeldBut(uint32_t sym) const {
    int32_t mods = 0;
    for (uint32_t key : down)
      if (key != sym) mods |= ModifierOf(key);
    return mods;
  }

  std::set<uint32_t> down;
};

struct TStep {
  enum TKind {
    DOWN_ELSEWHERE,
    DOWN,
    DOWN_IN_BUSY_STEP,
    REPEAT,
    UP,
    UP_IN_FIELD,
    CLICK,
    FLUSH,
    CTRL_A_IN_FIELD,
    FOCUS_LOST_AND_BACK,
  } kind;
  uint32_t sym = 0;
};

class HeldModifiersShellTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    if (ActiveBoard) CloseActiveBoard();
    NewBoard();
    if (HasFatalFailure()) return;
    RunLogicStep();
    // Each case starts with the brush, which brings the Presets window when
    // the test before left another tool chosen.
    ASSERT_TRUE(RunCommand("toolbox.bitmap.brush"));
    SettleWindowActivations();
    SetKeyboardModifiersQuery([this] { return keyboard.Held(); });
  }
  void TearDown() override {
    SetKeyboardModifiersQuery({});
    FlushKeysBuffered();
    RunCommand("toolbox.bitmap.brush");
    Pump();
    if (ActiveBoard) CloseActiveBoard();
    RunLogicStep();
    AppTest::TearDown();
  }

  void Run(const TStep& step) {
    TGadget* canvas = Canvas.get();
    TGadget* field = GGbitmapLayer->GGbrush->OpacitySpinner->textfield.get();
    switch (step.kind) {
      case TStep::DOWN_ELSEWHERE:
        keyboard.DownElsewhere(step.sym);
        break;
      case TStep::DOWN:
        keyboard.Down(canvas, step.sym);
        break;
      case TStep::DOWN_IN_BUSY_STEP:
        // Choosing a tool drops the keys as it ends: it finds the key held
        // before its event comes.
        keyboard.DownElsewhere(step.sym);
        ASSERT_TRUE(RunCommand("toolbox.bitmap.bucket"));
        Pump();
        RunLogicStep();
        EXPECT_EQ(HeldModifiers(), ModifierOf(step.sym));
        keyboard.TellDown(canvas, step.sym);
        break;
      case TStep::REPEAT:
        keyboard.Down(canvas, step.sym, true);
        break;
      case TStep::UP:
        keyboard.Up(canvas, step.sym);
        break;
      case TStep::UP_IN_FIELD:
        keyboard.Up(field, step.sym);
        break;
      case TStep::CLICK:
        Canvas->Activate();
        Pump();
        keyboard.Click(canvas);
        break;
      case TStep::FLUSH:
        ASSERT_TRUE(RunCommand("toolbox.bitmap.bucket"));
        Pump();
        RunLogicStep();
        EXPECT_EQ(HeldModifiers(), keyboard.Held());
        break;
      case TStep::CTRL_A_IN_FIELD:
        field->Activate();
        Pump();
        keyboard.Type(field, 'A', "\x01");
        break;
      case TStep::FOCUS_LOST_AND_BACK:
        SimulateApplicationActive(false);
        Pump();
        SimulateApplicationActive(true);
        Pump();
        break;
    }
    Pump();
    RunLogicStep();
  }

  TKeyboard keyboard;
};

TEST_F(HeldModifiersShellTest, EachSequenceEndsInTheChordTheKeyboardHolds) {
  using S = TStep;
  struct TCase {
    const char* name;
    std::vector<TStep> steps;
    bool merged;  // the last E is hit with Ctrl held
  };
  const TCase cases[] = {
      {"the left Ctrl down as a busy step ends",
       {{S::DOWN_IN_BUSY_STEP, CtrlL}, {S::UP, CtrlL}},
       false},
      {"the right Ctrl down as a busy step ends",
       {{S::DOWN_IN_BUSY_STEP, CtrlR}, {S::UP, CtrlR}},
       false},
      {"the left Alt down as a busy step ends",
       {{S::DOWN_IN_BUSY_STEP, AltL}, {S::UP, AltL}},
       false},
      {"the left Ctrl from a click repeats",
       {{S::DOWN_ELSEWHERE, CtrlL}, {S::CLICK}, {S::REPEAT, CtrlL}, {S::UP, CtrlL}},
       false},
      {"the right Ctrl from a click repeats",
       {{S::DOWN_ELSEWHERE, CtrlR}, {S::CLICK}, {S::REPEAT, CtrlR}, {S::UP, CtrlR}},
       false},
      {"the right Shift from a click repeats",
       {{S::DOWN_ELSEWHERE, ShiftR}, {S::CLICK}, {S::REPEAT, ShiftR}, {S::UP, ShiftR}},
       false},
      {"the right Alt from a click repeats",
       {{S::DOWN_ELSEWHERE, AltR}, {S::CLICK}, {S::REPEAT, AltR}, {S::UP, AltR}},
       false},
      {"both Ctrl keys from a click, the right let go",
       {{S::DOWN_ELSEWHERE, CtrlL}, {S::DOWN_ELSEWHERE, CtrlR}, {S::CLICK}, {S::UP, CtrlR}},
       true},
      {"both Ctrl keys from a click, the left let go",
       {{S::DOWN_ELSEWHERE, CtrlL}, {S::DOWN_ELSEWHERE, CtrlR}, {S::CLICK}, {S::UP, CtrlL}},
       true},
      {"both Ctrl keys from a click, both let go",
       {{S::DOWN_ELSEWHERE, CtrlL},
        {S::DOWN_ELSEWHERE, CtrlR},
        {S::CLICK},
        {S::UP, CtrlR},
        {S::UP, CtrlL}},
       false},
      {"the left Ctrl held through a focus lost and back",
       {{S::DOWN, CtrlL}, {S::FOCUS_LOST_AND_BACK}},
       true},
      {"the right Ctrl held through a focus lost and back",
       {{S::DOWN, CtrlR}, {S::FOCUS_LOST_AND_BACK}},
       true},
      {"the right Ctrl let go after a focus lost and back",
       {{S::DOWN, CtrlR}, {S::FOCUS_LOST_AND_BACK}, {S::UP, CtrlR}},
       false},
      {"two modifiers from one click let go one after the other",
       {{S::DOWN_ELSEWHERE, CtrlR},
        {S::DOWN_ELSEWHERE, ShiftL},
        {S::CLICK},
        {S::UP, CtrlR},
        {S::UP, ShiftL}},
       false},
      {"a click's Ctrl through a flush, then let go",
       {{S::DOWN_ELSEWHERE, CtrlR}, {S::CLICK}, {S::FLUSH}, {S::UP, CtrlR}},
       false},
      {"a key typed in a text field between the click and the release",
       {{S::DOWN_ELSEWHERE, CtrlR}, {S::CLICK}, {S::CTRL_A_IN_FIELD}, {S::UP_IN_FIELD, CtrlR}},
       false},
      {"the right Ctrl from a click, held", {{S::DOWN_ELSEWHERE, CtrlR}, {S::CLICK}}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    FlushKeysBuffered();  // with no key held
    ASSERT_TRUE(RunCommand("toolbox.bitmap.brush"));
    ChangeSelectedElementB(ActiveLayersGroup->AddNewBitmapLayer(0).get());
    RunLogicStep();
    Pump();
    ASSERT_TRUE(CommandEnabled("elements.merge"));
    const size_t layers = ActiveLayersGroup->Layers->size();
    for (const TStep& step : c.steps) {
      Run(step);
      if (HasFatalFailure()) return;
    }
    Canvas->Activate();
    Pump();
    EXPECT_EQ(keyboard.Held(), c.merged ? MODIFIER_CONTROL : 0);  // the sequence's own check
    EXPECT_EQ(HeldModifiers(), keyboard.Held());
    keyboard.Type(Canvas.get(), 'E', c.merged ? "\x05" : "e");
    Pump();
    RunLogicStep();
    Pump();
    if (c.merged) {
      EXPECT_EQ(ActiveTool, CurrentBrushTool);
      EXPECT_EQ(ActiveLayersGroup->Layers->size(), layers - 1);
    } else {
      EXPECT_EQ(ActiveTool, CurrentEraserTool);
      EXPECT_EQ(ActiveLayersGroup->Layers->size(), layers);
    }
    EXPECT_EQ(HeldModifiers(), keyboard.Held());
    // Every key let go: nothing stays held.
    keyboard.UpAll(Canvas.get());
    Pump();
    RunLogicStep();
    EXPECT_EQ(HeldModifiers(), 0);
  }
}

}  // namespace
