#include "foundation/shortcuts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/foundation_module.h"
#include "foundation/input_state.h"
#include "platform/events.h"

namespace {

class Shortcuts : public ::testing::Test {
 protected:
  void SetUp() override {
    InitFoundationModule();
    SetKeyboardModifiersQuery(nullptr);
    FlushKeysBuffered();
  }
  void TearDown() override {
    SetKeyboardModifiersQuery(nullptr);
    FlushKeysBuffered();
  }
};

}  // namespace

TEST_F(Shortcuts, TheToolShortcutsHaveTheirDefaultKeys) {
  struct TRow {
    const TShortCutRef& shortcut;
    int32_t key;
    const char* name;
  } rows[] = {
      {AddToSelectionShortcut, 160, "keyADD_TO_SELECTION"},
      {SubtractFromSelectionShortcut, 164, "keySUBTRACT_FROM_SELECTION"},
      {LassoModeShortcut, 77, "keyLASSO_MODE"},
      {HideRulerShortcut, 72, "keyHIDE_RULER"},
      {BrushStrokeActiveRulerShortcut, 65, "keyBRUSH_STROKE_ACTIVE_RULER"},
  };
  for (const TRow& row : rows) {
    ASSERT_TRUE(row.shortcut) << row.name;
    EXPECT_EQ(row.shortcut->keyCode, row.key) << row.name;
    EXPECT_EQ(row.shortcut->nameID, row.name);
    EXPECT_EQ(row.shortcut->modifier, TShortCut::noKeyCONTROL) << row.name;
  }
}

TEST_F(Shortcuts, TheCtrlRuleDecidesAndLeavesAHitOfTheOtherRulePending) {
  TShortCut withCtrl, withoutCtrl, any;
  withCtrl.Make(69, "keyMERGE", TShortCut::keyCONTROL);
  withoutCtrl.Make(69, "keySELECT_ERASER", TShortCut::noKeyCONTROL);
  any.Make(69, "keyANY", 0);
  InputKeyDown(69);  // E without Ctrl
  EXPECT_EQ(withCtrl.IsHit(), 0);
  EXPECT_EQ(withCtrl.IsDown(), 0);
  InputKeyDown(162);  // Ctrl comes later in the same step
  EXPECT_EQ(withoutCtrl.IsDown(), 0);
  EXPECT_EQ(withCtrl.IsHit(), 1);  // the earlier press was left for it
  EXPECT_EQ(withCtrl.IsHit(), 0);  // and is consumed now
  EXPECT_EQ(any.IsDown(), 1);
  InputKeyUp(162);
  InputKeyDown(69);
  EXPECT_EQ(withoutCtrl.IsHit(), 1);
  withoutCtrl.Set(70);
  EXPECT_EQ(withoutCtrl.keyCode, 70);
  EXPECT_EQ(withoutCtrl.modifier, TShortCut::noKeyCONTROL);
}

// A chord pressed and let go before the logic step reads it (a quick
// chord, a busy program) is Ctrl and the key: Ctrl counts as it was when the
// key went down. Asked in the dispatch's order: the rule without Ctrl first.
TEST_F(Shortcuts, ACtrlChordLetGoBeforeTheStepStillCountsAsOne) {
  TShortCut withCtrl, withoutCtrl;
  withCtrl.Make(69, "keyMERGE", TShortCut::keyCONTROL);
  withoutCtrl.Make(69, "keySELECT_ERASER", TShortCut::noKeyCONTROL);
  struct TCase {
    const char* name;
    std::vector<int32_t> keys;  // positive: down; negative: up
    bool chord;
  } cases[] = {
      {"E let go first", {162, 69, -69, -162}, true},
      {"Ctrl let go first", {162, 69, -162, -69}, true},
      {"right Ctrl", {163, 69, -69, -163}, true},
      {"held through the step", {162, 69}, true},
      {"E alone", {69, -69}, false},
      {"Ctrl tapped before E", {162, -162, 69, -69}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int32_t key : c.keys) {
      if (key > 0)
        InputKeyDown(key);
      else
        InputKeyUp(-key);
    }
    EXPECT_EQ(withoutCtrl.IsHit(), c.chord ? 0 : 1);
    EXPECT_EQ(withCtrl.IsHit(), c.chord ? 1 : 0);
    EXPECT_EQ(KeyHitBuffered(69), 0);  // consumed by the one it belongs to
    FlushKeysBuffered();
  }
}

TEST_F(Shortcuts, ModifierObjectsAnswerForEitherSideAndConsumeNothing) {
  EXPECT_EQ(ControlKeyShortcut->IsDown(), 0);
  InputKeyDown(163);
  InputKeyDown(161);
  for (int step = 0; step < 2; step++) {
    EXPECT_EQ(ControlKeyShortcut->IsHit(), 1);
    EXPECT_EQ(ShiftKeyShortcut->IsHit(), 1);
  }
  EXPECT_EQ(KeyHitBuffered(163), 1);
}

TEST_F(Shortcuts, FlushKeepsTheModifiersTheWindowSystemStillHolds) {
  struct TCase {
    std::vector<int32_t> down;
    int32_t held;
    std::vector<int32_t> after;
  } cases[] = {
      {{162, 65}, MODIFIER_CONTROL, {162}},
      {{163}, MODIFIER_CONTROL, {163}},                     // the side it was down on
      {{}, MODIFIER_CONTROL | MODIFIER_SHIFT, {162, 160}},  // unknown side: the left one
      {{161, 164}, MODIFIER_SHIFT, {161}},                  // Alt was let go meanwhile
      {{162}, 0, {}},
  };
  for (const TCase& c : cases) {
    for (int32_t key : c.down) InputKeyDown(key);
    SetKeyboardModifiersQuery([&] { return c.held; });
    FlushKeysBuffered();
    std::vector<int32_t> down;
    for (int32_t key = 0; key < 256; key++)
      if (KeyDownBuffered(key)) down.push_back(key);
    std::vector<int32_t> want = c.after;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(down, want) << c.held;
    EXPECT_EQ(AnyKeyHitBuffered(), 0);
    SetKeyboardModifiersQuery([] { return 0; });
    FlushKeysBuffered();
  }
}
