// The running program for the benchmarks that work its windows: built once,
// offscreen, as the start-up builds it, in a user folder of its own under
// $TMPDIR whose path is always the same (the Settings window shows it, and
// the dialog benchmarks check a checksum of what the windows show), with
// message boxes and file requesters answered by a scripted responder.
// Shared by the dialog, export and frame benchmarks. A program that makes it
// ends it (EndBenchProgram) before main returns, while the toolkit lives.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/application/application.h"
#include "app/loop/main_event_loop.h"
#include "app/startup/start_program.h"
#include "platform/dialog_responder.h"
#include "platform/events.h"
#include "platform/gui_test_driver.h"
#include "platform/gui_windows.h"
#include "platform_bench_support.h"

inline std::shared_ptr<TScriptedDialogResponder> BenchResponder;
inline std::string BenchFolder;
inline bool BenchProgramEnded = false;

// The folder is emptied first, so every run starts from the default content.
inline void MakeBenchProgram(const std::string& name) {
  if (App) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const char* tmp = std::getenv("TMPDIR");
  BenchFolder = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/quillora-" + name + "-bench";
  std::error_code ignored;
  std::filesystem::remove_all(BenchFolder, ignored);
  std::filesystem::create_directories(BenchFolder + "/data");
  setenv("XDG_DATA_HOME", (BenchFolder + "/data").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", BenchFolder.c_str(), 1);
  BenchResponder = std::make_shared<TScriptedDialogResponder>();
  SetDialogResponder(BenchResponder);
  InstallStartUpDialogResponder = [] {};
  if (!PrepareProgram()) std::abort();
  App = std::make_shared<TApplication>();
  App->Make();
  ProcessToolkitEvents();
  FlushEvents();
  // A program that returns from main with the program still made fails,
  // and says why, before its globals go.
  std::atexit([] {
    if (BenchProgramEnded) return;
    std::fflush(stdout);
    std::fputs("the benchmark program made the program and never ended it (EndBenchProgram)\n",
               stderr);
    std::_Exit(1);
  });
}

// Everything the toolkit and the queue hold, through the main loop's
// dispatch.
inline void PumpBenchProgram() {
  ProcessToolkitEvents();
  while (QueuedEventCount() > 0) DispatchEvent(PollEvent());
}

// A menu item chosen, as the menu bar reports it.
inline void ChooseMenuItem(int32_t id) {
  DispatchEvent(TEvent::Make(EVENT_MENU_ACTION, nullptr, id));
}

// The windows go before the program's globals do, and the folder with them
// (nothing to do when no benchmark that ran made the program).
inline void EndBenchProgram() {
  if (!App) return;
  BenchProgramEnded = true;
  FreeBenchWindows();
  std::error_code ignored;
  if (!BenchFolder.empty()) std::filesystem::remove_all(BenchFolder, ignored);
}
