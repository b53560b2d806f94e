// Shared by the fuzz targets of the other tools' settings: a data folder of
// their own for the preset files, and the five tool kinds by number.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "brushes/other_tool_settings.h"
#include "foundation/user_folders.h"
#include "platform/files.h"

// The tool and swatch presets folders in a folder removed at exit.
inline void MakeToolPresetFolders() {
  struct TCleanup {
    std::string path;
    ~TCleanup() {
      if (!path.empty()) std::filesystem::remove_all(path);
    }
  };
  char base[] = "/tmp/quillora-fuzz-XXXXXX";
  if (!mkdtemp(base)) __builtin_trap();
  static TCleanup cleanup{base};
  GameCustom = std::make_shared<TGameCustom>();
  GameCustom->pathPresetsTools = std::string(base) + "/tools/";
  GameCustom->pathPresetsSwatches = std::string(base) + "/swatches/";
  CreateFolder(GameCustom->pathPresetsTools);
  CreateFolder(GameCustom->pathPresetsSwatches);
}

// Bucket, gradient, eye dropper, lasso, magic wand: kind modulo 5.
inline std::shared_ptr<TTool> MakeToolOfKind(uint8_t kind) {
  switch (kind % 5) {
    case 0:
      return std::make_shared<TBucketTool>();
    case 1:
      return std::make_shared<TGradientTool>();
    case 2:
      return std::make_shared<TEyeDropperTool>();
    case 3:
      return std::make_shared<TLassoTool>();
    default:
      return std::make_shared<TMagicWandTool>();
  }
}

// Writes the tool back to memory, so what was read goes through the writer.
inline void WriteBack(TTool& tool) {
  TMemoryStream out;
  tool.SaveParameters(&out);
}
