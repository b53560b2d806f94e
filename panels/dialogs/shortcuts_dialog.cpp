/*
 * Lays out the keyboard reference and lets the user change the letters of some shortcuts. Sections
 * describes the rows on screen, and Editables links each editable field to its global shortcut and
 * to the scope in which it must not clash. Make builds the rows from the first table;
 * UpdateGadgets and ManageEvent walk the second. An edited letter goes through SetKeyCode, which
 * asks ShortcutKeyClashes before storing it, so a change is in force at once and Ok only closes
 * the window. EditableShortcutsConsistent applies the same clash rule to all the editable
 * shortcuts together.
 */
#include "panels/dialogs/shortcuts_dialog.h"

#include "widgets/base/interface_globals.h"
#include "widgets/base/interface_windows.h"

std::shared_ptr<TGGshortcuts> GGshortcuts;

namespace {

using G = TGGshortcuts;

// One row of the reference: a fixed key text, or an editable field (with
// "Control + " before it when `control`), and what the key does.
struct TRow {
  const char* key;  // null for a field
  // A pointer to member, so the shared table needs no dialog; Make applies it to the dialog being
  // built. Null when `key` is set.
  TTextFieldBRef G::*field;
  // Only adds the "Control + " label. Whether the shortcut really needs Ctrl is decided by its own
  // modifier, so the two have to be kept in step by hand.
  bool control;
  const char* description;
};
// Needs at least one row, because Make places the next heading by the last row it laid out.
struct TSection {
  const char* heading;
  std::vector<TRow> rows;
};

TRow Key(const char* key, const char* description) {
  return {key, nullptr, false, description};
}
TRow Field(TTextFieldBRef G::*field, const char* description, bool control = false) {
  return {nullptr, field, control, description};
}

// Built on the first call and shared afterwards. A field gets its gadget only by being listed
// here; one that is only in Editables stays null and is passed over. The fixed key texts are plain
// labels, so changing one here does not change what the key does.
const std::vector<TSection>& Sections() {
  static const std::vector<TSection> sections = {
      {"Workspace navigation and elements",
       {Key("Space", "Move workspace"), Key("Numeric +", "Zoom in"), Key("Numeric -", "Zoom out"),
        Key("Control", "Reposition the selected element in the Elements window.")}},
      {"Panel and pose", {Field(&G::TFselectFromView, "Select a panel or a pose from the view.")}},
      {"Transformation",
       {Key("1", "Move"), Key("2", "Scale"), Key("3", "Rotate"), Key("4", "Modify"),
        Key("5", "Shear horizontally"), Key("6", "Shear vertically"),
        Key("Arrows", "Move 1 pixel."), Key("Shift + Arrows", "Move 10 pixels."),
        Key("Control",
            "Scale mode: scale uniformly, Bitmap layer move mode: copy transformed area."),
        Key("0", "View transformed layer area transparently.")}},
      {"Bitmap and splines layer",
       {Key("Alt", "Quick eyedropper color selector - selected color source."),
        Key("Shift + Alt", "Quick eyedropper color selector - the other color source."),
        Field(&G::TFswapColors, "Swap top and bottom color."),
        Key("[ , Arrow Left", "Decrease brush size."),
        Key("] , Arrow Right", "Increase brush size."),
        Key("Arrow Up", "Increase brush size for 5 pixels."),
        Key("Arrow Down", "Decrease brush size for 5 pixels."),
        Key("Control", "Free straight line"), Key("Shift", "Straight line mode: lock pointer."),
        Field(&G::TFmerge, "Merge layer down or apply layer mask.", true),
        Field(&G::TFclipLayer, "Clip layer to the layer below.", true)}},
      {"Bitmap layer",
       {Field(&G::TFbrush, "Brush"),
        Field(&G::TFeraser, "Eraser"),
        Field(&G::TFbucket, "Bucket"),
        Field(&G::TFgradient, "Gradient"),
        Field(&G::TFeyedropper, "Eyedropper"),
        Field(&G::TFlasso, "Lasso"),
        Field(&G::TFmagicWand, "Magic Wand"),
        Field(&G::TFquickWand, "Quick wand"),
        Field(&G::TFbrushSize, "Brush size: hold down and move pointer to change."),
        Field(&G::TFbrushRotation,
              "Brush rotation: hold down and: move pointer to change, press Home to reset."),
        Field(&G::TFbrushOpacity,
              "Brush opacity: hold down and: move pointer to change, press Home to reset."),
        Key("F5,F6,F7", "Rulers"),
        Key("F9,F10,F11", "Straight line modes"),
        Key("A", "Ruler: brush stroke the whole length"),
        Key("Control",
            "Ruler / mirror line: click on the markers to reset properties (works on some "
            "markers)"),
        Field(&G::TFhideRuler, "Ruler: hide the ruler line (3 states)"),
        Field(&G::TFbrushEditor, "Brush editor", true),
        Key("Control + F", "Color fill"),
        Key("Control + Delete", "Clear"),
        Key("Control + U", "Saturation")}},
      {"Splines layer",
       {Field(&G::TFmakeSpline, "Make spline"), Field(&G::TFmodifySpline, "Modify spline"),
        Field(&G::TFmodifySplineEditPoints, "Modify spline: edit points"),
        Field(&G::TFmodifySplineMovePoints, "Modify spline: move spline"),
        Key("D", "Modify spline: edit points: delete a point"),
        Key("Control", "Modify spline: edit points: point corner")}},
      {"Selection",
       {Key("Shift", "Add to selection"), Key("Alt", "Subtract from selection"),
        Key("M", "While selecting: shift between selection methods"),
        Key("Control + A", "Select the entire panel area."), Key("Control + D", "Deselect"),
        Key("Control + H", "Show or hide the selection line."),
        Key("Control + X,C,V", "Cut/Copy/Paste bitmap area as layer element.")}},
      {"Other",
       {Key("Escape", "Close ruler, mirror line, straight line mode; cancel layer transformation"),
        Key("Return",
            "Finish selecting, finish line in straight line mode, finish spline (double click "
            "operations)")}},
  };
  return sections;
}

}  // namespace

// Holds the addresses of the global references rather than the shortcuts themselves, so a global
// that is filled or replaced later is still seen. The users of the table therefore test each
// reference for null at the time of use. The scope must fit the lists in which the shortcut works,
// or clashes go unnoticed.
const std::vector<G::TEditable>& TGGshortcuts::Editables() {
  static const std::vector<TEditable> editables = {
      {&G::TFselectFromView, &SelectFromSceneShortcut, wePANEL_POSE},
      {&G::TFswapColors, &SwapColorsShortcut, weBITMAP_SPLINES_LAYER},
      {&G::TFmerge, &MergeShortcut, weBITMAP_SPLINES_LAYER},
      {&G::TFclipLayer, &ClipToLayerBellowShortcut, weBITMAP_SPLINES_LAYER},
      {&G::TFbrush, &SelectBrushShortcut, weBITMAP_LAYER},
      {&G::TFeraser, &SelectEraserShortcut, weBITMAP_LAYER},
      {&G::TFbucket, &SelectBucketShortcut, weBITMAP_LAYER},
      {&G::TFgradient, &SelectGradientShortcut, weBITMAP_LAYER},
      {&G::TFeyedropper, &SelectEyedropperShortcut, weBITMAP_LAYER},
      {&G::TFlasso, &SelectLassoShortcut, weBITMAP_LAYER},
      {&G::TFmagicWand, &SelectMagicWandShortcut, weBITMAP_LAYER},
      {&G::TFquickWand, &QuickWandShortcut, weBITMAP_LAYER},
      {&G::TFbrushSize, &BrushSizeShortcut, weBITMAP_LAYER},
      {&G::TFbrushRotation, &BrushRotationShortcut, weBITMAP_LAYER},
      {&G::TFbrushOpacity, &BrushOpacityShortcut, weBITMAP_LAYER},
      {&G::TFhideRuler, &HideRulerShortcut, weBITMAP_LAYER},
      {&G::TFbrushEditor, &BrushEditorShortcut, weBITMAP_LAYER},
      {&G::TFmakeSpline, &MakeSplineShortcut, weSPLINES_LAYER},
      {&G::TFmodifySpline, &ModifySplineShortcut, weSPLINES_LAYER},
      {&G::TFmodifySplineEditPoints, &EditPointsShortcut, weSPLINES_LAYER},
      {&G::TFmodifySplineMovePoints, &MoveSplineShortcut, weSPLINES_LAYER},
  };
  return editables;
}

// The pointers refer to the global lists, so they show later changes and the caller owns nothing.
// An unknown scope gives no lists, and then no key counts as a clash.
std::vector<const TShortcutList*> ShortcutScopeLists(int32_t scope) {
  // A key works wherever any of these lists is listened to at the same
  // time as its own; the selection keys stay live on a bitmap layer.
  switch (scope) {
    case G::wePANEL_POSE:
      return {&GlobalShortcuts, &PanelPoseShortcuts};
    // The splines list is left out, so one letter may serve both a bitmap tool and a splines tool.
    case G::weBITMAP_LAYER:
      return {&GlobalShortcuts, &BitmapLayerShortcuts, &BitmapAndSplinesLayerShortcuts,
              &SelectionShortcuts};
    case G::weSPLINES_LAYER:
      return {&GlobalShortcuts, &SplineslayerShortcuts, &BitmapAndSplinesLayerShortcuts};
    // Such a key works on either kind of layer, so it has to be free in the lists of both.
    case G::weBITMAP_SPLINES_LAYER:
      return {&GlobalShortcuts, &BitmapAndSplinesLayerShortcuts, &BitmapLayerShortcuts,
              &SplineslayerShortcuts, &SelectionShortcuts};
    case G::weSELECTION:
      return {&GlobalShortcuts, &SelectionShortcuts};
  }
  return {};
}

// The test is symmetric, so the order of the arguments does not matter. Rule 0 against
// noKeyCONTROL gives true, as both answer while Ctrl is up; a rule that needs Ctrl meets only its
// equal, which lets a plain letter and "Control + " the same letter live side by side.
bool CtrlRulesMeet(int32_t a, int32_t b) {
  if (a == b) return true;
  const int32_t any = 0, up = TShortCut::noKeyCONTROL;
  return (a == any && b == up) || (a == up && b == any);
}

// The key is passed apart from the shortcut so that a letter can be tried before it is stored. The
// shortcut itself is recognised by its address, since it may stand in the lists being searched; a
// copy would clash with its own original. The Ctrl rule comes from the shortcut's present
// modifier.
bool ShortcutKeyClashes(const TShortCut& shortcut, int32_t keyCode, int32_t scope) {
  for (const TShortcutList* list : ShortcutScopeLists(scope))
    for (const TShortCutRef& other : *list)
      if (other && other.get() != &shortcut && other->keyCode == keyCode &&
          CtrlRulesMeet(other->modifier, shortcut.modifier))
        return true;
  return false;
}

bool EditableShortcutsConsistent() {
  for (const G::TEditable& editable : G::Editables()) {
    const TShortCutRef& shortcut = *editable.shortcut;
    // Each shortcut is tested with the key it already has, and the first clash ends the search.
    // Missing shortcuts are passed over.
    if (shortcut && ShortcutKeyClashes(*shortcut, shortcut->keyCode, editable.scope)) return false;
  }
  return true;
}

std::shared_ptr<TGGshortcuts> TGGshortcuts::Make(int32_t x, int32_t y, int32_t width,
                                                 int32_t height, TGadget* parent) {
  auto dialog = MakeFillingGroup<TGGshortcuts>(x, y, width, height, parent);
  TGadget* panel = dialog->Group.get();
  const int32_t w = panel->ClientWidth(), h = panel->ClientHeight();
  constexpr int32_t descriptionWidth = 800;

  // The 120 left out are the margin of 10 above the frame and 110 below it for the note and the
  // button, which ends 28 above the bottom edge.
  const int32_t frameW = w - 20, frameH = h - 120;
  TGadgetRef frame = CreatePanel(10, 10, frameW, frameH, panel, PANEL_BORDER);
  // Every row fits beside the vertical bar: a content wider than the view
  // would only scroll sideways over empty space.
  dialog->ScrollPanel = CreateScrollPanel(0, 0, frame->ClientWidth(), frame->ClientHeight(),
                                          frame.get(), SCROLLPANEL_VERTICAL);
  TGadgetRef content = dialog->ScrollPanel->ScrollClient();
  // Read from the scroll client once it exists, so the width already reflects the scroll panel's
  // own layout.
  const int32_t stripWidth = content->Width();

  int32_t row = 10;
  // The place of the latest row, from which the next heading and the final content height are
  // measured. The first heading is at 10 and its four rows at 40, 65, 90 and 115, so the second
  // heading lands at 155.
  int32_t lastRow = row;
  for (const TSection& section : Sections()) {
    // The strips reach the vertical bar, however wide it is.
    TGadgetRef strip = CreatePanel(0, row, stripWidth, 20, content.get());
    AnchorLeftRightTop(strip.get());
    strip->SetColor(170, 170, 170);
    CreateLabel(section.heading, 10, 0, stripWidth - 10, 20, strip.get());
    row += 30;
    for (const TRow& line : section.rows) {
      if (line.key) {
        CreateLabel(line.key, 10, row, 120, 20, content.get(), LABEL_RIGHT);
      } else {
        if (line.control) CreateLabel("Control + ", 10, row, 80, 20, content.get(), LABEL_RIGHT);
        (*dialog).*line.field = CreateTextFieldB(100, row, 30, 20, content.get(), 0, dialog);
      }
      CreateLabel(line.description, 150, row, descriptionWidth, 20, content.get());
      lastRow = row;
      row += 25;
    }
    // Replaces the 25 already added after the last row, so that the gap before a heading is wider
    // than between rows.
    row = lastRow + 40;
  }
  // Rows are 20 high, so this leaves 20 free below the last one.
  dialog->ScrollPanel->SetScrollClientSize(stripWidth, lastRow + 40);

  TGadgetRef note = CreateLabel(
      "Please note that only letters of the English alphabet can be used. Duplicated shortcuts "
      "which interfere are not possible.",
      10, 10 + frameH + 25, frameW, 20, panel);
  if (SmallGuiFont) note->SetFont(SmallGuiFont);
  dialog->Bok = CreateButton("Ok", (w - 75) / 2, 10 + frameH + 60, 75, 22, panel, BUTTON_OK);
  dialog->Bok->extra = dialog;
  // Has to follow the loop above: before it the fields are null and would be left without their
  // letters.
  dialog->UpdateGadgets();
  return dialog;
}

int32_t TGGshortcuts::UpdateGadgets() {
  for (const TEditable& editable : Editables()) {
    const TTextFieldBRef& field = this->*editable.field;
    const TShortCutRef& shortcut = *editable.shortcut;
    // Shows the letter in force, so text that was typed but not accepted is replaced on a refresh.
    if (field && shortcut) field->SetText(KeyCodeToLetter(shortcut->keyCode));
  }
  return 0;
}

int32_t TGGshortcuts::ManageEvent(const TEventRef& event) {
  const TObjectRef source = event ? event->source : nullptr;
  if (!source) return 0;
  if (source == Bok) {
    // Nothing to store here: each accepted letter was set when its field reported it.
    WindowsManagerState.SetState(TWindowsManagerState::NORMAL);
    return 0;
  }
  for (const TEditable& editable : Editables()) {
    const TTextFieldBRef& field = this->*editable.field;
    if (field && source == field && *editable.shortcut)
      return SetKeyCode(field, *editable.shortcut, editable.scope);
  }
  return 0;
}

int32_t TGGshortcuts::SetKeyCode(const TTextFieldBRef& field, const TShortCutRef& shortcut,
                                 int32_t scope) {
  if (!field || !shortcut) return 0;
  const std::string text = field->GetText();
  // Only the first character counts, so "bx" is taken as "b"; on an empty field substr gives an
  // empty string rather than throwing.
  const int32_t key = LetterToKeyCode(text.substr(0, 1));
  // The clash test comes before Set, so a refused letter leaves the shortcut untouched. If Eraser
  // holds E, typing E for Brush brings Brush's old letter back. Two shortcuts of one scope under
  // the same Ctrl rule can therefore swap letters only by way of a third, free one.
  if (key != -1 && !ShortcutKeyClashes(*shortcut, key, scope)) shortcut->Set(key);
  const std::string shown = KeyCodeToLetter(shortcut->keyCode);
  // Covers a refused letter as well as surplus characters or a different spelling of an accepted
  // one.
  if (text != shown) field->SetText(shown);
  return 0;
}
