// One panel's "panl" chunk, read into a new panel of the board (its frame
// "bsla", layers groups, poses, perspectives and texts lists), placed as the
// board places a read panel, then written again.
#include "fuzz_board.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzBoard fuzz;
  TMemoryStream stream(data, static_cast<int64_t>(size));
  auto panel = std::make_shared<TPicturePanel>();
  panel->Board = fuzz.board;
  TChunkReader reader(stream, "Load board");
  if (panel->Load(reader, 0) == 1) {
    panel->CalculateFrame();
    SaveAgain(*panel);
  }
  TouchPanel(*panel);
  panel->DeleteData();
  return 0;
}
