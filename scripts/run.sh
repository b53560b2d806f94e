#!/usr/bin/env bash
# Builds Release and starts the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
exec "${QUILLORA_BUILD_DIR:-$root/build}/quillora"
