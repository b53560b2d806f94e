#!/usr/bin/env bash
# Opens every dialog (build/app_dialogs_bench, BM_OpenDialog/<window>) and the
# Qt peer `qt_window --show-cycles N W H C` at each window's size and count of
# controls, alternately, three rounds; prints each side's median of the
# three, the ratio and the target (5x; the Keyboard Shortcuts window 10x).
# The peer is taken from $TMPDIR/quillora-bench-peers/ (run-peers.sh builds
# it there), else built there from bench-peers/qt_window.cpp beside the
# checkout. Both run offscreen. Exits 1 when a target is missed.
# Usage: scripts/bench_dialogs.sh [ROUNDS] [PEER_CYCLES]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUILLORA_BUILD_DIR:-$root/build}"
rounds="${1:-3}"
cycles="${2:-100}"
export QT_QPA_PLATFORM=offscreen
peers="${TMPDIR:-/tmp}/quillora-bench-peers"
peer="$peers/qt_window"
if [ ! -x "$peer" ]; then
  source=""
  for dir in "$root/../shared/bench-peers" "$root/../../shared/bench-peers"; do
    [ -f "$dir/qt_window.cpp" ] && source="$dir/qt_window.cpp" && break
  done
  if [ -z "$source" ]; then
    echo "no peer: run ../shared/bench-peers/run-peers.sh first" >&2
    exit 2
  fi
  mkdir -p "$peers"
  g++ -O2 -fPIC -o "$peer" "$source" $(pkg-config --cflags --libs Qt6Widgets)
fi
bench="$build/app_dialogs_bench"
[ -x "$bench" ] || { echo "no $bench: build first (scripts/build.sh)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "load: $(cat /proc/loadavg)"
for round in $(seq 1 "$rounds"); do
  "$bench" --benchmark_filter='^BM_OpenDialog/' --benchmark_format=json \
    >"$work/bench-$round.json" 2>"$work/bench-$round.log" || {
    cat "$work/bench-$round.log" >&2
    exit 1
  }
  python3 - "$work/bench-$round.json" >"$work/sizes-$round.txt" <<'EOF'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if "error_occurred" in b and b["error_occurred"]:
        sys.exit("%s: %s" % (b["name"], b.get("error_message", "")))
    print(b["name"].split("/", 1)[1], int(b["w"]), int(b["h"]), int(b["controls"]))
EOF
  : >"$work/peer-$round.txt"
  while read -r name w h c; do
    median=$("$peer" --show-cycles "$cycles" "$w" "$h" "$c" 2>/dev/null | sed -n 's/.*median_ms=\([0-9.]*\).*/\1/p')
    echo "$name $median" >>"$work/peer-$round.txt"
  done <"$work/sizes-$round.txt"
done
echo "load: $(cat /proc/loadavg)"
python3 - "$work" "$rounds" <<'EOF'
import json, statistics, sys
work, rounds = sys.argv[1], int(sys.argv[2])
ours, peer, sizes = {}, {}, {}
for r in range(1, rounds + 1):
    for b in json.load(open("%s/bench-%d.json" % (work, r)))["benchmarks"]:
        name = b["name"].split("/", 1)[1]
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        ours.setdefault(name, []).append(b["real_time"] * scale)
        sizes[name] = (int(b["w"]), int(b["h"]), int(b["controls"]))
    for line in open("%s/peer-%d.txt" % (work, r)):
        name, ms = line.split()
        peer.setdefault(name, []).append(float(ms))
missed = 0
print("%-18s %9s %6s %10s %10s %7s %7s" % ("window", "w x h", "ctrls", "ours ms", "peer ms", "ratio", "target"))
for name in ours:
    a, p = statistics.median(ours[name]), statistics.median(peer[name])
    target = 10 if name == "KeyboardShortcuts" else 5
    ratio = a / p
    ok = ratio <= target
    missed += not ok
    w, h, c = sizes[name]
    print("%-18s %9s %6d %10.3f %10.3f %6.2fx %5dx %s" % (name, "%dx%d" % (w, h), c, a, p, ratio, target, "met" if ok else "MISSED"))
sys.exit(1 if missed else 0)
EOF
