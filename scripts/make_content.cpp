// Writes the program's default content into a "stored" folder, each file
// through the program's own writer: the brush-image set "common_QRK" (the
// hard round brush "_bran_round hardness 100" and the softer "RoundH85",
// "RoundH50", "RoundH0", with their order), the pose preset "figure.pos" (a
// standing figure), brush and eraser presets, the "default" swatch set, three
// page presets and three paper textures. Run by make_content.sh.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "app/startup/default_round_brushes.h"
#include "brushes/brush_data.h"
#include "brushes/swatches_set.h"
#include "brushes/tool_settings.h"
#include "document/board_parameters.h"
#include "foundation/foundation_module.h"
#include "foundation/paths.h"
#include "foundation/preset_text.h"
#include "foundation/user_folders.h"
#include "platform/files.h"
#include "platform/image_codecs.h"
#include "platform/stream.h"
#include "platform/system.h"
#include "vector/poses/pose.h"
#include "vector/poses/pose_presets.h"

namespace {

// One joint of a pose preset: offset from its parent (the root: its place),
// circle diameter, and the ids of the pose file.
struct TJointRecord {
  int32_t xR, yR, r;
  int32_t id, parentID, opposingID, connectedID;
};

// A figure standing upright, the pelvis at the root; the left and right
// limbs are opposing pairs, so dragging one mirrors the other.
const std::vector<TJointRecord> StandingFigure = {
    {0, 0, 18, 0, -1, -1, -1},     // pelvis
    {0, -60, 16, 1, 0, -1, -1},    // chest
    {0, -30, 10, 2, 1, -1, -1},    // neck
    {0, -32, 34, 3, 2, -1, -1},    // head
    {-28, -22, 12, 4, 1, 5, -1},   // left shoulder
    {28, -22, 12, 5, 1, 4, -1},    // right shoulder
    {-8, 48, 10, 6, 4, 7, -1},     // left elbow
    {8, 48, 10, 7, 5, 6, -1},      // right elbow
    {-4, 44, 10, 8, 6, 9, -1},     // left hand
    {4, 44, 10, 9, 7, 8, -1},      // right hand
    {-16, 10, 14, 10, 0, 11, -1},  // left hip
    {16, 10, 14, 11, 0, 10, -1},   // right hip
    {-3, 60, 12, 12, 10, 13, -1},  // left knee
    {3, 60, 12, 13, 11, 12, -1},   // right knee
    {-2, 60, 10, 14, 12, 15, -1},  // left foot
    {2, 60, 10, 15, 13, 14, -1},   // right foot
};

// The preset as the pose constructor saves it: named "figure", first in
// the list, no picture.
bool WritePose(const std::vector<TJointRecord>& joints) {
  TPose pose;
  pose.Make();
  pose.name = "figure";
  pose.listOrder = 0;
  pose.xEditor = 400;  // place in the pose constructor
  pose.yEditor = 300;
  for (const TJointRecord& j : joints) {
    TJoint* joint = pose.AddJoint(j.xR, j.yR, j.r, 0);
    joint->id = j.id;
    joint->parentID = j.parentID;
    joint->opposingID = j.opposingID;
    joint->connectedID = j.connectedID;
  }
  return SavePosePreset(pose) == 1;
}

// A brush or eraser preset drawn with the round brush of the set.
struct TToolPreset {
  const char* name;
  bool eraser;
  int32_t size;
  double opacity;
  double minimumSize;
  int32_t sizeFromPressure, opacityFromPressure;
  const char* shape;
};

const TToolPreset ToolPresets[] = {
    {"pen", false, 8, 1.0, 0.2, 1, 0, "_bran_round hardness 100"},
    {"pencil", false, 4, 0.8, 0.5, 1, 1, "RoundH50"},
    {"marker", false, 30, 0.6, 1.0, 0, 0, "_bran_round hardness 100"},
    {"airbrush", false, 80, 0.15, 1.0, 0, 1, "RoundH0"},
    {"eraser", true, 30, 1.0, 1.0, 0, 0, "_bran_round hardness 100"},
    {"soft eraser", true, 60, 0.5, 1.0, 0, 1, "RoundH0"},
};

bool WriteToolPresets(TBrushDataSet& set) {
  bool ok = true;
  for (const TToolPreset& p : ToolPresets) {
    auto shape = std::make_shared<TBrushData>();
    shape->name = p.shape;
    set.AddBrushData(shape);
    std::shared_ptr<TSuperBrushTool> tool;
    if (p.eraser) {
      auto eraser = std::make_shared<TEraserTool>();
      eraser->Make(p.name, shape);
      tool = eraser;
    } else {
      auto brush = std::make_shared<TBrushTool>();
      brush->Make(p.name, shape);
      tool = brush;
    }
    tool->sizeDefault = p.size;
    tool->opacityDefault = p.opacity;
    tool->minSizeScale = p.minimumSize;
    tool->sizeFromPressure = p.sizeFromPressure;
    tool->opacityFromPressure = p.opacityFromPressure;
    tool->listOrder = static_cast<int32_t>(&p - ToolPresets);
    ok = tool->SaveParameters(nullptr) == 1 && ok;
  }
  return ok;
}

// Six columns of six: greys, then the hues at three strengths.
bool WriteSwatches(const std::string& folder) {
  TSwatchesSet set;
  set.Make("default");
  auto rgba = [](int32_t r, int32_t g, int32_t b) {
    return static_cast<int32_t>(0xFF000000u | uint32_t(b) << 16 | uint32_t(g) << 8 | uint32_t(r));
  };
  for (int32_t grey : {0, 51, 102, 153, 204, 255}) set.colors.push_back(rgba(grey, grey, grey));
  const int32_t hues[6][3] = {{255, 0, 0}, {255, 160, 0}, {255, 240, 0},
                              {0, 180, 0}, {0, 90, 255},  {150, 0, 200}};
  for (double strength : {1.0, 0.6, 0.3})
    for (const auto& hue : hues)
      set.colors.push_back(rgba(static_cast<int32_t>(255 - (255 - hue[0]) * strength),
                                static_cast<int32_t>(255 - (255 - hue[1]) * strength),
                                static_cast<int32_t>(255 - (255 - hue[2]) * strength)));
  for (const auto& skin :
       {std::array{255, 224, 196}, std::array{234, 192, 160}, std::array{198, 140, 104},
        std::array{140, 90, 60}, std::array{96, 60, 40}, std::array{60, 40, 30}})
    set.colors.push_back(rgba(skin[0], skin[1], skin[2]));
  for (const auto& ink :
       {std::array{20, 20, 40}, std::array{40, 20, 20}, std::array{20, 40, 20},
        std::array{128, 128, 150}, std::array{230, 230, 240}, std::array{250, 245, 230}})
    set.colors.push_back(rgba(ink[0], ink[1], ink[2]));
  const bool saved = set.SaveParameters(nullptr) == 1;
  // The recently used colours start empty.
  return SaveFileAtomically(folder + "dynamic.txt", [](TStream&) { return true; }) && saved;
}

// A page preset: the page, its trim (cut) area and its safe area, in pixels
// at 300 ppi, with a layout of panel guides.
struct TPagePreset {
  const char* name;
  int32_t width, height;  // the page with its bleed
  int32_t trimWidth, trimHeight;
  int32_t safeWidth, safeHeight;
  int32_t columns, rows, spacing;
};

const TPagePreset PagePresets[] = {
    {"A4 300 ppi", 2551, 3579, 2480, 3508, 2244, 3272, 2, 3, 40},
    {"B4 300 ppi", 3024, 4240, 2953, 4169, 2717, 3933, 2, 3, 45},
    {"US comic 300 ppi", 2063, 3131, 1988, 3056, 1800, 2850, 2, 3, 36},
};

bool WriteBoardPresets() {
  bool ok = true;
  for (const TPagePreset& p : PagePresets) {
    TBoardParameters parameters;
    parameters.MakeDefault();
    parameters.name = p.name;
    parameters.width = p.width;
    parameters.height = p.height;
    parameters.dpi = 300;
    parameters.unit = 1;
    parameters.wTrimArea = p.trimWidth;
    parameters.hTrimArea = p.trimHeight;
    parameters.xTrimArea = (p.width - p.trimWidth) / 2;
    parameters.yTrimArea = (p.height - p.trimHeight) / 2;
    parameters.wSafeArea = p.safeWidth;
    parameters.hSafeArea = p.safeHeight;
    parameters.xSafeArea = (p.trimWidth - p.safeWidth) / 2;
    parameters.ySafeArea = (p.trimHeight - p.safeHeight) / 2;
    parameters.nPanelsHorizontal = p.columns;
    parameters.nPanelsVertical = p.rows;
    parameters.panelsSpacingHorizontal = parameters.panelsSpacingVertical = p.spacing;
    parameters.listOrder = static_cast<int32_t>(&p - PagePresets);
    if (parameters.VerifyValues() != 1) {
      std::fprintf(stderr, "make_content: page preset %s does not verify\n", p.name);
      ok = false;
    }
    ok = parameters.SaveParameters(nullptr) == 1 && ok;
  }
  return ok;
}

// Grey paper: light noise of the given grain over a mid grey, 512 x 512 RGB.
bool WritePaper(const std::string& path, int32_t seed, int32_t base, int32_t spread,
                int32_t grain) {
  constexpr int32_t Side = 512;
  TPixmapRef paper = TPixmap::Create(Side, Side, PF_RGB888);
  if (!paper->pixels) return false;
  SeedRnd(seed);
  const int32_t cells = Side / grain;
  std::vector<int32_t> noise(static_cast<size_t>(cells * cells));
  for (int32_t& n : noise) n = static_cast<int32_t>(Rnd(-spread, spread));
  for (int32_t y = 0; y < Side; y++) {
    uint8_t* row = paper->PixelPtr(0, y);
    for (int32_t x = 0; x < Side; x++) {
      const int32_t fine = static_cast<int32_t>(Rnd(-spread / 2.0, spread / 2.0));
      const int32_t v = std::clamp(base + noise[(y / grain) * cells + x / grain] + fine, 0, 255);
      row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = static_cast<uint8_t>(v);
    }
  }
  return SavePixmapPNG(*paper, path, 9);
}

bool WritePapers(const std::string& folder) {
  const struct {
    const char* name;
    int32_t seed, base, spread, grain;
  } papers[] = {{"fine paper.png", 11, 200, 24, 1},
                {"drawing paper.png", 23, 190, 30, 2},
                {"rough paper.png", 37, 180, 40, 4}};
  bool ok = true;
  TPresetWriter w;
  w.Line("board textures");
  w.Line(PresetDashes);
  for (const auto& p : papers) {
    ok = WritePaper(folder + p.name, p.seed, p.base, p.spread, p.grain) && ok;
    w.Key("img", p.name);
  }
  w.Line(PresetDashes);
  w.Key("active", papers[0].name);
  w.Key("scale", 100);
  w.Key("intensity", 30);
  return w.SaveFile(folder + "board textures.txt") && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_content <stored folder>\n");
    return 2;
  }
  InitFoundationModule();
  const std::string stored = EnsureTrailingSlash(argv[1]);
  GameCustom = std::make_shared<TGameCustom>();
  GameCustom->pathBrushImages = stored + "brush_images/";
  GameCustom->pathPresets = stored + "presets/";
  GameCustom->pathPresetsTools = GameCustom->pathPresets + "tools/";
  GameCustom->pathPresetsSwatches = GameCustom->pathPresets + "swatches/";
  GameCustom->pathPresetsBoards = GameCustom->pathPresets + "boards/";
  GameCustom->pathBoardTextures = stored + "board_textures/";
  GameCustom->pathPoses = stored + "poses/";
  for (const std::string& folder :
       {stored, GameCustom->pathBrushImages, GameCustom->pathBrushImages + "common_QRK/",
        GameCustom->pathPoses, GameCustom->pathPresets, GameCustom->pathPresetsTools,
        GameCustom->pathPresetsSwatches, GameCustom->pathPresetsBoards,
        GameCustom->pathBoardTextures})
    CreateFolder(folder);

  const auto brush = MakeRoundBrushData("_bran_round hardness 100");
  if (SaveBrushDataImages(brush, "common_QRK") != 0) {
    std::fprintf(stderr, "make_content: brush images not written\n");
    return 1;
  }
  // The softer round brushes; the hard one they start from is the one above.
  if (MakeDefaultRoundBrushes() != 0 ||
      !DeleteFolder(GameCustom->pathBrushImages + "common_QRK/RoundH100", true)) {
    std::fprintf(stderr, "make_content: round brushes not written\n");
    return 1;
  }
  TPresetWriter order;
  for (const char* name : {"_bran_round hardness 100", "RoundH85", "RoundH50", "RoundH0"})
    order.Line(name);
  TBrushDataSet set;
  set.Make("common_QRK");
  if (!order.SaveFile(GameCustom->pathBrushImages + "common_QRK/listorder.txt") ||
      !WriteToolPresets(set) || !WriteSwatches(GameCustom->pathPresetsSwatches) ||
      !WriteBoardPresets() || !WritePapers(GameCustom->pathBoardTextures)) {
    std::fprintf(stderr, "make_content: presets not written\n");
    return 1;
  }
  if (!WritePose(StandingFigure)) {
    std::fprintf(stderr, "make_content: pose not written\n");
    return 1;
  }
  return 0;
}
