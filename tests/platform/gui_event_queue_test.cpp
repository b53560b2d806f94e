/*
 * Checks the event queue, its emit hooks and the exception guard without opening a window.
 * EmitEvent runs an event through the hooks, higher priority first, and queues what they return;
 * PostEvent queues directly, and PollEvent and WaitEvent take from the front. Queue, loop state,
 * hooks and guard outlive a test, so SetUp empties the queue and restarts the loop, while tests
 * that add hooks remove them again.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/events.h"

namespace {

class TTag : public TObject {
 public:
  explicit TTag(int v) : value(v) {}
  int value;
};

std::vector<std::string> HookLog;

// The context is cast without a check, so this hook must be registered with a TTag.
TEventRef LoggingHook(const TEventRef& event, TObject* context) {
  HookLog.push_back("log" + std::to_string(static_cast<TTag*>(context)->value));
  return event;
}

// Swallows key-ups and turns key-down 65 into 66.
TEventRef RewritingHook(const TEventRef& event, TObject*) {
  // Returning null ends the chain: later hooks do not run and nothing is queued.
  if (event->id == EVENT_KEY_UP) return nullptr;
  if (event->id == EVENT_KEY_DOWN && event->data == 65) {
    // Makes a new event instead of changing the one handed in, keeping its source and modifiers.
    auto copy = TEvent::Make(EVENT_KEY_DOWN, event->source, 66, event->mods);
    return copy;
  }
  return event;
}

// Emits a follow-up event when it sees id 0x777.
TEventRef ReEmittingHook(const TEventRef& event, TObject*) {
  // The follow-up has another id, so the nested run through this hook stops after one level.
  if (event->id == 0x777) EmitEvent(TEvent::Make(0x778));
  return event;
}

class EventQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    FlushEvents();
    RestartEventLoop();
    HookLog.clear();
  }
};

TEST_F(EventQueue, FifoOrderPostAndPoll) {
  PostEvent(TEvent::Make(1));
  EmitEvent(TEvent::Make(2));
  PostEvent(TEvent::Make(3));
  EXPECT_EQ(QueuedEventCount(), 3);
  for (int id : {1, 2, 3}) {
    TEventRef e = PollEvent();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->id, id);
    // Polling also publishes the event it returns as CurrentEvent.
    EXPECT_EQ(CurrentEvent, e);
  }
  EXPECT_FALSE(PollEvent());
}

TEST_F(EventQueue, HooksRunInPriorityOrderAndMaySwallowOrRewrite) {
  TTag low(1), high(2), same(3);
  // low and same share priority -5, so the order of registration decides between them: log1 comes
  // before log3.
  AddEmitEventHook(LoggingHook, &low, -5);
  AddEmitEventHook(LoggingHook, &high, 10);
  AddEmitEventHook(LoggingHook, &same, -5);
  AddEmitEventHook(RewritingHook, nullptr, 0);

  EmitEvent(TEvent::Make(EVENT_KEY_DOWN, nullptr, 65));
  EmitEvent(TEvent::Make(EVENT_KEY_UP, nullptr, 65));
  PostEvent(TEvent::Make(EVENT_KEY_UP, nullptr, 67));  // posting runs no hook

  // The key-up was swallowed before the two low hooks saw it.
  EXPECT_EQ(HookLog, (std::vector<std::string>{"log2", "log1", "log3", "log2"}));
  TEventRef first = PollEvent();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->id, EVENT_KEY_DOWN);
  EXPECT_EQ(first->data, 66);
  TEventRef second = PollEvent();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->id, EVENT_KEY_UP);
  EXPECT_EQ(second->data, 67);
  EXPECT_FALSE(PollEvent());

  // A hook is found by function and context together, so the three loggers go one by one. The tags
  // are locals and must not outlive their registration.
  RemoveEmitEventHook(LoggingHook, &low);
  RemoveEmitEventHook(LoggingHook, &high);
  RemoveEmitEventHook(LoggingHook, &same);
  RemoveEmitEventHook(RewritingHook, nullptr);
  HookLog.clear();
  EmitEvent(TEvent::Make(EVENT_KEY_UP));
  EXPECT_TRUE(HookLog.empty());
  // With the rewriting hook gone, the key-up is no longer swallowed.
  EXPECT_EQ(QueuedEventCount(), 1);
}

TEST_F(EventQueue, HookMayEmitWhileChainRuns) {
  AddEmitEventHook(ReEmittingHook, nullptr);
  EmitEvent(TEvent::Make(0x777));
  // The nested emit completes first, so its event is queued first.
  EXPECT_EQ(PollEvent()->id, 0x778);
  EXPECT_EQ(PollEvent()->id, 0x777);
  RemoveEmitEventHook(ReEmittingHook, nullptr);
}

TEST_F(EventQueue, UserEventIdsAreDistinctAndDescribed) {
  int32_t a = AllocUserEventId("event run logic");
  int32_t b = AllocUserEventId("event color changed");
  EXPECT_GE(a, EVENT_USER_FIRST);
  EXPECT_NE(a, b);
  EXPECT_EQ(UserEventDescription(b), "event color changed");
  EXPECT_EQ(UserEventDescription(EVENT_KEY_DOWN), "");
}

TEST_F(EventQueue, EndedLoopWaitsForNothing) {
  PostEvent(TEvent::Make(5));
  EndEventLoop();
  // An ended loop returns null even with an event waiting; event 5 stays queued until the restart.
  EXPECT_FALSE(WaitEvent());
  RestartEventLoop();
  EXPECT_EQ(WaitEvent()->id, 5);
}

TEST_F(EventQueue, GuardReceivesExceptionOrNextWaitRethrows) {
  std::string seen;
  SetCallbackExceptionGuard([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::runtime_error& error) {
      seen = error.what();
    }
  });
  EXPECT_FALSE(RunGuarded([] { throw std::runtime_error("F:Test boom"); }));
  EXPECT_EQ(seen, "F:Test boom");

  // Without a guard the exception is kept for the next poll.
  SetCallbackExceptionGuard(nullptr);
  EXPECT_FALSE(RunGuarded([] { throw std::runtime_error("kept"); }));
  PostEvent(TEvent::Make(9));
  EXPECT_THROW(PollEvent(), std::runtime_error);
  // The poll that threw took nothing from the queue, so event 9 is still there.
  EXPECT_EQ(PollEvent()->id, 9);
}

}  // namespace
