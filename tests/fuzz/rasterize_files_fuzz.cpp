// The temporary files of the rasterising undo pair: "rrsl" (a splines layer
// brought back by undo) and "rsla" (the bitmap layer brought back by redo).
// The first byte sizes the panel grid, picks the group's kind (0x40) and
// the record (0x80); the rest is the file.
#include <cstdio>

#include "document/temp_data_file.h"
#include "fuzz_layers.h"
#include "platform/dialog_responder.h"
#include "vector/splines/rasterize_splines_layer_record.h"
#include "vector/splines/splines_layer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static auto quiet = std::make_shared<TScriptedDialogResponder>();
  SetDialogResponder(quiet);
  quiet->records.clear();
  TFuzzLayers layers(data[0] & 0x3F);
  TLayersGroup& group = data[0] & 0x40 ? *layers.hires : *layers.colour;
  auto splines = std::dynamic_pointer_cast<TSplinesLayer>(group.AddNewSplinesLayer(0));
  auto bitmap = splines->CopyBitmapLayer(&group, nullptr);
  const std::string saveName = "fuzz";
  if (FILE* f = std::fopen(TempDataFilePath(saveName).c_str(), "wb")) {
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  }
  int32_t result = 0;
  if (data[0] & 0x80) {
    TURestoreRasterizedSplinesLayer record;
    record.saveSignature = "rrsl";
    record.saveName = saveName;
    record.SplinesLayer = splines;
    record.BitmapLayer = bitmap;
    group.Layers->clear();
    group.Layers->push_back(bitmap);
    result = record.Action(1);
    record.saveName.clear();
    record.SplinesLayer = nullptr;
    record.BitmapLayer = nullptr;
  } else {
    TURasterizeSplinesLayer record;
    record.saveSignature = "rsla";
    record.saveName = saveName;
    record.SplinesLayer = splines;
    record.BitmapLayer = bitmap;
    result = record.Action(2);
    record.saveName.clear();
    record.SplinesLayer = nullptr;
    record.BitmapLayer = nullptr;
  }
  splines->DeleteData();
  bitmap->DeleteData();
  return result == 2 ? 1 : 0;
}
