#!/usr/bin/env bash
# Builds and runs the benchmarks (Release).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUILLORA_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh"
for b in "$build"/*_bench; do
  [ -x "$b" ] && "$b" "$@"
done
