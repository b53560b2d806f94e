/*
 * Keeps start-up settings, last-used values, tool settings and window shapes in text files between
 * runs. The stream functions turn lines into program globals and back, while the load and save
 * functions around them find the path, open the file or replace it atomically. Last-used values
 * refer to presets, fonts and swatches by name, so those lists must be filled before loading. The
 * current tool files come after "current.txt" in both directions, since that file decides which
 * tool objects they belong to.
 */
#include "app/settings/user_configuration.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <list>
#include <string>
#include <string_view>

#include "app/startup/start_program.h"
#include "app/startup/start_up_defaults.h"
#include "brushes/other_tool_settings.h"
#include "brushes/painting_colors.h"
#include "brushes/swatches_set.h"
#include "brushes/tool_settings.h"
#include "document/board_parameters.h"
#include "document/element_base.h"
#include "document/view_state.h"
#include "foundation/paths.h"
#include "foundation/preset_text.h"
#include "foundation/text_format.h"
#include "foundation/user_folders.h"
#include "platform/files.h"
#include "platform/gui_windows.h"
#include "raster/start_up_limits.h"
#include "tools/brush_engine.h"
#include "tools/direction_constraints.h"
#include "vector/splines/border_spline_layer.h"
#include "vector/text/font.h"
#include "vector/text/font_lists.h"
#include "widgets/base/interface_globals.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/window_shape.h"
#include "widgets/toolbar/colors_window.h"

int32_t SettingsOutdated = 0;
std::shared_ptr<TWindowShape> ColorsWindowShape, PresetsWindowShape, TreeViewWindowShape,
    ToolsWindowShape;

namespace {

constexpr int32_t DefaultPanelMaxSize = 6400;
constexpr int32_t SmallestPanelMaxSize = 1024;
constexpr int32_t LargestPanelMaxSize = 16384;
constexpr const char* CurrentValuesHeader = "current values";
constexpr const char* CurrentSeparator = "---------------------";  // 21 dashes

// Empty while GameCustom is null; the load and save functions test for that before they open or
// write anything.
std::string UserFile(const char* name) {
  return GameCustom ? GameCustom->subPath + name : std::string();
}

// Whether an integer text holds digits where TextToInt reads them.
bool HasNumber(std::string_view text) {
  // Steps over blanks, one sign and a base prefix, then judges the first character left. "-$1F"
  // passes because 1 is a hexadecimal digit; "%2" fails because 2 is not a binary one, and "$"
  // alone fails because nothing follows.
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  int base = 10;
  if (i < text.size() && (text[i] == '$' || text[i] == '%')) {
    base = text[i] == '$' ? 16 : 2;
    ++i;
  }
  if (i >= text.size()) return false;
  const char c = text[i];
  // isxdigit is undefined for negative values, which a plain char above 127 can have, hence the
  // cast.
  if (base == 16) return std::isxdigit(static_cast<unsigned char>(c)) != 0;
  if (base == 2) return c == '0' || c == '1';
  return c >= '0' && c <= '9';
}

// "panel max size": a value without digits keeps the default; any other is
// held to sizes the boards and the shared arenas are made for.
int32_t ReadPanelMaxSize(const std::string& value) {
  if (!HasNumber(value)) return DefaultPanelMaxSize;
  // "500" becomes 1024 and "20000" becomes 16384, while "abc" never gets here and yields 6400.
  return std::clamp(TextToInt(value), SmallestPanelMaxSize, LargestPanelMaxSize);
}

// The current tool preset files and the objects read from and written to them.
struct TCurrentToolFile {
  const char* name;
  // A function rather than a stored pointer, because choosing another preset makes the global
  // point to another object. Each call gets the tool that is current at that moment, or null.
  TTool* (*tool)();
};

const TCurrentToolFile CurrentToolFiles[] = {
    {"current_brush.txt", [] { return static_cast<TTool*>(CurrentBrushTool.get()); }},
    {"current_eraser.txt", [] { return static_cast<TTool*>(CurrentEraserTool.get()); }},
    {"current_bucket.txt", [] { return static_cast<TTool*>(BucketToolSettings.get()); }},
    {"current_lasso.txt", [] { return static_cast<TTool*>(LassoToolSettings.get()); }},
    {"current_wand.txt", [] { return static_cast<TTool*>(MagicWandToolSettings.get()); }},
    {"current_eye_dropper.txt", [] { return static_cast<TTool*>(EyeDropperToolSettings.get()); }},
};

// The int values of "current.txt", in the order the file holds them, with
// the range their controls offer (a hand-edited file is held to it).
struct TIntValue {
  const char* key;
  // Points at the program's global itself, so reading a file changes the value in place and
  // writing picks up its present state.
  int32_t* value;
  int32_t least = std::numeric_limits<int32_t>::min();
  int32_t most = std::numeric_limits<int32_t>::max();
};

// The entry of the list named so (the last when several are).
template <class Item>
void SelectByName(const std::list<std::shared_ptr<Item>>& list, const std::string& name,
                  std::shared_ptr<Item>& current) {
  // Without a match, current keeps its old value, so a preset that has since been renamed or
  // removed does not leave the tool null.
  for (const auto& item : list)
    if (item && item->name == name) current = item;
}

void SetColor(const TColorRef& color, const std::string& value) {
  // Changes the existing colour object instead of replacing it, so whoever shares the reference
  // sees the new colour.
  if (color) color->SetRGBA(TextToInt(value), 0);
}

int32_t PackedColor(const TColorRef& color) {
  return color ? color->RGBA : 0;
}

}  // namespace

void ReadSettings(TStream& stream) {
  while (!stream.Eof()) {
    std::string key, value;
    SplitPresetLine(stream.ReadLine(), key, value);
    if (key == "version") {
      // The writer puts the version first, so a file from another version is dropped before its
      // other values are applied. Values on lines above the version would already have taken
      // effect.
      if (value != ApplicationVersion) {
        SettingsOutdated = 1;
        return;
      }
    } else if (key == "gfxDriver") {
      GfxDriverSetting = value;
    } else if (key == "tmpDir") {
      if (GameCustom) GameCustom->pathTemporaryFiles = value;
    } else if (key == "use brush spacing min factor") {
      UseBrushSpacingMinFactor = std::clamp(TextToInt(value), 0, 1);
    } else if (key == "panel max size") {
      // Parsed apart from the other numbers because text without digits must give the default, not
      // the lower limit.
      PanelMaxSize = ReadPanelMaxSize(value);
    }
  }
}

int32_t LoadSettings() {
  const std::string path = UserFile("settings.txt");
  TStreamRef stream = path.empty() ? nullptr : OpenReadStream(path);
  if (!stream) {
    // A file that cannot be opened counts as outdated, just like one with another version.
    SettingsOutdated = 1;
    return 0;
  }
  ReadSettings(*stream);
  stream->Close();
  return 0;
}

bool WriteSettings(TStream& stream) {
  // The text is gathered in w and reaches the stream in WriteTo, whose result tells the atomic
  // save whether the new file may replace the old one.
  TPresetWriter w;
  w.Key("version", ApplicationVersion);
  w.Line(PresetDashes);
  w.Key("gfxDriver", GfxDriverSetting);
  // Writes the New path, whereas ReadSettings fills pathTemporaryFiles. A folder chosen during a
  // run therefore does not move the one in use; it is taken up when the settings are next read.
  w.Key("tmpDir", GameCustom ? GameCustom->pathTemporaryFilesNew : std::string());
  w.Key("use brush spacing min factor", UseBrushSpacingMinFactor);
  w.Line(PresetDashes);
  w.Line("Warning! It is not recommended to change the following parameter!");
  w.Key("panel max size", PanelMaxSize);
  return w.WriteTo(stream);
}

int32_t SaveSettings() {
  const std::string path = UserFile("settings.txt");
  if (!path.empty()) SaveFileAtomically(path, WriteSettings);
  return 0;
}

namespace {

// The int values; the line blocking of the brush engine is kept apart since
// the engine may not exist.
std::vector<TIntValue> IntValues() {
  constexpr int32_t most = std::numeric_limits<int32_t>::max();
  // The order matters: WriteCurrentValues picks these 17 entries by index range. An entry added or
  // moved here shifts the groups, so the ranges there must change with it. Reading goes by key and
  // does not depend on the order. Entries without limits, such as the packed colours, accept any
  // int.
  return {{"show colors swatches", &ShowColorsSwatches, 0, 1},
          {"panel background color", &PanelBackgroundColor},
          {"panel frame color", &PanelFrameColor},
          {"panel frame line width", &PanelFrameLineWidth, 1, MaxBorderLineWidth},
          {"show board areas frames", &ShowBoardAreasFrames, 0, 1},
          {"show board guides for panels", &ShowBoardGuidesForPanels, 0, 1},
          {"show panels guides", &ShowPanelsGuides, 0, 1},
          {"show panels outer frame", &ShowPanelsOuterFrame, 0, 1},
          {"show helpers always", &ShowHelpersAlways, 0, 1},
          {"show panels names", &ShowPanelsNames, 0, 1},
          {"show grid", &ShowGrid, 0, 1},
          {"grid cell width", &GridCellWidth},
          {"grid cell height", &GridCellHeight},
          {"grid unit", &GridUnit, 0, 2},
          {"snap", &SnapEnabled, 0, 1},
          {"angle constraint step", &AngleConstraintStep, 5, 90},
          {"quick straight line brush size", &QuickStraightLineBrushSize, 1, most}};
}

// Keys that need a lookup, an object or a check have their own branch; the rest fall through to
// the table of ints. A key found in neither is ignored.
void ApplyCurrentValue(const std::string& key, const std::string& value) {
  if (key == "brush") {
    SelectByName(BrushPresets, value, CurrentBrushTool);
  } else if (key == "eraser") {
    SelectByName(EraserPresets, value, CurrentEraserTool);
  } else if (key == "primary color") {
    SetColor(PrimaryColor, value);
  } else if (key == "secondary color") {
    SetColor(SecondaryColor, value);
  } else if (key == "splines fill color") {
    SetColor(SplinesFillColor, value);
  } else if (key == "selection line color 1") {
    SetColor(SelectionLineColor1, value);
  } else if (key == "selection line color 2") {
    SetColor(SelectionLineColor2, value);
  } else if (key == "smoothing") {
    // Without an engine the value is dropped, and the next save writes 0 for it.
    if (BrushEngine) BrushEngine->SetSmoothing(std::clamp(TextToInt(value), 0, 3));
  } else if (key == "line blocking") {
    if (BrushEngine) BrushEngine->strokeBlocking = PresetFlag(TextToInt(value));
  } else if (key == "font") {
    // Fonts are matched by file name without its extension, not by a display name. With several
    // matches the last one in the list wins.
    for (const TIFontRef& font : AvailableFonts)
      if (font && StripExtension(font->fileName) == value) CurrentTextFont = font;
  } else if (key == "swatches") {
    SelectByName(SwatchesSets, value, CurrentSwatchesSet);
  } else if (key == "board template") {
    if (BoardTemplates) SelectByName(*BoardTemplates, value, CurrentBoardTemplate);
  } else if (key == "directory") {
    lastAccessedDirectory = EnsureTrailingSlash(value);
    // The folder is tested without its trailing slash. If it is gone or is a file, the directory
    // becomes empty rather than pointing at a place that cannot be opened.
    if (!lastAccessedDirectory.empty() &&
        FileType(lastAccessedDirectory.substr(0, lastAccessedDirectory.size() - 1)) !=
            FILETYPE_FOLDER)
      lastAccessedDirectory.clear();
  } else {
    // The limits guard against edited files: "angle constraint step" 120 becomes 90, and "snap" 7
    // becomes 1.
    for (const TIntValue& entry : IntValues())
      if (key == entry.key) *entry.value = std::clamp(TextToInt(value), entry.least, entry.most);
  }
}

}  // namespace

bool ReadCurrentValues(TStream& stream) {
  // The header is checked before any value is applied, so a foreign file changes nothing.
  if (stream.ReadLine() != CurrentValuesHeader) return false;
  while (!stream.Eof()) {
    std::string key, value;
    SplitPresetLine(stream.ReadLine(), key, value);
    if (!key.empty()) ApplyCurrentValue(key, value);
  }
  return true;
}

int32_t LoadCurrentValues() {
  const std::string path = UserFile("current.txt");
  TStreamRef stream = path.empty() ? nullptr : OpenReadStream(path);
  if (!stream) return 0;
  const bool read = ReadCurrentValues(*stream);
  stream->Close();
  // With a wrong header the tool files are skipped too, and the tools keep the values they have.
  if (!read) return 0;
  if (DynamicSwatchesSet) DynamicSwatchesSet->LoadParameters(nullptr);
  // Must follow ReadCurrentValues: by now the "brush" and "eraser" lines have selected their
  // presets, so tool() returns those objects. Loaded earlier, the saved settings would land in the
  // presets that were current before.
  for (const TCurrentToolFile& file : CurrentToolFiles) {
    TTool* tool = file.tool();
    if (!tool) continue;
    if (TStreamRef toolStream = OpenReadStream(UserFile(file.name))) {
      tool->LoadParameters(toolStream.get());
      toolStream->Close();
    }
  }
  return 0;
}

// Lays the values out in groups between separators. The group titles and dashes are for human
// readers; loading relies on the header and the keys.
bool WriteCurrentValues(TStream& stream) {
  TPresetWriter w;
  auto separator = [&w] { w.Line(CurrentSeparator); };
  // A missing object is written as an empty name, so its key still appears in the file.
  auto name = [](const auto& item) { return item ? item->name : std::string(); };
  const std::vector<TIntValue> ints = IntValues();
  auto ints_from = [&](size_t first, size_t last) {
    // Takes entries first up to but not including last: ints_from(1, 4) writes entries 1, 2 and 3.
    // The five calls below join up from 0 to 17, so each entry is written once.
    for (size_t i = first; i < last; ++i) w.Key(ints[i].key, *ints[i].value);
  };
  w.Line(CurrentValuesHeader);
  separator();
  w.Line("tools");
  separator();
  w.Key("brush", name(CurrentBrushTool));
  w.Key("eraser", name(CurrentEraserTool));
  separator();
  w.Key("primary color", PackedColor(PrimaryColor));
  w.Key("secondary color", PackedColor(SecondaryColor));
  w.Key("splines fill color", PackedColor(SplinesFillColor));
  ints_from(0, 1);  // show colors swatches
  separator();
  ints_from(1, 4);  // panel background, frame colour, frame width
  separator();
  ints_from(4, 10);  // the guides' switches
  separator();
  ints_from(10, 15);  // the grid and snapping
  separator();
  ints_from(15, 17);  // angle step, quick straight line size
  w.Key("smoothing", BrushEngine ? BrushEngine->smoothing : 0);
  w.Key("line blocking", BrushEngine ? BrushEngine->strokeBlocking : 0);
  w.Key("swatches", name(CurrentSwatchesSet));
  w.Key("board template", name(CurrentBoardTemplate));
  separator();
  w.Key("selection line color 1", PackedColor(SelectionLineColor1));
  w.Key("selection line color 2", PackedColor(SelectionLineColor2));
  separator();
  w.Key("directory", lastAccessedDirectory);
  separator();
  return w.WriteTo(stream);
}

int32_t SaveCurrentValues() {
  const std::string path = UserFile("current.txt");
  // When "current.txt" cannot be written, the tool files are left alone as well, so they still fit
  // the preset names in the old file.
  if (path.empty() || !SaveFileAtomically(path, WriteCurrentValues)) return 0;
  for (const TCurrentToolFile& file : CurrentToolFiles) {
    TTool* tool = file.tool();
    if (!tool) continue;
    // The tool closes the stream it writes: it writes into memory first.
    TMemoryStream written;
    // Any result but 1 skips this tool, which leaves its previous file in place; the other tools
    // are still saved.
    if (tool->SaveParameters(&written) != 1) continue;
    const TBankRef& bank = written.Bank();
    // The result is not checked, so one failed tool file does not keep the rest from being
    // written.
    SaveFileAtomically(UserFile(file.name), [&bank](TStream& stream) {
      return stream.WriteBytes(bank->Buf(), bank->Size());
    });
  }
  return 0;
}

// Covers the last-used values and tool files alone; "settings.txt" and the window shapes stay.
void DeleteCurrentValues() {
  DeleteFile(UserFile("current.txt"));
  for (const TCurrentToolFile& file : CurrentToolFiles) DeleteFile(UserFile(file.name));
}

// Copies each window's rectangle into its shape object first and saves from there, so the shapes
// in memory are brought up to date even if the file cannot be written.
int32_t SaveWindowsShapes() {
  const std::string path = WindowShapesPath();
  if (path.empty()) return -1;
  // The order the file keeps them in.
  const std::pair<std::shared_ptr<TWindowShape>, TGadgetRef> windows[] = {
      {ColorsWindowShape, ColorsWindow},
      {TreeViewWindowShape, TreeViewWindow},
      {ToolsWindowShape, ToolsWindow},
      {PresetsWindowShape, PresetsWindow}};
  const bool saved = SaveFileAtomically(path, [&](TStream& stream) {
    bool ok = stream.WriteLine("windows shapes");
    for (const auto& [shape, window] : windows) {
      // A window that was not made, or has no shape, is left out of the file and does not count as
      // a failure.
      if (!shape || !window) continue;
      // As the window is made again: the side windows by their frame, the
      // Colors window by its client area. The shape it keeps, the program's
      // or the user's: where a window the window system has yet to put
      // where the program asked stands meanwhile is none the user chose.
      TScreenRect now{window->X(), window->Y(), window->Width(), window->Height()};
      WindowPlacementPending(window.get(), now);
      shape->Set(now.x, now.y, now.w, now.h);
      // Save stands before ok so that the remaining shapes are still updated and written after a
      // failure. One false makes the whole result false, and the old file is kept.
      ok = shape->Save(stream) && ok;
    }
    return ok;
  });
  return saved ? 0 : -1;
}
