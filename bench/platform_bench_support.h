// What the benchmark programs share (it needs only the platform, hence its
// name): the FNV-1a checksum of what they drew, the check that fails a run
// whose checksum is not the tested kernels' one, the Mpix/s counter, and the
// round dab the stroke benchmarks (and libmypaint's peer) use, the
// process's resident memory, the run of a program's benchmarks that fails
// when one of them does, the end of the windows a program made, and the
// check run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/events.h"
#include "platform/gadgets.h"
#include "platform/gui_test_driver.h"
#include "platform/gui_windows.h"
#include "platform/pixmap.h"

// A check run (QUILLORA_BENCH_CHECK=1, as the test runs set it) checks and
// does not measure: it must end what it made, its checks must hold and it
// exits with 0, but its figures mean nothing. A benchmark that asks for
// fixed iterations, repetitions or a least time runs one iteration, once
// (the others are kept brief by the test runs' --benchmark_min_time), and
// the programs whose set-up would take most of the run make smaller inputs,
// with their own expected checksums.
inline bool CheckRun() {
  static const bool on = [] {
    const char* value = std::getenv("QUILLORA_BENCH_CHECK");
    return value && value[0] && std::strcmp(value, "0") != 0;
  }();
  return on;
}

// The iterations or repetitions a benchmark asks for: n when it measures,
// one in a check run.
inline int64_t Measured(int64_t n) {
  return CheckRun() ? 1 : n;
}

// The least time a benchmark runs for: seconds when it measures; in a check
// run, so short that one iteration passes it.
inline double MeasuredSeconds(double seconds) {
  return CheckRun() ? 1e-9 : seconds;
}

inline constexpr uint64_t FnvStart = 1469598103934665603ull;

inline uint64_t Fnv(const uint8_t* p, int64_t n, uint64_t h = FnvStart) {
  for (int64_t i = 0; i < n; i++) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// The pixel bytes of every row (not the padding past them).
inline uint64_t PixmapChecksum(const TPixmap& p, uint64_t h = FnvStart) {
  const int64_t rowBytes = int64_t(p.width) * BytesPerPixel(p.format);
  for (int32_t y = 0; y < p.height; ++y) h = Fnv(p.PixelPtr(0, y), rowBytes, h);
  return h;
}

// Resident bytes of this process now (0 where /proc cannot tell).
inline int64_t ResidentBytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return int64_t{resident} * 4096;
}

inline void CheckChecksum(benchmark::State& state, uint64_t sum, uint64_t expected) {
  if (sum != expected) {
    char text[80];
    std::snprintf(text, sizeof text, "checksum %016llx, expected %016llx",
                  static_cast<unsigned long long>(sum), static_cast<unsigned long long>(expected));
    state.SkipWithError(text);
  }
}

inline void SetRate(benchmark::State& state, int64_t pixelsPerIteration) {
  state.counters["Mpix/s"] =
      benchmark::Counter(static_cast<double>(pixelsPerIteration) * state.iterations() / 1e6,
                         benchmark::Counter::kIsRate);
}

// A round dab with a soft edge: full in the centre, then falling linearly in
// r^2 (hardness 0.5, the way libmypaint shapes it).
inline TPixmapRef MakeRoundDab(int radius, double hardness) {
  const int side = 2 * radius + 1;
  auto dab = TPixmap::Create(side, side, PF_A8);
  for (int y = 0; y < side; y++)
    for (int x = 0; x < side; x++) {
      const double dx = x - radius, dy = y - radius;
      const double rr = (dx * dx + dy * dy) / (double(radius) * radius);
      double a = 0;
      if (rr <= hardness)
        a = 1 + rr * (hardness - 1) / hardness;
      else if (rr < 1)
        a = hardness * (1 - rr) / (1 - hardness);
      *dab->PixelPtr(x, y) = uint8_t(a * 255 + 0.5);
    }
  return dab;
}

// The display the flags ask for, counting the runs that failed on the way
// (SkipWithError: a wrong checksum among them).
class TFailureCountingReporter : public benchmark::BenchmarkReporter {
 public:
  explicit TFailureCountingReporter(benchmark::BenchmarkReporter* display) : display(display) {}
  bool ReportContext(const Context& context) override { return display->ReportContext(context); }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.error_occurred) failed++;
    display->ReportRuns(runs);
  }
  void Finalize() override { display->Finalize(); }

  int64_t failed = 0;

 private:
  benchmark::BenchmarkReporter* display;
};

// The program's benchmarks the flags choose: 0 when every run went through,
// 1 on an unknown flag or a failed run, so a wrong checksum fails
// `make bench` and CI.
inline int RunBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (CheckRun())
    benchmark::AddCustomContext("check_run", "one iteration each, figures mean nothing");
  TFailureCountingReporter reporter(benchmark::CreateDefaultDisplayReporter());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (reporter.failed == 0) return 0;
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %lld benchmark runs failed\n", argv[0],
               static_cast<long long>(reporter.failed));
  return 1;
}

// Every window the program made, freed while the toolkit lives (past main
// it is half torn down), with what it still had queued.
inline void FreeBenchWindows() {
  for (const TGadgetRef& window : AllWindows()) window->Free();
  ProcessToolkitEvents();
  FlushEvents();
}
