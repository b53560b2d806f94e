// The temporary data files the program reads back: an undo snapshot's tiles
// ("upt1"), a selection mask ("csma", "trbi"), layers kept by the merge and
// mask undo records, and the element clipboard ("cp"). The first byte picks
// the reader and sizes the panel grid; the rest is the file.
#include <cstdio>

#include "document/layer_undo_file.h"
#include "document/records/changed_pixmap_tiles_record.h"
#include "document/selection_mask_file.h"
#include "document/temp_data_file.h"
#include "fuzz_layers.h"
#include "platform/dialog_responder.h"

namespace {

void WriteFile(const std::string& saveName, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(TempDataFilePath(saveName).c_str(), "wb");
  if (!f) return;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static auto quiet = std::make_shared<TScriptedDialogResponder>();
  SetDialogResponder(quiet);
  quiet->records.clear();
  TFuzzLayers layers(data[0] & 0x3F);
  auto layer = layers.colour->AddNewBitmapLayer(0);
  auto mono = layers.hires->AddNewBitmapLayer(0);
  const std::string saveName = "fuzz";
  WriteFile(saveName, data + 1, size - 1);
  switch (data[0] >> 6) {
    case 0: {  // a snapshot whose tiles went to disk, applied to either kind
      for (const auto& target : {layer, mono}) {
        auto record = TUChangedPixmapTiles::Make(target.get());
        record->saveName = saveName;
        record->Action(1);
        record->saveName.clear();  // the file is the next case's too
        TouchTiles(*target);
      }
      break;
    }
    case 1: {
      if (TPixmapRef mask = LoadSelectionMaskFile(saveName, "csma", "TUchangeSelection"))
        TouchPixels(*mask);
      break;
    }
    case 2: {  // the layers a merge or mask record keeps, one after the other
      TStreamRef stream = OpenTempDataFile(saveName, "rmle", "TURestoreMergedLayers/Action");
      for (int k = 0; stream && k < 2; k++) {
        TBitmapLayerRef temp = LoadUndoFileLayer(*stream, layers.colour.get());
        if (!temp) break;
        TouchLayer(*temp);
        ReleaseUndoFileLayer(temp);
      }
      break;
    }
    case 3: {  // the clipboard, pasted into a group of its kind
      WriteFile("cp", data + 1, size - 1);
      CPelement = layer->CopyBitmapLayer(layers.colour.get(), nullptr);
      if (auto pasted = std::dynamic_pointer_cast<TBitmapLayer>(layers.colour->CPpaste(0)))
        TouchLayer(*pasted);
      CPelement->DeleteData();
      CPelement = nullptr;
      break;
    }
  }
  DeleteTempDataFile(saveName);
  return 0;
}
