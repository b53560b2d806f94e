// "Load image" of the Brush Images Manager: the bytes are the PNG file the
// user picked, imported into a brush set. Whatever comes of it, the set's
// folder holds no more than its order file and the one image it took, which
// is deleted again.
#include <stdlib.h>

#include <filesystem>

#include "brushes/brush_data.h"
#include "foundation/user_folders.h"
#include "fuzz_support.h"
#include "platform/files.h"
#include "widgets/brushes/brush_images_manager.h"

namespace {

struct TFolderCleanup {
  std::string path;
  ~TFolderCleanup() {
    if (!path.empty()) std::filesystem::remove_all(path);
  }
};

struct TPlaces {
  std::string file;
  TBrushDataSetRef set;
};

const TPlaces& Places() {
  static const TPlaces places = [] {
    char base[] = "/tmp/quillora-fuzz-XXXXXX";
    if (!mkdtemp(base)) __builtin_trap();
    static TFolderCleanup cleanup{base};
    const std::string root = std::string(base) + "/";
    CreateFolder(root + "brushes");
    CreateFolder(root + "brushes/fuzz_QRK");
    CreateFolder(root + "in");
    GameCustom = std::make_shared<TGameCustom>();
    GameCustom->pathBrushImages = root + "brushes/";
    TPlaces p;
    p.file = root + "in/picked.png";
    p.set = std::make_shared<TBrushDataSet>();
    p.set->Make("fuzz_QRK");
    p.set->SaveParameters(nullptr);
    return p;
  }();
  return places;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InitFuzzModules();
  const TPlaces& p = Places();
  if (!SaveFileAtomically(p.file, [&](TStream& s) {
        return size == 0 || s.WriteBytes(data, static_cast<int64_t>(size));
      }))
    return 0;
  std::string message;
  TBrushDataRef image = ImportBrushImageFile(p.set, p.file, message);
  if (image && !message.empty()) __builtin_trap();
  if (image) {
    if (image->SwatchPixmap) TouchPixels(*image->SwatchPixmap);
    if (image->name != "picked") __builtin_trap();
    if (ListFolder(p.set->FolderPath()) != std::vector<std::string>{"listorder.txt", "picked.png"})
      __builtin_trap();
    p.set->DeleteBrushDataFromSystem(image);
  }
  if (!p.set->List.empty() ||
      ListFolder(p.set->FolderPath()) != std::vector<std::string>{"listorder.txt"})
    __builtin_trap();
  return 0;
}
