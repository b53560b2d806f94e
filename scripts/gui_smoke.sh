#!/usr/bin/env bash
# Works the built program as a user would, under a virtual X server with a
# fresh user folder: File > New (Ctrl+N), Ok in Board Setup, a drag across
# the canvas, then the main window's close box and No to saving the board.
# Passes when a screenshot shows white paper with a dark stroke and the
# program ends with code 0.
# Every wait polls for what it waits for; none sleeps a fixed time.
# The screenshot stays as build/gui_smoke.png.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUILLORA_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh" >/dev/null

work="$(mktemp -d)"
xvfb=""
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "gui_smoke: $*" >&2
  [ -f "$work/stderr.txt" ] && sed 's/^/  program: /' "$work/stderr.txt" >&2
  exit 1
}

# Runs the command until it succeeds, for at most $1 seconds.
poll() {
  local limit=$1 what=$2
  shift 2
  local deadline=$((SECONDS + limit))
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for $what"
    sleep 0.05
  done
}

visible() { xdotool search --onlyvisible --name "^$1\$"; }
hidden() { ! visible "$1"; }
file_has_text() { [ -s "$1" ]; }
running() { kill -0 "$program" 2>/dev/null; }
stopped() { ! running; }

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
poll 20 "the X server" file_has_text "$work/display"
export DISPLAY=":$(cat "$work/display")"

mkdir -m 700 "$work/runtime"
XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" "$build/quillora" 2>"$work/stderr.txt" &
program=$!

poll 60 "the Elements window" visible Elements
main="$(visible Quillora | head -n 1)"
[ -n "$main" ] || fail "no main window"

xdotool windowfocus "$main"
xdotool key --clearmodifiers ctrl+n
poll 20 "Board Setup" visible "Board Setup"
setup="$(visible "Board Setup" | head -n 1)"
# Its Ok button: 70 x 22 at (width - 170, 15) of the 480-wide dialog.
xdotool mousemove --window "$setup" 345 26 click 1
poll 20 "Board Setup to close" hidden "Board Setup"

eval "$(xdotool getwindowgeometry --shell "$main")"
x0=$((X + WIDTH * 45 / 100)) y0=$((Y + HEIGHT / 2))
xdotool mousemove "$x0" "$y0" mousedown 1
for step in $(seq 1 12); do
  xdotool mousemove $((x0 + step * 12)) $((y0 + step * 6))
done
xdotool mouseup 1

shot="$build/gui_smoke.png"
stroke_shown() {
  scrot --overwrite "$shot" && python3 "$root/scripts/check_screenshot.py" "$shot" 20
}
poll 30 "the stroke on the paper" stroke_shown
python3 "$root/scripts/check_screenshot.py" "$shot"

python3 "$root/scripts/x_close_window.py" "$main"
# The painted board is unsaved: the program asks whether to save it first.
# No (Alt+N in the question box, which holds the focus) ends it unsaved.
answer_no() {
  stopped && return 0
  local focus
  focus="$(xdotool getwindowfocus 2>/dev/null)" || return 1
  [ "$focus" != "$main" ] && xdotool key --clearmodifiers alt+n
  stopped
}
poll 30 "the program to end" answer_no
code=0
wait "$program" || code=$?
program=""
[ "$code" -eq 0 ] || fail "exit code $code"
echo "gui_smoke: passed (screenshot $shot)"
