// What the brush images manager tests share: a temporary user folder with two
// brush sets and a sentinel tree beside them, presets using some images, the
// manager and the Enter Name dialog in windows of their own, a board with a
// painted layer, scripted boxes and the window states the dialogs ask for.
#pragma once

#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "brushes/brush_data.h"
#include "brushes/spline_brush_tool.h"
#include "brushes/tool_settings.h"
#include "document/bitmap_layer.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/records/undo_manager.h"
#include "document/selection.h"
#include "foundation/user_folders.h"
#include "gallery_support.h"
#include "platform/gui_test_driver.h"
#include "platform/image_codecs.h"
#include "platform/temp_folder.h"
#include "tools/tool_engine.h"
#include "tools/tools_module.h"
#include "vector/vector_test_setup.h"
#include "widgets/base/interface_globals.h"
#include "widgets/base/interface_windows.h"
#include "widgets/brushes/brush_images_manager.h"
#include "widgets_test_setup.h"

namespace brush_manager_test {

// A square picture with a one-pixel transparent ring, as brush images are.
inline void SaveShape(const std::string& path, int32_t side, uint32_t ink = 0xFF000000u) {
  // The loops run from 1 to side - 2, so a side of 12 inks a 10 by 10 square, while a side of 2
  // writes no pixel and leaves the picture wholly transparent. The ASSERT returns from this helper
  // alone; the calling test carries on after a failed save.
  TPixmapRef p = TPixmap::Create(side, side, PF_RGBA8888);
  p->ClearPixels(0);
  for (int32_t y = 1; y < side - 1; y++)
    for (int32_t x = 1; x < side - 1; x++) p->WritePixel(x, y, ink);
  ASSERT_TRUE(SavePixmapPNG(*p, path, 5));
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  // For an empty string the writer's result is ignored, so a request for an empty file counts as
  // written whatever WriteChars returns.
  ASSERT_TRUE(
      SaveFileAtomically(path, [&](TStream& s) { return s.WriteChars(bytes) || bytes.empty(); }));
}

inline std::string ReadBytes(const std::string& path) {
  std::string bytes;
  TStreamRef s = OpenReadStream(path);
  // A marker instead of an empty string, so that comparing contents tells an absent file from an
  // empty one.
  if (!s) return "<missing>";
  const int64_t size = FileSize(path);
  bytes.resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
  if (size > 0) s->ReadBytes(bytes.data(), size);
  s->Close();
  return bytes;
}

// Every entry under the folder: a file's bytes, "<dir>" or a link's target.
inline std::map<std::string, std::string> Tree(const std::string& root) {
  namespace fs = std::filesystem;
  // Keys are relative to the root, with or without its closing slash, so a copied folder compares
  // equal to its source elsewhere. A root that can't be opened gives an empty map.
  std::map<std::string, std::string> tree;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    const std::string key = p.lexically_relative(root).string();
    // The link test comes first because is_directory looks through a link to its target. The
    // iterator doesn't descend into linked folders by default, so a link stays a single entry.
    if (fs::is_symlink(fs::symlink_status(p)))
      tree[key] = "<link>" + fs::read_symlink(p).string();
    else if (fs::is_directory(p))
      tree[key] = "<dir>";
    else
      tree[key] = ReadBytes(p.string());
  }
  return tree;
}

class BrushManagerTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    InitToolsModule();
    boards.Start();
    PrepareGallery();
    // The member's initialisers already ran when the fixture was constructed. The snapshot is
    // taken again here, after the base set-up and before the globals below are replaced.
    saved = TSaved{};
    // The brush folder sits two levels down, so that a folder holding it can
    // carry a set's name.
    root = folder.path + "/";
    brushes = root + "home_QRK/brushes/";
    ASSERT_TRUE(CreateFolderWithParents(brushes));
    CreateFolderWithParents(root + "tools");
    GameCustom->pathBrushImages = brushes;
    GameCustom->pathPresetsTools = root + "tools/";
    const std::string basic = brushes + "basic_QRK/";
    CreateFolder(basic);
    SaveShape(basic + "dot.png", 12);
    SaveShape(basic + "ring.png", 16);
    SaveShape(basic + "leaf.png", 20);
    CreateFolder(basic + "multi");
    for (int32_t side : {10, 20})
      SaveShape(basic + "multi/m" + std::to_string(side) + ".png", side);
    // This order differs from the alphabetical one (dot, leaf, multi, ring), so the grid shows
    // whether the list file was obeyed. The second set starts without such a file.
    WriteBytes(basic + "listorder.txt", "dot\r\nring\r\nleaf\r\nmulti\r\n");
    CreateFolder(brushes + "second_QRK");
    SaveShape(brushes + "second_QRK/dot.png", 8);
    CreateFolderWithParents(root + "sentinel/inner");
    WriteBytes(root + "sentinel/inner/keep.txt", "keep me");
    // The real lists are emptied first, so that loading leaves the two temporary sets alone in
    // them; the tests rely on basic being first and second last.
    BrushDataSets.clear();
    BrushPresets.clear();
    EraserPresets.clear();
    LoadBrushDataSets();
    ASSERT_EQ(BrushDataSets.size(), 2u);
    basicSet = BrushDataSets.front();
    secondSet = BrushDataSets.back();
    // "Pen" is a saved preset drawing with "dot"; the current eraser uses
    // "ring" without being saved.
    auto pen = std::make_shared<TBrushTool>();
    pen->Make("Pen", basicSet->GetBrushDataByName("dot"));
    BrushPresets.push_back(pen);
    CurrentBrushTool = pen;
    auto eraser = std::make_shared<TEraserTool>();
    eraser->Make("Rubber", basicSet->GetBrushDataByName("ring"));
    CurrentEraserTool = eraser;
    ActiveTool = CurrentBrushTool;
    // These pens can count as users of an image too, so they start empty and a test sets one where
    // it needs that.
    SplineBrushTool = SplinesLayerBrushTool = BorderSplineBrushTool = nullptr;

    managerWindow = CreateWindow("Brush Images Manager", 0, 0, 510, 300, nullptr,
                                 WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS);
    nameWindow = CreateWindow("Enter Name", 520, 0, 380, 130, nullptr,
                              WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS);
    GGbrushManager = TGGbrushManager::Make(0, 0, 510, 300, managerWindow.get());
    GGsetName = TGGsetName::Make(0, 0, 380, 130, nameWindow.get());
    manager = GGbrushManager;
    // Stands in for the real window switching: it records the requested state, stores it, and
    // refreshes the manager on a return to it, as after the name dialog closes.
    SetWindowStateHook = [this](int32_t state) {
      states.push_back(state);
      WindowsManagerState.state = state;
      if (state == TWindowsManagerState::BRUSH_MANAGER) GGbrushManager->UpdateGadgets();
    };
    WindowsManagerState.SetState(TWindowsManagerState::BRUSH_MANAGER);
    // Drops what the opening switch recorded, so a test finds just the states it caused itself.
    states.clear();

    auto panel = boards.board->AddPanel(100, 100, 300, 200, 0);
    ASSERT_TRUE(panel);
    auto group = panel->AddLayersGroup(0, 0);
    ASSERT_TRUE(group);
    layer = group->AddNewBitmapLayer(0);
    ASSERT_TRUE(layer);
    ChangeSelectedElementB(layer.get());
    Pump();
    // Taken last, once the board, its layer and the selection are in place, so that building them
    // doesn't count against ExpectNoUndo.
    UndoManager->Reset();
    undoId = NextUndoStateId;
  }

  void TearDown() override {
    // The state hook captures this fixture, so it has to go before the fixture does. The state is
    // then assigned directly, which refreshes no gadget while the windows are being taken down.
    ResetWidgetsHooks();
    WindowsManagerState.state = TWindowsManagerState::NORMAL;
    GGbrushManager = saved.manager;
    GGsetName = saved.name;
    manager = nullptr;
    managerWindow->Free();
    nameWindow->Free();
    BrushPresets = saved.brushes;
    EraserPresets = saved.erasers;
    CurrentBrushTool = saved.brush;
    CurrentEraserTool = saved.eraser;
    ActiveTool = saved.tool;
    SplineBrushTool = saved.splinePen;
    SplinesLayerBrushTool = saved.layerPen;
    BorderSplineBrushTool = saved.borderPen;
    basicSet = secondSet = nullptr;
    BrushDataSets = saved.sets;
    GameCustom->pathBrushImages = saved.brushFolder;
    GameCustom->pathPresetsTools = saved.toolsFolder;
    // Loading an image changes this folder, which would otherwise carry over into the next test.
    lastAccessedDirectory = saved.lastFolder;
    layer = nullptr;
    boards.Stop();
    WidgetTest::TearDown();
  }

  void Press(const TGadgetRef& button) {
    ASSERT_TRUE(button);
    // Pumping after the click lets queued events be handled before the caller checks the result.
    SimulateClick(button.get());
    Pump();
  }
  // The swatch of the grid's cell (column, row).
  std::shared_ptr<TBrushSwatch> Cell(int32_t column, int32_t row) const {
    // Indexed by column first, then row. The cast yields null for a cell that holds no brush
    // swatch.
    return std::dynamic_pointer_cast<TBrushSwatch>(manager->SwatchesGroup->Swatch[column][row]);
  }
  void ClickCell(int32_t column, int32_t row) {
    // Cells repeat every 49 pixels and 25 aims near the middle: column 2, row 0 is clicked at
    // (123, 25).
    SimulateMousePress(manager->SwatchesGroup->Panel.get(), 1, column * 49 + 25, row * 49 + 25);
    SimulateMouseRelease(manager->SwatchesGroup->Panel.get(), 1, column * 49 + 25, row * 49 + 25);
    Pump();
  }
  // The names the grid shows, in row order.
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    const auto& grid = manager->SwatchesGroup;
    // Rows form the outer loop although the array is indexed by column first; that gives reading
    // order. Cells without a brush swatch are skipped, and a swatch without data appears as "?",
    // so it can't pass for an empty cell.
    for (int32_t i = 0; i < grid->nY; i++)
      for (int32_t j = 0; j < grid->nX; j++)
        if (auto s = std::dynamic_pointer_cast<TBrushSwatch>(grid->Swatch[j][i]))
          names.push_back(s->BrushData ? s->BrushData->name : "?");
    return names;
  }
  std::vector<std::string> ComboTexts() const {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < manager->CBbrushesSets->CountItems(); i++)
      texts.push_back(manager->CBbrushesSets->ItemText(i));
    return texts;
  }
  std::string SelectedName() const {
    return manager->SelectedSwatch && manager->SelectedSwatch->BrushData
               ? manager->SelectedSwatch->BrushData->name
               : "";
  }
  // File requesters land in the responder's records as well but add no text here, so an empty
  // result means that no message was shown. Clearing the records starts the list afresh.
  std::vector<std::string> Messages() const { return boards.responder->Texts(); }
  void ExpectNoUndo() const {
    // The counter is compared as well as the last state, so an id that was taken also shows up
    // when no state remains.
    EXPECT_FALSE(UndoManager->LastState);
    EXPECT_EQ(NextUndoStateId, undoId);
  }

  // Every initialiser reads a global at the moment of construction, so TSaved{} is a snapshot of
  // them. The copied lists keep their own references, so clearing the global lists doesn't empty
  // these.
  struct TSaved {
    std::shared_ptr<TGGbrushManager> manager = GGbrushManager;
    std::shared_ptr<TGGsetName> name = GGsetName;
    std::list<TSuperBrushToolRef> brushes = BrushPresets, erasers = EraserPresets;
    TSuperBrushToolRef brush = CurrentBrushTool, eraser = CurrentEraserTool;
    TSuperBrushToolRef splinePen = SplineBrushTool, layerPen = SplinesLayerBrushTool,
                       borderPen = BorderSplineBrushTool;
    std::shared_ptr<TTool> tool = ActiveTool;
    std::list<TBrushDataSetRef> sets = BrushDataSets;
    // The fixture's constructor runs this before any set-up, when GameCustom may still be null.
    std::string brushFolder = GameCustom ? GameCustom->pathBrushImages : "";
    std::string toolsFolder = GameCustom ? GameCustom->pathPresetsTools : "";
    std::string lastFolder = lastAccessedDirectory;
  } saved;
  TBoardFixture boards;
  TTempFolder folder;
  std::string root, brushes;
  TBrushDataSetRef basicSet, secondSet;
  TGadgetRef managerWindow, nameWindow;
  std::shared_ptr<TGGbrushManager> manager;
  std::shared_ptr<TBitmapLayer> layer;
  std::vector<int32_t> states;
  int32_t undoId = 0;
};

}  // namespace brush_manager_test
