// System services: the per-user data folder, the single-instance lock, the
// millisecond clock, random numbers, English date and time texts and ending
// the process. The clock and the random engine can be replaced by tests.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

// ---- folders ----

// The account's home folder: $HOME, else the account's entry ("/tmp" when
// neither says). No trailing "/".
std::string HomeFolder();

// The per-user data folder: $XDG_DATA_HOME when it is set to an absolute
// path, else $HOME/.local/share (the account's home when HOME is unset).
// No trailing "/".
std::string PerUserDataFolder();

// The folder shared by all accounts of the machine: the first absolute entry
// of $XDG_DATA_DIRS, else /usr/local/share. No trailing "/".
std::string SharedDataFolder();

// The running executable's path; "" when unknown.
std::string ExecutablePath();

// The folder of the running executable, no trailing "/"; "." when unknown.
std::string ExecutableFolder();

// Makes the executable's folder the working folder, so the "data/..." and
// "stored/..." paths the program uses find the files installed beside it.
// False when the folder cannot be entered.
bool EnterExecutableFolder();

// ---- single instance ----

enum TInstanceLock : int32_t {
  INSTANCE_LOCK_TAKEN = 0,           // this process holds it now
  INSTANCE_LOCK_HELD_ELSEWHERE = 1,  // another process holds it
  INSTANCE_LOCK_UNAVAILABLE = 2,     // the lock file cannot be used
};

// $XDG_RUNTIME_DIR/<name>.lock, or /tmp/<name>-<uid>.lock without it.
std::string SingleInstanceLockPath(const std::string& name);

// Takes an exclusive lock on the file (created when missing) and holds it for
// the rest of the process's life; the kernel drops it when the process ends,
// crash or not. Taking a lock this process already holds gives TAKEN. A file
// that is a symbolic link or belongs to another user is not used
// (UNAVAILABLE), so nobody else can hold the program off.
TInstanceLock TakeSingleInstanceLock(const std::string& lockPath);

// ---- millisecond clock ----

// Milliseconds of a monotonic clock (never goes back; the origin is arbitrary).
int64_t Millisecs();
// Replaces the clock (tests); an empty function restores the system clock.
void SetMillisecondClock(std::function<int64_t()> clock);

// ---- random numbers ----

// A random engine: 32-bit outputs from a state that one int32 seed captures
// completely, so reading the seed and setting it back repeats what follows.
class TRandomEngine {
 public:
  virtual ~TRandomEngine() = default;
  virtual uint32_t Next32() = 0;
  virtual int32_t Seed() const = 0;
  virtual void SetSeed(int32_t seed) = 0;
};

// The program's engine: a Weyl sequence hashed by a finaliser. Each step adds
// 0x9E3779B9 to the 32-bit state s (mod 2^32), then returns
//   z = s; z = (z ^ z>>16) * 0x85EBCA6B; z = (z ^ z>>13) * 0xC2B2AE35; z ^= z>>16
// (all mod 2^32). Every state is valid and the period is 2^32. The seed is
// the state itself, read as a two's-complement int32.
class TWeylRandom : public TRandomEngine {
 public:
  explicit TWeylRandom(int32_t seed = 0) : state(static_cast<uint32_t>(seed)) {}
  uint32_t Next32() override;
  int32_t Seed() const override { return static_cast<int32_t>(state); }
  void SetSeed(int32_t seed) override { state = static_cast<uint32_t>(seed); }

 private:
  uint32_t state;
};

// The shared engine (a TWeylRandom unless replaced).
TRandomEngine& RandomEngine();
// Replaces the shared engine (tests); null restores a fresh default engine.
void SetRandomEngine(std::shared_ptr<TRandomEngine> engine);

// The shared engine's current seed, and setting it.
int32_t RndSeed();
void SeedRnd(int32_t seed);

// Uniform double in [0, 1): one Next32() / 2^32.
double Rnd();
// Uniform double from lo towards hi: lo + (hi - lo) x Rnd().
double Rnd(double lo, double hi);
// Uniform int with both bounds included (they may come in either order): the
// high 32 bits of Next32() x (hi - lo + 1), added to lo. One draw per call.
int32_t Rand(int32_t lo, int32_t hi);

// ---- date and time texts, English whatever the locale ----

// "14 Dec 2026" ("%d %b %Y") and "07:05:09" ("%H:%M:%S") in local time.
std::string DateText(std::time_t when);
std::string TimeText(std::time_t when);
// The time of day as the calendar counts it; replaceable in tests (an empty
// function restores the system's).
std::time_t WallClock();
void SetWallClock(std::function<std::time_t()> clock);
std::string CurrentDateText();
std::string CurrentTimeText();

// ---- the system ----

// The operating system's name ("Linux").
std::string SystemName();

// Memory of the machine and of this process's address space, in bytes.
struct TSystemMemory {
  int32_t load = 0;  // percent of physical memory in use
  int64_t totalPhysical = 0, availablePhysical = 0;
  int64_t totalSwap = 0, availableSwap = 0;
  int64_t totalAddressSpace = 0, availableAddressSpace = 0;
};
// False when the system does not tell.
bool QuerySystemMemory(TSystemMemory& memory);

// Runs the process at its starting niceness minus `raise` (0 back to normal,
// 5 or 10 ahead of other programs). False, and nothing changed, when the
// account may not raise its priority.
bool SetProcessPriorityRaise(int32_t raise);

// The program plays no sound: no audio driver is built in, whatever its name.
inline bool AudioDriverExists(const std::string&) {
  return false;
}

// ---- ending ----

// Flushes the standard streams and ends the process with the code, without
// running the destructors of globals (windows, which the toolkit cannot
// free while it shuts down).
[[noreturn]] void ExitProgram(int32_t code);
