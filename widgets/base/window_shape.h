// The saved place and size of a tool window, file "windows_shapes.txt" in the
// user data folder: the line "windows shapes", then per window five lines:
// its name, x, y, w and h in decimal, in interface pixels (gui_windows.h).
// The shell writes the file at shut-down and makes one shape per tool window
// at start-up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gui_windows.h"
#include "platform/stream.h"

class TWindowShape {
 public:
  std::string nameID;
  int32_t x = 0, y = 0, w = 0, h = 0;
  // Whether x, y, w and h come from the file.
  bool saved = false;

  // The defaults, then the saved record when the file has a usable one.
  static std::shared_ptr<TWindowShape> Make(const std::string& nameID, int32_t x, int32_t y,
                                            int32_t w, int32_t h);
  void Set(int32_t newX, int32_t newY, int32_t newW, int32_t newH);
  // Writes the five lines of the record.
  bool Save(TStream& stream) const;
  // Reads the shapes file; a missing or foreign file, or no usable record,
  // leaves the shape as it is.
  void Load();
  // The same from a stream positioned at the file's start.
  void Load(TStream& stream);
  // A saved shape that lies off every screen (one gone since, or a session
  // at another interface scale) is moved, and shrunk if need be, onto the
  // nearest screen, moved up or down clear of the strip `clear` where the
  // screen has room below it for `leastHeight` (see FitFrameOnScreens). The
  // defaults are the shell's and stay.
  void KeepOnScreen(const TScreenRect& clear = {}, int32_t leastHeight = 0);
};

// "windows_shapes.txt" in the user data folder; "" before there is one.
std::string WindowShapesPath();
