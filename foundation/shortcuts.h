// Keyboard shortcuts: a named key with a rule about the Ctrl key (examined
// or not, held or up), asked during a logic step whether it was hit or is
// held. The two modifier objects answer for Ctrl and Shift themselves. Here
// are the class and the shortcuts the tool engines and rulers read, made
// with their default keys; the shell's shortcut table replaces these
// objects with its own and its file changes their keys.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TShortCut {
 public:
  static constexpr int32_t keyCONTROL = 1;    // Ctrl must be held
  static constexpr int32_t noKeyCONTROL = 2;  // Ctrl must be up

  std::string nameID;
  int32_t keyCode = 0;  // Windows virtual-key code
  int32_t modifier = 0;

  virtual ~TShortCut() = default;
  virtual TShortCut* Make(int32_t code, const std::string& name, int32_t rule);
  virtual void Set(int32_t code);
  // The key's hit (consumed) or held state under the Ctrl rule; a hit made
  // while the rule does not hold is left for another query. For a hit, Ctrl
  // held when the key was pressed counts as held.
  virtual int32_t IsHit();
  virtual int32_t IsDown();
};

// Either Ctrl key held (162, 163); consumes nothing.
class TControlKeyShortcut : public TShortCut {
 public:
  int32_t IsHit() override;
  int32_t IsDown() override;
};

// Either Shift key held (160, 161); consumes nothing.
class TShiftKeyShortcut : public TShortCut {
 public:
  int32_t IsHit() override;
  int32_t IsDown() override;
};

using TShortCutRef = std::shared_ptr<TShortCut>;

extern TShortCutRef ControlKeyShortcut;
extern TShortCutRef ShiftKeyShortcut;
extern TShortCutRef AddToSelectionShortcut;          // left Shift, no Ctrl
extern TShortCutRef SubtractFromSelectionShortcut;   // left Alt, no Ctrl
extern TShortCutRef LassoModeShortcut;               // M, no Ctrl
extern TShortCutRef HideRulerShortcut;               // H, no Ctrl
extern TShortCutRef BrushStrokeActiveRulerShortcut;  // A, no Ctrl
extern TShortCutRef DeletePointShortcut;             // D, no Ctrl: deletes spline points

// Makes those of the shortcuts above that do not exist yet. Run by
// InitFoundationModule.
void InitToolShortcuts();
