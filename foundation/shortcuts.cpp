#include "foundation/shortcuts.h"

#include "foundation/input_state.h"
#include "platform/events.h"

TShortCutRef ControlKeyShortcut;
TShortCutRef ShiftKeyShortcut;
TShortCutRef AddToSelectionShortcut;
TShortCutRef SubtractFromSelectionShortcut;
TShortCutRef LassoModeShortcut;
TShortCutRef HideRulerShortcut;
TShortCutRef BrushStrokeActiveRulerShortcut;
TShortCutRef DeletePointShortcut;

namespace {

bool ControlDown() {
  return KeyDownBuffered(162) == 1 || KeyDownBuffered(163) == 1;
}

bool ShiftDown() {
  return KeyDownBuffered(160) == 1 || KeyDownBuffered(161) == 1;
}

// The key query runs only when the Ctrl rule holds, so a hit that came
// under the other rule stays for the shortcut it belongs to.
template <class Query>
int32_t UnderRule(int32_t modifier, bool control, Query query) {
  if (modifier == TShortCut::keyCONTROL) return control && query() ? 1 : 0;
  if (modifier == TShortCut::noKeyCONTROL) return !control && query() ? 1 : 0;
  return query() ? 1 : 0;
}

void MakeOnce(TShortCutRef& shortcut, int32_t code, const char* name, int32_t rule) {
  if (shortcut) return;
  shortcut = std::make_shared<TShortCut>();
  shortcut->Make(code, name, rule);
}

}  // namespace

TShortCut* TShortCut::Make(int32_t code, const std::string& name, int32_t rule) {
  keyCode = code;
  nameID = name;
  modifier = rule;
  return this;
}

void TShortCut::Set(int32_t code) {
  keyCode = code;
}

// Ctrl counts for a hit when it is held now or was when the key went down:
// a chord pressed and let go before the logic step is still Ctrl and the key.
int32_t TShortCut::IsHit() {
  const bool control = ControlDown() || (KeyHitModifiersBuffered(keyCode) & MODIFIER_CONTROL) != 0;
  return UnderRule(modifier, control, [this] { return KeyHitBuffered(keyCode) == 1; });
}

int32_t TShortCut::IsDown() {
  return UnderRule(modifier, ControlDown(), [this] { return KeyDownBuffered(keyCode) == 1; });
}

int32_t TControlKeyShortcut::IsHit() {
  return ControlDown() ? 1 : 0;
}
int32_t TControlKeyShortcut::IsDown() {
  return ControlDown() ? 1 : 0;
}
int32_t TShiftKeyShortcut::IsHit() {
  return ShiftDown() ? 1 : 0;
}
int32_t TShiftKeyShortcut::IsDown() {
  return ShiftDown() ? 1 : 0;
}

void InitToolShortcuts() {
  if (!ControlKeyShortcut) ControlKeyShortcut = std::make_shared<TControlKeyShortcut>();
  if (!ShiftKeyShortcut) ShiftKeyShortcut = std::make_shared<TShiftKeyShortcut>();
  MakeOnce(HideRulerShortcut, 72, "keyHIDE_RULER", TShortCut::noKeyCONTROL);
  MakeOnce(BrushStrokeActiveRulerShortcut, 65, "keyBRUSH_STROKE_ACTIVE_RULER",
           TShortCut::noKeyCONTROL);
  MakeOnce(LassoModeShortcut, 77, "keyLASSO_MODE", TShortCut::noKeyCONTROL);
  MakeOnce(AddToSelectionShortcut, 160, "keyADD_TO_SELECTION", TShortCut::noKeyCONTROL);
  MakeOnce(SubtractFromSelectionShortcut, 164, "keySUBTRACT_FROM_SELECTION",
           TShortCut::noKeyCONTROL);
  MakeOnce(DeletePointShortcut, 68, "keyDELETE_POINT", TShortCut::noKeyCONTROL);
}
