/*
 * Checks the trace of active functions that is kept for error reports. A scope object adds a
 * marker to the global list on entry and removes it on a normal exit, but leaves it there when an
 * exception unwinds the scope. What remains after a failure is therefore the call chain, with the
 * last position each function reached.
 */
#include "foundation/function_trace.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/runtime_error.h"

namespace {

class FunctionTrace : public ::testing::Test {
 protected:
  // The list is global and a failing chain stays in it, so it is emptied on both sides of each
  // test.
  void SetUp() override { ActiveFunctionsDebug.ActiveFunctions.clear(); }
  void TearDown() override { ActiveFunctionsDebug.ActiveFunctions.clear(); }
};

int Inner(bool fail) {
  TAFdebugScope af("F:Inner");
  af->pos = 10;
  // Thrown while the position is 10, so the trace shows 10 and the step to 20 is not reached.
  if (fail) RuntimeError("F:Inner broken!");
  af->pos = 20;
  return 1;
}

int Outer(bool fail) {
  TAFdebugScope af("TBoard/Make");
  // Still 5 while Inner runs, which is why a failure in there is reported as "TBoard/Make 5".
  af->pos = 5;
  int r = Inner(fail);
  af->pos = 30;
  return r;
}

}  // namespace

TEST_F(FunctionTrace, NormalReturnPopsEveryMarker) {
  EXPECT_EQ(Outer(false), 1);
  EXPECT_TRUE(ActiveFunctionsDebug.ActiveFunctions.empty());
}

TEST_F(FunctionTrace, ExceptionLeavesTheFailingChainOutermostFirst) {
  EXPECT_THROW(Outer(true), TRuntimeError);
  EXPECT_EQ(ActiveFunctionsDebug.GetDebugText(),
            (std::vector<std::string>{"TBoard/Make 5", "F:Inner 10"}));
}

TEST_F(FunctionTrace, ScopeEndedInsideACatchBlockStillPops) {
  // A handler that runs instrumented code after catching must not leave
  // markers behind: the exception is no longer unwinding through that scope.
  try {
    throw std::runtime_error("x");
  } catch (const std::exception&) {
    EXPECT_EQ(Outer(false), 1);
  }
  EXPECT_TRUE(ActiveFunctionsDebug.ActiveFunctions.empty());
}

TEST_F(FunctionTrace, RemoveGoesByIdentityAndIgnoresStrangers) {
  auto a = std::make_shared<TAFdebug>();
  auto b = std::make_shared<TAFdebug>();
  a->Make("Same");
  b->Make("Same");
  EXPECT_EQ(ActiveFunctionsDebug.Add(a).get(), a.get());
  ActiveFunctionsDebug.Add(b);
  // Both markers have the same name, so a removal by name could take the first one, a, instead.
  ActiveFunctionsDebug.Remove(b);
  ASSERT_EQ(ActiveFunctionsDebug.ActiveFunctions.size(), 1u);
  EXPECT_EQ(ActiveFunctionsDebug.ActiveFunctions[0], a);
  ActiveFunctionsDebug.Remove(b);  // not in the list: nothing happens
  EXPECT_EQ(ActiveFunctionsDebug.ActiveFunctions.size(), 1u);
}

TEST_F(FunctionTrace, DebugTextIsNameBlankPos) {
  auto m = std::make_shared<TAFdebug>();
  // Make returns the marker itself, so the position can be set in the same statement.
  m->Make("Root:F:Logic").pos = 40;
  ActiveFunctionsDebug.Add(m);
  ActiveFunctionsDebug.ActiveFunctions.push_back(nullptr);  // not a marker: skipped
  EXPECT_EQ(ActiveFunctionsDebug.GetDebugText(), std::vector<std::string>{"Root:F:Logic 40"});
}
