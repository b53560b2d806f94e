// Shared by the presets manager's fuzz targets: the manager in an offscreen
// window over a board whose bitmap layer is selected, and a user folder of
// its own whose four preset folders are refilled before every input, beside
// a sentinel tree. After an input, nothing but the preset folders may have
// changed, and every entry of a preset folder is a plain file named by a
// plain entry name.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "brushes/brush_data.h"
#include "brushes/spline_brush_tool.h"
#include "brushes/swatches_set.h"
#include "brushes/tool_settings.h"
#include "document/board_parameters.h"
#include "document/element_base.h"
#include "document/layers_group.h"
#include "foundation/entry_name.h"
#include "foundation/user_folders.h"
#include "fuzz_board.h"
#include "platform/files.h"
#include "platform/gui_application.h"
#include "platform/gui_windows.h"
#include "tools/brush_engine.h"
#include "tools/tools_module.h"
#include "vector/poses/pose.h"
#include "vector/poses/pose_presets.h"
#include "widgets/base/gui_base_module.h"
#include "widgets/brushes/presets_manager.h"

// The toolkit starts the system's font configuration, which keeps what it
// allocated for the process: no leak of ours (the sanitizer builds of the
// test programs say the same).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

class TFuzzPresetsManager {
 public:
  std::string root, user, imports;
  std::shared_ptr<TGGpresetsManager> manager;

  TFuzzPresetsManager() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    EnsureGuiApplication();
    InitToolsModule();
    InitGuiBaseModule();
    char base[] = "/tmp/quillora-fuzz-presets-XXXXXX";
    if (!mkdtemp(base)) __builtin_trap();
    root = std::string(base) + "/";
    user = root + "user/";
    imports = root + "imports/";
    GameCustom->pathPresetsTools = user + "tools/";
    GameCustom->pathPresetsSwatches = user + "swatches/";
    GameCustom->pathPresetsBoards = user + "boards/";
    GameCustom->pathPoses = user + "poses/";
    for (const std::string& folder : {user, imports, root + "sentinel/", root + "sentinel/deep/"})
      CreateFolder(folder);
    // What must never change: files beside and above the preset folders.
    for (const std::string& path : {root + "sentinel/a.txt", root + "sentinel/deep/b.txt",
                                    user + "settings.txt", root + "sentinel/Pen.txt"})
      SaveFileAtomically(path, [&](TStream& s) { return s.WriteLine("sentinel " + path); });
    sentinel = Snapshot(root + "sentinel/");
    sentinel["settings"] = Read(user + "settings.txt");

    window = CreateWindow("Presets Manager", 0, 0, 400, 495, nullptr,
                          WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS | WINDOW_HIDDEN);
    GGpresetsManager = TGGpresetsManager::Make(0, 0, 400, 495, window.get());
    manager = GGpresetsManager;

    auto panel = board.board->AddPanel(100, 100, 300, 200, 0);
    if (!panel) __builtin_trap();
    auto group = panel->AddLayersGroup(0, 0);
    if (!group) __builtin_trap();
    layer = group->AddNewBitmapLayer(0);
    if (!layer) __builtin_trap();
    ChangeSelectedElementB(layer.get());
    shapes = std::make_shared<TBrushDataSet>();
    shapes->Make("shapes");
    auto round = MakeHardRoundBrushData();
    round->name = "round";
    shapes->AddBrushData(round);
    BrushDataSets = {shapes};
  }

  // Fresh presets of every kind, saved, the first of each current.
  void Reset() {
    for (const std::string& folder :
         {GameCustom->pathPresetsTools, GameCustom->pathPresetsSwatches,
          GameCustom->pathPresetsBoards, GameCustom->pathPoses, imports}) {
      DeleteFolder(folder, true);
      CreateFolder(folder);
    }
    BrushPresets.clear();
    EraserPresets.clear();
    for (const char* name : {"Pen", "Ink"}) {
      auto brush = std::make_shared<TBrushTool>();
      brush->Make(name, shapes->List.front());
      brush->listOrder = static_cast<int32_t>(BrushPresets.size());
      BrushPresets.push_back(brush);
    }
    auto eraser = std::make_shared<TEraserTool>();
    eraser->Make("Eraser", shapes->List.front());
    EraserPresets.push_back(eraser);
    CurrentBrushTool = BrushPresets.front();
    CurrentEraserTool = EraserPresets.front();
    ActiveTool = CurrentBrushTool;
    ActiveToolEngine = BrushEngine;
    SwatchesSets.clear();
    for (const char* name : {"Basic", "Skin"}) {
      auto set = std::make_shared<TSwatchesSet>();
      set->Make(name);
      set->colors.assign(6, int32_t(0xFF336699u));
      SwatchesSets.push_back(set);
    }
    CurrentSwatchesSet = SwatchesSets.front();
    BoardTemplates->clear();
    for (const char* name : {"A4", "Square"}) {
      auto templ = std::make_shared<TBoardParameters>();
      templ->MakeForSize(800, 600);
      templ->name = name;
      BoardTemplates->push_back(templ);
    }
    CurrentBoardTemplate = BoardTemplates->front();
    PosePresets.clear();
    for (const char* name : {"Standing", "Sitting"}) {
      auto pose = std::make_shared<TPose>();
      pose->Make();
      pose->name = name;
      TJoint* joint = pose->AddJoint(50, 60, 20, 0);
      joint->id = 0;
      pose->SetJointsLinks(0);
      PosePresets.push_back(pose);
    }
    CurrentPosePreset = PosePresets.front();
    for (const auto* list : {&BrushPresets, &EraserPresets})
      for (const auto& preset : *list) preset->SaveParameters(nullptr);
    for (const auto& set : SwatchesSets) set->SaveParameters(nullptr);
    for (const auto& templ : *BoardTemplates) templ->SaveParameters(nullptr);
    for (const auto& pose : PosePresets) SavePosePreset(*pose);
    manager->presetKind = -1;
    manager->PresetItem = nullptr;
    manager->UpdateGadgets();
  }

  // Traps when anything outside the preset folders changed, or a preset
  // folder holds anything but plain files.
  void Check() {
    std::map<std::string, std::string> now = Snapshot(root + "sentinel/");
    now["settings"] = Read(user + "settings.txt");
    if (now != sentinel) __builtin_trap();
    if (ListFolder(root) != std::vector<std::string>{"imports", "sentinel", "user"})
      __builtin_trap();
    if (ListFolder(user) !=
        std::vector<std::string>{"boards", "poses", "settings.txt", "swatches", "tools"})
      __builtin_trap();
    for (const std::string& folder : {GameCustom->pathPresetsTools, GameCustom->pathPresetsSwatches,
                                      GameCustom->pathPresetsBoards, GameCustom->pathPoses})
      for (const std::string& name : ListFolder(folder))
        if (!PlainEntryName(name) || FileType(folder + name) != FILETYPE_FILE) __builtin_trap();
  }

  ~TFuzzPresetsManager() { std::filesystem::remove_all(root); }

  static std::string Read(const std::string& path) {
    TStreamRef s = OpenReadStream(path);
    if (!s) return "<missing>";
    std::string text(static_cast<size_t>(s->Size()), '\0');
    s->ReadBytes(text.data(), s->Size());
    return text;
  }

 private:
  TFuzzBoard board;
  TGadgetRef window;
  std::shared_ptr<TBitmapLayer> layer;
  TBrushDataSetRef shapes;
  std::map<std::string, std::string> sentinel;

  static std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      files[entry.path().string()] = entry.is_regular_file() ? Read(entry.path().string()) : "/";
    return files;
  }
};
