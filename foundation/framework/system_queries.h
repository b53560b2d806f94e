// System queries and window helpers of the game framework: the system's
// name, the desktop size, the pointer position, window rectangles, centring,
// process priority and memory status, the record types they fill, and two
// small key=value file routines. The records keep the layout of the Windows
// structures the framework was written against; on this system they are
// plain values. The tables that named Windows and DirectX versions are kept
// as functions of those values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/gadgets.h"

struct TOSVersionInfoEx {
  int32_t dwOSVersionInfoSize = 0, dwVerMajor = 0, dwVerMinor = 0, dwBuildNumber = 0,
          dwPlatformId = 0;
  char szCSDVersion[128] = {};
  int16_t wServicePackMajor = 0, wServicePackMinor = 0, wSuiteMask = 0;
  int8_t wProductType = 0, wReserved = 0;
};

struct TMemoryStatus {
  int64_t dwLength = 32;
  int64_t dwMemoryLoad = 0;  // percent in use
  int64_t dwTotalPhys = 0, dwAvailPhys = 0;
  int64_t dwTotalPageFile = 0, dwAvailPageFile = 0;
  int64_t dwTotalVirtual = 0, dwAvailVirtual = 0;
};

struct TPoint {
  int32_t x = 0, y = 0;
  static TPoint Create(int32_t x, int32_t y) { return TPoint{x, y}; }
  void Set(int32_t newX, int32_t newY) { x = newX, y = newY; }
};

struct TRect {
  int32_t L = 0, T = 0, R = 0, B = 0;
};

struct TWindowInfo {
  int32_t cbSize = 0;
  int32_t wl = 0, wt = 0, wr = 0, wb = 0;  // window rectangle
  int32_t cl = 0, ct = 0, cr = 0, cb = 0;  // client rectangle
  int32_t dwStyle = 0, dwExStyle = 0, dwWindowStatus = 0;
  int32_t cxWindowBorders = 0, cyWindowBorders = 0;
  int16_t atomWindowType = 0, wCreatorVersion = 0;
};

// The operating system's name ("Linux").
std::string GetOSVersionName();
// The name of a Windows version record: "Windows XP" for NT 5.1 and 5.2,
// "Windows NT" for an NT version without its own name, "" for an unknown one.
std::string OSVersionName(const TOSVersionInfoEx& version);
// "": there is no DirectX.
std::string GetDirectXVersion();
// The name of a DirectX registry version ("4.09.00.0904" -> "9.0c"), "" when
// it is not listed.
std::string DirectXVersionName(const std::string& registryVersion);
// 0 for the names "1.0", "2.0", "3.0", "5.0" and "6.0", else 1.
int32_t DirectXNameIs7OrHigher(const std::string& name);
// 0: there is no DirectX.
int32_t DirectX7OrHigher();

// 1 with the desktop's size, -1 without a screen.
int32_t GetDesktopSize(int32_t& width, int32_t& height);
// The pointer's desktop position; none when the window system does not tell.
std::optional<TPoint> GetCursorPosition();
TPoint NewPoint();
TRect GetWindowRectangle(TGadget* window);
// cbSize 60, the window and client rectangles on the desktop.
TWindowInfo GetWindowInformation(TGadget* window);
// Centres the window on the desktop, keeping its size.
void CentreWindow(TGadget* window);
void AddMaximizeBox(TGadget* window);
void AddMinimizeBox(TGadget* window);
// An executable file carries no icon here: nothing changes.
inline void SetWindowIcon(const std::string&, TGadget*) {}
// Kind 1 above normal, 2 high, anything else normal. The thread priority is
// not used. False, and nothing changed, without the privilege.
bool SetProcessPriority(int32_t kind, int32_t threadPriority);
TMemoryStatus GetMemoryStatus();
// Input goes back to the program's own state (PlatformInputMode 0); what
// the window system still had pending is dropped.
void EndPolledInputMode();
// Opens the folder to the machine's other accounts (platform/folder_access.h).
int32_t GrantSharedFolderAccess(const std::string& path);

// The value after "=" of the first line whose key (upper-cased) is key
// (upper-cased); "" when there is none or the file cannot be read.
std::string ReadKeyFromFile(const std::string& path, const std::string& key);
// Copies source to target with the key's lines replaced by KEY=value. The
// source is read whole first, so source and target may be one file; the
// target is written atomically. 0 when the source cannot be read or the
// target cannot be written (or is marked read-only), else 1.
int32_t ReplaceKeyInFile(const std::string& source, const std::string& target,
                         const std::string& key, const std::string& value);
