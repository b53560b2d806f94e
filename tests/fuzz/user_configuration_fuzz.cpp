// "settings.txt" and "current.txt": the first part of the input (up to a
// "CURV" marker) is read as the settings, the rest as the current values.
// Then a stroke with the densest brush the controls make (spacing 1) is
// painted under the settings read.
#include "app/settings/user_configuration.h"
#include "app/startup/start_program.h"
#include "brushes/brush_data.h"
#include "document/view_state.h"
#include "foundation/user_folders.h"
#include "fuzz_stroke.h"
#include "fuzz_support.h"
#include "panels/dialogs/settings_dialog.h"
#include "platform/files.h"
#include "raster/start_up_limits.h"
#include "tools/direction_constraints.h"
#include "vector/splines/border_spline_layer.h"

namespace {

// A 40-pixel square shape, spacing 1.
std::shared_ptr<TSuperBrushTool> MakeDenseBrush() {
  TPixmapRef square = TPixmap::Create(42, 42, PF_A8);
  square->ClearPixels(0xFFFFFFFFu);
  auto shape = std::make_shared<TBrushData>();
  shape->name = "square";
  shape->AddTemplateDab(square, 40);
  auto brush = std::make_shared<TBrushTool>();
  brush->BrushData = shape;
  brush->sizeDefault = 40;
  brush->spacing = 1;
  return brush;
}

// The temporary folder the start-up would take for the "tmpDir" read. It is
// looked for inside a folder of the fuzzer's own, so no folder is ever made
// elsewhere; a "." or ".." part cannot leave it, as such paths are refused.
void CheckTemporaryFolder() {
  static const std::string sandbox = [] {
    const std::string made = DocumentTestTempFolder() + "tmpdir-fuzz/";
    CreateFolderWithParents(made);
    return made;
  }();
  const std::string read = GameCustom->pathTemporaryFiles;
  const std::string used = CheckedTemporaryFolder(sandbox + read);
  const std::string dedicated = std::string("/") + DedicatedTemporaryFolderName + "/";
  const bool ownFolder =
      used.size() >= dedicated.size() &&
      used.compare(used.size() - dedicated.size(), dedicated.size(), dedicated) == 0;
  if (used != GameCustom->subPath + "tmp/" && used != AccountTemporaryFolder("quillora") &&
      !ownFolder)
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InitFuzzModules();
  const size_t split = SplitAt(data, size, "CURV");
  TMemoryStream settings(data, static_cast<int64_t>(split));
  ReadSettings(settings);
  // The limits the rest of the program is sized by stay usable.
  if (PanelMaxSize < 1024 || PanelMaxSize > 16384) __builtin_trap();
  if (UseBrushSpacingMinFactor < 0 || UseBrushSpacingMinFactor > 1) __builtin_trap();
  CheckTemporaryFolder();
  const size_t from = split + 4 <= size ? split + 4 : size;
  TMemoryStream current(data + from, static_cast<int64_t>(size - from));
  ReadCurrentValues(current);
  if (AngleConstraintStep < 5 || AngleConstraintStep > 90) __builtin_trap();
  if (PanelFrameLineWidth < 1 || PanelFrameLineWidth > MaxBorderLineWidth) __builtin_trap();
  if (QuickStraightLineBrushSize < 1) __builtin_trap();
  static const std::shared_ptr<TSuperBrushTool> brush = MakeDenseBrush();
  FuzzStroke(brush);
  return 0;
}
