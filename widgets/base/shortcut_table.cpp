/*
 * Builds the program's shortcuts from one constant table, whose rows give a key code, a Ctrl rule
 * and the places the new object goes to. The globals defined here are null until MakeShortcutTable
 * has run, so it must come before any code that reads them. A list and a global named in the same
 * row share one object, so a key changed through the global is changed in the list as well. The
 * two letter functions at the end convert between key codes and the text a user sees or types.
 */
#include "widgets/base/shortcut_table.h"

#include <memory>

TShortcutList GlobalShortcuts, PanelPoseShortcuts, BitmapLayerShortcuts, SplineslayerShortcuts,
    BitmapAndSplinesLayerShortcuts, SelectionShortcuts;

// The table also fills globals that are not defined here, such as HideRulerShortcut and
// LassoModeShortcut; those belong to the tools.
TShortCutRef ZoomInShortcut, ZoomOutShortcut, SelectFromSceneShortcut, TranslateShortcut,
    ScaleShortcut, RotateShortcut, PointerShortcut, ShearXShortcut, ShearYShortcut,
    SwapColorsShortcut, MergeShortcut, ClipToLayerBellowShortcut, QuickEyeDropperShortcut,
    BrushSizeUp1Shortcut, BrushSizeDown1Shortcut, BrushSizeUp5Shortcut, BrushSizeDown5Shortcut,
    SelectBrushShortcut, SelectEraserShortcut, SelectBucketShortcut, SelectGradientShortcut,
    SelectEyedropperShortcut, SelectLassoShortcut, SelectMagicWandShortcut, QuickWandShortcut,
    BrushSizeShortcut, BrushRotationShortcut, BrushOpacityShortcut, ColorFillShortcut,
    DeleteShortcut, CopyBitmapAreaAsLayerShortcut, CutBitmapAreaAsLayerShortcut,
    PasteBitmapAreaAsLayerShortcut, BrushEditorShortcut, MakeSplineShortcut, ModifySplineShortcut,
    EditPointsShortcut, MoveSplineShortcut, SelectAllShortcut, DeselectShortcut,
    ShowSelectionToggleShortcut;

namespace {

// The Ctrl rules let one letter serve two shortcuts: 'E' without Ctrl is keySELECT_ERASER and with
// Ctrl keyMERGE. A row with Any makes no demand on Ctrl, so it leaves no room for such a pair.
constexpr int32_t Any = 0;
constexpr int32_t Ctrl = TShortCut::keyCONTROL;
constexpr int32_t NoCtrl = TShortCut::noKeyCONTROL;

// The last two fields are addresses of the variables, not their values, so the table can stay
// constant while MakeShortcutTable fills what they point to. A row with both null would make a
// shortcut that is dropped at once.
struct TShortcutRow {
  const char* nameID;
  int32_t keyCode;
  int32_t modifier;
  TShortcutList* list;   // null: in no scope list
  TShortCutRef* global;  // null: list only
};

// A code may stand in several rows as long as the list or the Ctrl rule differs: 'M' is
// keyMOVE_SPLINE in the splines list and keyLASSO_MODE in the selection list. The order of the
// rows is also the order inside each list. Letters are written as characters because their key
// codes equal the upper-case ASCII codes.
const TShortcutRow ShortcutRows[] = {
    {"keyZOOM_IN", 107, Any, nullptr, &ZoomInShortcut},
    {"keyZOOM_OUT", 109, Any, nullptr, &ZoomOutShortcut},
    {"keySELECT_FROM_SCENE", 'S', Any, &PanelPoseShortcuts, &SelectFromSceneShortcut},
    {"keyTRANSLATE", '1', Any, nullptr, &TranslateShortcut},
    {"keySCALE", '2', Any, nullptr, &ScaleShortcut},
    {"keyROTATE", '3', Any, nullptr, &RotateShortcut},
    {"keyPOINTER", '4', Any, nullptr, &PointerShortcut},
    {"keySHEAR_X", '5', Any, nullptr, &ShearXShortcut},
    {"keySHEAR_Y", '6', Any, nullptr, &ShearYShortcut},
    {"keySWAP_COLORS", 'X', NoCtrl, &BitmapAndSplinesLayerShortcuts, &SwapColorsShortcut},
    {"keyMERGE", 'E', Ctrl, &BitmapAndSplinesLayerShortcuts, &MergeShortcut},
    {"keyCLIP_TO_LAYER_BELLOW", 'G', Ctrl, &BitmapAndSplinesLayerShortcuts,
     &ClipToLayerBellowShortcut},
    {"keyQUICK_EYE_DROPPER", 164, Any, &BitmapAndSplinesLayerShortcuts, &QuickEyeDropperShortcut},
    {"keyBRUSH_SIZE_UP_1", 39, Any, &BitmapAndSplinesLayerShortcuts, &BrushSizeUp1Shortcut},
    {"keyBRUSH_SIZE_DOWN_1", 37, Any, &BitmapAndSplinesLayerShortcuts, &BrushSizeDown1Shortcut},
    {"keyBRUSH_SIZE_UP_5", 38, Any, &BitmapAndSplinesLayerShortcuts, &BrushSizeUp5Shortcut},
    {"keyBRUSH_SIZE_DOWN_5", 40, Any, &BitmapAndSplinesLayerShortcuts, &BrushSizeDown5Shortcut},
    {"keySELECT_BRUSH", 'B', NoCtrl, &BitmapLayerShortcuts, &SelectBrushShortcut},
    {"keySELECT_ERASER", 'E', NoCtrl, &BitmapLayerShortcuts, &SelectEraserShortcut},
    {"keySELECT_BUCKET", 'F', NoCtrl, &BitmapLayerShortcuts, &SelectBucketShortcut},
    {"keySELECT_GRADIENT", 'G', NoCtrl, &BitmapLayerShortcuts, &SelectGradientShortcut},
    {"keySELECT_EYEDROPPER", 'U', NoCtrl, &BitmapLayerShortcuts, &SelectEyedropperShortcut},
    {"keySELECT_LASSO", 'L', NoCtrl, &BitmapLayerShortcuts, &SelectLassoShortcut},
    {"keySELECT_MAGIC_WAND", 'W', NoCtrl, &BitmapLayerShortcuts, &SelectMagicWandShortcut},
    {"keyQUICK_WAND", 'Q', NoCtrl, &BitmapLayerShortcuts, &QuickWandShortcut},
    {"keyBRUSH_SIZE", 'S', NoCtrl, &BitmapLayerShortcuts, &BrushSizeShortcut},
    {"keyBRUSH_ROTATION", 'R', NoCtrl, &BitmapLayerShortcuts, &BrushRotationShortcut},
    {"keyBRUSH_OPACITY", 'O', NoCtrl, &BitmapLayerShortcuts, &BrushOpacityShortcut},
    {"keyHIDE_RULER", 'H', NoCtrl, &BitmapLayerShortcuts, &HideRulerShortcut},
    {"keyCOLOR_FILL", 'F', Ctrl, &BitmapLayerShortcuts, &ColorFillShortcut},
    {"keyDELETE", 46, Ctrl, &BitmapLayerShortcuts, &DeleteShortcut},
    {"keyCOPY_BITMAP_AREA_AS_LAYER", 'C', Ctrl, &BitmapLayerShortcuts,
     &CopyBitmapAreaAsLayerShortcut},
    {"keyCUT_BITMAP_AREA_AS_LAYER", 'X', Ctrl, &BitmapLayerShortcuts,
     &CutBitmapAreaAsLayerShortcut},
    {"keyPASTE_BITMAP_AREA_AS_LAYER", 'V', Ctrl, &BitmapLayerShortcuts,
     &PasteBitmapAreaAsLayerShortcut},
    {"keyBRUSH_EDITOR", 'B', Ctrl, &BitmapLayerShortcuts, &BrushEditorShortcut},
    {"keyBRUSH_STROKE_ACTIVE_RULER", 'A', NoCtrl, &BitmapLayerShortcuts,
     &BrushStrokeActiveRulerShortcut},
    {"keyMAKE_SPLINE", 'B', NoCtrl, &SplineslayerShortcuts, &MakeSplineShortcut},
    {"keyMODIFY_SPLINE", 'V', NoCtrl, &SplineslayerShortcuts, &ModifySplineShortcut},
    {"keyEDIT_POINTS", 'N', NoCtrl, &SplineslayerShortcuts, &EditPointsShortcut},
    {"keyMOVE_SPLINE", 'M', NoCtrl, &SplineslayerShortcuts, &MoveSplineShortcut},
    {"keyDELETE_POINT", 'D', NoCtrl, &SplineslayerShortcuts, &DeletePointShortcut},
    {"keyLASSO_MODE", 'M', NoCtrl, &SelectionShortcuts, &LassoModeShortcut},
    {"keyADD_TO_SELECTION", 160, NoCtrl, &SelectionShortcuts, &AddToSelectionShortcut},
    {"keySUBTRACT_FROM_SELECTION", 164, NoCtrl, &SelectionShortcuts,
     &SubtractFromSelectionShortcut},
    {"keySELECT_ALL", 'A', Ctrl, &GlobalShortcuts, &SelectAllShortcut},
    {"keyDESELECT", 'D', Ctrl, &GlobalShortcuts, &DeselectShortcut},
    {"keySHOW_SELECTION_TOGGLE", 'H', Ctrl, &GlobalShortcuts, &ShowSelectionToggleShortcut},
    {"keyNEW_FILE", 'N', Ctrl, &GlobalShortcuts, nullptr},
    {"keyOPEN_FILE", 'O', Ctrl, &GlobalShortcuts, nullptr},
    {"keyCLOSE_FILE", 'W', Ctrl, &GlobalShortcuts, nullptr},
    {"keySAVE_FILE", 'S', Ctrl, &GlobalShortcuts, nullptr},
    {"keyUNDO", 'Z', Ctrl, &GlobalShortcuts, nullptr},
    {"keyREDO", 'Y', Ctrl, &GlobalShortcuts, nullptr},
    {"keySATURATION", 'U', Ctrl, &BitmapLayerShortcuts, nullptr},
};

}  // namespace

// Built at the first call and kept for the rest of the run. An entry points at the global, not at
// the shortcut, so it still reaches the current object after the table was made again; before the
// first MakeShortcutTable that global may be null.
const std::vector<TShortcutFileEntry>& ShortcutFileEntries() {
  static const std::vector<TShortcutFileEntry> entries = {
      {"select panel", &SelectFromSceneShortcut},
      {"swap colors", &SwapColorsShortcut},
      {"merge", &MergeShortcut},
      {"clip", &ClipToLayerBellowShortcut},
      {"brush", &SelectBrushShortcut},
      {"eraser", &SelectEraserShortcut},
      {"bucket", &SelectBucketShortcut},
      {"gradient", &SelectGradientShortcut},
      {"eyedropper", &SelectEyedropperShortcut},
      {"lasso", &SelectLassoShortcut},
      {"magic wand", &SelectMagicWandShortcut},
      {"quick wand", &QuickWandShortcut},
      {"brush size", &BrushSizeShortcut},
      {"brush rotation", &BrushRotationShortcut},
      {"brush opacity", &BrushOpacityShortcut},
      {"hide ruler", &HideRulerShortcut},
      {"make spline", &MakeSplineShortcut},
      {"modify spline", &ModifySplineShortcut},
      {"edit points", &EditPointsShortcut},
      {"move spline", &MoveSplineShortcut},
      {"brush editor", &BrushEditorShortcut},
  };
  return entries;
}

// The list and the caller end up sharing one object, not two copies.
TShortCutRef AddShortcutToList(const TShortCutRef& shortcut, TShortcutList& list) {
  list.push_back(shortcut);
  return shortcut;
}

// Each run makes new objects with the keys of the table. A reference copied earlier keeps the old
// object, and letters the user chose are gone, so they have to be applied again afterwards.
void MakeShortcutTable() {
  // The two modifier objects are kept when they exist, so references to them stay good over a
  // second run.
  if (!ControlKeyShortcut) ControlKeyShortcut = std::make_shared<TControlKeyShortcut>();
  if (!ShiftKeyShortcut) ShiftKeyShortcut = std::make_shared<TShiftKeyShortcut>();
  // Without emptying the lists a second run would hold every shortcut twice. Shortcuts that other
  // code appended with AddShortcutToList go too.
  for (TShortcutList* list :
       {&GlobalShortcuts, &PanelPoseShortcuts, &BitmapLayerShortcuts, &SplineslayerShortcuts,
        &BitmapAndSplinesLayerShortcuts, &SelectionShortcuts})
    list->clear();
  for (const TShortcutRow& row : ShortcutRows) {
    auto shortcut = std::make_shared<TShortCut>();
    shortcut->Make(row.keyCode, row.nameID, row.modifier);
    // keyUNDO goes only into its list, keyZOOM_IN only into its global and keyMERGE into both.
    if (row.list) AddShortcutToList(shortcut, *row.list);
    if (row.global) *row.global = shortcut;
  }
}

// Code 83 gives "S", while 107, the code of keyZOOM_IN, gives "", so an empty result means the key
// has no letter to show.
std::string KeyCodeToLetter(int32_t keyCode) {
  if (keyCode < 'A' || keyCode > 'Z') return {};
  return std::string(1, static_cast<char>(keyCode));
}

int32_t LetterToKeyCode(const std::string& text) {
  // Empty text fails here, and so does a letter outside ASCII, which takes more than one byte in
  // UTF-8.
  if (text.size() != 1) return -1;
  const char c = text[0];
  // Both cases give the upper-case code the table uses: 's' is 115 - 97 + 65 = 83, the same as
  // 'S'.
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if (c >= 'A' && c <= 'Z') return c;
  return -1;
}
