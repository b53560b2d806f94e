// Hooks: how a lower folder tells a higher one something (a status text, the
// busy pointer, an element-tree change) without naming it. The lower folder
// declares the hook as a std::function holding a default, lists its hooks in
// one table, and the shell installs the real functions at start-up. A test of
// the start-up reads the tables and fails on a hook left at its default (also
// a default that does the folder's own work).
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/runtime_error.h"

// What a hook holds until it is installed. A harmless default does nothing
// and answers R{}; a strict one raises "<name> not installed!" because its
// caller cannot go on without an answer.
template <class R>
struct TDefaultHook {
  const char* name;
  bool strict;

  template <class... Args>
  R operator()(Args&&...) const {
    if (strict) RuntimeError(std::string(name) + " not installed!");
    if constexpr (!std::is_void_v<R>) return R{};
  }
};

// A default that does the lower folder's own work, for a hook whose answer
// the folder can give itself: suites and benchmarks run on it as they are.
// It still counts as a default, so the shell must install its choice and the
// start-up test notices when it does not.
template <class R, class... Args>
struct TOwnDefaultHook {
  R (*own)(Args...);

  R operator()(Args... args) const { return own(std::forward<Args>(args)...); }
};

// Puts the default back (start-up of the folder, tests).
template <class R, class... Args>
void ResetHook(std::function<R(Args...)>& hook, const char* name, bool strict) {
  hook = TDefaultHook<R>{name, strict};
}

// Puts the folder's own function back as the default.
template <class R, class... Args>
void ResetHookToOwn(std::function<R(Args...)>& hook, std::type_identity_t<R (*)(Args...)> own) {
  hook = TOwnDefaultHook<R, Args...>{own};
}

// True when something other than a default is installed.
template <class R, class... Args>
bool HookInstalled(const std::function<R(Args...)>& hook) {
  return hook && !hook.template target<TDefaultHook<R>>() &&
         !hook.template target<TOwnDefaultHook<R, Args...>>();
}

struct THookState {
  std::string name;
  bool installed;
};

// A folder lists its hooks once, as a function that calls visit(hook, name)
// for each; its table and its reset are made from that one list.
template <class ForEachHook>
std::vector<THookState> HookTable(ForEachHook forEachHook) {
  std::vector<THookState> table;
  forEachHook([&](const auto& hook, const char* name) {
    table.push_back({name, HookInstalled(hook)});
  });
  return table;
}

template <class ForEachHook>
void ResetHooks(ForEachHook forEachHook, bool strict) {
  forEachHook([&](auto& hook, const char* name) { ResetHook(hook, name, strict); });
}

// A folder's table: every hook it declares, with its state now.
using THookTable = std::vector<THookState> (*)();

// Each folder's initialiser adds its table; adding one twice keeps one.
void RegisterHookTable(THookTable table);
// The names of the hooks of every registered table still at their defaults.
std::vector<std::string> UninstalledHooks();
