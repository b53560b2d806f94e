// The files the Elements window's operations read back: the clipboard file
// "cp" pasted by the Paste button (a colour layer, a hi-res layer, a layer
// with its mask, a panel), and a deleted element's file ("lmsk", "spla",
// "laye", "lygr", "panl") read by the Undo of the delete. The first byte
// picks the case; the rest is the file.
#include <cstdio>
#include <string>

#include "document/records/added_element_record.h"
#include "document/temp_data_file.h"
#include "fuzz_board.h"
#include "panels/elements/element_operations.h"
#include "panels/elements/elements_window.h"

namespace {

void WriteFile(const std::string& saveName, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(TempDataFilePath(saveName).c_str(), "wb");
  if (!f) return;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
}

// The clipboard's stub of a copied layer of the group's kind.
void ClipLayer(const std::shared_ptr<TLayersGroup>& group, bool withMask) {
  auto clip = std::make_shared<TBitmapLayer>();
  clip->Make(group.get());
  clip->name = "Copied";
  if (withMask) clip->AddMaskLayer(0);
  clip->LayersGroup.reset();
  CPelement = clip;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  TFuzzBoard fuzz;
  SaveDeletedElementData = 1;
  auto panel = fuzz.board->AddPanel(10, 10, 200, 150, 0);
  auto colour = panel->AddLayersGroup(0, 0);
  auto hires = panel->AddLayersGroup(0, 1);
  auto layer = colour->AddNewBitmapLayer(0);
  ActivePanel = panel;
  const int kind = data[0] % 9;
  if (kind < 4) {
    if (kind == 3)
      CPelement = std::make_shared<TPicturePanel>();
    else
      ClipLayer(kind == 1 ? hires : colour, kind == 2);
    WriteFile("cp", data + 1, size - 1);
    PasteElement();
    for (const auto& p : *fuzz.board->Panels)
      if (auto* picture = dynamic_cast<TPicturePanel*>(p.get())) TouchPanel(*picture);
    DeleteTempDataFile("cp");
  } else {
    TLayerElementRef gone;
    switch (kind) {
      case 4:
        layer->AddMaskLayer(0);
        gone = layer->Mask;
        break;
      case 5:
        gone = colour->AddNewSplinesLayer(0);
        break;
      case 6:
        gone = layer;
        break;
      case 7:
        gone = hires;
        break;
      default:
        gone = panel;
        break;
    }
    DeleteElement(gone.get());
    auto* record = UndoManager->StoredStates.empty()
                       ? nullptr
                       : dynamic_cast<TSAddedElement*>(UndoManager->StoredStates.front().get());
    if (record && !record->saveName.empty()) {
      const std::string saveName = record->saveName;
      WriteFile(saveName, data + 1, size - 1);
      UndoManager->Undo();
      DeleteTempDataFile(saveName);
    }
    for (const auto& p : *fuzz.board->Panels)
      if (auto* picture = dynamic_cast<TPicturePanel*>(p.get())) TouchPanel(*picture);
  }
  ActivePanel = nullptr;
  return 0;
}
