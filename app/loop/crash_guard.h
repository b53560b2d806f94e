// The guard around the application's construction and main loop: an error
// that escapes either, or that the platform caught at a toolkit callback
// (a paint, a widget handler), writes the crash report and ends the program
// with exit code 1. Objects that are no std::exception pass on unhandled.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>

// How the program ends (ExitProgram; tests record the code instead).
extern std::function<void(int32_t code)> EndProcess;

// Runs work under the guard.
void RunWithCrashGuard(const std::function<void()>& work);
// Makes the platform hand what it catches at its callback boundary to the
// guard: the error is kept and the event loop ends, so the loop raises it
// on the program's own stack.
void InstallCallbackCrashGuard();
// Raises the error the callback boundary handed over, if any.
void RaisePendingCrash();
// The crash end itself: the report, the message, then EndProcess(1).
void EndWithCrashReport(std::exception_ptr error);
