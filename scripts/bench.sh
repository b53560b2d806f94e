#!/usr/bin/env bash
# Builds and runs every benchmark program (Release), each with the arguments
# given, without the desktop's scale and theme (scripts/plain_desktop.sh). A program that fails (a failed check, a crash) does not stop the
# rest; the script then names it and fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUILLORA_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh"
failed=()
for b in "$build"/*_bench; do
  [ -x "$b" ] || continue
  "$root/scripts/plain_desktop.sh" "$b" "$@" || {
    code=$?
    failed+=("$(basename "$b") (exit $code)")
  }
done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "bench: failed: ${failed[*]}" >&2
  exit 1
fi
