// The rules around the program's dispatcher: modal boxes do not re-enter it,
// exceptions in toolkit callbacks reach the guard, timer ticks and canvas
// redraws coalesce.
#include <stdexcept>
#include <vector>

#include "gui_test_support.h"
#include "platform/dialog_responder.h"
#include "platform/gui_requesters.h"

namespace {

// Shared by the hook and the tests, and it outlives a single test, so SetUp zeroes it each time.
int HookCalls = 0;
TEventRef CountingHook(const TEventRef& event, TObject*) {
  ++HookCalls;
  return event;
}

// Only a mouse press throws; other events pass through, which lets a test show that delivery goes
// on after the exception.
TEventRef ThrowingHook(const TEventRef& event, TObject*) {
  if (event->id == EVENT_MOUSE_DOWN) throw std::runtime_error("F:Hook broke");
  return event;
}

class GuiModal : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    HookCalls = 0;
    window = CreateWindow("Main", 0, 0, 320, 240, nullptr, WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS);
    canvas = CreateCanvas(0, 0, 320, 240, window.get());
    // Run the toolkit first, then empty the queue, so that what showing the new gadgets queued is
    // not counted by a test.
    ProcessToolkitEvents(20);
    FlushEvents();
  }
  void TearDown() override {
    // Both hooks are removed whichever one the test added, and before the base TearDown, which
    // still runs toolkit events.
    RemoveEmitEventHook(CountingHook, nullptr);
    RemoveEmitEventHook(ThrowingHook, nullptr);
    SetDialogResponder(nullptr);
    GuiTest::TearDown();
  }
  TGadgetRef window;
  TGadgetRef canvas;
};

TEST_F(GuiModal, ScriptedQuestionLeavesQueuedEventsAlone) {
  auto responder = std::make_shared<TScriptedDialogResponder>();
  responder->answers = {ANSWER_CANCEL};
  SetDialogResponder(responder);
  PostEvent(TEvent::Make(EVENT_MOUSE_DOWN, canvas, 1));
  PostEvent(TEvent::Make(EVENT_TIMER_TICK));
  // Added after both events are posted. If Proceed took events while answering, the count would
  // drop below 2 or the hook would be counted.
  AddEmitEventHook(CountingHook, nullptr);
  EXPECT_EQ(Proceed("The current image has been changed!"), ANSWER_CANCEL);
  EXPECT_EQ(QueuedEventCount(), 2);
  EXPECT_EQ(HookCalls, 0);
  ASSERT_EQ(responder->Texts().size(), 1u);
}

TEST_F(GuiModal, QtBoxRunsNoHooksAndQueuesNothingWhileOpen) {
  InstallGuiDialogResponder();
  // A marker queued before the box opens; at the end it must be the one event left.
  PostEvent(TEvent::Make(0x1234));
  AddEmitEventHook(CountingHook, nullptr);
  auto timer = CreateTimer(200);
  bool ticked = false, answered = false;
  // While the box waits: user input on the canvas, a redraw request and timer
  // ticks; then the user presses Cancel.
  RunSoonInToolkit([&] {
    SimulateMousePress(canvas.get(), 1, 5, 5);
    SimulateKeyPress(canvas.get(), {'A', "a"});
    canvas->Redraw();
    // Read inside the callback, so the two ticks waited for fall while the box is open.
    const int32_t before = timer->ticks;
    ticked = ProcessToolkitEventsUntil([&] { return timer->ticks >= before + 2; });
    answered = AnswerModalBox("Cancel");
  });
  // Does not return until the callback above has answered the box, so the locals it captures by
  // reference are still alive when it runs.
  int32_t answer = Proceed("Save before closing?");
  timer->Stop();
  EXPECT_TRUE(ticked);
  EXPECT_TRUE(answered);
  EXPECT_EQ(answer, ANSWER_CANCEL);
  EXPECT_EQ(HookCalls, 0);
  ASSERT_EQ(QueuedEventCount(), 1);
  EXPECT_EQ(PollEvent()->id, 0x1234);
  EXPECT_EQ(ModalDepth, 0);
}

TEST_F(GuiModal, QtBoxAnswersYesAndNo) {
  InstallGuiDialogResponder();
  for (auto [button, expected] :
       {std::pair<const char*, int32_t>{"Yes", ANSWER_YES}, {"No", ANSWER_NO}}) {
    // Scheduled before the question, since Proceed holds up the test until the box is answered.
    RunSoonInToolkit([button] { AnswerModalBox(button); }, 10);
    EXPECT_EQ(Proceed("Question"), expected);
  }
  RunSoonInToolkit([] { AnswerModalBox("Yes"); }, 10);
  EXPECT_TRUE(Confirm("Sure?"));
  RunSoonInToolkit([] { AnswerModalBox("Cancel"); }, 10);
  EXPECT_EQ(RequestFile("Open", "Quillora file:qlr", false, "/tmp/"), "");
}

TEST_F(GuiModal, ExceptionInToolkitCallbackReachesTheGuard) {
  std::vector<std::string> caught;
  SetCallbackExceptionGuard([&](std::exception_ptr e) {
    try {
      // Rethrowing is how the message is read from the pointer; an exception not derived from
      // std::exception would leave the guard.
      std::rethrow_exception(e);
    } catch (const std::exception& error) {
      caught.push_back(error.what());
    }
  });
  AddEmitEventHook(ThrowingHook, nullptr);
  SimulateMousePress(canvas.get(), 1, 2, 3);  // the hook throws inside Qt's handler
  SimulateMouseMove(canvas.get(), 4, 5);      // and the toolkit goes on working
  ASSERT_EQ(caught.size(), 1u);
  EXPECT_EQ(caught[0], "F:Hook broke");
  auto events = DrainIds({EVENT_MOUSE_DOWN, EVENT_MOUSE_MOVE});
  // Two inputs give one event: the hook threw before the press was queued, so just the move is
  // left.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->id, EVENT_MOUSE_MOVE);
}

TEST_F(GuiModal, TimerTicksCoalesce) {
  auto timer = CreateTimer(200);
  // A slow step: the timer ticks five times while nobody takes events.
  ASSERT_TRUE(ProcessToolkitEventsUntil([&] { return timer->ticks >= 5; }));
  auto first = DrainIds({EVENT_TIMER_TICK});
  // The timer has counted five or more ticks, yet one event stands for them all.
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0]->source, timer);
  // Taken from the queue, the next tick is queued again.
  const int32_t taken = timer->ticks;
  ASSERT_TRUE(ProcessToolkitEventsUntil([&] { return timer->ticks > taken; }));
  auto second = DrainIds({EVENT_TIMER_TICK});
  ASSERT_EQ(second.size(), 1u);
  // A larger value shows that this is a new tick and not the first event again.
  EXPECT_GT(second[0]->data, first[0]->data);
  timer->Stop();
  // The first round and the flush clear a tick still under way when the timer stopped; the second
  // must bring none.
  ProcessToolkitEvents(30);
  FlushEvents();
  ProcessToolkitEvents(30);
  EXPECT_TRUE(DrainIds({EVENT_TIMER_TICK}).empty());
}

TEST_F(GuiModal, AStoppedTimerQueuesNothingUntilStartedAgain) {
  auto timer = CreateTimer(100);
  // The timer runs from its creation, so it is stopped before the toolkit can deliver a tick.
  timer->Stop();
  EXPECT_FALSE(timer->Running());
  ProcessToolkitEvents(40);
  FlushEvents();
  ProcessToolkitEvents(40);
  EXPECT_TRUE(DrainIds({EVENT_TIMER_TICK}).empty());
  timer->Start();
  EXPECT_TRUE(timer->Running());
  const int32_t before = timer->ticks;
  ASSERT_TRUE(ProcessToolkitEventsUntil([&] { return timer->ticks > before; }));
  EXPECT_EQ(DrainIds({EVENT_TIMER_TICK}).size(), 1u);
  timer->Stop();
}

TEST_F(GuiModal, WaitEventBlocksUntilATimerTicks) {
  auto timer = CreateTimer(50);
  // Events of other kinds are skipped. A null event ends the loop too, and the assertion then
  // fails before the pointer is used.
  TEventRef e = WaitEvent();
  while (e && e->id != EVENT_TIMER_TICK) e = WaitEvent();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->source, timer);
  timer->Stop();
}

TEST_F(GuiModal, CanvasRedrawRequestsCoalesceIntoOnePaint) {
  // All five requests are made before the toolkit runs again, so they are pending together.
  for (int i = 0; i < 5; ++i) canvas->Redraw();
  std::vector<TEventRef> paints;
  ASSERT_TRUE(ProcessToolkitEventsUntil([&] {
    // Draining removes the paints from the queue, so the batch that ends the wait is kept and
    // later ones are appended to it below.
    paints = DrainIds({EVENT_GADGET_PAINT});
    return !paints.empty();
  }));
  // No second paint follows.
  ProcessToolkitEvents(30);
  for (const TEventRef& e : DrainIds({EVENT_GADGET_PAINT})) paints.push_back(e);
  ASSERT_EQ(paints.size(), 1u);
  EXPECT_EQ(paints[0]->source, canvas);
}

}  // namespace
