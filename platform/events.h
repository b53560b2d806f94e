// The program's event model: one event record, one FIFO queue, the emit-event
// hook chain, user event ids and timers. Windows, gadgets, menus and timers
// emit into it; the main loop takes events out with WaitEvent. No Qt here: the
// Qt side only calls EmitEvent/PostEvent and the pump declared below.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Common base of everything an event can carry as its source or extra, so
// receivers can ask what they hold (dynamic_cast) instead of trusting a cast.
class TObject {
 public:
  virtual ~TObject() = default;
};
using TObjectRef = std::shared_ptr<TObject>;

// Event ids, numerically those the program's code was written against.
enum : int32_t {
  EVENT_APP_SUSPEND = 0x101,
  EVENT_APP_RESUME = 0x102,
  EVENT_APP_TERMINATE = 0x103,
  EVENT_KEY_DOWN = 0x201,  // data = Windows virtual-key code
  EVENT_KEY_UP = 0x202,
  EVENT_KEY_CHAR = 0x203,    // data = UTF-16 code unit
  EVENT_MOUSE_DOWN = 0x401,  // data = 1 left, 2 right, 3 middle
  EVENT_MOUSE_UP = 0x402,
  EVENT_MOUSE_MOVE = 0x403,   // data = buttons held: 1 left, 2 right, 4 middle
  EVENT_MOUSE_WHEEL = 0x404,  // data +1 away from the user, -1 towards
  EVENT_MOUSE_ENTER = 0x405,
  EVENT_MOUSE_LEAVE = 0x406,
  EVENT_TIMER_TICK = 0x801,  // data = ticks counted so far
  EVENT_GADGET_ACTION = 0x2001,
  EVENT_GADGET_PAINT = 0x2002,
  EVENT_GADGET_SELECT = 0x2003,
  EVENT_GADGET_MENU = 0x2003,  // the program treats select and menu alike
  EVENT_GADGET_LOST_FOCUS = 0x2008,
  EVENT_WINDOW_MOVE = 0x4001,
  EVENT_WINDOW_SIZE = 0x4002,
  EVENT_WINDOW_CLOSE = 0x4003,
  EVENT_WINDOW_ACTIVATE = 0x4004,
  EVENT_WINDOW_ACCEPT = 0x4005,  // a file dropped on a window; text = path
  EVENT_MENU_ACTION = 0x8001,    // data = the item's tag
  EVENT_USER_FIRST = 0x10000,    // AllocUserEventId hands out ids from here
};

// Modifier bits in an event's mods (the values key names use for the generic
// modifiers).
enum : int32_t {
  MODIFIER_SHIFT = 1,
  MODIFIER_CONTROL = 2,
  MODIFIER_ALT = 4,
  MODIFIER_SYSTEM = 8,
};

// The modifier keys held right now (MODIFIER_* bits), asked of the window
// system rather than taken from key events: some desktops repeat no modifier
// key, so after the program drops its key state a held Ctrl sends nothing
// more. 0 without a GUI. Tests replace the query; an empty function restores
// the window system's.
int32_t QueryKeyboardModifiers();
void SetKeyboardModifiersQuery(std::function<int32_t()> query);

class TEvent : public TObject {
 public:
  int32_t id = 0;
  TObjectRef source;  // the gadget, timer or proxy the event belongs to
  int32_t data = 0;
  int32_t mods = 0;
  int32_t x = 0;
  int32_t y = 0;
  TObjectRef extra;
  std::string text;
  // Set on the window system's own key and pointer events (not on those the
  // program makes): mods is then what it says is held with the event. For a
  // Shift, Ctrl or Alt key's own press or release that is the state just
  // before it, as X11 reports it.
  bool modsReported = false;
  // A key press that repeats a key held down.
  bool autoRepeat = false;

  static std::shared_ptr<TEvent> Make(int32_t id, TObjectRef source = nullptr, int32_t data = 0,
                                      int32_t mods = 0, int32_t x = 0, int32_t y = 0,
                                      TObjectRef extra = nullptr, std::string text = {});
};
using TEventRef = std::shared_ptr<TEvent>;

// ---- queue ----

// The next event, blocking while the GUI toolkit is pumped; nullptr once the
// program ends (EndEventLoop, or the toolkit quit) or when there is no GUI to
// wait on. Sets CurrentEvent.
TEventRef WaitEvent();
// The next queued event after one non-blocking pump, or nullptr.
TEventRef PollEvent();
// Appends to the queue without running hooks.
void PostEvent(const TEventRef& event);
// Runs the emit-event hooks, then queues what is left.
void EmitEvent(const TEventRef& event);
// Empties the queue (tests, shut-down).
void FlushEvents();
int QueuedEventCount();
// The event WaitEvent or PollEvent returned last.
extern TEventRef CurrentEvent;

// WaitEvent returns nullptr from now on.
void EndEventLoop();
bool EventLoopEnded();
// Start-up and tests: make WaitEvent block again.
void RestartEventLoop();

// ---- emit-event hooks ----

// A hook sees every emitted event before it is queued and returns the event to
// pass on (possibly another one) or nullptr to swallow it. The context is
// whatever the hook was registered with (usually the widget itself); the
// widget removes its hook before it goes away.
using TEmitEventHook = TEventRef (*)(const TEventRef& event, TObject* context);
// Higher priorities run first; equal priorities in the order added.
void AddEmitEventHook(TEmitEventHook hook, TObject* context, int priority = 0);
// A hook that watches only some sources: it runs for the events whose source
// is, or lies inside, one of `within`, or is one of `from`, at the same place
// in the chain as any other hook. Inside a gadget lie the gadgets it holds
// and the proxies standing for any of them. Hundreds of controls can so watch
// their own events without each emitted event visiting them all.
void AddRoutedEmitEventHook(TEmitEventHook hook, TObject* context,
                            std::vector<const TObject*> within,
                            std::vector<const TObject*> from = {}, int priority = 0);
// Removes every registration of this hook with this context, routed or not.
void RemoveEmitEventHook(TEmitEventHook hook, TObject* context);

// ---- user events ----

// A new id at or above EVENT_USER_FIRST, remembered with its description.
int32_t AllocUserEventId(const std::string& description);
// The description given when the id was allocated, "" for others.
std::string UserEventDescription(int32_t id);

// ---- timers ----

// A timer ticking `hertz` times a second. Its ticks coalesce: while a tick of
// this timer waits in the queue no other is queued, so a slow logic step never
// builds a backlog. Each tick event has the timer as source and the tick count
// as data.
class TTimer : public TObject, public std::enable_shared_from_this<TTimer> {
 public:
  ~TTimer() override;
  double hertz = 0;
  int32_t ticks = 0;  // ticks counted, including coalesced ones
  bool tickQueued = false;
  TObjectRef event;  // optional: an extra the tick events carry
  void Stop();
  // Starts a stopped timer again, its first tick one period from now.
  void Start();
  bool Running() const;

  // Bookkeeping for the toolkit side.
  struct TImpl;
  std::unique_ptr<TImpl> impl;
  void Tick();
};
using TTimerRef = std::shared_ptr<TTimer>;

TTimerRef CreateTimer(double hertz, TObjectRef extra = nullptr);

// ---- the exception boundary ----

// An exception thrown by program code that runs inside a GUI-toolkit callback
// (a hook, a paint, a widget handler) must not unwind through the toolkit. The
// platform catches it at the boundary and hands it to this guard, which the
// main loop installs. Without a guard the exception is kept and rethrown by the
// next WaitEvent/PollEvent, on the program's own stack.
using TExceptionGuard = std::function<void(std::exception_ptr)>;
void SetCallbackExceptionGuard(TExceptionGuard guard);
// Runs `work`, handing anything it throws to the guard. Returns false when it
// threw.
bool RunGuarded(const std::function<void()>& work);

// ---- modal state ----

// Above zero while a modal message box or requester is open. The toolkit
// emits nothing then, so the program's dispatcher is never re-entered.
extern int ModalDepth;

// ---- the toolkit pump (implemented by the GUI toolkit layer) ----

// Processes pending toolkit events; with `block` waits for at least one.
// Returns false when there is no toolkit to pump.
bool PumpGuiEvents(bool block);
