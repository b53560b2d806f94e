// What the presets manager tests share: a board with a selected bitmap
// layer, the Tools, Presets and Colors windows, the "Presets Manager" and
// "New Name" windows with their real content, and a temporary user folder
// holding two brushes, two erasers, two swatch sets, two poses and two board
// templates, each saved to its file. A small stand-in for the window-state
// manager shows and hides the two dialogs as the shell does.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "brushes/brush_data.h"
#include "brushes/other_tool_settings.h"
#include "brushes/spline_brush_tool.h"
#include "brushes/swatches_set.h"
#include "brushes/tool_settings.h"
#include "document/board_parameters.h"
#include "document/element_base.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/records/undo_manager.h"
#include "foundation/user_folders.h"
#include "platform/files.h"
#include "platform/gui_test_driver.h"
#include "platform/gui_windows.h"
#include "support/read_file.h"
#include "tools/brush_engine.h"
#include "tools/tools_module.h"
#include "tools_state_setup.h"
#include "vector/perspective/perspective.h"
#include "vector/poses/pose.h"
#include "vector/poses/pose_presets.h"
#include "vector/text/text.h"
#include "vector/vector_test_setup.h"
#include "widgets/base/interface_globals.h"
#include "widgets/base/interface_windows.h"
#include "widgets/brushes/presets_manager.h"
#include "widgets/toolbar/colors_window.h"
#include "widgets/toolbar/presets_window.h"
#include "widgets/toolboxes/bitmap_layer_toolbox.h"
#include "widgets/toolboxes/element_toolboxes.h"
#include "widgets/toolboxes/splines_toolboxes.h"
#include "widgets_test_setup.h"

// SetUp points the preset paths at a temporary folder, fills the global preset lists, saves them,
// and only then builds the windows that show them. A test calls Open, acts through Click,
// ChooseKind and ChooseRow, and compares Rows, Files, Messages and states with what it expects.
// State changes come back through a hook to SetState, which shows or hides the dialogs. Nearly
// everything here works on globals, so TearDown releases the widgets, puts the saved values back
// and also checks that the test left no undo state.
class PresetsManagerFixture : public WidgetTest {
 protected:
  using M = TGGpresetsManager;

  void SetUp() override {
    WidgetTest::SetUp();
    InitToolsModule();
    boards.Start();
    // The member was first filled when the fixture was constructed, before the base SetUp and the
    // board existed. Taking it again here catches the values as they are now, and it has to happen
    // before the paths and lists below are changed.
    saved = TSaved{};
    root = boards.folder;
    GameCustom->pathPresetsTools = root + "tools/";
    GameCustom->pathPresetsSwatches = root + "swatches/";
    GameCustom->pathPresetsBoards = root + "boards/";
    for (const std::string& path : {GameCustom->pathPresetsTools, GameCustom->pathPresetsSwatches,
                                    GameCustom->pathPresetsBoards})
      CreateFolder(path);
    lastAccessedDirectory = root;

    // One brush set holds the shapes, so a preset read back finds its own.
    shapeSet = std::make_shared<TBrushDataSet>();
    shapeSet->Make("shapes");
    for (const char* name : {"round pen", "round ink", "round eraser"}) {
      auto shape = MakeHardRoundBrushData();
      shape->name = name;
      shapeSet->AddBrushData(shape);
      shapes.push_back(shape);
    }
    BrushDataSets = {shapeSet};
    BrushPresets.clear();
    EraserPresets.clear();
    // The count runs on through both lists: Pen 0, Ink 1, Hard eraser 2, Soft eraser 3.
    int32_t order = 0;
    for (const char* name : {"Pen", "Ink"}) {
      auto brush = std::make_shared<TBrushTool>();
      // The size is read before the push, so Pen gets shape 0 and Ink shape 1; both erasers share
      // shape 2.
      brush->Make(name, shapes[BrushPresets.size()]);
      brush->listOrder = order++;
      BrushPresets.push_back(brush);
    }
    for (const char* name : {"Hard eraser", "Soft eraser"}) {
      auto eraser = std::make_shared<TEraserTool>();
      eraser->Make(name, shapes[2]);
      eraser->listOrder = order++;
      EraserPresets.push_back(eraser);
    }
    CurrentBrushTool = BrushPresets.front();
    CurrentEraserTool = EraserPresets.front();
    ActiveTool = CurrentBrushTool;
    ActiveToolEngine = BrushEngine;

    SwatchesSets.clear();
    for (const char* name : {"Basic", "Skin"}) {
      auto set = std::make_shared<TSwatchesSet>();
      set->Make(name);
      set->listOrder = static_cast<int32_t>(SwatchesSets.size());
      // The tones run from 0x40 to 0x45 in the first set and from 0xC0 to 0xC5 in the second, so a
      // colour tells which set it came from.
      const int32_t tone = set->listOrder == 0 ? 0x40 : 0xC0;
      for (int32_t i = 0; i < 6; i++)
        set->colors.push_back(static_cast<int32_t>(0xFF000000u | uint32_t(tone + i)));
      SwatchesSets.push_back(set);
    }
    CurrentSwatchesSet = SwatchesSets.front();
    DynamicSwatchesSet = std::make_shared<TSwatchesSet>();
    DynamicSwatchesSet->Make("dynamic");

    // A new list is made instead of clearing the old one: the saved value is a pointer to that
    // same list, so a clear would empty it too. SwatchesSets can be cleared because its list was
    // copied.
    BoardTemplates = std::make_shared<std::list<TBoardParametersRef>>();
    for (const char* name : {"A4", "Square"}) {
      auto templ = std::make_shared<TBoardParameters>();
      templ->MakeForSize(name[0] == 'A' ? 2480 : 1000, name[0] == 'A' ? 3508 : 1000);
      templ->name = name;
      templ->listOrder = static_cast<int32_t>(BoardTemplates->size());
      BoardTemplates->push_back(templ);
    }
    CurrentBoardTemplate = BoardTemplates->front();

    for (const char* name : {"Standing", "Sitting"})
      PosePresets.push_back(MakePose(name, static_cast<int32_t>(PosePresets.size())));
    CurrentPosePreset = PosePresets.front();
    // Must follow the path changes above, or the tool, swatch and board files would go to the
    // folders set before.
    SaveEveryPreset();

    ToolsWindow = CreateWindow("Tools", 0, 0, 250, 600, nullptr, WINDOW_CLIENTCOORDS);
    PresetsWindow = CreateWindow("Presets", 300, 0, 160, 200, nullptr, WINDOW_CLIENTCOORDS);
    ColorsWindow = CreateWindow("Colors", 500, 0, 130, 775, nullptr,
                                WINDOW_TITLEBAR | WINDOW_TOOL | WINDOW_CLIENTCOORDS);
    MakeElementToolboxes();
    GGbrushPresetsList = TBrushPresetsList::Make(
        0, 0, PresetsWindow->ClientWidth(), PresetsWindow->ClientHeight(), PresetsWindow.get());
    GGbrushPresetsList->Init();
    GGcolors = TGGcolors::Make(0, 0, 130, 775, ColorsWindow.get());
    GGcolors->UpdateGadgets();
    GGcolors->FillSwatches();

    managerWindow = CreateWindow("Presets Manager", 100, 100, 400, 495, nullptr,
                                 WINDOW_TITLEBAR | WINDOW_TOOL | WINDOW_CLIENTCOORDS);
    GGpresetsManager = M::Make(0, 0, 400, 495, managerWindow.get());
    manager = GGpresetsManager;
    renameWindow = CreateWindow("New Name", 125, 200, 350, 90, nullptr,
                                WINDOW_TITLEBAR | WINDOW_TOOL | WINDOW_CLIENTCOORDS);
    GGrename = TGGrename::Make(0, 0, 350, 90, renameWindow.get());
    renameWindow->Hide();
    managerWindow->Hide();
    // SetState uses both dialogs and their contents, so the hook is set once they exist. Both
    // hooks capture this fixture and must not be called after it is gone.
    SetWindowStateHook = [this](int32_t state) { SetState(state); };
    RefreshPosePresetsHook = [this] { poseRefreshes++; };

    auto panel = boards.board->AddPanel(100, 100, 300, 200, 0);
    ASSERT_TRUE(panel);
    auto group = panel->AddLayersGroup(0, 0);
    ASSERT_TRUE(group);
    layer = group->AddNewBitmapLayer(0);
    ASSERT_TRUE(layer);
    ChangeSelectedElementB(layer.get());
    ShowElementToolbox();
    Pump();
    // Read last, so that undo numbers used up while the panel, group and layer were made do not
    // count against the test.
    undoId = NextUndoStateId;
  }

  void TearDown() override {
    // No operation of the manager records undo.
    EXPECT_FALSE(UndoManager->LastState);
    EXPECT_EQ(NextUndoStateId, undoId);
    // The fixture's own reference and the globals let go of the widgets before their windows are
    // freed.
    manager = nullptr;
    GGpresetsManager = saved.manager;
    GGrename = saved.rename;
    GGcolors = saved.colors;
    ForgetElementToolboxes();
    // The loop goes through the window globals themselves, so it must run before they are
    // restored; after that it would free the earlier Colors window instead of this test's.
    for (TGadgetRef* window :
         {&managerWindow, &renameWindow, &ColorsWindow, &PresetsWindow, &ToolsWindow})
      (*window)->Free();
    saved.tools.Restore();
    ColorsWindow = saved.colorsWindow;
    SwatchesSets = saved.sets;
    CurrentSwatchesSet = saved.set;
    DynamicSwatchesSet = saved.dynamic;
    BoardTemplates = saved.templates;
    CurrentBoardTemplate = saved.templ;
    BrushDataSets = saved.shapeSets;
    lastAccessedDirectory = saved.directory;
    GameCustom->pathPresetsTools = saved.toolsPath;
    GameCustom->pathPresetsSwatches = saved.swatchesPath;
    GameCustom->pathPresetsBoards = saved.boardsPath;
    // Assigned directly, because going through SetState would touch the two dialogs, which are
    // already freed.
    WindowsManagerState.state = TWindowsManagerState::NORMAL;
    layer = nullptr;
    ResetWidgetsHooks();
    boards.Stop();
    WidgetTest::TearDown();
  }

  // What the shell's manager does for the three states the dialogs use.
  void SetState(int32_t state) {
    states.push_back(state);
    WindowsManagerState.state = state;
    if (state == TWindowsManagerState::PRESETS_MANAGER) {
      // Coming back from the name dialog closes it first, and the manager's gadgets are brought up
      // to date before its window appears.
      if (!renameWindow->Hidden()) renameWindow->Hide();
      GGpresetsManager->UpdateGadgets();
      if (managerWindow->Hidden()) managerWindow->Show();
    } else if (state == TWindowsManagerState::RENAME) {
      // The manager window is left as it is, so it stays open behind the name dialog.
      GGrename->UpdateGadgets();
      if (renameWindow->Hidden()) renameWindow->Show();
    } else {
      for (const TGadgetRef& window : {managerWindow, renameWindow})
        if (!window->Hidden()) window->Hide();
    }
  }

  void Open() {
    // Asks the program's state object instead of calling the fixture's SetState, so the test takes
    // the same way in as the program.
    WindowsManagerState.SetState(TWindowsManagerState::PRESETS_MANAGER);
    Pump();
  }

  // A skeleton of two joints.
  static std::shared_ptr<TPose> MakePose(const std::string& name, int32_t order) {
    auto pose = std::make_shared<TPose>();
    pose->Make();
    pose->name = name;
    pose->listOrder = order;
    TJoint* rootJoint = pose->AddJoint(50, 60, 20, 0);
    rootJoint->id = 0;
    TJoint* child = pose->AddJoint(0, -40, 10, 0);
    child->id = 1;
    child->parentID = 0;
    // Comes last because the ids and the parent id it links by are assigned by hand above.
    pose->SetJointsLinks(0);
    return pose;
  }

  static void SaveEveryPreset() {
    for (const auto* list : {&BrushPresets, &EraserPresets})
      for (const auto& preset : *list) preset->SaveParameters(nullptr);
    for (const auto& set : SwatchesSets) set->SaveParameters(nullptr);
    for (const auto& templ : *BoardTemplates) templ->SaveParameters(nullptr);
    for (const auto& pose : PosePresets) SavePosePreset(*pose);
  }

  // A null button fails the test and skips the click, but the assertion leaves only this helper,
  // so the test's next lines still run.
  void Click(const TGadgetRef& button) {
    ASSERT_TRUE(button);
    SimulateClick(button.get());
    Pump();
  }
  void ChooseKind(int32_t kind) {
    SimulateChooseItem(manager->CBtypes.get(), kind);
    Pump();
  }
  // The user walks the list box with the keys to the row.
  void ChooseRow(int32_t row) {
    TGadget* list = manager->LBPresetList.get();
    TSimKey key;
    key.key = SIM_KEY_HOME;
    // Home gives a known start whatever row was selected; row 2 is then Home, Down, Down and row 0
    // is Home alone. A row past the end is not checked for.
    SimulateKeyPress(list, key);
    key.key = SIM_KEY_DOWN;
    for (int32_t i = 0; i < row; i++) SimulateKeyPress(list, key);
    Pump();
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int32_t i = 0; i < manager->LBPresetList->CountItems(); i++)
      rows.push_back(manager->LBPresetList->ItemText(i));
    return rows;
  }
  static std::vector<std::string> Names(const std::vector<std::shared_ptr<TListItem>>& presets) {
    std::vector<std::string> names;
    for (const auto& preset : presets) names.push_back(preset->name);
    return names;
  }
  // Every file under the user folder with its bytes.
  std::map<std::string, std::string> Files() const {
    // The map is sorted by keys such as "tools/Pen.txt", so two snapshots compare equal whatever
    // order the folders are listed in. Subfolders are noted but not entered, and files outside the
    // four folders are left out.
    std::map<std::string, std::string> files;
    for (const char* sub : {"tools/", "swatches/", "boards/", "poses/"})
      for (const std::string& name : ListFolder(root + sub)) {
        const std::string path = root + sub + name;
        files[sub + name] = FileType(path) == FILETYPE_FILE ? ReadAll(path) : "<folder>";
      }
    return files;
  }
  std::vector<std::string> Messages() const { return boards.responder->Texts(); }
  std::string ToolFile(const std::string& name) const {
    return ReadAll(GameCustom->pathPresetsTools + name + ".txt");
  }
  // A line the preset writers never write, added at the file's end.
  static void Append(const std::string& path) {
    // The added line shows later how a file was handled: it survives when the bytes are carried
    // over and is gone when a writer produces the file anew.
    const std::string bytes = ReadAll(path) + "kept:1\r\n";
    ASSERT_TRUE(SaveFileAtomically(path, [&](TStream& s) {
      return s.WriteBytes(bytes.data(), static_cast<int64_t>(bytes.size()));
    }));
  }
  // A file written by the program's own writer into another folder.
  std::string Outside(const std::string& name) {
    // This folder is not among those Files reads, so what is put here does not show in its
    // snapshots. An empty name gives the folder path itself, with its slash.
    const std::string other = root + "outside/";
    CreateFolder(other);
    return other + name;
  }

  // The preset's own writer puts its file into the other folder.
  void SaveOutside(std::string TGameCustom::*folderOfKind, TListItem& preset) {
    // The member pointer picks the path for the preset's kind, for example pathPresetsTools for a
    // brush. It has to match, or the preset is written to its usual folder.
    const std::string own = (*GameCustom).*folderOfKind;
    (*GameCustom).*folderOfKind = Outside("");
    // An expectation and not an assertion: a failed save must still reach the next line, or the
    // path would keep pointing outside for the rest of the test.
    EXPECT_EQ(preset.SaveParameters(nullptr), 1);
    (*GameCustom).*folderOfKind = own;
  }

  struct TSaved {
    TSavedTools tools;
    TGadgetRef colorsWindow = ColorsWindow;
    std::shared_ptr<TGGpresetsManager> manager = GGpresetsManager;
    std::shared_ptr<TGGrename> rename = GGrename;
    std::shared_ptr<TGGcolors> colors = GGcolors;
    std::list<TSwatchesSetRef> sets = SwatchesSets;
    TSwatchesSetRef set = CurrentSwatchesSet, dynamic = DynamicSwatchesSet;
    std::shared_ptr<std::list<TBoardParametersRef>> templates = BoardTemplates;
    TBoardParametersRef templ = CurrentBoardTemplate;
    std::list<TBrushDataSetRef> shapeSets = BrushDataSets;
    std::string directory = lastAccessedDirectory;
    // The fixture's constructor fills this struct before SetUp has run, when GameCustom may still
    // be null.
    std::string toolsPath = GameCustom ? GameCustom->pathPresetsTools : std::string();
    std::string swatchesPath = GameCustom ? GameCustom->pathPresetsSwatches : std::string();
    std::string boardsPath = GameCustom ? GameCustom->pathPresetsBoards : std::string();
  } saved;
  TBoardFixture boards;
  std::string root;
  TBrushDataSetRef shapeSet;
  std::vector<TBrushDataRef> shapes;
  TGadgetRef managerWindow, renameWindow;
  std::shared_ptr<TGGpresetsManager> manager;
  std::shared_ptr<TBitmapLayer> layer;
  // Every state passed to SetState, in order, so a test can check the whole sequence and not just
  // the last one.
  std::vector<int32_t> states;
  int32_t poseRefreshes = 0;
  int32_t undoId = 0;
};
