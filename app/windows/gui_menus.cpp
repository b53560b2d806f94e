/*
 * Builds the main menu from a table and registers the commands behind it, tied together by number:
 * a menu item's tag is the id of its command. A chosen item arrives in ManageEvent, which passes
 * it to RunCommand unless a dialog is open. File commands mostly do no loading or saving
 * themselves; they leave a path or a flag in shared globals for later handling. View flags are
 * shared with the toolbar, so after a flag changes a sync step must bring the check marks back in
 * line.
 */
#include "app/windows/gui_menus.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "app/application/shortcut_dispatch.h"
#include "app/files/board_activation.h"
#include "app/files/file_manager.h"
#include "app/files/pending_file_operations.h"
#include "app/files/recent_files.h"
#include "app/startup/start_program.h"
#include "app/startup/start_up_defaults.h"
#include "app/windows/windows_manager.h"
#include "brushes/painting_colors.h"
#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/records/panel_transform_shape_record.h"
#include "document/records/undo_manager.h"
#include "document/selection.h"
#include "document/snap_system.h"
#include "document/view_state.h"
#include "foundation/foundation_hooks.h"
#include "foundation/paths.h"
#include "panels/dialogs/board_setup.h"
#include "platform/dialog_responder.h"
#include "platform/fetch_text.h"
#include "platform/files.h"
#include "platform/gui_requesters.h"
#include "platform/menus.h"
#include "platform/system.h"
#include "tools/bitmap_transform_engine.h"
#include "vector/splines/splines_layer.h"
#include "widgets/base/commands.h"
#include "widgets/base/interface_globals.h"
#include "widgets/base/interface_windows.h"
#include "widgets/toolbar/toolbar.h"

std::shared_ptr<TGuiMenus> GuiMenus;

#ifndef QUILLORA_UPDATE_URL
#define QUILLORA_UPDATE_URL ""
#endif
// SetStartUpDefaults looks at this string to decide whether the update check is enabled, so it
// must be set before that call to have an effect there.
std::string UpdateCheckUrl = QUILLORA_UPDATE_URL;
// Web pages and the help page are both opened through this hook, so replacing it redirects them
// together.
std::function<bool(const std::string&)> OpenUrlHook = OpenDesktopUrl;
std::string ManualPage = "doc/index_help.html";
int32_t UpdateCheckTimeoutMs = 10000;
std::function<bool(const std::string&, std::string&)> FetchTextHook = FetchUpdateText;

// On failure text keeps what it held before, so the caller must look at the result and not at the
// text.
bool FetchUpdateText(const std::string& url, std::string& text) {
  std::optional<std::string> fetched = FetchText(url, UpdateCheckTimeoutMs, 64 * 1024);
  if (!fetched) return false;
  text = std::move(*fetched);
  return true;
}

namespace {

constexpr int32_t Ctrl = MODIFIER_CONTROL;

// One row of the menu table: its depth (0 a menu on the bar, 1 an item of
// the last menu, 2 an item of the last submenu), label, tag, hot key and the
// field that keeps it.
struct TMenuRow {
  int32_t depth;
  const char* label;
  // Also the id of the command the item runs. Separators and the menus on the bar use 0.
  int32_t tag;
  int32_t hotKey;
  int32_t modifier;
  // Null for separators, which nothing needs to reach later.
  TGadgetRef TGuiMenus::*field;
};

// Order carries the structure: a row hangs under the nearest earlier row one level up, so 402 to
// 405 belong to 401 because they follow it. A new item needs a command of the same id in
// RegisterMenuCommands; the submenu headings 103, 401, 604, 714 and 717 have none, as they only
// open.
const TMenuRow MenuRows[] = {
    {0, "&File", 0, 0, 0, &TGuiMenus::FileMenu},
    {1, "&New...", 101, 'N', Ctrl, &TGuiMenus::Mnew},
    {1, "&Open...", 102, 'O', Ctrl, &TGuiMenus::Mopen},
    {1, "Open &Recent", 103, 0, 0, &TGuiMenus::MopenRecent},
    {1, "", 0, 0, 0, nullptr},
    {1, "&Close", 104, 'W', Ctrl, &TGuiMenus::Mclose},
    {1, "&Save", 105, 'S', Ctrl, &TGuiMenus::Msave},
    {1, "&Save As...", 106, 0, 0, &TGuiMenus::MsaveAs},
    {1, "SaveTemplate...", 107, 0, 0, &TGuiMenus::MsaveTemplate},
    {1, "", 0, 0, 0, nullptr},
    {1, "Impor&t Image...", 108, 0, 0, &TGuiMenus::Mimport},
    {1, "Expo&rt Image...", 109, 0, 0, &TGuiMenus::Mexport},
    {1, "", 0, 0, 0, nullptr},
    {1, "E&xit", 110, 115, Ctrl, &TGuiMenus::Mexit},
    {0, "&Edit", 0, 0, 0, &TGuiMenus::EditMenu},
    {1, "&Undo", 201, 'Z', Ctrl, &TGuiMenus::Mundo},
    {1, "&Redo", 202, 'Y', Ctrl, &TGuiMenus::Mredo},
    {1, "", 0, 0, 0, nullptr},
    {1, "Set Grid...", 203, 0, 0, &TGuiMenus::MsetGrid},
    {1, "Presets &Manager...", 204, 0, 0, &TGuiMenus::MpresetsManager},
    {1, "&Brush Images Manager...", 205, 0, 0, &TGuiMenus::MbrushImagesManager},
    {1, "Pose Constructor...", 206, 0, 0, &TGuiMenus::MposeConstructor},
    {1, "", 0, 0, 0, nullptr},
    {1, "&Settings...", 207, 0, 0, &TGuiMenus::Msettings},
    {0, "&Board", 0, 0, 0, &TGuiMenus::BoardMenu},
    {1, "&Setup...", 301, 0, 0, &TGuiMenus::MBoardSetup},
    {1, "Set &Texture...", 302, 0, 0, &TGuiMenus::MBoardTexture},
    {1, "&Resize...", 303, 0, 0, &TGuiMenus::MBoardResize},
    {0, "P&anel", 0, 0, 0, &TGuiMenus::PanelMenu},
    {1, "&Resize To", 401, 0, 0, &TGuiMenus::MpanelAutoResize},
    {2, "Board Size", 402, 0, 0, &TGuiMenus::MpanelResizeToBoardSize},
    {2, "Page Size", 403, 0, 0, &TGuiMenus::MpanelResizeToOuterFrame},
    {2, "Safe Size", 404, 0, 0, &TGuiMenus::MpanelResizeToInnerFrame},
    {2, "Panel Guides Size", 405, 0, 0, &TGuiMenus::MpanelResizeToPanelsGuidesSize},
    {1, "", 0, 0, 0, nullptr},
    {1, "&Make From Layer Selection", 406, 0, 0, &TGuiMenus::MpanelMakeFromLayerSelection},
    {0, "&Layer", 0, 0, 0, &TGuiMenus::LayerMenu},
    {1, "&Fill", 501, 'F', Ctrl, &TGuiMenus::McolorFill},
    {1, "&Clear", 502, 46, Ctrl, &TGuiMenus::Mclear},
    {1, "", 0, 0, 0, nullptr},
    {1, "&Hue/Saturation...", 505, 'U', Ctrl, &TGuiMenus::MchangeHSL},
    {1, "&Brightness/Contrast...", 506, 0, 0, &TGuiMenus::MchangeBrightness},
    {1, "", 0, 0, 0, nullptr},
    {1, "&Rasterize Splines Layer", 507, 0, 0, &TGuiMenus::MrasterizeSplinesLayer},
    {1, "", 0, 0, 0, nullptr},
    {1, "&Import Image...", 509, 0, 0, &TGuiMenus::MimportImage},
    {0, "&Select", 0, 0, 0, &TGuiMenus::SelectMenu},
    {1, "&All", 601, 'A', Ctrl, &TGuiMenus::SelectAll},
    {1, "&Deselect", 602, 'D', Ctrl, &TGuiMenus::Deselect},
    {1, "&Inverse", 603, 0, 0, &TGuiMenus::Inverse},
    {1, "&Expand", 604, 0, 0, &TGuiMenus::Expand},
    {2, "&1 pixel", 605, 0, 0, &TGuiMenus::Expand_1pixel},
    {2, "&3 pixels", 606, 0, 0, &TGuiMenus::Expand_3pixels},
    {2, "&5 pixels", 607, 0, 0, &TGuiMenus::Expand_5pixels},
    {1, "", 0, 0, 0, nullptr},
    {1, "&Hide/Show", 608, 'H', Ctrl, &TGuiMenus::HideSelection},
    {0, "&View", 0, 0, 0, &TGuiMenus::ViewMenu},
    {1, "Zoom &In", 701, 107, 0, &TGuiMenus::MzoomIn},
    {1, "Zoom &Out", 702, 109, 0, &TGuiMenus::MzoomOut},
    {1, "&Real Size", 703, 0, 0, &TGuiMenus::MrealSize},
    {1, "Zoom to &Fit", 704, 0, 0, &TGuiMenus::Mfit},
    {1, "Rotate 90\u00b0", 705, 0, 0, &TGuiMenus::Mrotate90},
    {1, "Reset Rotation", 706, 0, 0, &TGuiMenus::MresetRotation},
    {1, "Flip Horizontally", 707, 0, 0, &TGuiMenus::MflipHorizontally},
    {1, "Flip Vertically", 708, 0, 0, &TGuiMenus::MflipVertically},
    {1, "", 0, 0, 0, nullptr},
    {1, "Show Board &Areas Frames", 709, 0, 0, &TGuiMenus::MshowBoardAreasFrames},
    {1, "Show &Board Guides For Panels", 710, 0, 0, &TGuiMenus::MshowBoardGuidesForPanels},
    {1, "Show &Panels Guides", 711, 0, 0, &TGuiMenus::MshowPanelsGuides},
    {1, "Show &Panels Outer Frame", 712, 0, 0, &TGuiMenus::MshowPanelsOuterFrame},
    {1, "Show Gri&d", 713, 0, 0, &TGuiMenus::MshowGrid},
    {1, "Show &Composition Guides", 714, 0, 0, &TGuiMenus::MshowCompositionsGuides},
    {2, "Rule Of Thirds", 715, 0, 0, &TGuiMenus::MshowRuleOfThirds},
    {2, "Diagonal Method", 716, 0, 0, &TGuiMenus::MshowDiagonalMethod},
    {1, "", 0, 0, 0, nullptr},
    {1, "&Show", 717, 0, 0, &TGuiMenus::MshowOther},
    {2, "Helpers always", 718, 0, 0, &TGuiMenus::MshowHelpersOnSelectedPanel},
    {2, "Panels Names", 719, 0, 0, &TGuiMenus::MshowPanelsNames},
    {0, "&Help", 0, 0, 0, &TGuiMenus::HelpMenu},
    {1, "Qu&illora Help...", 801, 112, 0, &TGuiMenus::Mmanual},
    {1, "&Keyboard Shortcuts...", 802, 0, 0, &TGuiMenus::MkeyboardShortcuts},
    {1, "", 0, 0, 0, nullptr},
    {1, "&About...", 803, 0, 0, &TGuiMenus::Mabout},
    {1, "", 0, 0, 0, nullptr},
    {1, "Q&uillora Online...", 805, 0, 0, &TGuiMenus::Monline},
    {1, "&Check for Updates", 804, 0, 0, &TGuiMenus::McheckForNewVersion},
};

// A check mark that follows an int flag.
struct TToggle {
  int32_t* flag;
  TGadgetRef TGuiMenus::*item;
};

// Only exactly 1 ticks the item; other values clear it. A null item is skipped, so a removed menu
// entry does no harm.
void SetCheck(const TGadgetRef& item, int32_t on) {
  if (!item) return;
  if (on == 1)
    CheckMenu(item.get());
  else
    UncheckMenu(item.get());
}

void RedrawMenuBar() {
  if (MainWindow) UpdateWindowMenu(MainWindow.get());
}

void SetEnabled(const TGadgetRef& item, bool enable) {
  if (!item) return;
  if (enable)
    item->Enable();
  else
    item->Disable();
}

std::string NativeFilter() {
  return std::string("Quillora file:") + NativeFileExtension;
}

std::string BoardName() {
  return ActiveBoard ? ActiveBoard->name : std::string();
}

// The stored folder ends in a slash, and the requesters for opening and importing start from it.
void RememberFolder(const std::string& path) {
  lastAccessedDirectory = EnsureTrailingSlash(ExtractFolder(path));
}

// The save requester for a board file; the folder is remembered.
std::string RequestBoardPath(const std::string& startPath) {
  // Returns an empty string when no path was chosen; the remembered folder then stays as it was.
  const std::string path = RequestSavePath("Quillora file", NativeFileExtension, startPath);
  if (!path.empty()) RememberFolder(path);
  return path;
}

// The zoom and hide commands share one gate with their shortcuts: a key
// press that reaches both acts once.
bool ShortcutGateOpen() {
  // The gap must be more than 100 ms: after an accepted press at 5000, one at 5100 is refused and
  // one at 5101 passes. A refused press does not move LastShortcutTime, so a held key still acts
  // repeatedly instead of being blocked for as long as it repeats.
  const auto now = static_cast<int32_t>(Millisecs());
  if (now - LastShortcutTime <= 100) return false;
  LastShortcutTime = now;
  return true;
}

void Zoom(int32_t (TBoard::*zoom)()) {
  // The board is tested first, so a press without a board does not use up the gate.
  if (!ActiveBoard || !ShortcutGateOpen()) return;
  (ActiveBoard.get()->*zoom)();
  if (GGToolbar) GGToolbar->UpdateGadgets();
}

// Rotation is kept in degrees and counts downward. Repeated use of the rotate command gives 0,
// -90, -180, -270 and then 0 again, because -360 is below the -359 limit tested there. The
// toolbar's display and the board's composite tiles are refreshed after the new value is stored,
// since they are to show it.
void SetViewRotation(int32_t rotation) {
  ViewRotation = rotation;
  if (GGToolbar && GGToolbar->GGview) GGToolbar->GGview->ShowRotation();
  if (ActiveBoard) ActiveBoard->UpdateCompositeTilesOnTransformCamera(1);
}

void Flip(int32_t& flag) {
  // Works only while the flag is 0 or 1; a flag holding 2 would become -1 and never read as on.
  flag = 1 - flag;
}

// The layer Fill and Clear work on: the selected bitmap layer or mask.
TBaseBitmapLayer* FillTarget() {
  if (!SelectedElement) return nullptr;
  if (SelectedElement == ActiveBitmapLayer) return ActiveBitmapLayer.get();
  // The mask is converted to the layer base class first, so that both sides are pointers to the
  // same kind of object.
  if (ActiveMask && SelectedElement.get() == static_cast<TLayerElement*>(ActiveMask.get()))
    return ActiveMask.get();
  return nullptr;
}

// Stricter than BitmapSelected: the layer must also hold colour pixels. The two colour dialogs
// test this before they open.
bool RgbaLayerSelected() {
  return SelectedElement && SelectedElement == ActiveBitmapLayer &&
         ActiveBitmapLayer->format == PF_RGBA8888;
}

// The View menu's check marks the toolbar shares (its sync functions keep
// them), then those of the menu alone.
const TToggle ToolbarToggles[] = {
    {&ViewFlippedHorizontally, &TGuiMenus::MflipHorizontally},
    {&ViewFlippedVertically, &TGuiMenus::MflipVertically},
    {&ShowBoardAreasFrames, &TGuiMenus::MshowBoardAreasFrames},
    {&ShowBoardGuidesForPanels, &TGuiMenus::MshowBoardGuidesForPanels},
    {&ShowPanelsGuides, &TGuiMenus::MshowPanelsGuides},
    {&ShowPanelsOuterFrame, &TGuiMenus::MshowPanelsOuterFrame},
    {&ShowGrid, &TGuiMenus::MshowGrid}};
// These are refreshed together by SyncViewToggles, while those above are ticked one at a time
// through TickViewMenuItem. A flag moved from one list to the other needs its command changed to
// match.
const TToggle MenuToggles[] = {{&ShowRuleOfThirds, &TGuiMenus::MshowRuleOfThirds},
                               {&ShowDiagonalMethod, &TGuiMenus::MshowDiagonalMethod},
                               {&ShowHelpersAlways, &TGuiMenus::MshowHelpersOnSelectedPanel},
                               {&ShowPanelsNames, &TGuiMenus::MshowPanelsNames}};

// The View menu's check marks from their flags.
void SetViewChecks(TGuiMenus& menus) {
  for (const TToggle& toggle : ToolbarToggles) SetCheck(menus.*toggle.item, *toggle.flag);
  for (const TToggle& toggle : MenuToggles) SetCheck(menus.*toggle.item, *toggle.flag);
}

}  // namespace

// Creates the menu items in table order and stores each in its field. The main window must exist,
// and UpdateCheckEnabled and ProductWebUrl must already be set, as they are looked at once here to
// drop or disable items. Check marks and enabling by board come later, from Init.
std::shared_ptr<TGuiMenus> TGuiMenus::Make() {
  auto menus = std::make_shared<TGuiMenus>();
  TGadgetRef bar = WindowMenu(MainWindow.get());
  // Indexed by depth: the bar, the last menu and the last submenu heading.
  TGadgetRef parents[3] = {bar, nullptr, nullptr};
  for (const TMenuRow& row : MenuRows) {
    TGadgetRef item =
        CreateMenu(row.label, row.tag, parents[row.depth].get(), row.hotKey, row.modifier);
    if (row.field) (*menus).*row.field = item;
    // Each item becomes the possible parent for the next level, replacing the one before. After
    // "&Resize To" at depth 1, parents[2] is that item, so "Board Size" at depth 2 goes under it.
    // Depth 2 is the deepest level and needs no slot.
    if (row.depth < 2) parents[row.depth + 1] = item;
  }
  // Without the product's addresses there is nothing to visit or ask.
  if (UpdateCheckEnabled != 1) {
    // The table creates the item regardless, so it is taken out afterwards; clearing the field
    // drops the reference to the freed item.
    menus->McheckForNewVersion->Free();
    menus->McheckForNewVersion = nullptr;
  }
  if (ProductWebUrl.empty()) menus->Monline->Disable();
  RedrawMenuBar();
  return menus;
}

// The order matters: with a board open the first step enables the whole Layer menu, and the
// selected element must be looked at afterwards to narrow it. The other way round, the menu would
// come back on for an element it does not apply to.
int32_t TGuiMenus::Init() {
  SetViewChecks(*this);
  if (ActiveBoard)
    UpdateGadgets_ActiveBoard();
  else
    UpdateGadgets_NoActiveBoard();
  if (SelectedElement) UpdateBySelectedElement();
  RedrawMenuBar();
  return 0;
}

// The five File items ignore the argument and ask their commands, which test ActiveBoard.
// ActiveBoard must therefore be set or cleared before this is called, or these items would
// disagree with the menus switched by the argument.
void TGuiMenus::EnableBoardMenus(bool enable) {
  for (const TGadgetRef& item : {Mclose, Msave, MsaveAs, MsaveTemplate, Mexport})
    if (item) SetEnabled(item, CommandEnabled(MenuTag(item.get())));
  for (const TGadgetRef& menu : {EditMenu, BoardMenu, PanelMenu, LayerMenu, SelectMenu, ViewMenu})
    SetEnabled(menu, enable);
  RedrawMenuBar();
}

int32_t TGuiMenus::UpdateGadgets_NoActiveBoard() {
  EnableBoardMenus(false);
  return 0;
}

int32_t TGuiMenus::UpdateGadgets_ActiveBoard() {
  EnableBoardMenus(true);
  return 0;
}

// Decides the Layer menu from the selected element being the active bitmap layer, mask or splines
// layer. The items inside take their state from the same rules their commands were registered
// with, so the rules are written once, in RegisterMenuCommands.
int32_t TGuiMenus::UpdateBySelectedElement() {
  const bool mask = ActiveMask && SelectedElement &&
                    SelectedElement.get() == static_cast<TLayerElement*>(ActiveMask.get());
  const bool bitmap = SelectedElement && SelectedElement == ActiveBitmapLayer;
  const bool splines = SelectedElement && SelectedElement == ActiveSplinesLayer;
  // With another element selected the whole menu goes; its items keep
  // their last state.
  SetEnabled(LayerMenu, bitmap || mask || splines);
  if (bitmap || mask || splines)
    for (const TGadgetRef& item :
         {McolorFill, Mclear, MchangeHSL, MchangeBrightness, MrasterizeSplinesLayer, MimportImage})
      if (item) SetEnabled(item, CommandEnabled(MenuTag(item.get())));
  RedrawMenuBar();
  return 0;
}

// Takes the value of the line whose key is exactly "full", with spaces and carriage returns
// dropped. "full: 2.1\r\nbeta: 3" gives "2.1". Lines with no colon or another key are passed over,
// the last "full" line wins, and text without one gives an empty string.
std::string ParseRemoteVersion(const std::string& text) {
  std::string version;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line may lack a newline; taking the text's end then moves start past it, which ends
    // the loop.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    const size_t colon = line.find(':');
    if (colon == std::string::npos || line.compare(0, colon, "full") != 0) continue;
    version.clear();
    for (char c : line.substr(colon + 1))
      if (c != ' ' && c != '\r') version += c;
  }
  return version;
}

int32_t TGuiMenus::ManageEvent(int32_t command) {
  // Hot keys reach the menus while a dialog holds the input; only the main
  // window's own commands count then, and Exit.
  if (WindowsManager && WindowsManager->state != TWindowsManager::NORMAL && command != 110)
    return 0;
  RunCommand(command);
  return 0;
}

namespace {

constexpr const char* LoadQuestion =
    "The current image has been changed! Do you want to save it before loading a new one?";
constexpr const char* CloseQuestion =
    "The current image has been changed! Do you want to save it before closing?";

// The save-first question of a command that drops the board; false when
// the command must not go on. Yes records the save and sets the flag.
bool SaveFirst(const char* question, int32_t& continuation) {
  // An unchanged board, or none at all, needs no question and the command goes on at once.
  if (!ActiveBoard || BoardModified != 1) return true;
  const int32_t answer = Proceed(question);
  if (answer == ANSWER_NO) return true;
  // Answers other than yes and no cancel the command and leave the flag untouched.
  if (answer != ANSWER_YES) return false;
  std::string target = ActiveBoard->path;
  if (target.empty()) target = RequestBoardPath(ProposedSavePath(BoardName()));
  // Leaving the save requester without a path cancels as well, so the changes are not lost by
  // going on.
  if (target.empty()) return false;
  SavePath = target;
  continuation = 1;
  // False after a yes too: the command must wait for the save, and the flag is what tells this
  // case from a cancel.
  return false;
}

// Fits the active panel to the board, page, safe area or guide cell, chosen by command id. Sizes
// are taken from the board parameters unscaled, while positions are scaled and added to the
// board's own corner. With the board at x = 100, a scale of 0.5 and a trim offset of 20, the
// page's left edge is at 110.
void ResizeActivePanel(int32_t command) {
  auto* panel = dynamic_cast<TPicturePanel*>(ActivePanel.get());
  if (!panel || !ActiveBoard || !ActiveBoard->PP) return;
  const TBoardParameters& pp = *ActiveBoard->PP;
  const double s = ActiveBoard->scale;
  const double bx = ActiveBoard->x, by = ActiveBoard->y;
  // The size and, unless it keeps its place, where the resized panel's
  // corner goes: the move is measured once the panel has its new size
  // (resizing keeps its centre).
  double width = 0, height = 0, xTarget = 0, yTarget = 0;
  bool move = true;
  switch (command) {
    case 402:
      width = pp.width;
      height = pp.height;
      xTarget = bx;
      yTarget = by;
      break;
    case 403:
      width = pp.wTrimArea;
      height = pp.hTrimArea;
      xTarget = bx + pp.xTrimArea * s;
      yTarget = by + pp.yTrimArea * s;
      break;
    case 404:
      width = pp.wSafeArea;
      height = pp.hSafeArea;
      xTarget = bx + (pp.xTrimArea + pp.xSafeArea) * s;
      yTarget = by + (pp.yTrimArea + pp.ySafeArea) * s;
      break;
    // Reached by 405. The count test also keeps the divisions below from dividing by zero.
    default:
      // A layout without guides gives nothing to fit.
      if (pp.nPanelsHorizontal < 1 || pp.nPanelsVertical < 1) return;
      // One cell of the guide layout: the safe width less the gaps between panels, shared equally.
      // A safe width of 1000 with 3 panels and gaps of 20 gives (1000 - 40) / 3 = 320. The cast
      // comes before the division so that the fraction is kept.
      width = static_cast<double>(pp.wSafeArea -
                                  pp.panelsSpacingHorizontal * (pp.nPanelsHorizontal - 1)) /
              pp.nPanelsHorizontal;
      height =
          static_cast<double>(pp.hSafeArea - pp.panelsSpacingVertical * (pp.nPanelsVertical - 1)) /
          pp.nPanelsVertical;
      move = false;
      break;
  }
  PointerShapeCallback(3);
  // Called before Resize and Translate, while the panel still has its old shape.
  SetUndoPanelTransformShape(panel);
  panel->Resize(width, height, 1);
  // Truncated toward zero, past the rounding noise of the resize (79.99999
  // is 80).
  const auto whole = [](double d) { return static_cast<int32_t>(d + (d < 0 ? -1e-6 : 1e-6)); };
  if (move) panel->Translate(whole(xTarget - panel->x), whole(yTarget - panel->y));
  PointerShapeCallback(0);
}

void ImportImageIntoLayer() {
  // Only a layers group with colour pixels can take an image.
  if (!ActiveLayersGroup || ActiveLayersGroup->format != PF_RGBA8888) return;
  // While the transform engine still holds a pixmap, a new image is not started on top of it.
  if (BitmapTransformEngine && BitmapTransformEngine->PixmapIN) return;
  const std::string path = RequestFile("Load Image", "Image File:png,jpg,tga,bmp", false, "");
  // In any letter case, as the requester lists them.
  std::string extension = ExtractExtension(path);
  // The cast to unsigned char is required: tolower is undefined for negative values, which a plain
  // char can hold for letters outside ASCII.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (path.empty() || (extension != "png" && extension != "jpg" && extension != "jpeg" &&
                       extension != "tga" && extension != "bmp"))
    return;
  // Must be set before the command runs, since RunCommand has no argument to carry the path.
  DroppedImagePath = path;
  RunCommand("toolbox.bitmap.move");
}

void CheckForUpdates() {
  std::string text;
  // An empty address counts as a failed check and is never passed to the hook.
  if (UpdateCheckUrl.empty() || !FetchTextHook(UpdateCheckUrl, text)) {
    if (Confirm("Online checking error! Would you like to visit the Quillora web site to manualy "
                "check if there is an updated version available?"))
      OpenUrlHook(ProductWebUrl);
    return;
  }
  const std::string remote = ParseRemoteVersion(text);
  // The comparison is plain text equality. ParseRemoteVersion has dropped spaces and carriage
  // returns, so ApplicationVersion must contain none for the two to match.
  if (remote == ApplicationVersion) {
    Notify("There is no new updates!");
  } else if (remote.empty()) {
    Notify("Version parse error!");
  } else if (Confirm("A new version of Quillora is available. Would you like to visit the "
                     "Quillora web site to download it?")) {
    OpenUrlHook(ProductWebUrl);
  }
}

// The help page beside the program. Without it, or without a program that
// shows it, the user learns where it should be instead of seeing nothing.
void OpenManual() {
  // A plain file path, not a web address; a replacement for OpenUrlHook must accept both.
  const std::string path = EnsureTrailingSlash(ExecutableFolder()) + ManualPage;
  if (!OpenUrlHook(path)) Notify("The help page could not be opened:\n" + path);
}

void NewBoard() {
  if (!SaveFirst("The current image has been changed! Do you want to save it before making a "
                 "new one?",
                 NewBoardAfterSave))
    return;
  // The dialog is prepared before it is shown. The 1 belongs to making a new board; the
  // board.setup command passes 0 for the open one.
  GGBoardSetup->Init(1);
  WindowsManager->SetState(TWindowsManager::BOARD_SETUP);
}

void OpenBoardFile() {
  // After a yes this returns before the file requester; OpenAfterSave is then the record that an
  // open was wanted.
  if (!SaveFirst(LoadQuestion, OpenAfterSave)) return;
  const std::string path =
      RequestFile("Open",
                  NativeFilter() + ";Quillora template file:" + TemplateFileExtension +
                      ";All supported files:" + NativeFileExtension + "," + TemplateFileExtension,
                  false, lastAccessedDirectory);
  if (path.empty()) return;
  // Only the path is recorded here, nothing is read yet.
  LoadPath = path;
  RememberFolder(path);
}

void OpenRecentFile(size_t index) {
  // The index was fixed when the command was registered, and the list may have become shorter
  // since, for example through RemovePath below.
  if (!RecentFiles || index >= RecentFiles->paths.size()) return;
  // A copy, because RemovePath is given this path while it takes the entry out of the list.
  const std::string path = RecentFiles->paths[index];
  if (FileType(path) != FILETYPE_FILE) {
    Notify("File can not be opened!");
    RecentFiles->RemovePath(path);
    return;
  }
  // Both branches record the path: either no save is needed, or the save goes first and the open
  // follows it. Unlike OpenBoardFile, the file is already known, so it is stored now. After a
  // cancel the flag is not set by SaveFirst and LoadPath is left alone.
  if (SaveFirst(LoadQuestion, OpenAfterSave))
    LoadPath = path;
  else if (OpenAfterSave == 1)
    LoadPath = path;
}

void SaveBoard() {
  // The board is used without a test, as the command's BoardRow wrapper has made sure there is
  // one. A board never saved has no path and goes through the requester; cancelling that leaves
  // SavePath empty.
  SavePath = ActiveBoard->path;
  if (SavePath.empty()) SavePath = RequestBoardPath(ProposedSavePath(BoardName()));
}

void SaveBoardAs() {
  const std::string start =
      ActiveBoard->path.empty() ? ProposedSavePath(BoardName()) : ActiveBoard->path;
  const std::string path = RequestBoardPath(start);
  // Assigned only after a choice, so a cancel leaves SavePath as it was.
  if (!path.empty()) SavePath = path;
}

void SaveTemplate() {
  // The board's extension is stripped from the proposed name, as the template gets its own.
  const std::string start =
      ActiveBoard->path.empty() ? ProposedSavePath(BoardName()) : StripExtension(ActiveBoard->path);
  const std::string path = RequestSavePath("Quillora template file", TemplateFileExtension, start);
  if (path.empty()) return;
  SavePath = path;
  RememberFolder(path);
}

void ImportImageAsPanel() {
  // Asks before the requester opens, in the same way as OpenBoardFile; after a yes,
  // ImportAfterSave is set and no file is chosen here.
  if (!SaveFirst(LoadQuestion, ImportAfterSave)) return;
  const std::string path =
      RequestFile("Import Image As Panel", ImageImportFilter, false, lastAccessedDirectory);
  if (path.empty()) return;
  ImportPath = path;
  RememberFolder(path);
}

// Fill (true) or Clear of the selected bitmap layer or mask.
void FillLayer(bool fill) {
  TBaseBitmapLayer* layer = FillTarget();
  if (!layer) return;
  // InitFillArea must come before the change and FinishFillArea after it, for filling and clearing
  // alike.
  layer->InitFillArea(fill ? 3 : 4, PrimaryColor);
  if (fill)
    layer->ColorFill(1);
  else
    layer->Clear(1);
  layer->FinishFillArea(1);
}

void RasterizeSplinesLayer() {
  // The cast gives null without an active splines layer, and the second test refuses one that is
  // active but not selected.
  if (auto* layer = dynamic_cast<TSplinesLayer*>(ActiveSplinesLayer.get());
      layer && SelectedElement == ActiveSplinesLayer)
    layer->Rasterize();
}

void SetState(int32_t state) {
  WindowsManager->SetState(state);
}

void FlipView(int32_t& flag, float& mirror, int32_t (*sync)()) {
  // The flag and the mirror factor must change together: 1 goes with -1, and 0 with 1. The sync
  // function runs last so that it shows the new state.
  Flip(flag);
  mirror = flag == 1 ? -1.0f : 1.0f;
  sync();
}

// A flag the toolbar shares: its sync function ticks the menu item too.
void FlipShared(int32_t& flag, int32_t (*sync)()) {
  Flip(flag);
  sync();
}

void FlipShown(int32_t& flag) {
  Flip(flag);
  // Refreshes the marks of the whole MenuToggles list, so the flag must be listed there to show a
  // change.
  SyncViewToggles();
}

bool BitmapOrMaskSelected() {
  return FillTarget() != nullptr;
}

bool BitmapSelected() {
  return SelectedElement && SelectedElement == ActiveBitmapLayer;
}

bool SplinesSelected() {
  return SelectedElement && SelectedElement == ActiveSplinesLayer;
}

// A row that needs a board: without one it shows disabled and does
// nothing; `also` narrows the enabling further (the Layer menu's rules).
TCommand BoardRow(int32_t id, std::string name, std::function<void()> run,
                  std::function<bool()> also = {}) {
  // The condition in `also` affects only the enabled state, not the run: a shortcut can still call
  // run when the menu item is greyed. Commands that depend on the selection therefore test it
  // again themselves, as FillLayer does with FillTarget.
  TCommand command;
  command.id = id;
  command.name = std::move(name);
  command.run = [run = std::move(run)] {
    if (ActiveBoard) run();
  };
  // An empty function must not be called, so a missing `also` is tested first and counts as true.
  command.enabled = [also = std::move(also)] { return ActiveBoard && (!also || also()); };
  return command;
}

// For commands that also work without a board: run is called unguarded, so it must not rely on
// ActiveBoard unless it tests it.
TCommand Row(int32_t id, std::string name, std::function<void()> run,
             std::function<bool()> enabled = {}) {
  TCommand command;
  command.id = id;
  command.name = std::move(name);
  command.run = std::move(run);
  command.enabled = std::move(enabled);
  return command;
}

}  // namespace

// Registers a command for each menu item that does something. The ids must equal the tags in
// MenuRows, and the 402 to 405 rows pass their own id on to ResizeActivePanel, which chooses by
// it.
void RegisterMenuCommands() {
  const TCommand rows[] = {
      Row(101, "file.new", NewBoard),
      Row(102, "file.open", OpenBoardFile),
      BoardRow(104, "file.close",
               [] {
                 // Closes at once when nothing needs saving or the answer was no. After a yes only
                 // CloseAfterSave is set, since closing here would drop the board before it is
                 // written.
                 if (SaveFirst(CloseQuestion, CloseAfterSave)) CloseActiveBoard();
               }),
      BoardRow(105, "file.save", SaveBoard),
      BoardRow(106, "file.save-as", SaveBoardAs),
      BoardRow(107, "file.save-template", SaveTemplate),
      Row(108, "file.import", ImportImageAsPanel),
      BoardRow(109, "file.export", [] { SetState(TWindowsManager::EXPORT); }),
      Row(110, "file.exit",
          [] {
            // Only requests the end of the program. After a yes to saving, QuitAfterSave is set
            // instead and the quit waits for the save.
            if (!ActiveBoard || SaveFirst(CloseQuestion, QuitAfterSave)) QuitRequested = 1;
          }),
      BoardRow(201, "edit.undo", [] { UndoManager->Undo(); }),
      BoardRow(202, "edit.redo", [] { UndoManager->Redo(); }),
      BoardRow(203, "edit.set-grid", [] { SetState(TWindowsManager::GRID_SETUP); }),
      Row(204, "edit.presets-manager", [] { SetState(TWindowsManager::PRESETS_MANAGER); }),
      Row(205, "edit.brush-images-manager", [] { SetState(TWindowsManager::BRUSH_MANAGER); }),
      Row(206, "edit.pose-constructor", [] { SetState(TWindowsManager::POSE_CONSTRUCTOR); }),
      BoardRow(207, "edit.settings", [] { SetState(TWindowsManager::SETTINGS); }),
      BoardRow(301, "board.setup",
               [] {
                 // 0 is passed for the board already open, where NewBoard passes 1.
                 GGBoardSetup->Init(0);
                 SetState(TWindowsManager::BOARD_SETUP);
               }),
      BoardRow(302, "board.texture", [] { SetState(TWindowsManager::BOARD_TEXTURE); }),
      BoardRow(303, "board.resize", [] { SetState(TWindowsManager::RESIZE_BOARD); }),
      BoardRow(402, "panel.resize-to-board", [] { ResizeActivePanel(402); }),
      BoardRow(403, "panel.resize-to-page", [] { ResizeActivePanel(403); }),
      BoardRow(404, "panel.resize-to-safe-area", [] { ResizeActivePanel(404); }),
      BoardRow(405, "panel.resize-to-guides", [] { ResizeActivePanel(405); }),
      BoardRow(406, "panel.from-layer-selection",
               [] { ActiveBoard->MakePanelFromLayerSelection(); }),
      BoardRow(
          501, "layer.fill", [] { FillLayer(true); }, BitmapOrMaskSelected),
      BoardRow(
          502, "layer.clear", [] { FillLayer(false); }, BitmapOrMaskSelected),
      BoardRow(
          505, "layer.hue-saturation",
          [] {
            // The menu item is enabled for a bitmap layer of either format, so the pixel format is
            // checked here and another format does nothing.
            if (RgbaLayerSelected()) SetState(TWindowsManager::CHANGE_HSL);
          },
          BitmapSelected),
      BoardRow(
          506, "layer.brightness-contrast",
          [] {
            if (RgbaLayerSelected()) SetState(TWindowsManager::CHANGE_BRIGHTNESS);
          },
          BitmapSelected),
      BoardRow(507, "layer.rasterize-splines", RasterizeSplinesLayer, SplinesSelected),
      BoardRow(509, "layer.import-image", ImportImageIntoLayer,
               [] { return BitmapSelected() || SplinesSelected(); }),
      BoardRow(601, "select.all",
               [] {
                 // A board can be open with no active panel, in which case there is no area to
                 // select.
                 if (ActivePanel) Selection->SelectAllBitmapArea(ActivePanel.get());
               }),
      BoardRow(602, "select.deselect", [] { Selection->Set(nullptr, 0, 0, nullptr, 0, 1); }),
      BoardRow(603, "select.inverse", [] { Selection->Inverse(); }),
      BoardRow(605, "select.expand-1", [] { Selection->Expand(1); }),
      BoardRow(606, "select.expand-3", [] { Selection->Expand(3); }),
      BoardRow(607, "select.expand-5", [] { Selection->Expand(5); }),
      BoardRow(608, "select.hide-show",
               [] {
                 // Uses the same gate as zooming: a second toggle from the same key press would
                 // put the line straight back.
                 if (ShortcutGateOpen()) ShowSelectionLine = 1 - ShowSelectionLine;
               }),
      BoardRow(701, "view.zoom-in", [] { Zoom(&TBoard::ZoomIn); }),
      BoardRow(702, "view.zoom-out", [] { Zoom(&TBoard::ZoomOut); }),
      BoardRow(703, "view.real-size", [] { Zoom(&TBoard::ZoomRealSize); }),
      BoardRow(704, "view.fit", [] { Zoom(&TBoard::ZoomFit); }),
      BoardRow(705, "view.rotate-90",
               [] { SetViewRotation(ViewRotation - 90 < -359 ? 0 : ViewRotation - 90); }),
      BoardRow(706, "view.reset-rotation", [] { SetViewRotation(0); }),
      BoardRow(
          707, "view.flip-horizontally",
          [] { FlipView(ViewFlippedHorizontally, ViewMirrorFactorX, SyncFlipHorizontallyToggle); }),
      BoardRow(
          708, "view.flip-vertically",
          [] { FlipView(ViewFlippedVertically, ViewMirrorFactorY, SyncFlipVerticallyToggle); }),
      BoardRow(709, "view.board-areas-frames",
               [] { FlipShared(ShowBoardAreasFrames, SyncBoardAreasFramesToggle); }),
      BoardRow(710, "view.board-guides-for-panels",
               [] { FlipShared(ShowBoardGuidesForPanels, SyncBoardGuidesForPanelsToggle); }),
      BoardRow(711, "view.panels-guides",
               [] { FlipShared(ShowPanelsGuides, SyncPanelsGuidesToggle); }),
      BoardRow(712, "view.panels-outer-frame",
               [] { FlipShared(ShowPanelsOuterFrame, SyncPanelsOuterFrameToggle); }),
      BoardRow(713, "view.grid", [] { FlipShared(ShowGrid, SyncGridToggle); }),
      BoardRow(715, "view.rule-of-thirds", [] { FlipShown(ShowRuleOfThirds); }),
      BoardRow(716, "view.diagonal-method", [] { FlipShown(ShowDiagonalMethod); }),
      BoardRow(718, "view.helpers-always", [] { FlipShown(ShowHelpersAlways); }),
      BoardRow(719, "view.panels-names", [] { FlipShown(ShowPanelsNames); }),
      Row(801, "help.manual", OpenManual),
      Row(802, "help.keyboard-shortcuts", [] { SetState(TWindowsManager::DEFINE_SHORTCUTS); }),
      Row(803, "help.about", [] { SetState(TWindowsManager::ABOUT); }),
      Row(
          805, "help.online",
          [] {
            if (!ProductWebUrl.empty()) OpenUrlHook(ProductWebUrl);
          },
          [] { return !ProductWebUrl.empty(); }),
      Row(
          804, "help.check-for-updates",
          [] {
            // Tested again because the command stays registered even when Make has removed its
            // menu item.
            if (UpdateCheckEnabled == 1) CheckForUpdates();
          },
          [] { return UpdateCheckEnabled == 1; }),
  };
  for (const TCommand& row : rows) RegisterCommand(row);
}

void RegisterOpenRecentCommands(size_t count) {
  // Ids count from RecentItemTag and names from 1, so index 0 is "file.open-recent-1". The index
  // is captured by value, as the loop variable is gone when the command runs. The list is looked
  // up at that moment, so an entry beyond its present end shows disabled and does nothing.
  for (size_t i = 0; i < count; i++)
    RegisterCommand(Row(
        RecentItemTag + static_cast<int32_t>(i), "file.open-recent-" + std::to_string(i + 1),
        [i] { OpenRecentFile(i); }, [i] { return RecentFiles && i < RecentFiles->paths.size(); }));
}

void SyncViewToggles() {
  // Without a menu nothing below happens, the snap line update included.
  if (!GuiMenus) return;
  for (const TToggle& toggle : MenuToggles) SetCheck((*GuiMenus).*toggle.item, *toggle.flag);
  // Runs for each of these flags, after the flag has changed, so the snap lines are worked out
  // from the new state.
  if (SnapSystem) SnapSystem->UpdateSnapLines();
  RedrawMenuBar();
}

// Lets code outside the menu tick an item by its tag. Only items in ToolbarToggles are searched;
// another tag changes no mark. The given value is shown as it is, not read from the flag, so the
// caller must pass the flag's current value.
void TickViewMenuItem(int32_t tag, int32_t checked) {
  if (!GuiMenus) return;
  for (const TToggle& toggle : ToolbarToggles) {
    const TGadgetRef& item = (*GuiMenus).*toggle.item;
    if (item && MenuTag(item.get()) == tag) SetCheck(item, checked);
  }
  RedrawMenuBar();
}
