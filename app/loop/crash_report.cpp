/*
 * Turns an exception into a numbered text file and a message to the user. WriteCrashReport first
 * resets the drawing target and the pointer, then gathers the lines of MemoryReport, takes a file
 * number from NextCrashReportNumber and writes the file, with the message last.
 */
#include "app/loop/crash_report.h"

#include <algorithm>

#include "app/loop/memory_status.h"
#include "app/startup/static_buffers.h"
#include "foundation/function_trace.h"
#include "foundation/user_folders.h"
#include "platform/canvas_painter.h"
#include "platform/dialog_responder.h"
#include "platform/files.h"
#include "platform/gui_windows.h"
#include "platform/system.h"
#include "raster/pixmap_pools.h"
#include "widgets/base/interface_windows.h"

namespace {

const char* const Dashes = "------------------------------------";

int64_t WholeMiB(int64_t bytes) {
  // Integer division drops the remainder, so anything under 1048576 bytes shows as 0.
  return bytes / 1048576;
}

// Digits after leading blanks, up to the first other character; saturates.
int64_t LeadingNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  int64_t value = 0;
  // Capping at every digit keeps value * 10 far inside 64 bits however long the digit run is.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), INT32_MAX);
  return value;
}

}  // namespace

std::vector<std::string> MemoryReport() {
  std::vector<std::string> lines = {
      "    static:" + std::to_string(WholeMiB(StaticMemory)),
      "    brush data:" + std::to_string(BrushDataMemoryMB),
      "    TileBuffer:" + std::to_string(TileBuffer ? WholeMiB(TileBuffer->capacity) : 0),
      "    TileBuffer used:" + std::to_string(TileBufferUsedMB),
      "board size in pixels:no board",
  };
  // The function trace's markers follow the memory figures, one line each.
  for (const std::string& marker : ActiveFunctionsDebug.GetDebugText()) lines.push_back(marker);
  return lines;
}

// Numbers are compared as values, not text: CrashDebug2.txt and CrashDebug10.txt give 11. Gaps are
// not filled, and a folder without reports gives 1.
int32_t NextCrashReportNumber(const std::string& folder) {
  int64_t highest = 0;
  for (const std::string& name : ListFolder(folder)) {
    const std::string stem = StripExtension(name);
    if (stem.rfind("CrashDebug", 0) != 0) continue;
    // Skips the ten letters of "CrashDebug"; a stem with no digits after them counts as 0.
    highest = std::max(highest, LeadingNumber(stem.substr(10)));
  }
  // The sum is made in 64 bits, so a highest number already at INT32_MAX stays there instead of
  // overflowing.
  return static_cast<int32_t>(std::min<int64_t>(highest + 1, INT32_MAX));
}

void WriteCrashReport(const std::exception& error) {
  SetGraphics(TGraphicsRef());
  // The pointer may have been hidden over the canvas; the user needs it back for the message.
  if (Canvas) Canvas->SetPointerHidden(false);
  SetPointer(POINTER_DEFAULT);
  const std::string text = error.what();
  const std::vector<std::string> memory = MemoryReport();
  // With no user data folder the file is skipped and only the message appears.
  const std::string folder = UserDataPath;
  if (!folder.empty()) {
    const std::string path =
        folder + "CrashDebug" + std::to_string(NextCrashReportNumber(folder)) + ".txt";
    SaveFileAtomically(path, [&](TStream& stream) {
      bool ok = stream.WriteLine("Crash Debug file  - created in: " + CurrentDateText() +
                                 " at: " + CurrentTimeText());
      ok = stream.WriteLine(Dashes) && ok;
      for (const std::string& line : memory) ok = stream.WriteLine(line) && ok;
      ok = stream.WriteLine(Dashes) && ok;
      return stream.WriteLine("ERROR MESSAGE:" + text) && ok;
    });
  }
  Notify(
      "Oh no! A critical error has occured and Quillora must close! Debug information has been "
      "saved to the Quillora's users data directory!",
      true);
}
