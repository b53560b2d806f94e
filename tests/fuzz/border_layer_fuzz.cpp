// A panel frame's "bsla" chunk (its variables, the frame spline "spl1" and
// the "Expanded Area" mask "lmsk"), read into the frame of a panel of the
// board, then written again.
#include "document/border_frame.h"
#include "fuzz_board.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzBoard fuzz;
  auto panel = fuzz.board->AddPanel(100, 100, 300, 200, 0);
  auto frame = MakeBorderSplineLayerElement();
  AsBorderFrame(frame.get())->MakeBorderSplineLayerForLoadedData(panel->BorderSplineGroup.get());
  TMemoryStream stream(data, static_cast<int64_t>(size));
  TChunkReader reader(stream, "Load panel");
  if (frame->Load(reader) == 1) SaveAgain(*frame);
  TouchLayer(*frame);
  frame->DeleteData();
  return 0;
}
