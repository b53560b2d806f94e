// The Keyboard Shortcuts window: a typed letter is taken unless a shortcut
// that can be active at the same time answers to it under a Ctrl rule that
// meets; anything else reverts to the letter in force.
#include "panels/dialogs/shortcuts_dialog.h"

#include "panels/dialogs_test_setup.h"

namespace {

class ShortcutsDialog : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    MakeShortcutTable();
    TGadget* w = MakeWindow("Keyboard Shortcuts", 800, 800);
    dialog = TGGshortcuts::Make(0, 0, 800, 800, w);
    dialog->UpdateGadgets();
  }
  void TearDown() override {
    MakeShortcutTable();
    DialogsTest::TearDown();
  }
  // Types into the field and leaves it, as the user would.
  void Type(const TTextFieldBRef& field, const std::string& text) {
    TGadget* gadget = field->textfield.get();
    SimulateFocusIn(gadget);
    gadget->SelectAll();
    SimulateTyping(gadget, text);
    SimulateFocusOut(gadget);
    Pump();
  }
  std::shared_ptr<TGGshortcuts> dialog;
};

TEST_F(ShortcutsDialog, ALetterIsTakenOnlyWithoutAClash) {
  using G = TGGshortcuts;
  struct TCase {
    const char* what;
    TTextFieldBRef G::*field;
    TShortCutRef* shortcut;
    const char* typed;
    const char* shown;
  };
  // Applied in order: each row starts from the letters the rows above left.
  const TCase cases[] = {
      {"the eraser has E", &G::TFbrush, &SelectBrushShortcut, "e", "B"},
      {"B is not in the splines lists", &G::TFmakeSpline, &MakeSplineShortcut, "B", "B"},
      {"the brush's B is active beside swap", &G::TFswapColors, &SwapColorsShortcut, "B", "X"},
      {"swap's X is active beside the brush", &G::TFbrush, &SelectBrushShortcut, "X", "B"},
      {"two letters count as the first", &G::TFlasso, &SelectLassoShortcut, "ab", "L"},
      {"a ruler key needs no Ctrl", &G::TFlasso, &SelectLassoShortcut, "a", "L"},
      {"a free letter in lower case", &G::TFlasso, &SelectLassoShortcut, "k", "K"},
      {"a digit reverts", &G::TFlasso, &SelectLassoShortcut, "7", "K"},
      {"Ctrl+Z does not meet a bare Z", &G::TFbrush, &SelectBrushShortcut, "z", "Z"},
      {"Ctrl+S does not meet a bare S", &G::TFselectFromView, &SelectFromSceneShortcut, "T", "T"},
      {"S back into select from scene", &G::TFselectFromView, &SelectFromSceneShortcut, "s", "S"},
      {"Ctrl+E beside merge's Ctrl+E", &G::TFbrushEditor, &BrushEditorShortcut, "E", "B"},
  };
  for (const TCase& c : cases) {
    Type((*dialog).*c.field, c.typed);
    EXPECT_EQ(((*dialog).*c.field)->GetText(), c.shown) << c.what;
    EXPECT_EQ(KeyCodeToLetter((*c.shortcut)->keyCode), c.shown) << c.what;
  }
  EXPECT_TRUE(EditableShortcutsConsistent());
}

TEST_F(ShortcutsDialog, CtrlRulesMeetWhenOneKeyCouldFireBoth) {
  const int32_t any = 0, ctrl = TShortCut::keyCONTROL, up = TShortCut::noKeyCONTROL;
  const struct {
    int32_t a, b;
    bool meet;
  } cases[] = {
      {any, any, true}, {any, up, true}, {ctrl, ctrl, true}, {any, ctrl, false}, {up, ctrl, false},
  };
  // Each pair answers the same whichever of the two is asked about.
  for (const auto& c : cases) {
    EXPECT_EQ(CtrlRulesMeet(c.a, c.b), c.meet) << c.a << " " << c.b;
    EXPECT_EQ(CtrlRulesMeet(c.b, c.a), c.meet) << c.b << " " << c.a;
  }
  // Two editable letters of one scope made to clash are caught.
  SelectLassoShortcut->Set('B');
  EXPECT_FALSE(EditableShortcutsConsistent());
}

TEST_F(ShortcutsDialog, ACtrlFreeKeyAndABareOnlyKeyClashEitherWayRound) {
  // The quick eye dropper answers with Ctrl up or down; moved onto K it is
  // live beside the lasso, which wants Ctrl up.
  QuickEyeDropperShortcut->Set('K');
  Type(dialog->TFlasso, "k");
  EXPECT_EQ(dialog->TFlasso->GetText(), "L");
  EXPECT_EQ(KeyCodeToLetter(SelectLassoShortcut->keyCode), "L");
  // The other way round: select from scene answers with Ctrl up or down,
  // here against a Ctrl-up K of its own scope.
  auto bareK = std::make_shared<TShortCut>();
  bareK->Make('K', "keyBARE_K", TShortCut::noKeyCONTROL);
  AddShortcutToList(bareK, PanelPoseShortcuts);
  Type(dialog->TFselectFromView, "k");
  EXPECT_EQ(dialog->TFselectFromView->GetText(), "S");
  EXPECT_EQ(KeyCodeToLetter(SelectFromSceneShortcut->keyCode), "S");
}

TEST_F(ShortcutsDialog, OkClosesAndTheContentHoldsEveryRow) {
  EXPECT_EQ(dialog->Editables().size(), 21u);
  for (const auto& editable : TGGshortcuts::Editables())
    EXPECT_EQ(((*dialog).*editable.field)->GetText(),
              KeyCodeToLetter((*editable.shortcut)->keyCode));
  TGadgetRef content = dialog->ScrollPanel->ScrollClient();
  EXPECT_GT(content->Height(), 1500);
  WindowsManagerState.state = TWindowsManagerState::DEFINE_SHORTCUTS;
  SimulateClick(dialog->Bok.get());
  Pump();
  EXPECT_EQ(WindowsManagerState.state, TWindowsManagerState::NORMAL);
}

// The reference scrolls up and down only: every row fits beside the
// vertical bar, and the heading strips (the panels at the left edge) reach
// it.
TEST_F(ShortcutsDialog, OnlyTheRowsScrollAndTheStripsReachTheBar) {
  window->Show();
  Pump();
  TGadget* scroll = dialog->ScrollPanel.get();
  TGadgetRef content = scroll->ScrollClient();
  EXPECT_TRUE(ScrollBarShown(scroll, SLIDER_VERTICAL));
  EXPECT_FALSE(ScrollBarShown(scroll, SLIDER_HORIZONTAL));
  scroll->ScrollTo(1000, 0);
  EXPECT_EQ(scroll->ScrollX(), 0);
  EXPECT_LT(content->Width(), scroll->Width());
  int32_t strips = 0;
  for (const TGadgetRef& kid : content->kids) {
    if (kid->kind != GADGET_PANEL || kid->X() != 0) continue;
    strips++;
    EXPECT_EQ(kid->Width(), content->Width());
  }
  EXPECT_EQ(strips, 8);
}

}  // namespace
