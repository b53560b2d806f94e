// Shift, Ctrl and Alt are reported down and up wherever the focus is: a text
// field keeps the releases it gets, and a modifier the program never hears
// let go stays held in it.
#include "gui_test_support.h"

namespace {

struct TModifierKey {
  const char* name;
  int32_t key;
  uint32_t keySym;
  int32_t bit;
  int32_t vk;
};

const TModifierKey ModifierKeys[] = {
    {"left shift", SIM_KEY_SHIFT, 0xffe1, MODIFIER_SHIFT, 160},
    {"right shift", SIM_KEY_SHIFT, 0xffe2, MODIFIER_SHIFT, 161},
    {"left ctrl", SIM_KEY_CONTROL, 0xffe3, MODIFIER_CONTROL, 162},
    {"right ctrl", SIM_KEY_CONTROL, 0xffe4, MODIFIER_CONTROL, 163},
    {"left alt", SIM_KEY_ALT, 0xffe9, MODIFIER_ALT, 164},
    {"right alt", SIM_KEY_ALT, 0xffea, MODIFIER_ALT, 165},
};

// The key as it goes down (its own bit not yet held) and as it comes up.
TSimKey Press(const TModifierKey& m) {
  return {m.key, "", 0, false, false, m.keySym};
}
TSimKey Release(const TModifierKey& m) {
  return {m.key, "", m.bit, false, false, m.keySym};
}

class GuiModifierKeys : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    window = CreateWindow("Keys", 10, 10, 400, 300, nullptr, WINDOW_TITLEBAR);
    canvas = CreateCanvas(0, 0, 150, 150, window.get());
    // As in the Tools window: a field inside a panel that reports keys.
    panel = CreatePanel(160, 0, 200, 60, window.get(), PANEL_ACTIVE);
    panelField = CreateTextField(10, 10, 100, 20, panel.get());
    field = CreateTextField(160, 80, 100, 20, window.get());
    area = CreateTextArea(160, 110, 100, 60, window.get());
    ProcessToolkitEvents();
    FlushEvents();
  }

  // The key events queued so far, as "down 162 by <gadget>" lines.
  std::vector<std::string> KeyEvents() {
    std::vector<std::string> seen;
    for (const TEventRef& e : DrainIds({EVENT_KEY_DOWN, EVENT_KEY_UP}))
      seen.push_back(std::string(e->id == EVENT_KEY_DOWN ? "down " : "up ") +
                     std::to_string(e->data) + " by " + NameOf(e->source.get()));
    return seen;
  }

  std::string NameOf(const TObject* source) const {
    if (!source) return "nobody";
    if (source == canvas.get()) return "canvas";
    if (source == panel.get()) return "panel";
    if (source == panelField.get()) return "panel field";
    if (source == field.get()) return "field";
    if (source == area.get()) return "area";
    return "another";
  }

  TGadgetRef window, canvas, panel, panelField, field, area;
};

TEST_F(GuiModifierKeys, AModifierInATextEntryIsReportedDownThenUpByTheEntry) {
  const std::pair<const char*, TGadgetRef*> entries[] = {
      {"panel field", &panelField}, {"field", &field}, {"area", &area}};
  for (const auto& [name, entry] : entries) {
    (*entry)->Activate();
    ProcessToolkitEvents();
    FlushEvents();
    for (const TModifierKey& m : ModifierKeys) {
      SCOPED_TRACE(std::string(name) + ", " + m.name);
      const std::string vk = std::to_string(m.vk);
      SimulateKeyPress(entry->get(), Press(m));
      EXPECT_EQ(KeyEvents(), std::vector<std::string>{"down " + vk + " by " + name});
      SimulateKeyRelease(entry->get(), Release(m));
      EXPECT_EQ(KeyEvents(), std::vector<std::string>{"up " + vk + " by " + name});
    }
  }
}

// Ctrl+A in a field: the letter is the field's (it selects all), Ctrl is
// reported once, by the field, not again by the panel the press goes on to.
TEST_F(GuiModifierKeys, CtrlAInAFieldInsideAKeyPanelReportsOnlyCtrlByTheField) {
  panelField->SetText("12");
  panelField->Activate();
  ProcessToolkitEvents();
  FlushEvents();
  const TModifierKey& ctrl = ModifierKeys[2];
  SimulateKeyPress(panelField.get(), Press(ctrl));
  SimulateKeyPress(panelField.get(), {'A', "\x01", MODIFIER_CONTROL});
  SimulateKeyRelease(panelField.get(), {'A', "\x01", MODIFIER_CONTROL});
  SimulateKeyRelease(panelField.get(), Release(ctrl));
  SimulateTyping(panelField.get(), "40");
  EXPECT_EQ(panelField->Text(), "40");
  EXPECT_EQ(KeyEvents(),
            (std::vector<std::string>{"down 162 by panel field", "up 162 by panel field"}));
}

// Where the key goes down and where it comes up differ: the release is
// reported by the gadget that saw the press (so the canvas' logic runs), or,
// for a press nobody saw, by the gadget that has the release.
TEST_F(GuiModifierKeys, AReleaseElsewhereIsReportedByTheGadgetThatSawThePress) {
  struct TCase {
    const char* name;
    TGadgetRef* downAt;  // null: the press went to another program
    TGadgetRef* upAt;
    bool modal;  // a message box is open when the key comes up
    std::vector<std::string> expected;
  };
  const TCase cases[] = {
      {"canvas to field", &canvas, &field, false, {"down 163 by canvas", "up 163 by canvas"}},
      {"field to canvas", &field, &canvas, false, {"down 163 by field", "up 163 by field"}},
      {"panel to area", &panel, &area, false, {"down 163 by panel", "up 163 by panel"}},
      {"unseen, up in a field", nullptr, &field, false, {"up 163 by field"}},
      {"unseen, up on the canvas", nullptr, &canvas, false, {"up 163 by canvas"}},
      {"up while a box is open", &canvas, &field, true, {"down 163 by canvas", "up 163 by canvas"}},
  };
  const TModifierKey& rightCtrl = ModifierKeys[3];
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.downAt) {
      (*c.downAt)->Activate();
      SimulateKeyPress(c.downAt->get(), Press(rightCtrl));
    }
    (*c.upAt)->Activate();
    if (c.modal) ++ModalDepth;
    SimulateKeyRelease(c.upAt->get(), Release(rightCtrl));
    if (c.modal) --ModalDepth;
    EXPECT_EQ(KeyEvents(), c.expected);
    // Nothing is left held to release again.
    SimulateApplicationActive(false);
    EXPECT_TRUE(DrainIds({EVENT_KEY_UP}).empty());
    SimulateApplicationActive(true);
    FlushEvents();
  }
}

}  // namespace

// The window system's record of the held modifiers, which the program asks
// when it cannot tell from events, follows the keys down and up again, and
// a test can let go of what it left held.
TEST_F(GuiModifierKeys, TheWindowSystemSeesEachModifierLetGoAgain) {
  for (const TModifierKey& m : ModifierKeys) {
    SCOPED_TRACE(m.name);
    SimulateKeyPress(canvas.get(), Press(m));
    EXPECT_EQ(QueryKeyboardModifiers(), m.bit);
    SimulateKeyRelease(canvas.get(), Release(m));
    EXPECT_EQ(QueryKeyboardModifiers(), 0);
  }
  SimulateKeyPress(field.get(), Press(ModifierKeys[3]));
  ReleaseSimulatedInput();
  EXPECT_EQ(QueryKeyboardModifiers(), 0);
}
