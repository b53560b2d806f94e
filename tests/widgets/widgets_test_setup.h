// Shared set-up of the widget tests: the GUI base module, one window per test,
// an owner group that records what reaches it, and the pump that takes the
// queue through the routing as the main loop will.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gui_test_support.h"
#include "widgets/base/event_routing.h"
#include "widgets/base/gadgets_group.h"
#include "widgets/base/gui_base_module.h"
#include "widgets/base/widgets_hooks.h"

// An owner group that keeps every event its ManageEvent got.
class TRecordingGroup : public TGadgetsGroup {
 public:
  std::vector<TEventRef> events;
  int32_t updates = 0;
  std::vector<std::string> messages;
  std::string answer;  // what SendMessage answers

  int32_t ManageEvent(const TEventRef& event) override {
    events.push_back(event);
    return 0;
  }
  int32_t UpdateGadgets() override {
    updates++;
    return 0;
  }
  std::string SendMessage(const std::string& message, TObject*) override {
    messages.push_back(message);
    return answer;
  }
};

class WidgetTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    InitGuiBaseModule();
    ResetWidgetsHooks();
    window =
        CreateWindow("Widgets", 0, 0, 420, 320, nullptr, WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS);
    owner = std::make_shared<TRecordingGroup>();
    ProcessToolkitEvents();
    FlushEvents();
  }

  void TearDown() override {
    // The recorded reports carry the owner as their extra.
    owner->events.clear();
    GuiTest::TearDown();
  }

  // Delivers what the toolkit holds, then routes every queued event.
  void Pump() {
    ProcessToolkitEvents();
    while (QueuedEventCount() > 0) RouteGadgetEvent(PollEvent());
  }

  // Gadget actions that reached the owner.
  std::vector<TEventRef> OwnerReports() const {
    std::vector<TEventRef> reports;
    for (const TEventRef& e : owner->events)
      if (e->id == EVENT_GADGET_ACTION) reports.push_back(e);
    return reports;
  }

  TGadgetRef window;
  std::shared_ptr<TRecordingGroup> owner;
};

// A pixel as 0xAABBGGRR (the bytes R, G, B, A in memory).
inline uint32_t Pixel(const TPixmapRef& p, int32_t x, int32_t y) {
  return p->ReadPixel(x, y);
}
