// The board file container: the top-level chunks, "mida" with its font-name
// table, and the board's own "page" chunk, read into a new board.
#include "app/files/file_manager.h"
#include "document/board.h"
#include "document/chunk_io.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InitFuzzModules();
  if (!FileManager) FileManager = std::make_shared<TFileManager>();
  TMemoryStream stream(data, static_cast<int64_t>(size));
  LoadErrorMessage.clear();
  auto board = std::make_shared<TBoard>();
  ActiveBoard = board;
  const int32_t result = FileManager->Load(stream);
  // A failure always says why.
  if (result != 1 && LoadErrorMessage.empty()) __builtin_trap();
  ActiveBoard = nullptr;
  board->DeleteData();
  board->DeleteNodes();
  return 0;
}
