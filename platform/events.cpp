#include "platform/events.h"

#include <algorithm>
#include <deque>
#include <map>
#include <vector>

namespace {

struct THookEntry {
  TEmitEventHook hook;
  TObject* context;
  int priority;
  bool removed;
};
using THookList = std::vector<std::shared_ptr<THookEntry>>;
// Shared entries so a hook removed while the chain runs is skipped, not read
// after it went away. Never destroyed: at exit a queued event or a global may
// hold the last reference to a widget whose destructor removes its hook.
THookList& Hooks() {
  static THookList* hooks = new THookList;
  return *hooks;
}

std::deque<TEventRef> EventQueue;
bool LoopEnded = false;

std::map<int32_t, std::string> UserEventDescriptions;
int32_t NextUserEventId = EVENT_USER_FIRST;

TExceptionGuard Guard;
std::exception_ptr PendingException;

void RethrowPending() {
  if (PendingException) {
    std::exception_ptr e = PendingException;
    PendingException = nullptr;
    std::rethrow_exception(e);
  }
}

TEventRef TakeQueued() {
  if (EventQueue.empty()) return nullptr;
  TEventRef event = EventQueue.front();
  EventQueue.pop_front();
  if (event->id == EVENT_TIMER_TICK) {
    if (auto* timer = dynamic_cast<TTimer*>(event->source.get())) timer->tickQueued = false;
  }
  CurrentEvent = event;
  return event;
}

}  // namespace

TEventRef CurrentEvent;
int ModalDepth = 0;

TEventRef TEvent::Make(int32_t id, TObjectRef source, int32_t data, int32_t mods, int32_t x,
                       int32_t y, TObjectRef extra, std::string text) {
  auto event = std::make_shared<TEvent>();
  event->id = id;
  event->source = std::move(source);
  event->data = data;
  event->mods = mods;
  event->x = x;
  event->y = y;
  event->extra = std::move(extra);
  event->text = std::move(text);
  return event;
}

TEventRef WaitEvent() {
  for (;;) {
    RethrowPending();
    if (LoopEnded) return nullptr;
    if (TEventRef event = TakeQueued()) return event;
    if (!PumpGuiEvents(true)) {
      RethrowPending();
      return TakeQueued();
    }
  }
}

TEventRef PollEvent() {
  RethrowPending();
  if (EventQueue.empty()) PumpGuiEvents(false);
  RethrowPending();
  return TakeQueued();
}

void PostEvent(const TEventRef& event) {
  if (!event) return;
  if (event->id == EVENT_TIMER_TICK) {
    if (auto* timer = dynamic_cast<TTimer*>(event->source.get())) timer->tickQueued = true;
  }
  EventQueue.push_back(event);
}

void EmitEvent(const TEventRef& event) {
  if (!event) return;
  THookList chain = Hooks();
  TEventRef current = event;
  for (const auto& entry : chain) {
    if (entry->removed) continue;
    current = entry->hook(current, entry->context);
    if (!current) return;
  }
  PostEvent(current);
}

void FlushEvents() {
  for (const TEventRef& event : EventQueue) {
    if (event->id == EVENT_TIMER_TICK) {
      if (auto* timer = dynamic_cast<TTimer*>(event->source.get())) timer->tickQueued = false;
    }
  }
  EventQueue.clear();
}

int QueuedEventCount() {
  return static_cast<int>(EventQueue.size());
}

void EndEventLoop() {
  LoopEnded = true;
}
bool EventLoopEnded() {
  return LoopEnded;
}
void RestartEventLoop() {
  LoopEnded = false;
}

void AddEmitEventHook(TEmitEventHook hook, TObject* context, int priority) {
  auto entry = std::make_shared<THookEntry>(THookEntry{hook, context, priority, false});
  THookList& hooks = Hooks();
  auto at = std::find_if(hooks.begin(), hooks.end(),
                         [&](const auto& e) { return e->priority < priority; });
  hooks.insert(at, entry);
}

void RemoveEmitEventHook(TEmitEventHook hook, TObject* context) {
  THookList& hooks = Hooks();
  for (auto it = hooks.begin(); it != hooks.end();) {
    if ((*it)->hook == hook && (*it)->context == context) {
      (*it)->removed = true;
      it = hooks.erase(it);
    } else {
      ++it;
    }
  }
}

int32_t AllocUserEventId(const std::string& description) {
  int32_t id = NextUserEventId++;
  UserEventDescriptions[id] = description;
  return id;
}

std::string UserEventDescription(int32_t id) {
  auto it = UserEventDescriptions.find(id);
  return it == UserEventDescriptions.end() ? std::string() : it->second;
}

void SetCallbackExceptionGuard(TExceptionGuard guard) {
  Guard = std::move(guard);
}

bool RunGuarded(const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (...) {
    std::exception_ptr e = std::current_exception();
    if (Guard) {
      // The guard itself must not throw back into the toolkit either.
      try {
        Guard(e);
      } catch (...) {
        if (!PendingException) PendingException = std::current_exception();
      }
    } else if (!PendingException) {
      PendingException = e;
    }
    return false;
  }
}
