#!/usr/bin/env bash
# Start-up time and memory of the program, against the least Qt 6 program
# that shows a maximised main window (../shared/bench-peers/qt_window.cpp),
# under one virtual X server. Not a test: prints the figures doc/performance.md
# records.
#   time: launch until the peer's window, or the program's Elements window
#         (shown last, before the first frame), is mapped; polled every
#         10 ms; median of 5 runs each; first start = a fresh user folder
#         every run, warm start = the same folder again after a run that
#         ended with Exit.
#   memory: after 3 s idle, VmRSS and the resident part of anonymous
#         mappings of 8 MiB or more, without a board, with the default
#         board open (File > New, Ok) and after closing it (File > Close).
#   idle: over 20 s with nothing happening, without a board and with the
#         default board open: the CPU time of all threads (schedstat) as a
#         share of one core, and the wake-ups (voluntary context switches
#         of all threads) per second. Goals: at most 0.3 % and 5 a second.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUILLORA_BUILD_DIR:-$root/build}"
# The peers sit beside the repository (../shared/bench-peers); a worktree
# one level deeper finds them one level up.
peers="${QUILLORA_BENCH_PEERS:-}"
for candidate in "$root/../shared/bench-peers" "$root/../../shared/bench-peers"; do
  [ -z "$peers" ] && [ -f "$candidate/qt_window.cpp" ] && peers="$candidate"
done
[ -n "$peers" ] || { echo "measure_startup: no ../shared/bench-peers/qt_window.cpp" >&2; exit 1; }
peer_source="$peers/qt_window.cpp"
runs=5
"$root/scripts/build.sh" >/dev/null

work="$(mktemp -d)"
xvfb=""
launched=""
cleanup() {
  [ -n "$launched" ] && kill "$launched" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

g++ -O2 -fPIC -o "$work/qt_window" "$peer_source" $(pkg-config --cflags --libs Qt6Widgets)

source "$root/scripts/xvfb_start.sh"
start_xvfb 1920x1080x24 "$work/xvfb.log" ||
  { echo "measure_startup: no free X display from :100 to :199" >&2; exit 1; }
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

visible() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

# Milliseconds from launching the command until a window of that title is
# mapped; the process is then ended.
time_to_window() {
  local title=$1
  shift
  local start end
  start=$(date +%s%N)
  "$@" 2>/dev/null &
  launched=$!
  until visible "$title"; do sleep 0.01; done
  end=$(date +%s%N)
  kill "$launched"
  wait "$launched" 2>/dev/null || true
  launched=""
  echo $(((end - start) / 1000000))
}

median() { sort -n | sed -n "$(((runs + 1) / 2))p"; }

peer=$(for i in $(seq $runs); do time_to_window qt-peer "$work/qt_window"; done | median)
first=$(for i in $(seq $runs); do
  XDG_DATA_HOME="$work/first$i" time_to_window Elements "$build/quillora"
done | median)
# The warm folder's first run ends with Exit, as a user's would: the
# settings written on quit mark the default content as installed. (A run
# that is killed leaves them unwritten, and the next start installs again.)
XDG_DATA_HOME="$work/warm" "$build/quillora" 2>/dev/null &
launched=$!
until visible Elements; do sleep 0.01; done
# (A window search can meet a window that just went away: retry.)
while kill -0 "$launched" 2>/dev/null; do
  main=$(xdotool search --onlyvisible --name '^Quillora$' 2>/dev/null | head -n 1)
  [ -n "$main" ] && xdotool windowfocus "$main" key --clearmodifiers ctrl+F4 2>/dev/null || true
  sleep 0.5
done
wait "$launched" 2>/dev/null || true
launched=""
warm=$(for i in $(seq $runs); do
  XDG_DATA_HOME="$work/warm" time_to_window Elements "$build/quillora"
done | median)

# VmRSS and the resident kB of anonymous mappings of 8 MiB or more.
memory() {
  local pid=$1
  local rss big
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
  big=$(awk '
    /^[0-9a-f]+-[0-9a-f]+ / { anon = (NF < 6 || $6 ~ /^\[(heap|anon)/); next }
    /^Size:/ { size = $2 }
    /^Rss:/ { if (anon && size >= 8192) total += $2 }
    END { print total + 0 }' "/proc/$pid/smaps")
  echo "$((rss / 1024)) MiB resident, $((big / 1024)) MiB in anonymous mappings of 8 MiB or more"
}

# CPU nanoseconds and voluntary context switches of all the threads.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'; }
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^voluntary_ctxt_switches:/ { s += $2 } END { printf "%.0f\n", s }'
}
idle_seconds=20
# Share of one core and wake-ups a second over idle_seconds of nothing.
idle_figures() {
  local pid=$1 c0 w0 t0 c1 w1 t1
  c0=$(cpu_ns "$pid") w0=$(switches "$pid") t0=$(date +%s%N)
  sleep "$idle_seconds"
  c1=$(cpu_ns "$pid") w1=$(switches "$pid") t1=$(date +%s%N)
  awk -v c=$((c1 - c0)) -v w=$((w1 - w0)) -v t=$((t1 - t0)) \
    'BEGIN { printf "%.2f %% of one core, %.1f wake-ups a second", 100 * c / t, w / (t / 1e9) }'
}

XDG_DATA_HOME="$work/warm" "$build/quillora" 2>/dev/null &
launched=$!
until visible Elements; do sleep 0.01; done
sleep 3
idle=$(memory "$launched")
idle_no_board=$(idle_figures "$launched")
main=$(xdotool search --onlyvisible --name '^Quillora$' | head -n 1)
xdotool windowfocus "$main"
xdotool key --clearmodifiers ctrl+n
until visible "Board Setup"; do sleep 0.01; done
setup=$(xdotool search --onlyvisible --name '^Board Setup$' | head -n 1)
xdotool mousemove --window "$setup" 345 26 click 1
while visible "Board Setup"; do sleep 0.01; done
sleep 3
board=$(memory "$launched")
idle_board=$(idle_figures "$launched")
xdotool windowfocus "$main"
xdotool key --clearmodifiers ctrl+w
sleep 3
closed=$(memory "$launched")

echo "start-up, median of $runs (ms): qt-peer $peer, first start $first, warm start $warm"
awk -v p="$peer" -v f="$first" -v w="$warm" \
  'BEGIN { printf "ratios: first %.2f (goal <= 5), warm %.2f (goal <= 3)\n", f / p, w / p }'
echo "memory without a board: $idle"
echo "memory with the default board: $board"
echo "memory after closing the board: $closed"
echo "idle without a board: $idle_no_board (goal <= 0.3 %, <= 5 a second)"
echo "idle with the default board: $idle_board"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
