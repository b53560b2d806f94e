// The clipboard file of a copied panel ("cp": header and a "panl" chunk),
// pasted into the board.
#include <cstdio>

#include "document/temp_data_file.h"
#include "fuzz_board.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzBoard fuzz;
  FILE* f = std::fopen(TempDataFilePath("cp").c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  CPelement = std::make_shared<TPicturePanel>();
  if (auto pasted = std::dynamic_pointer_cast<TPicturePanel>(fuzz.board->CPpaste(0)))
    TouchPanel(*pasted);
  DeleteTempDataFile("cp");
  return 0;
}
