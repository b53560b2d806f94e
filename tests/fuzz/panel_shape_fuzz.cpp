// The temporary file of a panel shape undo record ("pats": header, tag and a
// "panl" chunk), undone over a panel of the board.
#include <cstdio>

#include "document/records/panel_transform_shape_record.h"
#include "document/temp_data_file.h"
#include "fuzz_board.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzBoard fuzz;
  auto panel = fuzz.board->AddPanel(100, 100, 300, 200, 0);
  auto record = TUPanelTransformShape::Make(panel.get());
  record->PanelData->DeleteData();
  record->PanelData = nullptr;
  record->saveName = "fuzz";
  FILE* f = std::fopen(TempDataFilePath(record->saveName).c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  record->Action(0);
  for (const auto& element : *fuzz.board->Panels)
    if (auto* read = dynamic_cast<TPicturePanel*>(element.get())) TouchPanel(*read);
  record->DeleteData();
  return 0;
}
