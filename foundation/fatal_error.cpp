#include "foundation/fatal_error.h"

#include "foundation/text_drawing.h"
#include "foundation/text_format.h"
#include "foundation/user_folders.h"
#include "platform/canvas_painter.h"
#include "platform/dialog_responder.h"
#include "platform/runtime_error.h"
#include "platform/stream.h"
#include "platform/system.h"

std::string ProgressMarker;
int32_t ProgressStep = 0;
int32_t DrawnErrorBox = 1;
int32_t ErrorLogEnabled = 1;
float TextShadowX = 1.0f;
float TextShadowY = 1.0f;
float TextShadowAlpha = 0.5f;
float TextAlpha = 1.0f;
int32_t FlipSync = 1;

void EnsureSingleInstance(const std::string& name) {
  const TInstanceLock lock = TakeSingleInstanceLock(SingleInstanceLockPath(name));
  if (lock == INSTANCE_LOCK_HELD_ELSEWHERE) ExitProgram(0);
}

void SetProgressMarker(const std::string& text) {
  ProgressMarker = text;
}

int32_t FatalErrorReport(const std::string& message, int32_t fatal) {
  if (DrawnErrorBox == 0) {
    Notify(message, false);
    throw TRuntimeError(message);
  }
  if (CurrentGraphics()) {
    ShowMessageBox(message, 600, 100);
  } else {
    // No screen to draw the box on: the message box is the only way the
    // message reaches the user.
    Notify(message, false);
  }
  if (ErrorLogEnabled != 0) WriteErrorLog(message);
  // Ending the process here would report success (exit code 0) for a
  // failure; the error travels up to the guard instead.
  if (fatal != 0) throw TRuntimeError(message);
  return 0;
}

void ShowRuntimeError(const std::exception& error) {
  if (dynamic_cast<const TRuntimeError*>(&error) != nullptr) {
    Notify(ComposeText("(", ProgressMarker, "-", ProgressStep, ") ", error.what()), false);
  } else {
    Notify(error.what(), false);
  }
}

void WriteErrorLog(const std::string& message) {
  // Without a user folder the log would land in whatever the working folder
  // happens to be.
  if (UserDataPath.empty()) return;
  const std::string path = UserDataPath + "ErrorLog.txt";
  TStreamRef file = OpenWriteStream(path);
  if (!file) return;
  file->WriteLine("Date: " + CurrentDateText());
  file->WriteLine("Time: " + CurrentTimeText());
  file->WriteLine(message);
  file->Close();
  FileAccessHook(path);
}

void FileAccessHook(const std::string&) {}
