// The program's table of keyboard shortcuts: 54 named keys with their Ctrl
// rules, the globals the logic acting on them reads, and the six scope lists
// the Keyboard Shortcuts dialog checks a new key against. 21 of them carry a
// file key: their letters are kept in "shortcuts.txt" (app/shortcuts_file).
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "foundation/shortcuts.h"

using TShortcutList = std::list<TShortCutRef>;

extern TShortcutList GlobalShortcuts, PanelPoseShortcuts, BitmapLayerShortcuts,
    SplineslayerShortcuts, BitmapAndSplinesLayerShortcuts, SelectionShortcuts;

// The globals of the table besides the tools' own (foundation/shortcuts.h).
extern TShortCutRef ZoomInShortcut, ZoomOutShortcut, SelectFromSceneShortcut, TranslateShortcut,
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

// A shortcut whose letter the user may keep in the shortcuts file.
struct TShortcutFileEntry {
  const char* key;  // "select panel", "swap colors", ...
  TShortCutRef* shortcut;
};
// The 21 file keys in the order the file holds them.
const std::vector<TShortcutFileEntry>& ShortcutFileEntries();

// Makes the 54 shortcuts in table order: each into its scope list and its
// global, replacing what those held. The modifier objects are made when
// missing.
void MakeShortcutTable();
// Appends the shortcut to the list; returns it.
TShortCutRef AddShortcutToList(const TShortCutRef& shortcut, TShortcutList& list);

// "A".."Z" for the codes 65..90, else "".
std::string KeyCodeToLetter(int32_t keyCode);
// 65..90 for exactly one letter of either case, else -1.
int32_t LetterToKeyCode(const std::string& text);
