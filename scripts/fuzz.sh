#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs each for a while.
#
#   scripts/fuzz.sh [seconds per target] [target ...]
#
# Seconds default to 60; targets (e.g. "packbits", "image_bmp") default to
# all. FUZZ_JOBS targets run at a time (default 4). Each target first replays
# its seeds (the program's own files and every fixture, bad ones included),
# then fuzzes with its corpus kept in build-fuzz/fuzz/corpus/<target>/. A
# crash, hang, leak, allocation over the limits or slow unit is written to
# tests/fuzz/crashes/<target>/ with the log (and so the stack) beside it; a
# target that left anything there is reported as failed, with what it left.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUILLORA_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"
shift || true
jobs="${FUZZ_JOBS:-4}"

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLORA_FUZZ=ON
fi
cmake --build "$build" --target fuzz_all

work="$build/fuzz"
rm -rf "$work/seeds"
mkdir -p "$work/seeds" "$work/logs"
"$build/tests/fuzz/fuzz_seeds" "$work/seeds"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for binary in "$build"/tests/fuzz/*_fuzz; do
    name="$(basename "$binary")"
    targets+=("${name%_fuzz}")
  done
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

run_target() {
  local name="$1" binary="$build/tests/fuzz/$1_fuzz"
  local seeds="$work/seeds/$name" corpus="$work/corpus/$name" crashes="$root/tests/fuzz/crashes/$name"
  local log="$work/logs/$name.log"
  mkdir -p "$seeds" "$corpus" "$crashes"
  local limits=(-rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=30 "-artifact_prefix=$crashes/")
  # Replay first: every seed once, so a fixture that once broke the reader
  # is checked under the sanitizers before any new input is tried.
  local failed=0
  if ! "$binary" "${limits[@]}" -runs=0 "$seeds" >"$log" 2>&1 ||
     ! "$binary" "${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 \
       "$corpus" "$seeds" >>"$log" 2>&1; then
    failed=1
  fi
  # Whatever the fuzzer left counts, not only what made it stop: a slow unit
  # is saved while the run goes on and ends well.
  local saved=() file
  for file in "$crashes"/*; do
    [ -f "$file" ] && [ "${file%.log}" = "$file" ] || continue
    saved+=("$(basename "$file")")
    [ -f "$file.log" ] || cp "$log" "$file.log"
  done
  if [ "$failed" -ne 0 ] || [ ${#saved[@]} -gt 0 ]; then
    echo "$name: FAILED, saved ${saved[*]:-nothing} in $crashes/, log $log"
    return 1
  fi
  local runs
  runs="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')"
  rmdir "$crashes" 2>/dev/null || true
  echo "$name: ${runs:-?} executions in ${seconds} s, corpus $(ls "$corpus" | wc -l) inputs, nothing saved"
}
export -f run_target
export build work root seconds

status=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_target "$@"' _ {} || status=1
exit $status
