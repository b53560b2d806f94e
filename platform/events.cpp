#include "platform/events.h"

#include <algorithm>
#include <deque>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/gadgets.h"

namespace {

struct THookEntry {
  TEmitEventHook hook;
  TObject* context;
  int priority;
  // Order of registration: among equal priorities the earlier runs first.
  uint64_t serial;
  // Both empty: the hook sees every event.
  std::vector<const TObject*> within;
  std::vector<const TObject*> from;
  bool removed;

  bool EveryEvent() const { return within.empty() && from.empty(); }
};
using THookRef = std::shared_ptr<THookEntry>;
using THookList = std::vector<THookRef>;

bool RunsBefore(const THookEntry& a, const THookEntry& b) {
  return a.priority > b.priority || (a.priority == b.priority && a.serial < b.serial);
}

// Entries are shared so a hook removed while a chain runs is skipped, not
// read after it went away. Each list is kept in chain order.
using THookMap = std::unordered_map<const TObject*, THookList>;
struct THookTable {
  THookList everyEvent;
  THookMap within;
  THookMap from;
  std::unordered_map<const TObject*, THookList> byContext;
  uint64_t nextSerial = 0;
};
// Never destroyed: at exit a queued event or a global may hold the last
// reference to a widget whose destructor removes its hook.
THookTable& Hooks() {
  static THookTable* hooks = new THookTable;
  return *hooks;
}

void InsertInOrder(THookList& list, const THookRef& entry) {
  list.insert(
      std::upper_bound(list.begin(), list.end(), entry,
                       [](const THookRef& a, const THookRef& b) { return RunsBefore(*a, *b); }),
      entry);
}

void EraseEntry(THookList& list, const THookEntry* entry) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [entry](const THookRef& e) { return e.get() == entry; }),
             list.end());
}

// The source, then each gadget from the source's own control up to its
// window, each followed by the proxies standing for it.
void AppendRoute(TObject* source, std::vector<const TObject*>& route) {
  if (!source) return;
  route.push_back(source);
  auto* gadget = dynamic_cast<TGadget*>(source);
  if (!gadget) return;
  // Depth limits guard against a broken chain, never reached by real trees.
  int depth = 0;
  for (TGadget* g = gadget->Target(); g && depth < 256; g = g->parent, ++depth) {
    route.push_back(g);
    int proxies = 0;
    for (TGadgetRef proxy = g->proxyOwner.lock(); proxy && proxies < 16;
         proxy = proxy->proxyOwner.lock(), ++proxies)
      route.push_back(proxy.get());
  }
}

// The hooks this event reaches, in chain order: those registered before
// `since` (the chain runs what was there when the event was emitted) and
// placed after `after` when given.
void CollectChain(const TEvent& event, const THookEntry* after, uint64_t since, THookList& chain) {
  const THookTable& hooks = Hooks();
  chain.clear();
  const auto take = [&](const THookList& list) {
    for (const THookRef& entry : list)
      if (entry->serial < since && (!after || RunsBefore(*after, *entry))) chain.push_back(entry);
  };
  take(hooks.everyEvent);
  TObject* source = event.source.get();
  if (!hooks.within.empty()) {
    std::vector<const TObject*> route;
    AppendRoute(source, route);
    for (const TObject* key : route) {
      auto it = hooks.within.find(key);
      if (it != hooks.within.end()) take(it->second);
    }
  }
  auto exact = hooks.from.find(source);
  if (exact != hooks.from.end()) take(exact->second);
  const auto before = [](const THookRef& a, const THookRef& b) { return RunsBefore(*a, *b); };
  std::sort(chain.begin(), chain.end(), before);
  // A hook reached through two keys runs once.
  chain.erase(std::unique(chain.begin(), chain.end()), chain.end());
}

void Distinct(std::vector<const TObject*>& keys) {
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
}

void AddEntry(TEmitEventHook hook, TObject* context, int priority,
              std::vector<const TObject*> within, std::vector<const TObject*> from) {
  THookTable& hooks = Hooks();
  Distinct(within);
  Distinct(from);
  auto entry = std::make_shared<THookEntry>(THookEntry{hook, context, priority, hooks.nextSerial++,
                                                       std::move(within), std::move(from), false});
  if (entry->EveryEvent()) InsertInOrder(hooks.everyEvent, entry);
  for (const TObject* key : entry->within) InsertInOrder(hooks.within[key], entry);
  for (const TObject* key : entry->from) InsertInOrder(hooks.from[key], entry);
  hooks.byContext[context].push_back(entry);
}

void EraseFrom(THookMap& map, const std::vector<const TObject*>& keys, const THookEntry* entry) {
  for (const TObject* key : keys) {
    auto list = map.find(key);
    if (list == map.end()) continue;
    EraseEntry(list->second, entry);
    if (list->second.empty()) map.erase(list);
  }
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
  const uint64_t since = Hooks().nextSerial;
  THookList chain;
  CollectChain(*event, nullptr, since, chain);
  TEventRef current = event;
  const TObject* routedSource = current->source.get();
  for (size_t i = 0; i < chain.size(); ++i) {
    // Held for the call: the hook may remove itself.
    const THookRef entry = chain[i];
    if (entry->removed) continue;
    TEventRef next = entry->hook(current, entry->context);
    if (!next) return;
    if (next != current || next->source.get() != routedSource) {
      // Another event (or source) goes on: the rest of the chain is the one
      // its own route reaches.
      current = std::move(next);
      routedSource = current->source.get();
      CollectChain(*current, entry.get(), since, chain);
      i = static_cast<size_t>(-1);
    }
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
  AddEntry(hook, context, priority, {}, {});
}

void AddRoutedEmitEventHook(TEmitEventHook hook, TObject* context,
                            std::vector<const TObject*> within, std::vector<const TObject*> from,
                            int priority) {
  // Without a source to watch it would hear everything; it hears nothing.
  if (within.empty() && from.empty()) return;
  AddEntry(hook, context, priority, std::move(within), std::move(from));
}

void RemoveEmitEventHook(TEmitEventHook hook, TObject* context) {
  THookTable& hooks = Hooks();
  auto found = hooks.byContext.find(context);
  if (found == hooks.byContext.end()) return;
  THookList& registered = found->second;
  for (auto it = registered.begin(); it != registered.end();) {
    THookEntry* entry = it->get();
    if (entry->hook != hook) {
      ++it;
      continue;
    }
    entry->removed = true;
    if (entry->EveryEvent()) EraseEntry(hooks.everyEvent, entry);
    EraseFrom(hooks.within, entry->within, entry);
    EraseFrom(hooks.from, entry->from, entry);
    it = registered.erase(it);
  }
  if (registered.empty()) hooks.byContext.erase(found);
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
