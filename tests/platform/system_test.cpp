/*
 * Checks the system services: per-user paths, the single-instance lock, the clock, random numbers
 * and date texts. Clock, random engine and environment are shared by the whole process. Tests that
 * replace the clock or the engine put the default back, and environment changes go through scoped
 * objects.
 */
#include "platform/system.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <set>
#include <vector>

#include "support/scoped_env.h"
#include "temp_folder.h"

TEST(System, PerUserDataFolderFollowsXdg) {
  TScopedEnv home("HOME", "/home/someone");
  {
    TScopedEnv xdg("XDG_DATA_HOME", "/data/here/");
    EXPECT_EQ(PerUserDataFolder(), "/data/here");
  }
  // XDG_DATA_HOME counts only as an absolute path; otherwise the folder is built from HOME.
  for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/path"}) {
    TScopedEnv xdg("XDG_DATA_HOME", ignored);
    EXPECT_EQ(PerUserDataFolder(), "/home/someone/.local/share");
  }
}

TEST(System, LockPathUsesTheRuntimeFolderOrTmp) {
  {
    TScopedEnv runtime("XDG_RUNTIME_DIR", "/run/user/7");
    EXPECT_EQ(SingleInstanceLockPath("PVRTemplate"), "/run/user/7/PVRTemplate.lock");
  }
  TScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
  // The user id in the name keeps users apart, since they all share /tmp.
  EXPECT_EQ(SingleInstanceLockPath("PVRTemplate"),
            "/tmp/PVRTemplate-" + std::to_string(getuid()) + ".lock");
}

TEST(System, SecondProcessCannotTakeTheLockWhileTheFirstHoldsIt) {
  TTempFolder dir;
  const std::string lock = dir / "PVRTemplate.lock";
  int toParent[2], toChild[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChild), 0);
  // A second process is needed because taking the lock again in the same process succeeds, as
  // checked further down.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {  // the first instance: takes the lock, then waits
    const char taken = TakeSingleInstanceLock(lock) == INSTANCE_LOCK_TAKEN ? 'y' : 'n';
    (void)!write(toParent[1], &taken, 1);
    // Blocks until the parent writes its byte, so the lock stays held during the parent's attempt.
    char go;
    (void)!read(toChild[0], &go, 1);
    // Skips destructors too, so the child does not delete the temporary folder the parent still
    // uses.
    _exit(0);  // the kernel releases the lock
  }
  char taken = 0;
  // Waits until the child has tried the lock; without this the parent could get there first.
  ASSERT_EQ(read(toParent[0], &taken, 1), 1);
  EXPECT_EQ(taken, 'y');
  EXPECT_EQ(TakeSingleInstanceLock(lock), INSTANCE_LOCK_HELD_ELSEWHERE);
  (void)!write(toChild[1], "x", 1);
  int status = 0;
  // The child must be gone before the next attempt, or its lock might still be held.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(TakeSingleInstanceLock(lock), INSTANCE_LOCK_TAKEN);
  EXPECT_EQ(TakeSingleInstanceLock(lock), INSTANCE_LOCK_TAKEN);  // ours already
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);

  // A planted link is never used.
  ASSERT_EQ(symlink((dir / "elsewhere").c_str(), (dir / "link.lock").c_str()), 0);
  EXPECT_EQ(TakeSingleInstanceLock(dir / "link.lock"), INSTANCE_LOCK_UNAVAILABLE);
}

TEST(System, ClockIsMonotonicAndReplaceable) {
  const int64_t a = Millisecs(), b = Millisecs();
  EXPECT_LE(a, b);
  SetMillisecondClock([] { return int64_t(4242); });
  EXPECT_EQ(Millisecs(), 4242);
  // An empty function brings the real clock back, so its readings continue from the earlier ones.
  SetMillisecondClock({});
  EXPECT_GE(Millisecs(), b);
}

TEST(System, RandomEngineIsTheDocumentedOne) {
  // Expected values come from an independent implementation of the engine's
  // documented steps.
  TWeylRandom zero(0), minusFive(-5);
  EXPECT_EQ(zero.Next32(), 0x92ca2f0eu);
  EXPECT_EQ(zero.Next32(), 0x3cd6e3f3u);
  EXPECT_EQ(zero.Next32(), 0x1b147dccu);
  EXPECT_EQ(minusFive.Next32(), 0x74cd84edu);
  EXPECT_EQ(minusFive.Next32(), 0xed91f477u);
}

TEST(System, ReappliedSeedRepeatsTheSequence) {
  SetRandomEngine(nullptr);
  SeedRnd(12345);
  Rnd();
  // One number has been drawn, so this must return the engine's current state; the starting seed
  // 12345 would replay that first draw and shift the sequence.
  const int32_t seed = RndSeed();  // mid-sequence, as a stroke start records it
  std::vector<double> first;
  for (int i = 0; i < 20; ++i) first.push_back(i % 2 ? Rnd(-1, 1) : Rand(-3, 7));
  SeedRnd(seed);
  std::vector<double> again;
  for (int i = 0; i < 20; ++i) again.push_back(i % 2 ? Rnd(-1, 1) : Rand(-3, 7));
  EXPECT_EQ(first, again);
}

TEST(System, RangesHoldTheirBounds) {
  SetRandomEngine(nullptr);
  SeedRnd(1);
  // The sets show that each value turns up, both bounds included, and nothing outside them. The
  // fixed seed makes the 2000 draws repeatable.
  std::set<int32_t> coin, die;
  for (int i = 0; i < 2000; ++i) {
    coin.insert(Rand(0, 1));
    die.insert(Rand(6, 1));  // bounds in either order
    const double d = Rnd(0.5, 1.5);
    ASSERT_GE(d, 0.5);
    ASSERT_LT(d, 1.5);
    // This range has 2^32 values, one more than a 32-bit count can hold.
    const int32_t wide = Rand(INT_MIN, INT_MAX);  // the full span must not overflow
    (void)wide;
  }
  EXPECT_EQ(coin, (std::set<int32_t>{0, 1}));
  EXPECT_EQ(die, (std::set<int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Rand(5, 5), 5);

  // The extremes of the mapping: output 0 gives lo, output 2^32-1 gives hi.
  struct TFixed : TRandomEngine {
    uint32_t value = 0;
    uint32_t Next32() override { return value; }
    int32_t Seed() const override { return 0; }
    void SetSeed(int32_t) override {}
  };
  auto fixed = std::make_shared<TFixed>();
  SetRandomEngine(fixed);
  EXPECT_EQ(Rand(-2, 2), -2);
  EXPECT_EQ(Rnd(1.0, 3.0), 1.0);
  fixed->value = 0xFFFFFFFFu;
  EXPECT_EQ(Rand(-2, 2), 2);
  EXPECT_EQ(Rand(INT_MIN, INT_MAX), INT_MAX);
  // Unlike the integer range, the floating-point one excludes its upper bound even at the engine's
  // largest output.
  EXPECT_LT(Rnd(1.0, 3.0), 3.0);
  SetRandomEngine(nullptr);
}

TEST(System, DateAndTimeTextsAreEnglishAndFixedWidth) {
  TScopedEnv tz("TZ", "UTC");
  // Makes the C library take up the changed TZ.
  tzset();
  EXPECT_EQ(DateText(0), "01 Jan 1970");
  // 3661 is 3600 + 60 + 1, one of each unit, so every field needs its leading zero.
  EXPECT_EQ(TimeText(3661), "01:01:01");
  EXPECT_EQ(DateText(1797206400), "14 Dec 2026");  // 2026-12-14 00:00 UTC
  EXPECT_EQ(TimeText(1797206400 + 23 * 3600 + 59 * 60 + 9), "23:59:09");
}
