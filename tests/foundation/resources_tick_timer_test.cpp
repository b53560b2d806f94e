// Tick timers, transitions, the tile set and key names.
#include <gtest/gtest.h>

#include "foundation/key_names.h"
#include "foundation/tick_timer.h"
#include "platform/runtime_error.h"

TEST(TickTimer, PassedAtSixtyTicksNeedsSixtyOneCalls) {
  // 1000 / (1000 / 60) in 32-bit floats is 60.0000038, so the 60th call is short.
  TMyTimer timer;
  int calls = 0;
  while (timer.Passed(1000, 0) == 0) ++calls;
  EXPECT_EQ(calls + 1, 61);
}

TEST(TickTimer, RatioRunsUpAndReversedRunsDown) {
  TMyTimer up;
  EXPECT_FLOAT_EQ(up.Ratio(100, 0), 1.0f / MsToTicks(100));
  TMyTimer down;
  down.Reverse();
  float last = 2.0f;
  float r = 0.0f;
  for (int i = 0; i < 6; ++i) {  // 100 ms are 6 ticks
    r = down.Ratio(100, 0);
    EXPECT_LT(r, last);
    last = r;
  }
  EXPECT_EQ(r, 0.0f);
  down.Reset();
  EXPECT_EQ(down.tStep, 1.0f);

  TMyGlobalTimer global;
  global.Init(50);  // 3 ticks a period
  for (int i = 0; i < 7; ++i) global.Run();
  EXPECT_EQ(global.value, 2);
  EXPECT_EQ(global.count, 1);
}

TEST(TickTimer, TransitionClimbsThenFallsAndLoops) {
  TTransition t;
  t.AddlengthPhases({50, 50});  // 3 ticks each
  t.SetNumberOfKeyTypes(1);
  t.AddValuesForKeyType(0, {0, 100});
  std::vector<int32_t> seen;
  for (int i = 0; i < 9; ++i) {
    t.Run();
    seen.push_back(t.valueCurrent[0]);
  }
  // Each phase spans length + 1 ticks, from its key to the next phase's key.
  EXPECT_EQ(seen, (std::vector<int32_t>{33, 66, 100, 100, 66, 33, 0, 0, 33}));
  EXPECT_THROW(t.AddValuesForKeyType(1, {1}), TRuntimeError);
}

TEST(TickTimer, DegenerateTransitionsDoNotFault) {
  TTransition none;
  none.SetNumberOfKeyTypes(1);
  none.Run();  // no phases: nothing happens
  EXPECT_EQ(none.valueCurrent[0], 0);
  EXPECT_EQ(none.phase, 0);

  TTransition zero;  // phases shorter than one tick count as one
  zero.AddlengthPhases({0, 0});
  zero.SetNumberOfKeyTypes(1);
  zero.AddValuesForKeyType(0, {10, 20});
  std::vector<int32_t> seen;
  for (int i = 0; i < 4; ++i) {
    zero.Run();
    seen.push_back(zero.valueCurrent[0]);
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{20, 20, 10, 10}));
}

TEST(TickTimer, ColidedTilesHaveNoDuplicates) {
  InitFrameworkHelpers();
  ColidedTilesList.clear();
  TColidedTiles::Add(3, 4);
  TColidedTiles::Add(3, 4);
  TColidedTiles::Add(4, 3);
  EXPECT_EQ(ColidedTilesList.size(), 2u);
}

TEST(KeyNames, Table) {
  const std::pair<int32_t, const char*> cases[] = {{81, "q"},
                                                   {65, "a"},
                                                   {48, "zero"},
                                                   {57, "nine"},
                                                   {112, "f1"},
                                                   {123, "f12"},
                                                   {96, "num0"},
                                                   {110, "num."},
                                                   {222, "\""},
                                                   {226, "backslash"},
                                                   {191, "forwardslash"},
                                                   {1, "shift"},
                                                   {160, "lshift"},
                                                   {165, "ralt"},
                                                   {27, "escape"},
                                                   {220, ""},
                                                   {0, ""},
                                                   {124, ""},
                                                   {300, ""},
                                                   {-1, ""}};
  for (auto [code, name] : cases) EXPECT_EQ(KeyName(code), name) << code;
}
