// The command table: every menu item's command shows enabled exactly when
// its item's rule says (the board, the selected element), carries its
// item's tag, and every registered command runs by name with and without a
// board.
#include "widgets/base/commands.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/files/board_activation.h"
#include "app/files/pending_file_operations.h"
#include "app/files/recent_files.h"
#include "app/startup/start_up_defaults.h"
#include "app/windows/gui_menus.h"
#include "app/windows/windows_manager.h"
#include "app_test_setup.h"
#include "brushes/other_tool_settings.h"
#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "document/view_state.h"
#include "platform/gui_requesters.h"
#include "platform/menus.h"
#include "tools/tool_engine.h"
#include "widgets/toolboxes/toolboxes_module.h"

namespace {

// The view and its switches as a test found them, put back when it ends
// (even after a failed assertion): running every command turns the view
// and flips every switch once, which the tests after it must not see.
class TViewStateGuard {
 public:
  // The values list is filled from Pointers() before this body runs, and the loop walks a second
  // such list in the same order, so saved[i] belongs to values[i]. The mirror factors and mode
  // names are copied by their default initialisers further down, also at construction, so the
  // guard must be made before anything changes the view.
  TViewStateGuard() : rotation(GetViewRotation()), values(Pointers()) {
    for (int32_t* value : Pointers()) saved.push_back(*value);
  }
  // The switches go back by index, then the values of other types. ViewRotation is written twice,
  // once directly as values[0] and once through SetViewRotation, which comes last and so has the
  // final word on the turn.
  ~TViewStateGuard() {
    for (size_t i = 0; i < values.size(); i++) *values[i] = saved[i];
    ViewMirrorFactorX = mirrorX;
    ViewMirrorFactorY = mirrorY;
    ViewToolMode = tool;
    TransformMode = transform;
    SetViewRotation(rotation);
  }

 private:
  // Holds the globals of type int32_t only, since one vector of pointers can serve one type. A
  // further int32_t switch that a command flips is covered by adding its address here; a float or
  // string needs a member of its own and a line in the destructor.
  static std::vector<int32_t*> Pointers() {
    return {&ViewRotation,
            &ViewFlippedHorizontally,
            &ViewFlippedVertically,
            &ShowBoardAreasFrames,
            &ShowBoardGuidesForPanels,
            &ShowPanelsGuides,
            &ShowPanelsOuterFrame,
            &ShowGrid,
            &SnapEnabled,
            &ShowHelpersAlways,
            &ShowPanelsNames,
            &ShowRuleOfThirds,
            &ShowDiagonalMethod,
            &ShowSelectionLine};
  }
  float rotation;
  std::vector<int32_t*> values;
  std::vector<int32_t> saved;
  float mirrorX = ViewMirrorFactorX, mirrorY = ViewMirrorFactorY;
  std::string tool = ViewToolMode, transform = TransformMode;
};

// What is selected when the rules are checked.
enum TSituation { NO_BOARD, PANEL, BITMAP, MASK, SPLINES, SITUATIONS };

// The item's rule: which situations enable it.
using TRule = std::set<TSituation>;
// Both sets must stand above MenuCommands: the table copies them while the file's globals are
// initialised, which happens in order of definition. A new situation has to be added to these sets
// by hand.
const TRule Always = {NO_BOARD, PANEL, BITMAP, MASK, SPLINES};
const TRule WithBoard = {PANEL, BITMAP, MASK, SPLINES};

// The item is a pointer to a member, not a gadget, so the table can be built before the menus
// exist. The test resolves it at run time with (*GuiMenus).*c.item.
struct TMenuCommand {
  const char* name;
  TGadgetRef TGuiMenus::*item;
  TRule rule;
};

// Help > Quillora Online and Check for Updates follow the product's
// addresses instead; the test sets both.
const std::vector<TMenuCommand> MenuCommands = {
    {"file.new", &TGuiMenus::Mnew, Always},
    {"file.open", &TGuiMenus::Mopen, Always},
    {"file.close", &TGuiMenus::Mclose, WithBoard},
    {"file.save", &TGuiMenus::Msave, WithBoard},
    {"file.save-as", &TGuiMenus::MsaveAs, WithBoard},
    {"file.save-template", &TGuiMenus::MsaveTemplate, WithBoard},
    {"file.import", &TGuiMenus::Mimport, Always},
    {"file.export", &TGuiMenus::Mexport, WithBoard},
    {"file.exit", &TGuiMenus::Mexit, Always},
    {"edit.undo", &TGuiMenus::Mundo, WithBoard},
    {"edit.redo", &TGuiMenus::Mredo, WithBoard},
    {"edit.set-grid", &TGuiMenus::MsetGrid, WithBoard},
    {"edit.presets-manager", &TGuiMenus::MpresetsManager, Always},
    {"edit.brush-images-manager", &TGuiMenus::MbrushImagesManager, Always},
    {"edit.pose-constructor", &TGuiMenus::MposeConstructor, Always},
    {"edit.settings", &TGuiMenus::Msettings, WithBoard},
    {"board.setup", &TGuiMenus::MBoardSetup, WithBoard},
    {"board.texture", &TGuiMenus::MBoardTexture, WithBoard},
    {"board.resize", &TGuiMenus::MBoardResize, WithBoard},
    {"panel.resize-to-board", &TGuiMenus::MpanelResizeToBoardSize, WithBoard},
    {"panel.resize-to-page", &TGuiMenus::MpanelResizeToOuterFrame, WithBoard},
    {"panel.resize-to-safe-area", &TGuiMenus::MpanelResizeToInnerFrame, WithBoard},
    {"panel.resize-to-guides", &TGuiMenus::MpanelResizeToPanelsGuidesSize, WithBoard},
    {"panel.from-layer-selection", &TGuiMenus::MpanelMakeFromLayerSelection, WithBoard},
    {"layer.fill", &TGuiMenus::McolorFill, {BITMAP, MASK}},
    {"layer.clear", &TGuiMenus::Mclear, {BITMAP, MASK}},
    {"layer.hue-saturation", &TGuiMenus::MchangeHSL, {BITMAP}},
    {"layer.brightness-contrast", &TGuiMenus::MchangeBrightness, {BITMAP}},
    {"layer.rasterize-splines", &TGuiMenus::MrasterizeSplinesLayer, {SPLINES}},
    {"layer.import-image", &TGuiMenus::MimportImage, {BITMAP, SPLINES}},
    {"select.all", &TGuiMenus::SelectAll, WithBoard},
    {"select.deselect", &TGuiMenus::Deselect, WithBoard},
    {"select.inverse", &TGuiMenus::Inverse, WithBoard},
    {"select.expand-1", &TGuiMenus::Expand_1pixel, WithBoard},
    {"select.expand-3", &TGuiMenus::Expand_3pixels, WithBoard},
    {"select.expand-5", &TGuiMenus::Expand_5pixels, WithBoard},
    {"select.hide-show", &TGuiMenus::HideSelection, WithBoard},
    {"view.zoom-in", &TGuiMenus::MzoomIn, WithBoard},
    {"view.zoom-out", &TGuiMenus::MzoomOut, WithBoard},
    {"view.real-size", &TGuiMenus::MrealSize, WithBoard},
    {"view.fit", &TGuiMenus::Mfit, WithBoard},
    {"view.rotate-90", &TGuiMenus::Mrotate90, WithBoard},
    {"view.reset-rotation", &TGuiMenus::MresetRotation, WithBoard},
    {"view.flip-horizontally", &TGuiMenus::MflipHorizontally, WithBoard},
    {"view.flip-vertically", &TGuiMenus::MflipVertically, WithBoard},
    {"view.board-areas-frames", &TGuiMenus::MshowBoardAreasFrames, WithBoard},
    {"view.board-guides-for-panels", &TGuiMenus::MshowBoardGuidesForPanels, WithBoard},
    {"view.panels-guides", &TGuiMenus::MshowPanelsGuides, WithBoard},
    {"view.panels-outer-frame", &TGuiMenus::MshowPanelsOuterFrame, WithBoard},
    {"view.grid", &TGuiMenus::MshowGrid, WithBoard},
    {"view.rule-of-thirds", &TGuiMenus::MshowRuleOfThirds, WithBoard},
    {"view.diagonal-method", &TGuiMenus::MshowDiagonalMethod, WithBoard},
    {"view.helpers-always", &TGuiMenus::MshowHelpersOnSelectedPanel, WithBoard},
    {"view.panels-names", &TGuiMenus::MshowPanelsNames, WithBoard},
    {"help.manual", &TGuiMenus::Mmanual, Always},
    {"help.keyboard-shortcuts", &TGuiMenus::MkeyboardShortcuts, Always},
    {"help.about", &TGuiMenus::Mabout, Always},
    {"help.online", &TGuiMenus::Monline, Always},
    {"help.check-for-updates", &TGuiMenus::McheckForNewVersion, Always},
};

// Runs commands against the real application while keeping their outward effects inside the test:
// addresses to open are recorded and the update text is never fetched through its hook. Commands
// that act through events need a Pump() before their results are checked.
class CommandsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ProductWebUrl = "https://example.invalid/";
    UpdateCheckEnabled = 1;
    // The lambda holds this, so TearDown has to replace the hook before the fixture is destroyed;
    // a later call would otherwise reach a dead object.
    OpenUrlHook = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
    // Reports failure at once, so the update check gets no text from this hook and the test does
    // not depend on a network.
    FetchTextHook = [](const std::string&, std::string&) { return false; };
    if (ActiveBoard) CloseActiveBoard();
  }
  void TearDown() override {
    Reset();
    if (ActiveBoard) CloseActiveBoard();
    ProductWebUrl = page;
    UpdateCheckEnabled = updates;
    OpenUrlHook = OpenDesktopUrl;
    FetchTextHook = FetchUpdateText;
    AppTest::TearDown();
  }

  // Called between commands so that events and requests left by one are not counted against the
  // next. The pass without a board relies on this when it expects no requester records and empty
  // paths.
  void Reset() {
    FlushEvents();
    DropRequests();
  }

  // A board with a bitmap layer, through File > New.
  void OpenTestBoard() {
    if (ActiveBoard) CloseActiveBoard();
    NewBoard();
    // A failed ASSERT leaves only this helper, not the test that called it, so callers look at
    // HasFatalFailure() before they use the board.
    ASSERT_TRUE(ActiveBitmapLayer);
  }

  // The situation made: the board and the selected element.
  void Make(TSituation situation) {
    // Returns early because everything below needs a board with its layers group.
    if (situation == NO_BOARD) {
      if (ActiveBoard) CloseActiveBoard();
      return;
    }
    // Every situation with a board starts from a new one, so a mask or splines layer added for one
    // situation is not there in the next.
    OpenTestBoard();
    ASSERT_TRUE(ActiveLayersGroup);
    switch (situation) {
      case PANEL:
        ChangeSelectedElementB(ActivePanel.get());
        break;
      case BITMAP:
        ChangeSelectedElementB(ActiveBitmapLayer.get());
        break;
      case MASK:
        ActiveBitmapLayer->AddMaskLayer(0);
        ChangeSelectedElementB(ActiveBitmapLayer->Mask.get());
        // Selecting the mask must also make it the active mask; otherwise the rules for MASK would
        // be checked against another selection.
        ASSERT_EQ(SelectedElement.get(), ActiveMask.get());
        break;
      // NO_BOARD has returned above, so of the situations the test loops over only SPLINES arrives
      // here.
      default: {
        auto layer = ActiveLayersGroup->AddNewSplinesLayer(0);
        ChangeSelectedElementB(layer.get());
        ASSERT_EQ(SelectedElement.get(), ActiveSplinesLayer.get());
        break;
      }
    }
  }

  // These copies are taken when the fixture is constructed, before SetUp overwrites both globals,
  // and TearDown puts them back.
  const std::string page = ProductWebUrl;
  const int32_t updates = UpdateCheckEnabled;
  std::vector<std::string> opened;
};

// Works in two parts: first the table and the command registry are matched in both directions by
// id, then each situation is made in turn and the rules are compared with the commands, and the
// commands with the menu items.
TEST_F(CommandsTest, EveryMenuItemRunsItsCommandEnabledByItsRule) {
  // Each item carries its command's id, and every command with a menu id
  // is in the table.
  std::set<int32_t> ids;
  for (const TMenuCommand& c : MenuCommands) {
    const TCommand* command = FindCommand(c.name);
    ASSERT_NE(command, nullptr) << c.name;
    // Check for Updates has an item only when the build names the
    // product's addresses.
    if (const TGadgetRef& item = (*GuiMenus).*c.item) {
      EXPECT_EQ(command->id, MenuTag(item.get())) << c.name;
    } else {
      // Comparing member pointers tells which row lacks its gadget; a missing item in any other
      // row fails.
      EXPECT_EQ(c.item, &TGuiMenus::McheckForNewVersion);
    }
    // Looking up by id must lead to the same object as looking up by name, so two table commands
    // sharing an id would fail here.
    EXPECT_EQ(FindCommand(command->id), command) << c.name;
    ids.insert(command->id);
  }
  for (const TCommand& command : RegisteredCommands()) {
    // Commands with id 0, or with an id from RecentItemTag upwards, need no row in the table.
    if (command.id != 0 && command.id < RecentItemTag) {
      EXPECT_TRUE(ids.count(command.id)) << command.name << " has a menu id but no table row";
    }
  }

  // The enumerators count up from 0, so this visits 0 to 4 and stops at SITUATIONS, which must
  // stay last.
  for (int32_t s = NO_BOARD; s < SITUATIONS; s++) {
    const auto situation = static_cast<TSituation>(s);
    Make(situation);
    if (HasFatalFailure()) return;
    GuiMenus->Init();
    for (const TMenuCommand& c : MenuCommands) {
      // For layer.fill, whose rule is {BITMAP, MASK}, the count is 1 when s is 2 or 3 and 0 when s
      // is 0, 1 or 4.
      const bool enabled = c.rule.count(situation) > 0;
      EXPECT_EQ(CommandEnabled(c.name), enabled) << c.name << " in situation " << s;
    }
    // The menu shows what the commands say: the board's items, and the
    // Layer menu's items once a layer is selected.
    TGuiMenus& m = *GuiMenus;
    // The items are compared with the commands rather than with the rules, because the loop above
    // has already held the commands to the rules.
    for (const TGadgetRef& item : {m.Mclose, m.Msave, m.MsaveAs, m.MsaveTemplate, m.Mexport})
      EXPECT_EQ(item->Disabled(), !CommandEnabled(MenuTag(item.get())))
          << item->Text() << " in situation " << s;
    if (situation == BITMAP || situation == MASK || situation == SPLINES) {
      EXPECT_FALSE(m.LayerMenu->Disabled());
      for (const TGadgetRef& item : {m.McolorFill, m.Mclear, m.MchangeHSL, m.MchangeBrightness,
                                     m.MrasterizeSplinesLayer, m.MimportImage})
        EXPECT_EQ(item->Disabled(), !CommandEnabled(MenuTag(item.get())))
            << item->Text() << " in situation " << s;
    } else {
      EXPECT_TRUE(m.LayerMenu->Disabled()) << s;
    }
  }
}

TEST_F(CommandsTest, ImportingAnImageIntoALayerChoosesTheTransformsMoveAsAClickWould) {
  Make(BITMAP);
  if (HasFatalFailure()) return;
  // The brush has to be the chosen tool beforehand, or finding the transform chosen afterwards
  // would prove nothing.
  ASSERT_TRUE(BitmapToolChosen("toolbox.bitmap.brush"));
  // The upper-case extension is deliberate: it has to be accepted as a PNG.
  Responder->paths = {"/x/picture.PNG"};
  RunCommand("layer.import-image");
  EXPECT_EQ(DroppedImagePath, "/x/picture.PNG");
  Pump();
  EXPECT_TRUE(BitmapToolChosen("toolbox.bitmap.transform"));
  EXPECT_EQ(ActiveTool, BitmapTransformToolSettings);
  EXPECT_EQ(BitmapTransformToolSettings->operation, "translate");
  // Another extension is refused.
  Reset();
  Responder->paths = {"/x/picture.gif"};
  RunCommand("layer.import-image");
  EXPECT_EQ(DroppedImagePath, "");
}

TEST_F(CommandsTest, EveryCommandRunsByNameWithAndWithoutABoard) {
  // Declared first so that its destructor runs on every way out of the test body, and before
  // TearDown.
  const TViewStateGuard view;
  // The names are copied so that both passes walk a fixed list, whatever running the commands
  // does.
  std::vector<std::string> names;
  for (const TCommand& command : RegisteredCommands()) names.push_back(command.name);
  // Also keeps the loops below from passing on an empty registry.
  ASSERT_GT(names.size(), MenuCommands.size());

  // Without a board, a command that shows disabled leaves everything as it
  // was; the others run (their requesters cancelled).
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Repeated for each name because an earlier command, such as file.new, may have opened a
    // board.
    Make(NO_BOARD);
    Reset();
    // Read before the command runs, since running it can change the very state the rule looks at.
    const bool enabled = CommandEnabled(name);
    // True is expected for a disabled command as well: the result says that the name is known, not
    // that anything was done.
    EXPECT_TRUE(RunCommand(name));
    Pump();
    if (!enabled) {
      EXPECT_EQ(ActiveBoard, nullptr);
      EXPECT_TRUE(Responder->records.empty());
      EXPECT_EQ(WindowsManager->state, TWindowsManager::NORMAL);
      // The joined string is empty only when all three paths are, so one check covers saving,
      // loading and importing.
      EXPECT_EQ(SavePath + LoadPath + ImportPath, "");
      EXPECT_EQ(QuitRequested, 0);
    }
  }

  // On a board every command runs; what it asked for is dropped again.
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // A board is opened only when the last command closed it, so commands otherwise run on
    // whatever selection, tool and view the ones before them left.
    if (!ActiveBoard) {
      OpenTestBoard();
      if (HasFatalFailure()) return;
    }
    Reset();
    EXPECT_TRUE(RunCommand(name));
    Pump();
  }
  Reset();
  EXPECT_FALSE(RunCommand("no.such-command"));
  EXPECT_FALSE(CommandEnabled("no.such-command"));
}

}  // namespace
