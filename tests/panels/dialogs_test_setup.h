// What the dialog tests share: the vector test's board and user folders, the
// toolkit offscreen, a dialog window, the shell's window-state switch as the
// dialogs see it, an injected millisecond clock, and the event queue pumped
// through the routing as the main loop does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/gui_application.h"
#include "platform/gui_test_driver.h"
#include "platform/gui_windows.h"
#include "platform/system.h"
#include "vector/vector_test_setup.h"
#include "widgets/base/event_routing.h"
#include "widgets/base/gui_base_module.h"
#include "widgets/base/interface_globals.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/widgets_hooks.h"

class DialogsTest : public VectorTest {
 protected:
  void SetUp() override {
    VectorTest::SetUp();
    EnsureGuiApplication();
    InitGuiBaseModule();
    ProcessToolkitEvents();
    FlushEvents();
    SetWindowStateHook = [](int32_t state) { WindowsManagerState.state = state; };
    now = 100000;
    SetMillisecondClock([this] { return now; });
    storedChangeTime = LastParameterChangeTime;
  }
  void TearDown() override {
    if (window) window->Free();
    ProcessToolkitEvents();
    FlushEvents();
    WindowsManagerState.state = TWindowsManagerState::NORMAL;
    ResetHook(SetWindowStateHook, "SetWindowStateHook", false);
    SetMillisecondClock({});
    LastParameterChangeTime = storedChangeTime;
    VectorTest::TearDown();
  }
  TGadget* MakeWindow(const std::string& title, int32_t w, int32_t h) {
    window = CreateWindow(title, 0, 0, w, h, nullptr, WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS);
    return window.get();
  }
  static void Pump() {
    ProcessToolkitEvents();
    while (QueuedEventCount() > 0) RouteGadgetEvent(PollEvent());
  }
  TGadgetRef window;
  int64_t now = 0;
  int64_t storedChangeTime = 0;
};
