/*
 * Brings errors from the guarded work and from toolkit callbacks to one handler.
 */
#include "app/loop/crash_guard.h"

#include "app/loop/crash_report.h"
#include "platform/events.h"
#include "platform/system.h"

std::function<void(int32_t)> EndProcess = [](int32_t code) { ExitProgram(code); };

namespace {
std::exception_ptr PendingCrash;
}

void EndWithCrashReport(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    WriteCrashReport(e);
    EndProcess(1);
  }
}

void RunWithCrashGuard(const std::function<void()>& work) {
  try {
    work();
    // After a callback error the event loop just ends and work returns normally; raising inside
    // the try sends it to the same catch.
    RaisePendingCrash();
  } catch (const std::exception&) {
    EndWithCrashReport(std::current_exception());
  }
}

void InstallCallbackCrashGuard() {
  SetCallbackExceptionGuard([](std::exception_ptr error) {
    // The first error is kept; later ones may only follow from it.
    if (!PendingCrash) PendingCrash = error;
    EndEventLoop();
  });
}

void RaisePendingCrash() {
  if (!PendingCrash) return;
  std::exception_ptr error = PendingCrash;
  // Cleared before the throw so it is raised once.
  PendingCrash = nullptr;
  std::rethrow_exception(error);
}
