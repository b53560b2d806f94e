// The "Keyboard Shortcuts" dialog: a scrolled reference of every key, in which
// 21 single letters can be changed. A letter is refused when a shortcut that
// can be active at the same time already answers to it.
// Made by the application object as the content of its window; the
// window-state manager opens it. The shortcuts file reuses the clash rule.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "widgets/base/gadgets_group.h"
#include "widgets/base/shortcut_table.h"
#include "widgets/controls/text_field_b.h"

class TGGshortcuts : public TGadgetsGroup {
 public:
  // Where an editable key works; each names the lists it may clash with.
  enum : int32_t {
    wePANEL_POSE = 0,
    weBITMAP_LAYER = 1,
    weSPLINES_LAYER = 2,
    weBITMAP_SPLINES_LAYER = 3,
    weSELECTION = 4,
  };

  TTextFieldBRef TFselectFromView, TFswapColors, TFmerge, TFclipLayer, TFbrush, TFeraser, TFbucket,
      TFgradient, TFeyedropper, TFlasso, TFmagicWand, TFquickWand, TFbrushSize, TFbrushRotation,
      TFbrushOpacity, TFhideRuler, TFbrushEditor, TFmakeSpline, TFmodifySpline,
      TFmodifySplineEditPoints, TFmodifySplineMovePoints;
  TGadgetRef ScrollPanel;
  TGadgetRef Bok;

  static std::shared_ptr<TGGshortcuts> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                            TGadget* parent);
  int32_t UpdateGadgets() override;
  int32_t ManageEvent(const TEventRef& event) override;
  // Takes the field's first character as the shortcut's new letter unless
  // it is no letter or clashes within the scope; the field then shows the
  // letter in force.
  int32_t SetKeyCode(const TTextFieldBRef& field, const TShortCutRef& shortcut, int32_t scope);

  // One editable field: its shortcut's global and its scope.
  struct TEditable {
    TTextFieldBRef TGGshortcuts::*field;
    TShortCutRef* shortcut;
    int32_t scope;
  };
  static const std::vector<TEditable>& Editables();
};

extern std::shared_ptr<TGGshortcuts> GGshortcuts;

// The lists a key of that scope may clash with.
std::vector<const TShortcutList*> ShortcutScopeLists(int32_t scope);
// Two Ctrl rules clash when equal, or when one does not look at Ctrl and the
// other wants it up; a key that needs Ctrl never clashes with a bare one.
bool CtrlRulesMeet(int32_t a, int32_t b);
// True when a shortcut other than `shortcut` in the scope's lists answers to
// `keyCode` under a Ctrl rule that meets `shortcut`'s.
bool ShortcutKeyClashes(const TShortCut& shortcut, int32_t keyCode, int32_t scope);
// True when no two editable shortcuts clash with each other or with any
// fixed key in their scopes (a shortcuts file that breaks this is ignored).
bool EditableShortcutsConsistent();
