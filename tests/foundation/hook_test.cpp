// Hooks and their tables: defaults, installing, and the list of hooks still
// at their defaults that the start-up test reads.
#include "foundation/hook.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/foundation_hooks.h"
#include "foundation/foundation_module.h"

namespace {

std::function<int(int)> Strict;
std::function<int(int)> Harmless;
std::function<int(int)> Own;

const auto ForEachTestHook = [](auto visit) {
  visit(Strict, "StrictTestHook");
  visit(Harmless, "HarmlessTestHook");
  visit(Own, "OwnTestHook");
};

std::vector<THookState> TestHooks() {
  return HookTable(ForEachTestHook);
}

bool Listed(const std::string& name) {
  std::vector<std::string> names = UninstalledHooks();
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

TEST(Hooks, DefaultsAnswerOrRaiseUntilInstalled) {
  ResetHook(Strict, "StrictTestHook", true);
  ResetHook(Harmless, "HarmlessTestHook", false);
  ResetHookToOwn(Own, [](int x) { return x + 1; });
  EXPECT_EQ(Harmless(5), 0);
  EXPECT_EQ(Own(5), 6);  // the folder's own work, yet still a default
  try {
    Strict(5);
    ADD_FAILURE() << "the strict default answered";
  } catch (const TRuntimeError& e) {
    EXPECT_STREQ(e.what(), "StrictTestHook not installed!");
  }
  RegisterHookTable(&TestHooks);
  RegisterHookTable(&TestHooks);  // a second time changes nothing
  EXPECT_TRUE(Listed("StrictTestHook"));
  EXPECT_TRUE(Listed("HarmlessTestHook"));
  EXPECT_TRUE(Listed("OwnTestHook"));

  Own = [](int x) { return x + 1; };  // the same work, installed by the shell
  EXPECT_FALSE(Listed("OwnTestHook"));
  Strict = [](int x) { return x * 2; };
  EXPECT_EQ(Strict(5), 10);
  EXPECT_FALSE(Listed("StrictTestHook"));
  EXPECT_TRUE(Listed("HarmlessTestHook"));
  std::vector<std::string> names = UninstalledHooks();
  EXPECT_EQ(std::count(names.begin(), names.end(), "HarmlessTestHook"), 1);

  ResetHooks(ForEachTestHook, true);
  EXPECT_TRUE(Listed("StrictTestHook"));
  EXPECT_THROW(Harmless(1), TRuntimeError);
  // An empty function counts as not installed too.
  Harmless = nullptr;
  EXPECT_FALSE(TestHooks()[1].installed);
}

TEST(Hooks, StatusTextIsKeptAndShownThroughTheHook) {
  InitFoundationModule();
  ResetFoundationHooks();
  SetStatusTextLeft("before the window");
  EXPECT_EQ(StatusTextLeft, "before the window");
  PointerShapeCallback(3);  // nothing to show it yet: no error
  std::string shown;
  StatusTextLeftHook = [&](const std::string& text) { shown = text; };
  SetStatusTextLeft("Loading... 50 %");
  EXPECT_EQ(shown, "Loading... 50 %");
  EXPECT_EQ(StatusTextLeft, "Loading... 50 %");
  EXPECT_FALSE(Listed("StatusTextLeftHook"));
  ResetFoundationHooks();
  EXPECT_TRUE(Listed("StatusTextLeftHook"));
}
