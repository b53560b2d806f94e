// "Load set" of the Brush Images Manager: the bytes build a folder tree
// (files, sub-folders, links, order files, pictures; brush_set_tree.h) that
// is imported as a brush set. The first byte picks the folder asked for: the
// tree, the folder holding the brush folder, or a set already loaded. A
// sentinel tree must stay as it was, nothing but the imported set may appear
// in the brush folder, and the imported copy holds no link.
#include <stdlib.h>

#include <filesystem>

#include "brush_set_tree.h"
#include "brushes/brush_data.h"
#include "foundation/user_folders.h"
#include "fuzz_support.h"
#include "widgets/brushes/brush_images_manager.h"

namespace {

struct TFolderCleanup {
  std::string path;
  ~TFolderCleanup() {
    if (!path.empty()) std::filesystem::remove_all(path);
  }
};

struct TPlaces {
  std::string holder, brushes, sentinel, work;
};

const TPlaces& Places() {
  static const TPlaces places = [] {
    char base[] = "/tmp/quillora-fuzz-XXXXXX";
    if (!mkdtemp(base)) __builtin_trap();
    static TFolderCleanup cleanup{base};
    TPlaces p;
    p.holder = std::string(base) + "/holder_QRK";
    p.brushes = p.holder + "/brushes";
    p.sentinel = p.holder + "/sentinel";
    p.work = std::string(base) + "/work";
    for (const std::string& folder :
         {p.holder, p.brushes, p.brushes + "/fuzz_QRK", p.sentinel, p.work, p.sentinel + "/inner"})
      CreateFolder(folder);
    brush_set_tree::WriteFileBytes(p.sentinel + "/inner/keep.txt",
                                   reinterpret_cast<const uint8_t*>("keep"), 4);
    TPixmapRef dab = TPixmap::Create(7, 7, PF_RGBA8888);
    dab->ClearPixels(0xFF000000u);
    SavePixmapPNG(*dab, p.brushes + "/fuzz_QRK/round.png", 6);
    GameCustom = std::make_shared<TGameCustom>();
    GameCustom->pathBrushImages = p.brushes + "/";
    BrushDataSets.clear();
    LoadBrushDataSets();
    return p;
  }();
  return places;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InitFuzzModules();
  const TPlaces& p = Places();
  if (size == 0) return 0;
  const std::string source = p.work + "/src_QRK";
  DeleteFolder(source, true);
  if (!CreateFolder(source)) __builtin_trap();
  brush_set_tree::BuildTree(source, data + 1, size - 1,
                            brush_set_tree::LinkTargets(p.sentinel, p.brushes));
  const std::string chosen[] = {source, p.holder, p.brushes + "/fuzz_QRK", source + "/"};
  std::string message;
  TBrushDataSetRef set = ImportBrushSetFolder(chosen[data[0] % 4], message);
  // Refused or failed: a message and nothing left; taken: only the set.
  if (!set == message.empty()) __builtin_trap();
  const std::vector<std::string> expected =
      set ? std::vector<std::string>{"fuzz_QRK", "src_QRK"} : std::vector<std::string>{"fuzz_QRK"};
  if (ListFolder(p.brushes) != expected) __builtin_trap();
  if (ListFolder(p.sentinel) != std::vector<std::string>{"inner"} ||
      ListFolder(p.sentinel + "/inner") != std::vector<std::string>{"keep.txt"} ||
      FileSize(p.sentinel + "/inner/keep.txt") != 4)
    __builtin_trap();
  if (set) {
    if (brush_set_tree::HoldsLink(p.brushes + "/src_QRK")) __builtin_trap();
    for (const TBrushDataRef& shape : set->List)
      if (shape->SwatchPixmap) TouchPixels(*shape->SwatchPixmap);
    BrushDataSets.remove(set);
    if (!DeleteFolder(p.brushes + "/src_QRK", true)) __builtin_trap();
  }
  DeleteFolder(source, true);
  return 0;
}
