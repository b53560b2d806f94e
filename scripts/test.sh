#!/usr/bin/env bash
# Builds and runs every test through CTest (GUI tests run headless), then
# checks that every source is formatted; fails when either fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUILLORA_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
status=0
(cd "$build" && ctest --output-on-failure --no-tests=error -j "$(nproc)") || status=$?
"$root/scripts/check_format.sh" || status=1
exit "$status"
