/*
 * Answers the framework's questions about the system, the desktop, windows and memory, mostly by
 * passing platform calls on in the framework's own types and return codes. Beside these stand two
 * lookup tables for version names and a pair of functions that read and replace "key=value" lines
 * in text files. The functions keep no data between calls, apart from the constant name table.
 */
#include "foundation/framework/system_queries.h"

#include <map>
#include <vector>

#include "foundation/fatal_error.h"
#include "foundation/input_state.h"
#include "foundation/text_format.h"
#include "foundation/text_lines.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/folder_access.h"
#include "platform/gui_windows.h"
#include "platform/system.h"

namespace {

std::vector<std::string> ReadAllLines(const std::string& path, bool& ok) {
  std::vector<std::string> lines;
  TStreamRef file = OpenReadStream(path);
  // Separates a file that could not be opened from one that has no lines; both return an empty
  // list.
  ok = file != nullptr;
  if (!file) return lines;
  while (!file->Eof() && !file->Failed()) lines.push_back(file->ReadLine());
  file->Close();
  return lines;
}

}  // namespace

std::string GetOSVersionName() {
  return SystemName();
}

std::string OSVersionName(const TOSVersionInfoEx& v) {
  // The platform id selects the family: 0 is Win32s, 1 the Windows 95 line, 2 the NT line.
  // Platform 2 with version 6.1 gives "Windows 7".
  switch (v.dwPlatformId) {
    case 0:
      return "Win32s";
    case 1:
      if (v.dwVerMinor == 0) return "Windows 95";
      if (v.dwVerMinor == 10) return "Windows 98";
      if (v.dwVerMinor == 90) return "Windows ME";
      return "";
    case 2:
      if (v.dwVerMajor == 5 && v.dwVerMinor == 0) return "Windows 2000";
      if (v.dwVerMajor == 5 && (v.dwVerMinor == 1 || v.dwVerMinor == 2)) return "Windows XP";
      if (v.dwVerMajor == 6 && v.dwVerMinor == 0) return "Windows Vista";
      if (v.dwVerMajor == 6 && v.dwVerMinor == 1) return "Windows 7";
      // Every NT version not listed above ends here, 4.0 and 10.0 alike, while an unknown member
      // of the 95 line gives an empty name.
      return "Windows NT";
    default:
      return "";
  }
}

std::string GetDirectXVersion() {
  return "";
}

std::string DirectXVersionName(const std::string& registryVersion) {
  static const std::map<std::string, std::string> names = {
      {"4.02.0095", "1.0"},       {"4.03.00.1096", "2.0"},   {"4.04.0068", "3.0"},
      {"4.04.0069", "3.0"},       {"4.05.00.0155", "5.0"},   {"4.05.01.1721", "5.0"},
      {"4.05.01.1998", "5.0"},    {"4.06.02.0436", "6.0"},   {"4.07.00.0700", "7.0"},
      {"4.07.00.0716", "7.0a"},   {"4.08.00.0400", "8.0"},   {"4.08.01.0881", "8.1"},
      {"4.08.01.0810", "8.1"},    {"4.09.0000.0900", "9.0"}, {"4.09.00.0900", "9.0"},
      {"4.09.0000.0901", "9.0a"}, {"4.09.00.0901", "9.0a"},  {"4.09.0000.0902", "9.0b"},
      {"4.09.00.0902", "9.0b"},   {"4.09.00.0904", "9.0c"},  {"4.09.0000.0904", "9.0c"},
  };
  // The text must match exactly, which is why versions appear in the table both with "00" and with
  // "0000" in the third group.
  const auto it = names.find(registryVersion);
  return it == names.end() ? std::string() : it->second;
}

int32_t DirectXNameIs7OrHigher(const std::string& name) {
  // Decides by exclusion: whatever is not one of these old names counts as 7 or higher, including
  // names the table does not know.
  for (const char* old : {"1.0", "2.0", "3.0", "5.0", "6.0"}) {
    if (name == old) return 0;
  }
  return 1;
}

int32_t DirectX7OrHigher() {
  return 0;
}

int32_t GetDesktopSize(int32_t& width, int32_t& height) {
  // Leaves width and height untouched on failure, so callers have to test for 1 as MakeSize does.
  if (!ScreenAvailable()) return -1;
  width = DesktopWidth();
  height = DesktopHeight();
  return 1;
}

std::optional<TPoint> GetCursorPosition() {
  int32_t x = 0, y = 0;
  // An empty result keeps a failed query apart from a pointer that really is at 0, 0.
  if (!GetPointerPosition(x, y)) return std::nullopt;
  return TPoint::Create(x, y);
}

TPoint NewPoint() {
  return TPoint{};
}

TRect GetWindowRectangle(TGadget* window) {
  TRect rect;
  if (!window) return rect;
  rect.L = window->X();
  rect.T = window->Y();
  // Right and bottom lie just past the window: left 100 and width 640 give 740.
  rect.R = rect.L + window->Width();
  rect.B = rect.T + window->Height();
  return rect;
}

TWindowInfo GetWindowInformation(TGadget* window) {
  TWindowInfo info;
  info.cbSize = 60;
  const TRect rect = GetWindowRectangle(window);
  info.wl = rect.L, info.wt = rect.T, info.wr = rect.R, info.wb = rect.B;
  int32_t x = 0, y = 0;
  // Without a window or a client origin the client fields keep their defaults; the null test has
  // to come first, as the calls inside use the pointer.
  if (window && GetClientOrigin(window, x, y)) {
    info.cl = x, info.ct = y;
    info.cr = x + window->ClientWidth();
    info.cb = y + window->ClientHeight();
  }
  return info;
}

void CentreWindow(TGadget* window) {
  if (!window) return;
  const int32_t w = window->Width(), h = window->Height();
  // Moves the window and keeps its size: 800 x 600 on a 1920 x 1080 desktop goes to 560, 240. A
  // window larger than the desktop gets a negative position.
  window->SetShape((DesktopWidth() - w) / 2, (DesktopHeight() - h) / 2, w, h);
}

void AddMaximizeBox(TGadget* window) {
  AddWindowButtons(window, WINDOW_BUTTON_MAXIMIZE);
}

void AddMinimizeBox(TGadget* window) {
  AddWindowButtons(window, WINDOW_BUTTON_MINIMIZE);
}

bool SetProcessPriority(int32_t kind, int32_t) {
  // Kind 1 asks for 5, kind 2 for 10 and any other for 0; the second argument is ignored.
  return SetProcessPriorityRaise(kind == 1 ? 5 : kind == 2 ? 10 : 0);
}

TMemoryStatus GetMemoryStatus() {
  TMemoryStatus status;
  TSystemMemory memory;
  if (!QuerySystemMemory(memory)) return status;
  status.dwMemoryLoad = memory.load;
  status.dwTotalPhys = memory.totalPhysical;
  status.dwAvailPhys = memory.availablePhysical;
  // The page file figures are the sum of memory and swap: 8 GB with 2 GB of swap reports 10 GB.
  status.dwTotalPageFile = memory.totalPhysical + memory.totalSwap;
  status.dwAvailPageFile = memory.availablePhysical + memory.availableSwap;
  status.dwTotalVirtual = memory.totalAddressSpace;
  status.dwAvailVirtual = memory.availableAddressSpace;
  return status;
}

void EndPolledInputMode() {
  // The mode is switched off before the events are pumped, and the flush comes last so that it
  // also covers events queued by the pump.
  PlatformInputMode = 0;
  PumpGuiEvents(false);
  FlushEvents();
}

int32_t GrantSharedFolderAccess(const std::string& path) {
  return grantUsersFolderAccess(path) ? 1 : 0;
}

std::string ReadKeyFromFile(const std::string& path, const std::string& key) {
  bool ok = false;
  const std::string wanted = UpperCaseText(key);
  for (const std::string& line : ReadAllLines(path, ok)) {
    // The first matching line wins. Case is ignored in the key but kept in the value, and a
    // missing file gives the same empty text as a missing key.
    if (UpperCaseText(LeftOf(line, "=")) == wanted) return RightOf(line, "=");
  }
  return {};
}

int32_t ReplaceKeyInFile(const std::string& source, const std::string& target,
                         const std::string& key, const std::string& value) {
  bool ok = false;
  std::vector<std::string> lines = ReadAllLines(source, ok);
  // The source is already read in full here, so source and target may be the same file.
  if (!ok || FileIsReadOnly(target)) return 0;
  const std::string wanted = UpperCaseText(key);
  for (std::string& line : lines) {
    // Replaces every matching line, not just the first, and writes the key in upper case:
    // "Volume=3" set to 7 becomes "VOLUME=7". A key that is not found is not added, yet the file
    // is still saved and 1 returned.
    if (UpperCaseText(LeftOf(line, "=")) == wanted) line = wanted + "=" + value;
  }
  const bool saved = SaveFileAtomically(target, [&lines](TStream& file) {
    for (const std::string& line : lines) {
      // A failed write makes the callback return false, which reports the save as failed.
      if (!file.WriteLine(line)) return false;
    }
    return true;
  });
  if (!saved) return 0;
  // Runs only once the new file is in place.
  FileAccessHook(target);
  return 1;
}
