// Shared set-up of the GUI tests: one application per process, a clean queue,
// hook list and guard and no key held per test.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/events.h"
#include "platform/gadgets.h"
#include "platform/gui_application.h"
#include "platform/gui_test_driver.h"
#include "platform/gui_windows.h"

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureGuiApplication();
    ProcessToolkitEvents();
    FlushEvents();
    RestartEventLoop();
  }
  void TearDown() override {
    SetCallbackExceptionGuard(nullptr);
    // A key the test pressed and never let go stays down in the application
    // (as it would under a finger still on it): leave the application, which
    // lets go of every key it saw down, so the next test starts with none.
    SimulateApplicationActive(false);
    SimulateApplicationActive(true);
    for (const TGadgetRef& window : AllWindows()) window->Free();
    ProcessToolkitEvents();
    FlushEvents();
  }

  // Everything queued so far, in order.
  static std::vector<TEventRef> Drain() {
    std::vector<TEventRef> events;
    while (QueuedEventCount() > 0) events.push_back(PollEvent());
    return events;
  }

  // Only the events with one of these ids.
  static std::vector<TEventRef> DrainIds(std::initializer_list<int32_t> ids) {
    std::vector<TEventRef> result;
    for (const TEventRef& e : Drain()) {
      for (int32_t id : ids) {
        if (e->id == id) {
          result.push_back(e);
          break;
        }
      }
    }
    return result;
  }
};
