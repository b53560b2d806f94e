// What the brush editor tests share: a board with a bitmap layer and a
// splines layer, the Tools window with every element toolbox, brush presets,
// a user folder of brush sets ("basic" with three images, "second" with one)
// and the editor in a window of its own size, its window-state requests
// recorded.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "brushes/brush_data.h"
#include "brushes/brush_sets_fixture.h"
#include "brushes/other_tool_settings.h"
#include "brushes/pixel_helpers.h"
#include "brushes/tool_settings.h"
#include "foundation/user_folders.h"
#include "platform/system.h"
#include "platform/temp_folder.h"
#include "splines_toolbox_setup.h"
#include "tools/brush_engine.h"
#include "tools/tools_module.h"
#include "tools_state_setup.h"
#include "widgets/base/interface_globals.h"
#include "widgets/brushes/brush_editor.h"
#include "widgets/toolboxes/bitmap_layer_toolbox.h"

class BrushEditorFixture : public SplinesToolboxFixture {
 protected:
  void SetUp() override {
    InitToolsModule();
    SplinesToolboxFixture::SetUp();
    MakeApplicationBuffers();
    pathBrushImages = GameCustom->pathBrushImages;
    pathPresets = GameCustom->pathPresetsTools;
    GameCustom->pathBrushImages = user.path + "/brush_images/";
    GameCustom->pathPresetsTools = user.path + "/tools/";
    CreateFolder(GameCustom->pathBrushImages);
    CreateFolder(GameCustom->pathPresetsTools);
    MakeSet("basic_QRK", {"_bran_round", "dot", "square"});
    MakeSet("second_QRK", {"leaf"});
    BrushDataSets.clear();
    LoadBrushDataSets();
    basic = BrushDataSets.front();
    round = basic->GetBrushDataByName("_bran_round");
    MakePenAndInkPresets(round);
    CurrentBrushTool->sizeDefault = 20;
    ToolsWindow->Free();
    ToolsWindow =
        CreateWindow("Tools", 40, 40, 250, 600, nullptr, WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS);
    MakeElementToolboxes();
    bitmap = group->AddNewBitmapLayer(0);
    ASSERT_TRUE(bitmap);
    SetMillisecondClock([this] { return now; });
    SetWindowStateHook = [this](int32_t state) { states.push_back(state); };
    editorWindow = CreateWindow("Brush Editor", 60, 20, 585, 750, nullptr,
                                WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS);
    GGbrushEditor = TGGbrushEditor::Make(0, 0, 585, 750, editorWindow.get());
    editor = GGbrushEditor;
  }
  void TearDown() override {
    SetMillisecondClock(nullptr);
    LastParameterChangeTime = savedChangeTime;
    editor = nullptr;
    GGbrushEditor = nullptr;
    editorWindow->Free();
    ForgetElementToolboxes();
    ToolsWindow->Free();
    BrushDataSets.clear();
    GameCustom->pathBrushImages = pathBrushImages;
    GameCustom->pathPresetsTools = pathPresets;
    saved.Restore();
    bitmap = nullptr;
    SplinesToolboxFixture::TearDown();
  }

  // A set folder with a dot image per name, 9 pixels wide and each the
  // step wider than the one before.
  void MakeSet(const std::string& folder, const std::vector<std::string>& names, int32_t step = 2) {
    const std::string path = GameCustom->pathBrushImages + folder + "/";
    CreateFolder(path);
    int32_t side = 9;
    for (const std::string& name : names) {
      SaveDot(path + name + ".png", side);
      side += step;
    }
  }
  // What selecting a row of the Elements window does to the Tools window.
  static void Select(TLayerElement* element) {
    ChangeSelectedElementB(element);
    ShowElementToolbox();
  }
  // The editor as the window-state manager opens it.
  void Open() {
    editor->UpdateGadgets();
    Pump();
  }
  void Type(const TSpinnerRef& spinner, const std::string& text) {
    spinner->textfield->SetText(text);
    SimulateFocusOut(spinner->textfield.get());
    Pump();
  }
  // A press on the grid at a point of its panel.
  void PressGrid(int32_t x, int32_t y) {
    SimulateMousePress(editor->SwatchesGroup->Panel.get(), 1, x, y);
    SimulateMouseRelease(editor->SwatchesGroup->Panel.get(), 1, x, y);
    Pump();
  }
  // The centre of the grid's cell of that image, or (-1, -1).
  std::pair<int32_t, int32_t> CellOf(const std::string& image) const {
    for (const auto& column : editor->SwatchesGroup->Swatch)
      for (const TSwatchRef& cell : column) {
        auto brush = std::dynamic_pointer_cast<TBrushSwatch>(cell);
        if (brush && brush->BrushData && brush->BrushData->name == image)
          return {cell->x + 25, cell->y + 25};
      }
    return {-1, -1};
  }
  std::vector<std::string> ComboTexts() const {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < editor->CBbrushesSets->CountItems(); i++)
      texts.push_back(editor->CBbrushesSets->ItemText(i));
    return texts;
  }

  TSavedTools saved;
  int64_t savedChangeTime = LastParameterChangeTime;
  int64_t now = 100000;
  std::vector<int32_t> states;
  std::string pathBrushImages, pathPresets;
  TTempFolder user;
  TBrushDataSetRef basic;
  TBrushDataRef round;
  std::shared_ptr<TBitmapLayer> bitmap;
  TGadgetRef editorWindow;
  std::shared_ptr<TGGbrushEditor> editor;
};
