#!/usr/bin/env bash
# Builds the test suites of the given folders (default: widgets and app)
# with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs them. Any memory fault, leak or undefined behaviour
# fails the test that meets it.
#   scripts/sanitize.sh [folder...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUILLORA_ASAN_DIR:-$root/build-asan}"
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true
folders=("$@")
[ ${#folders[@]} -gt 0 ] || folders=(widgets app)
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLORA_SANITIZE=ON
fi
targets=()
for f in "${folders[@]}"; do targets+=("${f}_tests"); done
cmake --build "$build" --target "${targets[@]}"
pattern="^($(IFS='|'; echo "${folders[*]}"))\\."
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest -R "$pattern" -j"${QUILLORA_TEST_JOBS:-4}" --output-on-failure
