#!/usr/bin/env bash
# Rebuilds the default content committed under stored/: builds the generator
# (scripts/make_content.cpp) and runs it into a fresh folder, then replaces
# the generated parts of stored/ with its output.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUILLORA_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh" >/dev/null
cmake --build "$build" --target make_content
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
"$build/make_content" "$out"
rm -rf "$root/stored/brush_images/common_QRK" "$root/stored/poses/figure.pos" \
  "$root/stored/presets" "$root/stored/board_textures"
mkdir -p "$root/stored/brush_images" "$root/stored/poses"
cp -r "$out/brush_images/common_QRK" "$root/stored/brush_images/"
cp "$out/poses/figure.pos" "$root/stored/poses/"
cp -r "$out/presets" "$out/board_textures" "$root/stored/"
echo "stored/ updated"
