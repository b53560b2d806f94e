#!/usr/bin/env bash
# Tile blending per mode against pixman's same operator, in one sitting.
# Builds the pixman_tiles peer from the bench peers folder, then runs
# BM_TileBlend/<mode> and the peer in turn, three times each, and prints the
# medians (Mpix/s) and their ratio as a table. Linear burn and linear dodge
# have no pixman twin; they are held against our multiply instead.
# Exits 1 when a mode falls below its reference.
# Usage: scripts/bench_blend_vs_pixman.sh [TILES]
#   TILES: destination tiles the peer composites 10 layers onto (default 5000)
#   QUILLORA_BENCH_PEERS: the peers folder (default ../shared/bench-peers)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUILLORA_BUILD_DIR:-$root/build}"
peers="${QUILLORA_BENCH_PEERS:-$root/../shared/bench-peers}"
tiles="${1:-5000}"
out="${TMPDIR:-/tmp}/quillora-bench-peers"

if [ ! -f "$peers/pixman_tiles.c" ]; then
  echo "no pixman_tiles.c in $peers (set QUILLORA_BENCH_PEERS)" >&2
  exit 2
fi
if ! dpkg -s libpixman-1-dev >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" = 0 ] || SUDO=sudo
  $SUDO apt-get update -qq && $SUDO apt-get install -y -qq libpixman-1-dev >/dev/null
fi
mkdir -p "$out"
gcc -O2 -o "$out/pixman_tiles" "$peers/pixman_tiles.c" $(pkg-config --cflags --libs pixman-1)
"$root/scripts/build.sh" >/dev/null

# Mpix/s of one run of BM_TileBlend/<mode> (its checksum failing stops here).
ours() {
  "$build/raster_bench" --benchmark_filter="^BM_TileBlend/$1\$" --benchmark_format=json \
    2>/dev/null | python3 -c '
import json, sys
b = json.load(sys.stdin)["benchmarks"][0]
if b.get("error_occurred"):
    sys.exit(b["name"] + ": " + b["error_message"])
print(b["Mpix/s"])'
}
pixman() {
  "$out/pixman_tiles" 10 "$tiles" "$1" | sed -n 's/.*mpix_per_s=\([0-9.]*\).*/\1/p'
}
median3() { printf '%s\n' "$@" | sort -g | sed -n 2p; }

printf '| mode | Quillora Mpix/s | reference | reference Mpix/s | ratio |\n'
printf '|---|---|---|---|---|\n'
below=0
row() {  # mode label, our median, reference label, reference median
  local ratio
  ratio=$(awk -v a="$2" -v b="$4" 'BEGIN { printf "%.2f", a / b }')
  printf '| %s | %.0f | %s | %.0f | %s× |\n' "$1" "$2" "$3" "$4" "$ratio"
  awk -v r="$ratio" 'BEGIN { exit !(r < 1) }' && below=1
  return 0
}

# Our mode name (as in the benchmark), pixman's operator.
pairs="normal:over multiply:multiply screen:screen overlay:overlay darken:darken
       lighten:lighten color:color hue:hue"
for pair in $pairs; do
  mode=${pair%%:*} op=${pair##*:}
  a=() b=()
  for _ in 1 2 3; do
    a+=("$(ours "$mode")")
    b+=("$(pixman "$op")")
  done
  m=$(median3 "${a[@]}")
  row "$mode" "$m" "pixman $op" "$(median3 "${b[@]}")"
done
for mode in linear_burn linear_dodge; do
  a=() b=()
  for _ in 1 2 3; do
    a+=("$(ours "$mode")")
    b+=("$(ours multiply)")
  done
  row "${mode/_/ }" "$(median3 "${a[@]}")" "our multiply" "$(median3 "${b[@]}")"
done
exit $below
