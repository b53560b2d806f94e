// TGuiMenus: the main window's menu bar. Every item carries the id of its
// command (widgets/base/commands.h); the main loop passes the id of each
// chosen item to ManageEvent, which runs the command, and closing the main
// window arrives there as Exit (110). The menu operations are registered
// here (RegisterMenuCommands): commands that open a dialog switch the window
// state; file commands only record what to do, for the logic step. An
// item's enabling is its command's: the board (no board: only New, Open,
// Open Recent, Import Image, Exit and Help) and the selected element (the
// Layer menu).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/program_identity.h"
#include "platform/gadgets.h"
#include "widgets/base/save_path.h"

class TGuiMenus {
 public:
  TGadgetRef FileMenu, Mnew, Mopen, MopenRecent, Mclose, Msave, MsaveAs, MsaveTemplate, Mimport,
      Mexport, Mexit;
  TGadgetRef EditMenu, Mundo, Mredo, MsetGrid, MpresetsManager, MbrushImagesManager,
      MposeConstructor, Msettings;
  TGadgetRef BoardMenu, MBoardSetup, MBoardTexture, MBoardResize;
  TGadgetRef PanelMenu, MpanelAutoResize, MpanelResizeToBoardSize, MpanelResizeToOuterFrame,
      MpanelResizeToInnerFrame, MpanelResizeToPanelsGuidesSize, MpanelMakeFromLayerSelection;
  TGadgetRef LayerMenu, McolorFill, Mclear, MchangeHSL, MchangeBrightness, MrasterizeSplinesLayer,
      MimportImage;
  TGadgetRef SelectMenu, SelectAll, Deselect, Inverse, Expand, Expand_1pixel, Expand_3pixels,
      Expand_5pixels, HideSelection;
  TGadgetRef ViewMenu, MzoomIn, MzoomOut, MrealSize, Mfit, MflipHorizontally, MflipVertically,
      Mrotate90, MresetRotation, MshowBoardAreasFrames, MshowBoardGuidesForPanels,
      MshowPanelsGuides, MshowPanelsOuterFrame, MshowGrid, MshowCompositionsGuides,
      MshowRuleOfThirds, MshowDiagonalMethod, MshowOther, MshowHelpersOnSelectedPanel,
      MshowPanelsNames;
  TGadgetRef HelpMenu, Mmanual, MkeyboardShortcuts, Mabout, Monline, McheckForNewVersion;

  static std::shared_ptr<TGuiMenus> Make();
  virtual ~TGuiMenus() = default;
  // The check marks from the view flags, then the enabling.
  virtual int32_t Init();
  virtual int32_t UpdateBySelectedElement();
  virtual int32_t UpdateGadgets_NoActiveBoard();
  virtual int32_t UpdateGadgets_ActiveBoard();
  // Runs the command of that id; only Exit while a dialog holds the input.
  virtual int32_t ManageEvent(int32_t command);

 private:
  void EnableBoardMenus(bool enable);
};

// The menu bar's commands, by the tags of their items ("file.new" 101 ...
// "help.check-for-updates" 804); called by the application's initialiser.
void RegisterMenuCommands();
// The Open Recent items' commands "file.open-recent-1" ... (ids
// RecentItemTag + index) for that many entries.
void RegisterOpenRecentCommands(size_t count);

extern std::shared_ptr<TGuiMenus> GuiMenus;

// The plain-text version file the update check reads; empty unless the
// build names it (then the Help menu offers the update check). The web page
// is ProductWebUrl (foundation/program_identity.h).
extern std::string UpdateCheckUrl;
// Opens a web address or an absolute file path with the desktop's handler.
extern std::function<bool(const std::string& url)> OpenUrlHook;
// The help page Help > Manual opens, relative to the program's folder
// ("doc/index_help.html").
extern std::string ManualPage;
// Reads a small text from a web address; false when it could not be read.
// FetchUpdateText by default.
extern std::function<bool(const std::string& url, std::string& text)> FetchTextHook;
// The version file through the platform's FetchText: at most 64 KiB within
// UpdateCheckTimeoutMs (10 s).
bool FetchUpdateText(const std::string& url, std::string& text);
extern int32_t UpdateCheckTimeoutMs;

// Sets the check marks of the View menu's own toggles (composition guides,
// helpers, panel names) from their flags and recomputes the snap lines; the
// toggles the toolbar shares follow its Sync...Toggle functions.
void SyncViewToggles();
// Ticks (1) or unticks (0) the item of a toggle the toolbar shares (tags 707
// to 713) and redraws the menu bar: the toolbar's TickViewMenuHook.
void TickViewMenuItem(int32_t tag, int32_t checked);

// The remote version from the version file's text: the last "full:" line's
// value without blanks.
std::string ParseRemoteVersion(const std::string& text);
