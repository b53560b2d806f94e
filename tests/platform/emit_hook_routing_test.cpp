// Hooks that watch only some sources: they keep their place among all hooks,
// hear what happens inside the gadgets they watch (and the proxies standing
// for those), and follow an event a hook replaced.
#include <string>
#include <vector>

#include "gui_test_support.h"

namespace {

class TName : public TObject {
 public:
  explicit TName(std::string n) : name(std::move(n)) {}
  std::string name;
};

std::vector<std::string> Heard;

TEventRef Listen(const TEventRef& event, TObject* context) {
  Heard.push_back(static_cast<TName*>(context)->name);
  return event;
}

TObjectRef Watched = std::make_shared<TName>("watched");

// Hands the rest of the chain an event from the watched source.
TEventRef Redirect(const TEventRef& event, TObject*) {
  if (event->source == Watched) return event;
  return TEvent::Make(event->id, Watched, event->data);
}

// Registers a listener while the chain runs.
TName Late("late");
TEventRef AddLate(const TEventRef& event, TObject*) {
  AddRoutedEmitEventHook(Listen, &Late, {Watched.get()}, {}, 50);
  return event;
}

class EmitHookRouting : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    Heard.clear();
  }
  void TearDown() override {
    for (TName* name : {&a, &b, &c, &d, &Late}) RemoveEmitEventHook(Listen, name);
    RemoveEmitEventHook(Redirect, nullptr);
    RemoveEmitEventHook(AddLate, nullptr);
    GuiTest::TearDown();
  }
  TName a{"a"}, b{"b"}, c{"c"}, d{"d"};
  TObjectRef other = std::make_shared<TName>("other");
};

TEST_F(EmitHookRouting, RoutedHooksKeepTheirPlaceAmongAllHooks) {
  AddEmitEventHook(Listen, &a);
  AddRoutedEmitEventHook(Listen, &b, {Watched.get()});
  AddEmitEventHook(Listen, &c);
  AddRoutedEmitEventHook(Listen, &d, {Watched.get(), other.get()}, {}, 5);

  EmitEvent(TEvent::Make(EVENT_GADGET_ACTION, Watched));
  EXPECT_EQ(Heard, (std::vector<std::string>{"d", "a", "b", "c"}));
  Heard.clear();
  EmitEvent(TEvent::Make(EVENT_GADGET_ACTION, other));
  EmitEvent(TEvent::Make(EVENT_GADGET_ACTION));
  EXPECT_EQ(Heard, (std::vector<std::string>{"d", "a", "c", "a", "c"}));

  RemoveEmitEventHook(Listen, &d);
  Heard.clear();
  EmitEvent(TEvent::Make(EVENT_GADGET_ACTION, Watched));
  EXPECT_EQ(Heard, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(QueuedEventCount(), 4);
}

TEST_F(EmitHookRouting, AReplacedEventReachesTheHooksOfItsOwnSourceFurtherOn) {
  AddRoutedEmitEventHook(Listen, &a, {Watched.get()}, {}, 10);
  AddRoutedEmitEventHook(Listen, &b, {other.get()});
  AddEmitEventHook(Redirect, nullptr);
  AddRoutedEmitEventHook(Listen, &c, {Watched.get()});
  AddRoutedEmitEventHook(Listen, &d, {other.get()});

  EmitEvent(TEvent::Make(EVENT_GADGET_ACTION, other, 3));
  // a ran before the event changed; d watches the old source only.
  EXPECT_EQ(Heard, (std::vector<std::string>{"b", "c"}));
  TEventRef queued = PollEvent();
  ASSERT_TRUE(queued);
  EXPECT_EQ(queued->source, Watched);
  EXPECT_EQ(queued->data, 3);
}

TEST_F(EmitHookRouting, AHookAddedWhileTheChainRunsWaitsForTheNextEvent) {
  AddEmitEventHook(AddLate, nullptr, 100);
  EmitEvent(TEvent::Make(EVENT_GADGET_ACTION, Watched));
  EXPECT_TRUE(Heard.empty());
  RemoveEmitEventHook(AddLate, nullptr);
  EmitEvent(TEvent::Make(EVENT_GADGET_ACTION, Watched));
  EXPECT_EQ(Heard, (std::vector<std::string>{"late"}));
}

TEST_F(EmitHookRouting, AGadgetEventReachesTheGadgetsHoldingItAndTheirProxies) {
  TGadgetRef window = CreateWindow("Routes", 0, 0, 300, 200, nullptr, WINDOW_CLIENTCOORDS);
  TGadgetRef outer = CreatePanel(0, 0, 200, 100, window.get());
  auto proxy = std::make_shared<TProxyGadget>();
  proxy->SetProxy(outer);
  TGadgetRef button = CreateButton("In", 0, 0, 60, 20, outer.get());
  TGadgetRef beside = CreateButton("Beside", 0, 120, 60, 20, window.get());
  AddRoutedEmitEventHook(Listen, &a, {proxy.get()});
  AddRoutedEmitEventHook(Listen, &b, {window.get()});
  AddRoutedEmitEventHook(Listen, &c, {button.get()}, {outer.get()});
  // Reached through all three of its keys, it still runs once.
  AddRoutedEmitEventHook(Listen, &d, {outer.get(), window.get()}, {button.get()});

  const auto heard = [&](const TGadgetRef& source) {
    Heard.clear();
    EmitEvent(TEvent::Make(EVENT_MOUSE_DOWN, source, 1));
    return Heard;
  };
  using TNames = std::vector<std::string>;
  EXPECT_EQ(heard(button), (TNames{"a", "b", "c", "d"}));
  // Of `from` only the source itself: c hears the panel, not the proxy.
  EXPECT_EQ(heard(proxy), (TNames{"a", "b", "d"}));
  EXPECT_EQ(heard(outer), (TNames{"a", "b", "c", "d"}));
  EXPECT_EQ(heard(beside), (TNames{"b", "d"}));
  EXPECT_EQ(heard(window), (TNames{"b", "d"}));
  EXPECT_EQ(heard(nullptr), TNames{});
  window->Free();
}

}  // namespace
