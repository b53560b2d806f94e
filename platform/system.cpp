/*
 * Answers questions about the Linux system and the running process, and supplies time and random
 * numbers. Folder lookups try environment variables first and fall back to fixed places. The two
 * clocks and the random engine sit in function-local statics consulted at each call, so a
 * replacement takes effect from the next call on. The random functions draw from one shared
 * engine, so the same seed repeats a sequence only if the calls come in the same order.
 */
#include "platform/system.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>

// ---------------------------------------------------------------- folders

std::string HomeFolder() {
  // Tries HOME, then the account database, then /tmp; an empty HOME counts as unset. Trailing
  // slashes go, so "/home/u//" becomes "/home/u", but "/" stays.
  std::string home;
  if (const char* env = std::getenv("HOME"); env && env[0]) home = env;
  if (home.empty())
    if (const passwd* account = getpwuid(getuid()); account && account->pw_dir)
      home = account->pw_dir;
  if (home.empty()) home = "/tmp";
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  return home;
}

std::string PerUserDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The XDG rules ignore a relative value.
  if (xdg && xdg[0] == '/') {
    std::string folder = xdg;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
  }
  return HomeFolder() + "/.local/share";
}

std::string SharedDataFolder() {
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  const std::string list = dirs ? dirs : "";
  size_t start = 0;
  // Returns the first absolute entry: "share::/opt/share/:/usr/share" skips "share" and the empty
  // entry and gives "/opt/share". For the last entry end is the list's size, so start moves past
  // it and the loop stops.
  while (start <= list.size()) {
    const size_t end = std::min(list.find(':', start), list.size());
    std::string folder = list.substr(start, end - start);
    // The XDG rules ignore relative entries.
    if (!folder.empty() && folder[0] == '/') {
      while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
      return folder;
    }
    start = end + 1;
  }
  return "/usr/local/share";
}

std::string ExecutablePath() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  // readlink writes no terminating zero, so the length has to come from its result.
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

std::string ExecutableFolder() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  std::string path(buffer, static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // A program directly in the root, "/prog", would otherwise give an empty folder.
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool EnterExecutableFolder() {
  return chdir(ExecutableFolder().c_str()) == 0;
}

// --------------------------------------------------------- single instance

std::string SingleInstanceLockPath(const std::string& name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') return std::string(runtime) + "/" + name + ".lock";
  // All users share /tmp, so the user id keeps their locks apart: "app" for user 1000 becomes
  // "/tmp/app-1000.lock".
  return "/tmp/" + name + "-" + std::to_string(getuid()) + ".lock";
}

TInstanceLock TakeSingleInstanceLock(const std::string& lockPath) {
  // Descriptors stay open (and locked) until the process ends.
  static std::map<std::string, int> held;
  // flock belongs to the open descriptor, so opening the file again in this process would collide
  // with our own lock and look like another instance.
  if (held.count(lockPath)) return INSTANCE_LOCK_TAKEN;
  // No links: in a shared folder such as /tmp another user could plant one.
  const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return INSTANCE_LOCK_UNAVAILABLE;
  struct stat info;
  // Examines the opened descriptor rather than the path, so the answer is about the very file that
  // gets locked.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid()) {
    close(fd);
    return INSTANCE_LOCK_UNAVAILABLE;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first because close may change errno. EWOULDBLOCK alone means that someone else holds
    // the lock.
    const int error = errno;
    close(fd);
    return error == EWOULDBLOCK ? INSTANCE_LOCK_HELD_ELSEWHERE : INSTANCE_LOCK_UNAVAILABLE;
  }
  // The kernel drops the lock when the process ends, even by a crash, so a lock file left behind
  // does not stop the next start.
  held[lockPath] = fd;
  return INSTANCE_LOCK_TAKEN;
}

// ------------------------------------------------------------------ clock

namespace {

// A static inside a function is built on first use, so it is ready even for callers running during
// static initialisation. Empty means the real clock.
std::function<int64_t()>& ClockOverride() {
  static std::function<int64_t()> clock;
  return clock;
}

}  // namespace

int64_t Millisecs() {
  if (const auto& clock = ClockOverride()) return clock();
  using namespace std::chrono;
  // The steady clock ignores changes to the system time; its values are good for differences, not
  // as dates.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SetMillisecondClock(std::function<int64_t()> clock) {
  ClockOverride() = std::move(clock);
}

// ----------------------------------------------------------------- random

uint32_t TWeylRandom::Next32() {
  // The step is odd, so the state passes through all 2^32 values before repeating. The mixing
  // below is reversible, so distinct states give distinct results.
  state += 0x9E3779B9u;
  uint32_t z = state;
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}

namespace {

std::shared_ptr<TRandomEngine>& SharedEngine() {
  static std::shared_ptr<TRandomEngine> engine = std::make_shared<TWeylRandom>();
  return engine;
}

}  // namespace

TRandomEngine& RandomEngine() {
  return *SharedEngine();
}

void SetRandomEngine(std::shared_ptr<TRandomEngine> engine) {
  // Null brings back a new default engine, so RandomEngine() can dereference freely. References
  // taken from it earlier may dangle after this.
  SharedEngine() = engine ? std::move(engine) : std::make_shared<TWeylRandom>();
}

int32_t RndSeed() {
  return RandomEngine().Seed();
}

void SeedRnd(int32_t seed) {
  RandomEngine().SetSeed(seed);
}

double Rnd() {
  // Divides by 2^32: a draw of 0 gives 0.0 and the highest draw stays just below 1.
  return RandomEngine().Next32() * (1.0 / 4294967296.0);
}

double Rnd(double lo, double hi) {
  return lo + (hi - lo) * Rnd();
}

int32_t Rand(int32_t lo, int32_t hi) {
  if (lo > hi) std::swap(lo, hi);
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;  // 1..2^32
  // Scales the draw and keeps the upper half. Rand(1, 6) has span 6: a draw of 2^31 gives offset
  // 3, so 4, and the highest draw gives 6. Both bounds are included.
  const uint64_t offset = (static_cast<uint64_t>(RandomEngine().Next32()) * span) >> 32;
  return static_cast<int32_t>(static_cast<int64_t>(lo) + static_cast<int64_t>(offset));
}

// ------------------------------------------------------------- date, time

namespace {

std::tm LocalTime(std::time_t when) {
  // Zeroed first, so the fields are defined even if localtime_r fails.
  std::tm parts{};
  localtime_r(&when, &parts);
  return parts;
}

std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

}  // namespace

std::string DateText(std::time_t when) {
  // Our own month names: strftime's %b follows LC_TIME.
  static const char* const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::tm parts = LocalTime(when);
  // tm_mon counts from 0 and tm_year from 1900: day 5, month 2, year 124 gives "05 Mar 2024".
  const int month = parts.tm_mon >= 0 && parts.tm_mon < 12 ? parts.tm_mon : 0;
  return TwoDigits(parts.tm_mday) + " " + months[month] + " " +
         std::to_string(parts.tm_year + 1900);
}

std::string TimeText(std::time_t when) {
  const std::tm parts = LocalTime(when);
  return TwoDigits(parts.tm_hour) + ":" + TwoDigits(parts.tm_min) + ":" + TwoDigits(parts.tm_sec);
}

namespace {
std::function<std::time_t()>& WallClockFunction() {
  static std::function<std::time_t()> clock;
  return clock;
}
}  // namespace

std::time_t WallClock() {
  const auto& clock = WallClockFunction();
  return clock ? clock() : std::time(nullptr);
}

void SetWallClock(std::function<std::time_t()> clock) {
  WallClockFunction() = std::move(clock);
}

std::string CurrentDateText() {
  // Reads the clock separately from CurrentTimeText(), so around midnight the two can belong to
  // different days; for a matching pair, pass one WallClock() value to DateText and TimeText.
  return DateText(WallClock());
}

std::string CurrentTimeText() {
  return TimeText(WallClock());
}

// ----------------------------------------------------------------- system

std::string SystemName() {
  utsname names;
  if (uname(&names) != 0) return "Linux";
  return names.sysname;
}

bool QuerySystemMemory(TSystemMemory& memory) {
  struct sysinfo info;
  if (sysinfo(&info) != 0) return false;
  const int64_t unit = info.mem_unit ? info.mem_unit : 1;
  memory.totalPhysical = static_cast<int64_t>(info.totalram) * unit;
  // Memory used for the page cache is not counted as available, though the kernel can reclaim much
  // of it.
  memory.availablePhysical = static_cast<int64_t>(info.freeram + info.bufferram) * unit;
  memory.totalSwap = static_cast<int64_t>(info.totalswap) * unit;
  memory.availableSwap = static_cast<int64_t>(info.freeswap) * unit;
  // Percentage in use: 2000 available of 8000 gives 75.
  memory.load =
      memory.totalPhysical > 0
          ? static_cast<int32_t>(100 - memory.availablePhysical * 100 / memory.totalPhysical)
          : 0;
  // The user half of the 48-bit address space, less what the process maps.
  memory.totalAddressSpace = int64_t{1} << 47;
  long long pages = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%lld", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  memory.availableAddressSpace = memory.totalAddressSpace - pages * sysconf(_SC_PAGESIZE);
  return true;
}

bool SetProcessPriorityRaise(int32_t raise) {
  // Taken once, at the first call, so raises do not add up: from nice 0, a raise of 5 gives -5
  // however often it is repeated. Since -1 is a valid nice value, errno tells an error apart.
  static const int startNice = [] {
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, 0);
    return errno == 0 ? nice : 0;
  }();
  const int wanted = std::clamp(startNice - raise, -20, 19);
  if (setpriority(PRIO_PROCESS, 0, wanted) != 0) return false;
  errno = 0;
  return getpriority(PRIO_PROCESS, 0) == wanted && errno == 0;
}

// ----------------------------------------------------------------- ending

void ExitProgram(int32_t code) {
  // _Exit neither flushes buffers nor runs destructors, so pending output has to be pushed out
  // first.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  // Every file of the program is closed by its writer. Destructors at exit
  // would free windows whose toolkit is half torn down already.
  std::_Exit(code);
}
