// The last line of defence outside the crash report: one running instance,
// one routine through which every unrecoverable condition is reported, a
// progress marker naming the start-up step an error came from, and the error
// log. The self-drawn message box and its drawing routines come with the
// graphics framework; the program switches that box off at start-up.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

// Last progress text, e.g. "TGame/Init 20".
extern std::string ProgressMarker;
// Numbered step of the framework's graphics set-up.
extern int32_t ProgressStep;
// 1: fatal reports use the self-drawn box; the start-up sets 0.
extern int32_t DrawnErrorBox;
// 1: the self-drawn path also writes "ErrorLog.txt".
extern int32_t ErrorLogEnabled;
// Drop shadow and alpha of text drawn by the self-drawn box.
extern float TextShadowX;
extern float TextShadowY;
extern float TextShadowAlpha;
extern float TextAlpha;
// Sync argument used when the box flips the screen.
extern int32_t FlipSync;

// Holds the named lock for the life of the process. When another process
// holds it, this one ends at once with exit code 0 and no message. A lock
// file that cannot be used at all does not stop the program.
void EnsureSingleInstance(const std::string& name);

void SetProgressMarker(const std::string& text);

// Reports an unrecoverable condition. With DrawnErrorBox 0 (the program's
// setting): the message goes to a message box, then a TRuntimeError with the
// message is thrown - the main loop's guard turns it into a crash report,
// before the loop main ends the program with code 1. With DrawnErrorBox 1 the
// message goes to the self-drawn box on the current graphics (to the message
// box when there is none) and to the error log; a fatal report throws as well
// (it never ends the process itself), a non-fatal one returns 0.
int32_t FatalErrorReport(const std::string& message, int32_t fatal);

// The message box for an error that escaped: "(" + ProgressMarker + "-" +
// ProgressStep + ") " + the text for a TRuntimeError, the bare text otherwise.
void ShowRuntimeError(const std::exception& error);

// Writes UserDataPath + "ErrorLog.txt": "Date: ...", "Time: ...", the
// message, CR LF after each. A file that cannot be written is skipped.
void WriteErrorLog(const std::string& message);

// Called after a file is written (error log, ini files); nothing to do here.
void FileAccessHook(const std::string& path);
