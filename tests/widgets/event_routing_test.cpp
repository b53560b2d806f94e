// Routing of gadget events to the group that owns their source, the busy
// drop and its re-sync, the filter, the tree and colour picker routes, and
// the own-widget report road: every hook first, then the owner once through
// the queue.
#include <memory>

#include "tools/tool_engine.h"
#include "widgets/base/interface_images.h"
#include "widgets/base/interface_windows.h"
#include "widgets/color/main_color_picker.h"
#include "widgets/controls/gadgets_tree.h"
#include "widgets/controls/image_button.h"
#include "widgets_test_setup.h"

namespace {

class EventRouting : public WidgetTest {
 protected:
  void TearDown() override {
    ActiveToolEngine = nullptr;
    MainColorPicker = nullptr;
    WindowsManagerState.state = TWindowsManagerState::NORMAL;
    WidgetTest::TearDown();
  }
};

TEST_F(EventRouting, ActionsReachTheGroupOfTheirSourceUnlessTheEngineIsBusy) {
  auto check = CreateButton("Check", 0, 0, 80, 20, window.get(), BUTTON_CHECKBOX);
  check->extra = owner;
  auto loose = CreateButton("Loose", 0, 30, 80, 20, window.get());
  std::vector<std::string> order;
  FilterGuiEvent = [&](const TEventRef& e) {
    order.push_back(e->source == check ? "filter check" : "filter other");
  };

  ActiveToolEngine = std::make_shared<TToolEngine>();
  ActiveToolEngine->ready = 0;
  SimulateClick(check.get());
  Pump();
  // Dropped, not replayed; the group shows its model again.
  EXPECT_TRUE(owner->events.empty());
  EXPECT_EQ(owner->updates, 1);
  EXPECT_TRUE(order.empty());

  ActiveToolEngine->ready = 1;
  SimulateClick(check.get());
  SimulateClick(loose.get());  // no group: only the filter sees it
  Pump();
  ASSERT_EQ(owner->events.size(), 1u);
  EXPECT_EQ(owner->events[0]->source, check);
  EXPECT_EQ(order, (std::vector<std::string>{"filter check", "filter other"}));
  EXPECT_EQ(owner->updates, 1);

  // No engine at all counts as ready.
  ActiveToolEngine = nullptr;
  SimulateClick(check.get());
  Pump();
  EXPECT_EQ(owner->events.size(), 2u);
  // Events that are no gadget actions reach no group.
  RouteGadgetEvent(TEvent::Make(EVENT_MOUSE_DOWN, check, 1));
  RouteGadgetEvent(TEvent::Make(EVENT_GADGET_ACTION, nullptr));
  RouteGadgetEvent(nullptr);
  EXPECT_EQ(owner->events.size(), 2u);
}

TEST_F(EventRouting, OwnWidgetReportsPassEveryHookBeforeTheOwnerSeesThemOnce) {
  auto button = TImageButton::Make(IconsTools[0], 10, 10, 24, 24, window.get(), 7, owner, "Tool");
  struct TSpy : TObject {
    TGadgetRef button;
    std::shared_ptr<TRecordingGroup> owner;
    int seen = 0;
    size_t ownerEventsWhenSeen = 99;
  } spy;
  spy.button = button;
  spy.owner = owner;
  const auto hook = [](const TEventRef& e, TObject* context) -> TEventRef {
    auto* s = static_cast<TSpy*>(context);
    if (e->id == EVENT_GADGET_ACTION && e->source == s->button) {
      s->seen++;
      s->ownerEventsWhenSeen = s->owner->events.size();
    }
    return e;
  };
  AddEmitEventHook(hook, &spy);
  SimulateMousePress(button.get(), 1, 5, 5);
  SimulateMouseRelease(button.get(), 1, 5, 5);
  EXPECT_EQ(spy.seen, 1);
  EXPECT_EQ(spy.ownerEventsWhenSeen, 0u);
  EXPECT_TRUE(owner->events.empty());
  Pump();
  RemoveEmitEventHook(hook, &spy);
  auto reports = OwnerReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]->source, button);
  EXPECT_EQ(reports[0]->data, 7);
  EXPECT_EQ(reports[0]->extra, owner);
}

TEST_F(EventRouting, TreeRowsAndThePickerHaveTheirOwnRoutes) {
  // A row control's report: its extra is the row event, which names the tree.
  auto tree = std::make_shared<TGadgetsTreeB>();
  tree->MakeGadgetsTreeB(0, 0, 200, 200, window.get(), nullptr, nullptr);
  tree->Owner = owner;
  auto node = tree->AddNode(18, nullptr, 0, nullptr);
  auto label = node->AddGadget(CreateLabel("row", 0, 0, 60, 18, node->Group.get()), 0);
  EmitEvent(TEvent::Make(EVENT_GADGET_ACTION, label, 0, 0, 0, 0, label->extra));
  Pump();
  ASSERT_EQ(owner->events.size(), 1u);
  EXPECT_EQ(owner->events[0]->source, label);

  // The colour picker's report sends the window state back.
  int automatic = 0;
  AutomaticSetStateHook = [&] { automatic++; };
  MainColorPicker = TMainColorPicker::Make(window.get(), nullptr, nullptr, nullptr);
  EmitEvent(TEvent::Make(EVENT_GADGET_ACTION, MainColorPicker));
  Pump();
  EXPECT_EQ(automatic, 1);
  EXPECT_EQ(owner->events.size(), 1u);
}

TEST_F(EventRouting, InTheNormalStateTheSourceWindowsTopPanelTakesTheFocus) {
  auto top = CreatePanel(0, 0, 300, 200, window.get());
  auto inner = CreatePanel(10, 10, 200, 100, top.get());
  auto field = CreateTextField(0, 0, 100, 20, inner.get());
  auto button = CreateButton("B", 0, 40, 60, 20, inner.get());
  button->extra = owner;
  window->Activate();
  ProcessToolkitEvents();
  for (int32_t state : {TWindowsManagerState::COLOR_PICKER, TWindowsManagerState::NORMAL}) {
    WindowsManagerState.state = state;
    field->Activate();
    ProcessToolkitEvents();
    if (!field->HasFocus()) GTEST_SKIP() << "the window system gives no focus here";
    SimulateClick(button.get());
    Pump();
    EXPECT_EQ(field->HasFocus(), state != TWindowsManagerState::NORMAL) << state;
  }
  EXPECT_EQ(owner->events.size(), 2u);
}

}  // namespace
