// A board's "page" chunk: its variables, page setup, paper texture and every
// panel with its frame, groups and layers. Read as the file container hands
// it over (after the tag and size), then written again.
#include "fuzz_board.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzBoard fuzz;
  TMemoryStream stream(data, static_cast<int64_t>(size));
  if (stream.ReadChars(4) != "page" || stream.Failed()) return 0;
  const int32_t payload = stream.ReadInt();
  if (stream.Failed()) return 0;
  auto board = std::make_shared<TBoard>();
  ActiveBoard = board;
  if (board->Load(stream, payload) == 1) {
    TMemoryStream out;
    board->Save(out);
  }
  for (const auto& element : *board->Panels)
    if (auto* panel = dynamic_cast<TPicturePanel*>(element.get())) TouchPanel(*panel);
  ClearActiveElements();
  board->DeleteData();
  return 0;
}
