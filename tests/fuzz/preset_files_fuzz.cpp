// The text files of the user data folder and a brush set folder: board,
// brush and eraser presets, the board texture list, a brush set's
// "listorder.txt" and a shape image dropped into the set. The first byte
// picks the reader; the rest is the file. A brush or eraser read paints a
// stroke with the brush set's shape, with the minimum dab spacing on or off.
#include <stdlib.h>

#include <filesystem>

#include "brushes/brush_data.h"
#include "brushes/tool_settings.h"
#include "document/board_parameters.h"
#include "document/board_texture.h"
#include "foundation/user_folders.h"
#include "fuzz_stroke.h"
#include "fuzz_support.h"
#include "platform/files.h"
#include "platform/image_codecs.h"
#include "raster/start_up_limits.h"

namespace {

// Removes the data folder when the fuzzer exits.
struct TFolderCleanup {
  std::string path;
  ~TFolderCleanup() {
    if (!path.empty()) std::filesystem::remove_all(path);
  }
};

// A data folder of our own: one brush set with one shape, one texture.
std::string MakeFolders() {
  char base[] = "/tmp/quillora-fuzz-XXXXXX";
  if (!mkdtemp(base)) __builtin_trap();
  const std::string root = std::string(base) + "/";
  static TFolderCleanup cleanup{base};
  GameCustom = std::make_shared<TGameCustom>();
  GameCustom->pathBrushImages = root + "brushes/";
  GameCustom->pathBoardTextures = root + "textures/";
  GameCustom->pathPresetsBoards = root + "boards/";
  GameCustom->pathPresetsTools = root + "tools/";
  for (const std::string& folder :
       {GameCustom->pathBrushImages, GameCustom->pathBrushImages + "fuzz_QRK",
        GameCustom->pathBoardTextures, GameCustom->pathPresetsBoards, GameCustom->pathPresetsTools})
    CreateFolder(folder);
  TPixmapRef dab = TPixmap::Create(7, 7, PF_RGBA8888);
  dab->ClearPixels(0xFF808080u);
  SavePixmapPNG(*dab, GameCustom->pathBrushImages + "fuzz_QRK/round.png", 6);
  SavePixmapPNG(*dab, GameCustom->pathBoardTextures + "paper.png", 6);
  // The set the presets name their shape from.
  LoadBrushDataSets();
  return root;
}

bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  return SaveFileAtomically(
      path, [&](TStream& s) { return s.WriteBytes(data, static_cast<int64_t>(size)); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InitFuzzModules();
  static const std::string root = MakeFolders();
  if (size < 1) return 0;
  const uint8_t mode = data[0] % 6;
  ++data;
  --size;
  TMemoryStream stream(data, static_cast<int64_t>(size));
  switch (mode) {
    case 0: {
      TBoardParameters board;
      board.MakeDefault();
      board.LoadParameters(&stream);
      board.Update_();
      board.VerifyValues();
      board.dpiPossible(600);
      break;
    }
    case 1:
    case 2: {
      std::shared_ptr<TSuperBrushTool> tool;
      if (mode == 1)
        tool = std::make_shared<TBrushTool>();
      else
        tool = std::make_shared<TEraserTool>();
      tool->LoadParameters(&stream);
      // What the brush editor's controls offer.
      if (tool->spacing < 1 || tool->spacing > BrushMaxSpacing) __builtin_trap();
      if (tool->sizeDefault < 1 || tool->sizeDefault > BrushMaxSize) __builtin_trap();
      for (double fraction : {tool->opacityDefault, tool->minSizeScale, tool->liftBackgroundColor,
                              tool->sizeJitter, tool->angleJitter, tool->positionJitter})
        if (!(fraction >= 0 && fraction <= 1)) __builtin_trap();
      UseBrushSpacingMinFactor = size > 0 ? data[size - 1] & 1 : 1;
      FuzzStroke(tool);
      UseBrushSpacingMinFactor = 1;
      break;
    }
    case 3: {
      TBoardTexture texture;
      texture.LoadParameters(&stream);
      break;
    }
    case 4:
    case 5: {
      // The list order, or a shape image the user copied into the set.
      const std::string set = GameCustom->pathBrushImages + "fuzz_QRK/";
      const std::string file = set + (mode == 4 ? "listorder.txt" : "dropped.png");
      if (!WriteFile(file, data, size)) break;
      auto brushes = std::make_shared<TBrushDataSet>();
      brushes->Make("fuzz_QRK");
      LoadBrushDataSet(brushes);
      DeleteFile(file);
      break;
    }
  }
  return 0;
}
