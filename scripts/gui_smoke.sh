#!/usr/bin/env bash
# Works the built program as a user would, under a virtual X server with a
# fresh user folder and home: File > New (Ctrl+N), Ok in Board Setup, a drag
# across the canvas; the colour layer brings the Colors and Presets windows;
# the toolbar's "Flip Horizontally" shows the stroke mirrored and flips it
# back; the red swatch of the Colors window draws a red stroke below it and
# its black swatch makes the brush black again; in the Tools window the
# bucket fills the panel and
# Ctrl+Z takes the fill back, "+5" four times makes a clearly wider stroke,
# Ctrl+A, 40 and Return in the size field leave no Ctrl held (the next drag
# paints a stroke that one Ctrl+Z takes back), a right Ctrl held down in
# another program through a click into the canvas and let go leaves none
# held (a plain E picks the eraser, whose drag leaves the paper white; B
# takes the brush back), and "Brush editor" opens the
# Brush Editor, which its close box hides, leaving every shown side window
# in front of the main window; Save
# (Ctrl+S) as "smoke" in the home folder, then the main window's close box
# (nothing to ask: the board is saved). A second
# start opens the board again from File > Open Recent and checks the stroke
# is there; in the Elements window it clicks the layer's row and paints a
# second stroke, hides the layer with its eye (no stroke left in the panel)
# and shows it again, deletes the layer and takes that back with Ctrl+Z;
# Ctrl+U with Lightness 100 whitens the strokes until Ctrl+Z; Edit > "Pose
# Constructor..." makes a new pose and is cancelled; the board is saved
# again. It then imports the layered PSD fixture through File > Import Image
# and waits for its board, and closes the same way.
# A third start, with a user folder whose first board template is 1000 x
# 1500 pixels, works the dialogs: Ctrl+N with the width typed as 2000 (the
# paper turns wider than tall) and Ok; File > Export Image at a scale of 50
# as "smoke-export.png" (its header says 1000 x 750); Board > Resize at 50 %
# (the paper shrinks) and an export at 100 % (1000 x 750 again); Help >
# Keyboard Shortcuts with "Z" typed for Brush, Ok; Help > About, Ok. Saved
# and closed, it leaves "brush:Z" in the user folder's "shortcuts.txt".
# Then, on a 3840 x 2160 screen, a session at 100 % ends (saving the tool
# windows' places by the screen's right edge) and one at 200 %
# (QT_SCALE_FACTOR=2) starts: every window must lie on the screen, a
# stroke drawn on a new board must land under the pointer, and a size of 24
# typed in the Brush Editor (Ctrl+B) must make the next stroke clearly
# wider.
# Last, under the openbox window manager, on a 1920 x 1080 screen and on a
# 3840 x 2160 one at 200 %: with a new board the frames of Elements, Tools,
# Presets and Colors lie on the screen and over no other side window, the
# Presets window hidden and shown again (the Elements window's panel row,
# then its layer row) comes back with every frame where it was, the layer
# panel's blend combo opens its list, a right Ctrl held in another program
# through the click that gives the main window the focus is let go with its
# key (as above), and after a saved session the next
# start puts every frame back where it was, and keeps them there through
# the same two clicks. Two more first starts on each screen, with an empty
# user folder, one with openbox running and one with it stopped for three
# seconds while the program starts (so that it maximises the main window
# late): each time the frames are those of the first session, every side
# window lies below the toolbar, and the toolbar's "Show or Hide layers
# window" button hides Elements. Last on each screen, Elements made taller
# and Tools moved in one session, three more starts, with openbox running,
# stopped for three seconds shortly after the start and stopped from before
# the start until five seconds after it, must put every frame where the
# saved shapes say, and each quit must leave windows_shapes.txt unchanged,
# on a quiet machine and twice more on one loaded with twice as many busy
# processes as it has cores; and a start with the Colors window saved partly
# off the screen must bring its frame, title bar included, onto it. Each
# first start's side windows must end at the main window's client area's
# right edge. Then, under openbox on a 1366 x 768 screen and on a 1920 x 1080
# one at 150 %, Board Setup, the Colors window, the Brush Editor and
# Keyboard Shortcuts must lie wholly on the screen, and the Ok of the last
# two, reached by scrolling the window where it is lower than its content,
# must close it.
# Then, on the 1920 x 1080 screen, openbox killed while the program runs and
# started again five seconds later must bring every frame back where it
# stood, the shapes file unchanged; openbox started three seconds after the
# program must first maximise the main window and leave the frames as with
# openbox running, through restarts; and five
# first starts under mutter on a busy machine, with another X program
# starting at the same time, must keep the side windows apart, on the screen
# below the toolbar, and save the shapes shown.
# Then the same on a 1920 x 1080 screen under the window managers of other
# desktops: metacity and mutter (GNOME's), and dwm, which takes no window
# into a frame: three first starts alike, Tools moved as soon as it shows
# kept there by the quit and the next start (also moved while the program
# is stopped), and the saved-shape restarts, quiet and once loaded.
# Last, on a 1920 x 1080 screen under each of openbox, metacity, mutter, dwm
# and icewm, a first start with an empty user folder and a start again after
# its quit must leave the keyboard on the main window, with no window of the
# program marked as wanting the user's attention (dwm gives the keyboard to
# every window shown, icewm marks a tool window shown while another window
# has it), and keep it so for two seconds; a click into the Tools window then
# gives that the keyboard. Then, under openbox and mutter, with another
# program's window (an xterm) active, a close of the main window asked
# through the window manager (wmctrl -c) and one sent to the window itself
# each make the program quit without asking.
# Passes when screenshots show white paper with a dark stroke (or none where
# none may be), the titles name the reopened and the imported board, the
# exported images and the shortcuts file are as said, and every run ends
# with code 0.
# Every wait polls for what it waits for, up to a minute; none sleeps a
# fixed time (openbox stays stopped for its three seconds while the program
# goes on). The
# pointer leaves the canvas before each screenshot (the program draws its
# own pointer there).
# Every X server is a virtual one of the script's own, on the first free
# display from :100 up, and the program runs without the desktop's scale
# and theme (scripts/plain_desktop.sh).
# The last screenshots stay as build/gui_smoke.png and build/gui_smoke_hidpi.png.
set -Eeuo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Without what the developer's desktop tells the programs it starts.
if [ -z "${QUILLORA_SMOKE_PLAIN:-}" ]; then
  QUILLORA_SMOKE_PLAIN=1 exec "$root/scripts/plain_desktop.sh" "$0" "$@"
fi
build="${QUILLORA_BUILD_DIR:-$root/build}"
source "$root/scripts/xvfb_start.sh"
"$root/scripts/build.sh" >/dev/null

work="$(mktemp -d)"
xvfb=""
program=""
wm=""
wm_pid=""
load=()
cleanup() {
  end_load
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  # A stopped window manager would not see its X server go.
  [ -n "$wm_pid" ] && kill -CONT "$wm_pid" 2>/dev/null && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Loads the machine with busy processes, twice as many as it has cores,
# until end_load.
start_load() {
  local i
  for ((i = 0; i < 2 * $(nproc); i++)); do
    (while :; do :; done) &
    load+=($!)
  done
}
end_load() {
  [ ${#load[@]} -eq 0 ] && return 0
  kill "${load[@]}" 2>/dev/null || true
  wait "${load[@]}" 2>/dev/null || true
  load=()
}

fail() {
  echo "gui_smoke: $*" >&2
  [ -f "$work/stderr.txt" ] && sed 's/^/  program: /' "$work/stderr.txt" >&2
  exit 1
}

# A command that fails outside a check (an X tool finding a window gone)
# ends the run saying where, with the program's output; in a subshell it
# only fails the subshell, as before.
trap '[ "$BASH_SUBSHELL" -gt 0 ] || fail "stopped at line $LINENO (exit code $?)"' ERR

# How long any wait lasts at most, in seconds: long enough for a loaded
# machine.
wait_limit=60

# Runs the command until it succeeds, for at most wait_limit seconds; fails
# saying it waited for $1.
poll() {
  local what=$1
  shift
  local deadline=$((SECONDS + wait_limit))
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for $what"
    sleep 0.05
  done
}

# The ids of the visible windows titled $1. A search meeting a window that
# another program destroys while it looks (a window manager's frame, an
# xterm's) ends on the X error, finding nothing: it looks again.
visible() {
  local try ids
  for try in 1 2 3 4 5; do
    if ids="$(xdotool search --onlyvisible --name "^$1\$" 2>"$work/search-errors.txt")"; then
      echo "$ids"
      return 0
    fi
    grep -q '^X Error' "$work/search-errors.txt" || return 1
  done
  return 1
}
# Sets the variable named $1 to the id of the visible window titled $2. A
# search that meets a window closing meanwhile (the splash, a requester)
# fails, so it is tried again until it finds the window.
found_window() {
  local id
  id="$(visible "$2" | head -n 1)" && [ -n "$id" ] && printf -v "$1" '%s' "$id"
}
window_id() { poll "the $2 window" found_window "$1" "$2"; }
# The main window: the splash bears the same title, and a window manager held
# up while the program starts may show it late, beside the main window, for a
# moment before it goes. Found once it is the only one.
found_main() {
  local ids
  ids="$(visible Quillora)" && [ "$(wc -l <<<"$ids")" -eq 1 ] && main="$ids"
}
hidden() { ! visible "$1"; }
file_has_text() { [ -s "$1" ]; }
running() { kill -0 "$program" 2>/dev/null; }
stopped() { ! running; }

# A fresh X server with a screen of $1 device pixels, in place of the one
# before (if any).
new_screen() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null || true
    xvfb=""
  fi
  start_xvfb "$1x24" "$work/xvfb.log" || fail "no free X display from :100 to :199"
}
new_screen 1280x800

mkdir -m 700 "$work/runtime" "$work/home"
home="$work/home"
# The requesters start in the home folder; the board is saved there and the
# PSD fixture is imported from there.
cp "$root/tests/fixtures/psd/gimp_layers.psd" "$home/"

# Starts the program and waits for its windows; $main is the main window.
# Arguments are further VARIABLE=value settings of its environment.
data="$work/data"
start_program() {
  env HOME="$home" XDG_DATA_HOME="$data" XDG_RUNTIME_DIR="$work/runtime" "$@" \
    "$build/quillora" 2>>"$work/stderr.txt" &
  program=$!
  poll "the Elements window" visible Elements
  poll "the main window" found_main
  xdotool windowfocus "$main"
}

# The main window's close box. The board is saved, so the program ends
# without asking; waits for it to end with code 0.
close_program() {
  python3 "$root/scripts/x_close_window.py" "$main"
  poll "the program to end (no question: the board is saved)" stopped
  local code=0
  wait "$program" || code=$?
  program=""
  [ "$code" -eq 0 ] || fail "exit code $code"
}

# Sets the variable named $1 to the id of a visible window titled $2 other
# than window $3: xdotool's search ignores case, so a dialog and its
# requester may answer to the same title.
window_besides() {
  local id
  for id in $(visible "$2"); do
    if [ "$id" != "$3" ]; then
      printf -v "$1" '%s' "$id"
      return 0
    fi
  done
  return 1
}

has_focus() { [ "$(xdotool getwindowfocus)" = "$1" ]; }

# How many windows of the program show now, menus and lists included.
shown_windows() { xdotool search --onlyvisible --class quillora 2>/dev/null | wc -l; }
more_shown_than() { [ "$(shown_windows)" -gt "$1" ]; }
# Opens the main window's menus with the keys given (alt+f, then a
# submenu's letter), the first once the main window has the focus and each
# next once the menu before shows: on a loaded machine keys typed sooner
# would go to another window.
open_menu() {
  local key shown
  xdotool windowfocus "$main"
  poll "the main window to have the focus" has_focus "$main"
  for key in "$@"; do
    shown="$(shown_windows)"
    xdotool key --clearmodifiers "$key"
    poll "the menu $key opens" more_shown_than "$shown"
  done
}

# Types a file name into the open file requester and accepts it; $3, when
# given, is a window of the same title that is not the requester. Keys sent
# before the requester has the focus would go astray.
choose_file() {
  local title="$1" name="$2" requester
  poll "the $title requester" window_besides requester "$title" "${3:-}"
  poll "the $title requester to have the focus" has_focus "$requester"
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 20 "$name"
  xdotool key --clearmodifiers Return
  poll "the $title requester to close" hidden "$title"
}

# The pointer off the canvas, onto the main window's top left corner.
pointer_off_canvas() {
  eval "$(xdotool getwindowgeometry --shell --prefix corner_ "$main")"
  xdotool mousemove "$corner_X" "$corner_Y"
}

# Where the toolbar's button showing cell $3 of the interface image $2
# lies: its centre on the screen goes into the variables $1_X and $1_Y. It
# is found in a shot of the main window's top (with $4, of only its right
# $4 pixels) by the icon's opaque pixels, which every look of the button
# shows unchanged, each a square of $scale pixels (a compositing window
# manager may shift each colour by a few steps).
find_toolbar_button() {
  local s=${scale:-1} x y w
  read -r x y w _ < <(client_geometry "$main")
  [ -z "${4:-}" ] || { x=$((x + w - $4)) w=$4; }
  scrot --overwrite -a "$x,$y,$w,$((100 * s))" "$work/top.png" || return 1
  local at
  at="$(python3 - "$work/top.png" "$root/data/graphics/$2" "$3" "$s" <<'PY'
import struct, sys, zlib

def read(path):
    data = open(path, "rb").read()
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    n = 4 if colour == 6 else 3
    raw, stride, prev, rows = zlib.decompress(idat), w * n, bytearray(w * n), []
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - n] if i >= n else 0
            b = prev[i]
            c = prev[i - n] if i >= n else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * n:x * n + n]) + ((255,) if n == 3 else ()) for x in range(w)])
        prev = line
    return w, h, rows

sw, sh, shot = read(sys.argv[1])
_, _, strip = read(sys.argv[2])
cell, s = int(sys.argv[3]), int(sys.argv[4])
icon = [(x * s, y * s, strip[y][cell * 24 + x][:3]) for y in range(24) for x in range(24)
        if strip[y][cell * 24 + x][3] == 255]
for y in range(sh - 24 * s + 1):
    for x in range(sw - 24 * s + 1):
        if all(max(abs(a - b) for a, b in zip(shot[y + j][x + i], v)) <= 8 for i, j, v in icon):
            print(x + 12 * s, y + 12 * s)
            sys.exit(0)
sys.exit(1)
PY
)" || return 1
  printf -v "$1_X" '%s' "$((x + ${at% *}))"
  printf -v "$1_Y" '%s' "$((y + ${at#* }))"
}

# Drags with the left button from (X, Y) in twelve steps of (DX, DY), then
# holds still a moment before letting go, as a hand does: the brush follows
# the pen through a ring of samples and eases a moving pen's lift out into a
# thinning tail, so a line let go at speed would end short of the pointer.
drag() {
  local x=$1 y=$2 dx=$3 dy=$4 step
  xdotool mousemove "$x" "$y" mousedown 1
  for step in $(seq 1 12); do
    xdotool mousemove $((x + step * dx)) $((y + step * dy))
  done
  xdotool sleep 0.25 mouseup 1
  drawn $((x - 20)) $((y - 20)) $((12 * dx + 40)) $((12 * dy + 40))
}
# Waits until the program has drawn all of a stroke: the box (X, Y, W, H) on
# the screen shows the same in three shots a fifth of a second apart. The
# program takes no button while it still draws a stroke, which on a busy
# machine lasts a while after the stroke first shows.
drawn() {
  local last="" now same=0 deadline=$((SECONDS + wait_limit))
  while [ "$same" -lt 2 ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for a stroke to be drawn"
    sleep 0.2
    scrot --overwrite -a "$1,$2,$3,$4" "$work/drawn.png" || continue
    now="$(md5sum <"$work/drawn.png")"
    if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; fi
    last="$now"
  done
}

# A right Ctrl pressed while another program (an xmessage) has the
# keyboard, held through a click into the canvas at ($1, $2) and let go
# there: the press carries Ctrl with no key event to tell which Ctrl it
# is, and the release of the right key must let it go (scripts/x_key.py
# sends that one key event; xdotool's keyup would let the left Ctrl go
# too). A plain E then picks the eraser: its button in the Tools window
# turns pressed (the button is pressed through the event queue, so a drag
# at once could still meet the brush), and a drag across the white paper
# there leaves no stroke in a shot of $3 pixels around the click. A Ctrl
# held on would make E the merge chord and the drag a brush stroke. B takes
# the brush again.
ctrl_from_elsewhere() {
  local x=$1 y=$2 size=$3 other other_program
  xmessage -geometry +0+0 "another program" &
  other_program=$!
  window_id other xmessage
  xdotool windowfocus --sync "$other"
  python3 "$root/scripts/x_key.py" down Control_R
  xdotool mousemove "$x" "$y" click 1
  poll "the main window to have the focus" focus_main
  python3 "$root/scripts/x_key.py" up Control_R
  tool_button_shot "$work/eraser-before.png"
  xdotool key e
  poll "the eraser chosen by E after a right Ctrl held in another program" eraser_chosen
  drag $((x - size * 3 / 10)) "$y" $((size / 20)) 0
  pointer_off_canvas
  poll "no stroke from E after a right Ctrl held from another program" \
    spot_clean "$x" "$y" "$size"
  cat "$work/screenshot.txt"
  xdotool key b
  kill "$other_program"
  wait "$other_program" 2>/dev/null || true
}
# No stroke in the shot of $3 x $3 pixels around ($1, $2).
spot_clean() {
  scrot --overwrite -a "$(($1 - $3 / 2)),$(($2 - $3 / 2)),$3,$3" "$area" &&
    python3 "$root/scripts/check_screenshot.py" "$area" nostroke >"$work/screenshot.txt"
}
# "x y width height" of the client area of window $1, in device pixels
# (xdotool counts a framed window's place twice over; xwininfo's corner is
# that of the window's X border).
client_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF }
    /Absolute upper-left Y/ { y = $NF } /^  Width/ { w = $NF } /^  Height/ { h = $NF }
    /Border width/ { b = $NF } END { print x + b, y + b, w, h }'
}
# The Tools window's eraser button (24 x 24 at (24, 6) of its client) into
# file $1; it looks pressed once the eraser is chosen.
tool_button_shot() {
  local s=${scale:-1} x y
  read -r x y _ < <(client_geometry "$(visible Tools | head -n 1)")
  scrot --overwrite -a "$((x + 24 * s)),$((y + 6 * s)),$((24 * s)),$((24 * s))" "$1"
}
eraser_chosen() {
  tool_button_shot "$work/eraser-after.png" && ! cmp -s "$work/eraser-before.png" "$work/eraser-after.png"
}
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
# A window manager gives the main window the focus for the click (its keys
# would go to the other program while it has not yet); without one, the
# click moves no focus.
focus_main() {
  if wm_running; then
    [ "$(xdotool getactivewindow)" = "$main" ] && has_focus "$main"
  else
    xdotool windowfocus "$main" && has_focus "$main"
  fi
}

# Whether every side window shown stands in front of the main window. With
# no window manager only the program keeps them there, raising them when a
# dialog closes. xwininfo lists the screen's windows from the top down.
sides_in_front() {
  local order name id
  order="$(xwininfo -root -children | awk '$1 ~ /^0x/ { print $1 }')"
  for name in Elements Tools Colors Presets; do
    id="$(visible "$name" | head -n 1)" || continue
    awk -v side="$(printf '0x%x' "$id")" -v main="$(printf '0x%x' "$main")" \
      '$1 == side { above = 1; exit } $1 == main { exit } END { exit !above }' <<<"$order" ||
      return 1
  done
}

shot="$build/gui_smoke.png"
# What the screenshot check found stays in $work/screenshot.txt. The shot
# takes the main window below the menu bar and the toolbar (whose zoom list
# and sliders are white), between the Colors window, when it is shown, and
# the side windows or the Presets window over the canvas, whose white fields
# and dark icons are no paper. Arguments go to the check after the shot.
paper_shot() {
  eval "$(xdotool getwindowgeometry --shell --prefix main_ "$main")"
  eval "$(xdotool getwindowgeometry --shell --prefix side_ "$(visible Tools | head -n 1)")"
  local left=$main_X right=$side_X colors_id presets_id
  colors_id="$(visible Colors | head -n 1 || true)"
  if [ -n "$colors_id" ]; then
    eval "$(xdotool getwindowgeometry --shell --prefix colors_ "$colors_id")"
    left=$((colors_X + colors_WIDTH))
  fi
  presets_id="$(visible Presets | head -n 1 || true)"
  if [ -n "$presets_id" ]; then
    eval "$(xdotool getwindowgeometry --shell --prefix presets_ "$presets_id")"
    [ "$presets_X" -le "$left" ] || [ "$presets_X" -ge "$right" ] || right=$presets_X
  fi
  scrot --overwrite -a "$left,$((main_Y + 56)),$((right - left)),$((main_HEIGHT - 56))" "$shot" &&
    python3 "$root/scripts/check_screenshot.py" "$shot" "$@" >"$work/screenshot.txt"
}
stroke_shown() { paper_shot; }
# Not one dark pixel inside the panel.
no_stroke() { paper_shot nostroke; }

# First run: a new board, a stroke, saved.
start_program
xdotool key --clearmodifiers ctrl+n
window_id setup "Board Setup"
# Its Ok button: 70 x 22 at (width - 170, 15) of the 480-wide dialog.
xdotool mousemove --window "$setup" 345 26 click 1
poll "Board Setup to close" hidden "Board Setup"

eval "$(xdotool getwindowgeometry --shell "$main")"
x0=$((X + WIDTH * 45 / 100)) y0=$((Y + HEIGHT / 2))
drag "$x0" "$y0" 12 6
pointer_off_canvas
poll "the stroke on the paper" stroke_shown
cat "$work/screenshot.txt"

# A colour layer painted with the brush: the Colors and Presets windows.
poll "the Colors window" visible Colors
poll "the Presets window" visible Presets

# Each point the pointer passed (but the last) is dark, in a shot as small
# as the stroke's.
points=""
for step in $(seq 0 11); do points="$points $((20 + step * 12)),$((20 + step * 6))"; done
area="$work/area.png"
stroke_in_place() {
  scrot --overwrite -a "$((x0 - 20)),$((y0 - 20)),184,112" "$area" &&
    python3 "$root/scripts/check_screenshot.py" "$area" 20 $points >"$work/screenshot.txt"
}
poll "the whole stroke on the paper" stroke_in_place

# The toolbar's "Flip Horizontally" (cell 3 of the view icons) mirrors the
# view about the canvas' middle: each point is dark at its mirror image.
poll "the toolbar's Flip Horizontally button" find_toolbar_button flip i_view.png 3
xdotool mousemove "$flip_X" "$flip_Y" click 1
pointer_off_canvas
mid=$((X + WIDTH / 2))
mirrored_points=""
for step in $(seq 0 11); do mirrored_points="$mirrored_points $((164 - step * 12)),$((20 + step * 6))"; done
stroke_mirrored() {
  scrot --overwrite -a "$((2 * mid - x0 - 164)),$((y0 - 20)),184,112" "$area" &&
    python3 "$root/scripts/check_screenshot.py" "$area" 20 $mirrored_points >"$work/screenshot.txt"
}
poll "the stroke mirrored" stroke_mirrored
cat "$work/screenshot.txt"
xdotool mousemove "$flip_X" "$flip_Y" click 1
pointer_off_canvas
poll "the stroke back in its place" stroke_in_place
cat "$work/screenshot.txt"

# The red swatch of the Colors window (the second block's second row,
# first column: cells of 19 pixels every 18, the grid at (10, 214), the
# second block 100 below the first) makes a second stroke red, 170 pixels
# below the first; its black swatch, one row up, makes the brush black again.
# The red is looked for at the points but the last two, where the line's end
# thins.
window_id colors Colors
xdotool mousemove --window "$colors" 19 341 click 1
ry=$((y0 + 170))
drag "$x0" "$ry" 12 6
pointer_off_canvas
red_stroke() {
  scrot --overwrite -a "$((x0 - 20)),$((ry - 20)),184,112" "$area" &&
    python3 "$root/scripts/check_screenshot.py" "$area" colour FF0000 ${points% * *} >"$work/screenshot.txt"
}
poll "the red stroke" red_stroke
cat "$work/screenshot.txt"
xdotool mousemove --window "$colors" 19 323 click 1

# The Tools window shows the bitmap layer's toolbox, made for its width of
# 250: tool buttons 24 x 24 at y 6 (brush at x 0, bucket at 48); below the
# frame's title the option group at (6, 90), 226 wide beside the scroll bar,
# lays out its size selector at (35, 75) with the "+5" arrow 24 x 24 at
# (112, 8) of it, and the "Brush editor" button 100 x 20 at (53, 227).
window_id tools Tools
eval "$(xdotool getwindowgeometry --shell --prefix tools_ "$tools")"
[ "$tools_WIDTH" -eq 250 ] || fail "the Tools window is $tools_WIDTH wide, not 250"

# The bucket fills the panel around a click well away from the stroke.
xdotool mousemove --window "$tools" 60 18 click 1
fx=$((x0 - 60)) fy=$((y0 - 120))
xdotool mousemove "$fx" "$fy" click 1
pointer_off_canvas
area_dark() {
  scrot --overwrite -a "$((fx - 50)),$((fy - 50)),100,100" "$area" &&
    python3 "$root/scripts/check_screenshot.py" "$area" dark 90 >"$work/screenshot.txt"
}
poll "the panel filled dark" area_dark
cat "$work/screenshot.txt"
xdotool windowfocus "$main"
xdotool key --clearmodifiers ctrl+z
# The small shot around the stroke again: each point the pointer passed
# (but the last) must be dark on white paper.
poll "the stroke back on white paper after Undo" stroke_in_place
cat "$work/screenshot.txt"

# The brush again, four presses of "+5" (x 153..177, y 173..197 of the
# window; each press far enough from the last not to make a double click),
# and a stroke like the first, 80 pixels lower.
xdotool mousemove --window "$tools" 12 18 click 1
for press in 160,181 170,189 160,181 170,189; do
  xdotool mousemove --window "$tools" "${press%,*}" "${press#*,}" click 1
done
drag "$x0" "$((y0 + 80))" 12 6
pointer_off_canvas
# Both strokes, but their ends, in one shot: the first in its top part.
wider_stroke() {
  scrot --overwrite -a "$((x0 + 20)),$y0,101,151" "$area" &&
    python3 "$root/scripts/check_screenshot.py" "$area" wider 0,0,100,70 0,75,100,150 \
      >"$work/screenshot.txt"
}
poll "a clearly wider second stroke" wider_stroke
cat "$work/screenshot.txt"

# The size field (40 x 20 at (89, 205) of the window, under the dab preview)
# with Ctrl+A, 40 and Return: the field keeps Ctrl's release, and Ctrl must
# not stay held for the drag that follows, a V through the bucket's clean
# spot, which would draw only the held-Ctrl straight line from its start to
# its end. The V's arms are black where the pointer passed (but at the
# corner, which the pen rounds, and the end), and one Ctrl+Z takes it all
# back. The size then goes back to the 25 the "+5" presses made.
size_field() {
  xdotool mousemove --window "$tools" 109 215 click 1
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key --clearmodifiers Return
}
size_field 40
xdotool mousemove "$((fx - 40))" "$((fy - 20))" mousedown 1
for step in $(seq 1 12); do
  xdotool mousemove "$((fx - 40 + step * 6))" "$((fy - 20 + (step <= 6 ? step : 12 - step) * 6))"
done
xdotool sleep 0.25 mouseup 1
drawn $((fx - 60)) $((fy - 40)) 112 76
pointer_off_canvas
v_points=""
for step in 0 1 2 3 4 8 9 10; do
  v_points="$v_points $((10 + step * 6)),$((30 + (step <= 6 ? step : 12 - step) * 6))"
done
field_stroke() {
  scrot --overwrite -a "$((fx - 50)),$((fy - 50)),100,100" "$area" &&
    python3 "$root/scripts/check_screenshot.py" "$area" colour 000000 $v_points \
      >"$work/screenshot.txt"
}
poll "a stroke after Ctrl+A in the size field" field_stroke
cat "$work/screenshot.txt"
xdotool windowfocus "$main"
xdotool key --clearmodifiers ctrl+z
poll "the size field's stroke gone after one Undo" spot_clean "$fx" "$fy" 100
cat "$work/screenshot.txt"
size_field 25
ctrl_from_elsewhere "$fx" "$fy" 100

# The Tools window made tall enough to show the "Brush editor" button; the
# Brush Editor it opens goes with its close box. The window then goes back.
xdotool windowsize "$tools" 250 600 windowmove "$tools" "$tools_X" 150
xdotool mousemove --window "$tools" 109 327 click 1
window_id editor "Brush Editor"
python3 "$root/scripts/x_close_window.py" "$editor"
poll "the Brush Editor to close" hidden "Brush Editor"
poll "every shown side window in front of the main window after the Brush Editor" \
  sides_in_front
xdotool windowsize "$tools" "$tools_WIDTH" "$tools_HEIGHT" windowmove "$tools" "$tools_X" "$tools_Y"

xdotool windowfocus "$main"
xdotool key --clearmodifiers ctrl+s
choose_file Save smoke
poll "the saved board" file_has_text "$home/smoke.qlr"
poll "the board named after its file" visible "Quillora  smoke"
close_program

# Second run: File > Open Recent > its one item, the newest.
start_program
open_menu alt+f r
xdotool key --clearmodifiers Down Return
poll "the reopened board" visible "Quillora  smoke"
pointer_off_canvas
poll "the stroke on the reopened paper" stroke_shown
cat "$work/screenshot.txt"

# The Elements window on the reopened board: its panel is selected (a drag
# would move the panel), so the layer's row is clicked first. The tree lies
# at (3, 5) of the window; its rows are 18 high from y 11 of it, a row of
# depth d starting at x 5 + 16 d, beside its +/- marker (16 wide), with its
# eye 3 and its name 41 pixels into it. The panel's row (depth 1) shows
# folded; unfolded it holds "Border" and "Layers Group 1", whose unfolded
# row holds the stroke layer, the fourth row (depth 3): its eye at x 67,
# its name at x 110, y 25 + 3 x 18.
window_id elements Elements
row_y=$((25 + 3 * 18))
xdotool mousemove --window "$elements" 13 25 click 1
xdotool mousemove --window "$elements" 29 61 click 1
xdotool mousemove --window "$elements" 110 "$row_y" click 1
# A colour layer selected brings the Colors window.
poll "the Colors window (the layer's row selected)" visible Colors
# A second stroke like the first, 150 pixels above it.
y2=$((y0 - 150))
drag "$x0" "$y2" 12 6
pointer_off_canvas
reopened_stroke() {
  scrot --overwrite -a "$((x0 - 20)),$((y2 - 20)),184,112" "$area" &&
    python3 "$root/scripts/check_screenshot.py" "$area" 20 $points >"$work/screenshot.txt"
}
poll "the stroke drawn on the reopened board" reopened_stroke
cat "$work/screenshot.txt"

# The layer's eye hides every stroke, and shows them again.
xdotool mousemove --window "$elements" 67 "$row_y" click 1
pointer_off_canvas
poll "no stroke with the layer hidden" no_stroke
cat "$work/screenshot.txt"
xdotool mousemove --window "$elements" 67 "$row_y" click 1
pointer_off_canvas
poll "the new stroke with the layer shown again" reopened_stroke
cat "$work/screenshot.txt"

# The row selected, "Delete" (the strip's last button, 24 x 24 at x 218,
# 183 pixels above the window's bottom edge) takes the layer away and
# Ctrl+Z brings it back.
eval "$(xdotool getwindowgeometry --shell --prefix elements_ "$elements")"
xdotool mousemove --window "$elements" 110 "$row_y" click 1
xdotool mousemove --window "$elements" 230 $((elements_HEIGHT - 171)) click 1
pointer_off_canvas
poll "no stroke with the layer deleted" no_stroke
cat "$work/screenshot.txt"
xdotool windowfocus "$main"
xdotool key --clearmodifiers ctrl+z
pointer_off_canvas
poll "the new stroke back after Undo of Delete" reopened_stroke
cat "$work/screenshot.txt"

# Ctrl+U on the layer: "Lightness:" (its field 50 x 22 at (321, 89)) to
# 100 whitens every stroke on "Ok" (75 x 22 at (63, 138)); Ctrl+Z takes it
# back.
xdotool mousemove --window "$elements" 110 "$row_y" click 1
poll "the Colors window (the layer's row selected)" visible Colors
xdotool windowfocus "$main"
xdotool key --clearmodifiers ctrl+u
window_id hsl "Hue and Saturation"
xdotool mousemove --window "$hsl" 340 100 click 1
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 100
xdotool key --clearmodifiers Return
xdotool mousemove --window "$hsl" 100 149 click 1
poll "Hue and Saturation to close" hidden "Hue and Saturation"
pointer_off_canvas
poll "no dark stroke after Lightness 100" no_stroke
cat "$work/screenshot.txt"
xdotool windowfocus "$main"
xdotool key --clearmodifiers ctrl+z
pointer_off_canvas
poll "the new stroke back after Undo of Lightness" reopened_stroke
cat "$work/screenshot.txt"

# Edit > "Pose Constructor..." (the menu's last item but one: Up from the
# first wraps round): "New" (120 x 22 at (6, 10)) puts the new pose's root
# joint, a dark red disc, in the middle of the 800 x 780 canvas at
# (135, 40); "Cancel" (100 x 22 at (6, 782), 43 above the bottom edge of the
# 825 pixels high client, whose top 800 the screen shows) closes it.
open_menu alt+e
xdotool key --clearmodifiers Up Up Return
window_id pose "Pose Constructor"
eval "$(xdotool getwindowgeometry --shell --prefix pose_ "$pose")"
# A click that lands while the window is still being drawn on a loaded
# machine can be missed, so "New" is pressed again, once a second, until the
# joint shows (the poses made are all dropped by Cancel).
new_clicked=0
root_joint() {
  if [ $((SECONDS - new_clicked)) -ge 1 ]; then
    xdotool mousemove --window "$pose" 66 21 click 1
    new_clicked=$SECONDS
  fi
  scrot --overwrite -a "$((pose_X + 515)),$((pose_Y + 410)),41,41" "$area" &&
    python3 "$root/scripts/check_screenshot.py" "$area" colour A01818 20,20 >"$work/screenshot.txt"
}
poll "the new pose's root joint" root_joint
cat "$work/screenshot.txt"
xdotool mousemove --window "$pose" 66 790 click 1
poll "the Pose Constructor to close" hidden "Pose Constructor"

# Saved again (it has its file: no requester), so nothing asks when the
# import drops the board; the file is replaced, never written over.
saved_file="$(stat -c %i "$home/smoke.qlr")"
replaced() { [ "$(stat -c %i "$home/smoke.qlr")" != "$saved_file" ]; }
xdotool windowfocus "$main"
xdotool key --clearmodifiers ctrl+s
poll "the board saved again" replaced

# File > Import Image: the PSD opens as a new board of its own name.
open_menu alt+f
xdotool key --clearmodifiers t
choose_file "Import Image As Panel" gimp_layers.psd
poll "the imported PSD board" visible "Quillora  gimp_layers"
close_program

# Third run, the dialogs, with a user folder of its own whose first board
# template is the program's default page, 1000 x 1500 pixels: written before
# the start, it is listed before the stored ones copied in beside it.
data="$work/data-dialogs"
user="$data/Brantek/Quillora"
mkdir -p "$user/presets/boards"
printf '%s\r\n' "board parameters" "-----------------------------" \
  "dpi(300,350,400,450,500,550,600):300" "unit(0-pixel,1-cm,2-inch):0" "paper color:FFFFFF" \
  "bleed width:1000" "bleed height:1500" "trim x:0" "trim y:0" "trim width:1000" \
  "trim height:1500" "center trim:1" "trim color:800080" "safe x:25" "safe y:38" \
  "safe width:949" "safe height:1424" "center safe:1" "safe color:C00000" \
  "number of panels horizontal:2" "number of panels vertical:2" \
  "panels spacing horizontal:10" "panels spacing vertical:10" "panels guides color:E6AFAF" \
  "-----------------------------" "list order:-1" >"$user/presets/boards/size 1000x1500.txt"
start_program

# File > New: Board Setup's "Width:" (55 x 22 at (72, 208) of the window,
# inside the "Board size" group) to 2000; Tab leaves the field, which
# widens the board at once. Ok keeps it: the paper is wider than tall. Its
# right part lies under the side windows, but more of its width shows than
# its height once the Presets window, which the new colour layer brings
# over the canvas, is moved off it to the screen's top left corner.
xdotool key --clearmodifiers ctrl+n
window_id setup "Board Setup"
xdotool mousemove --window "$setup" 100 219 click 1
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 2000
xdotool key --clearmodifiers Tab
xdotool mousemove --window "$setup" 345 26 click 1
poll "Board Setup to close" hidden "Board Setup"
window_id presets Presets
pointer_off_canvas
# A window just shown stands where the program asks until it has been
# placed, so Presets, shown a moment ago, is moved until it stays moved.
presets_in_corner() {
  eval "$(xdotool getwindowgeometry --shell --prefix presets_ "$presets")"
  [ "$presets_X" -eq 0 ] && [ "$presets_Y" -eq 0 ] && return
  xdotool windowmove "$presets" 0 0
  return 1
}
landscape_paper() { presets_in_corner && paper_shot landscape; }
poll "the paper wider than tall" landscape_paper
cat "$work/screenshot.txt"

# Whether the PNG file $1 is $2 x $3 pixels by its header.
png_is() {
  python3 - "$@" <<'PY'
import struct, sys
head = open(sys.argv[1], "rb").read(24)
ok = head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR"
size = struct.unpack(">II", head[16:24]) if ok else None
print("%s: %s" % (sys.argv[1], "%d x %d" % size if size else "no PNG"))
sys.exit(0 if size == (int(sys.argv[2]), int(sys.argv[3])) else 1)
PY
}

# File > Export Image (the File menu's item above Exit: Up from the first
# wraps round). Its "Scale:" field (60 x 22 at (87, 199) of the window)
# follows every key; "Save As" (75 x 22 at (79, 245)) asks for the name. The
# image is written by the next logic step, whole or not at all.
export_image() {
  local name=$1 scale=$2
  open_menu alt+f
  xdotool key --clearmodifiers Up Up Return
  window_id export "Export Image"
  if [ -n "$scale" ]; then
    xdotool mousemove --window "$export" 117 210 click 1
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$scale"
  fi
  xdotool mousemove --window "$export" 116 256 click 1
  choose_file "Export image" "$name" "$export"
  poll "the exported $name" file_has_text "$home/$name"
}
export_image smoke-export.png 50
png_is "$home/smoke-export.png" 1000 750 || fail "the export at 50 % is not 1000 x 750"

# Board > Resize: "Scale:" (50 x 22 at (215, 62)) to 50, Tab, then "Ok"
# (75 x 22 at (63, 110)). The paper shows half as wide at the same zoom.
# An export at the dialog's 100 % is then 1000 x 750 again.
open_menu alt+b
xdotool key --clearmodifiers r
window_id resize "Resize Board"
xdotool mousemove --window "$resize" 240 74 click 1
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 50
xdotool key --clearmodifiers Tab
xdotool mousemove --window "$resize" 100 121 click 1
poll "Resize Board to close" hidden "Resize Board"
pointer_off_canvas
wide_paper="$(sed -n 's/^paper \([0-9]*\)x.*/\1/p' "$work/screenshot.txt")"
halved_paper() { paper_shot landscape $((wide_paper * 3 / 4)); }
poll "the resized paper" halved_paper
cat "$work/screenshot.txt"
export_image smoke-export-100.png ""
png_is "$home/smoke-export-100.png" 1000 750 || fail "the export at 100 % is not 1000 x 750"

# Help > Keyboard Shortcuts: the "Select a panel" field (30 x 20 at
# (110, 194) of the window) is the first field; four Tabs reach Brush's,
# scrolling it into view. "Z" goes in, Tab leaves the field, and "Ok"
# (75 x 22 at (362, 750), the window's bottom edge) closes it.
open_menu alt+h
xdotool key --clearmodifiers k
window_id shortcuts "Keyboard Shortcuts"
xdotool mousemove --window "$shortcuts" 125 204 click 1
xdotool key --clearmodifiers Tab Tab Tab Tab
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 Z
xdotool key --clearmodifiers Tab
xdotool mousemove --window "$shortcuts" 400 756 click 1
poll "Keyboard Shortcuts to close" hidden "Keyboard Shortcuts"

# Help > About, and its "Ok" (75 x 22 at (87, 217), below the 72 pixels
# high picture and the 130 pixels of texts).
open_menu alt+h
xdotool key --clearmodifiers a
window_id about "About"
xdotool mousemove --window "$about" 125 228 click 1
poll "About to close" hidden "About"

# The resized board is saved, so nothing asks at the end; the letter is in
# the shortcuts file once the program has ended.
xdotool windowfocus "$main"
xdotool key --clearmodifiers ctrl+s
choose_file Save dialogs
poll "the saved board" file_has_text "$home/dialogs.qlr"
close_program
tr -d '\r' <"$user/shortcuts.txt" | grep -qx 'brush:Z' ||
  fail "no brush:Z in shortcuts.txt: $(cat "$user/shortcuts.txt" 2>&1)"

# High-DPI runs, on a screen of their own with a fresh user folder.
new_screen 3840x2160
data="$work/data-hidpi"

# At 100 % the side windows stand by the right edge, past the 1920
# interface pixels the screen has at 200 %.
start_program QT_SCALE_FACTOR=1
close_program
shapes="$(find "$data" -name windows_shapes.txt | head -n 1)"
[ -n "$shapes" ] || fail "no windows_shapes.txt after the 100 % session"
awk 'NR > 1 && (NR - 2) % 5 == 1 && $1 + 0 >= 1920 { far = 1 } END { exit !far }' "$shapes" ||
  fail "no window saved past x = 1920 at 100 %: the 200 % run would prove nothing"

# Every window the program shows lies wholly on the screen.
on_screen() {
  local id
  for id in $(xdotool search --onlyvisible --name '.'); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    if [ "$X" -lt 0 ] || [ "$Y" -lt 0 ] || [ $((X + WIDTH)) -gt 3840 ] ||
      [ $((Y + HEIGHT)) -gt 2160 ]; then
      echo "window $(xdotool getwindowname "$id") at $X, $Y size $WIDTH x $HEIGHT"
      return 1
    fi
  done
}

start_program QT_SCALE_FACTOR=2
on_screen >"$work/windows.txt" || fail "a window off the screen at 200 %: $(cat "$work/windows.txt")"
xdotool key --clearmodifiers ctrl+n
window_id setup "Board Setup"
# The Ok button, at twice its place in interface pixels.
xdotool mousemove --window "$setup" 690 52 click 1
poll "Board Setup to close" hidden "Board Setup"

# A stroke, then the pointer off the canvas (the program draws its own
# pointer there); each point the pointer passed must be dark on white paper
# (but the last two: the pen's smoothing rounds the line's end).
eval "$(xdotool getwindowgeometry --shell "$main")"
x0=$((X + WIDTH * 45 / 100)) y0=$((Y + HEIGHT / 2))
points="40,40"
for step in $(seq 1 10); do points="$points $((40 + step * 24)),$((40 + step * 12))"; done
shot_hidpi="$build/gui_smoke_hidpi.png"
stroke_under_pointer() {
  scrot --overwrite -a "$((x0 - 40)),$((y0 - 40)),368,224" "$shot_hidpi" &&
    python3 "$root/scripts/check_screenshot.py" "$shot_hidpi" 20 $points >"$work/screenshot.txt"
}
# The button is let go once the line has come under the pointer: the pen's
# smoothing follows the pointer over the program's steps, and a busy machine
# may give the program none between the last move and the release, when the
# line eases out short of the pointer.
xdotool mousemove "$x0" "$y0" mousedown 1
for step in $(seq 1 12); do xdotool mousemove $((x0 + step * 24)) $((y0 + step * 12)); done
poll "the stroke under the held pointer at 200 %" stroke_under_pointer
xdotool mouseup 1
xdotool mousemove "$X" "$Y"
poll "the stroke under the pointer at 200 %" stroke_under_pointer
cat "$work/screenshot.txt"
on_screen >"$work/windows.txt" || fail "a window off the screen at 200 %: $(cat "$work/windows.txt")"

# Ctrl+B over the canvas opens the Brush Editor. Its "Size: " field (centre
# at (211, 383) of the 585 x 750 client, twice as far at 200 %) takes a size
# three times the pen's 8, "Ok" (75 x 22 at (490, 682)) closes it, and a
# stroke like the first, 160 pixels lower, must be at least twice as thick.
xdotool mousemove "$x0" "$((y0 - 60))"
xdotool windowfocus "$main"
xdotool key --clearmodifiers ctrl+b
window_id editor "Brush Editor"
xdotool mousemove --window "$editor" 422 766 click 1
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 24
xdotool key --clearmodifiers Return
xdotool mousemove --window "$editor" 1054 1386 click 1
poll "the Brush Editor to close" hidden "Brush Editor"
drag "$x0" "$((y0 + 160))" 24 12
eval "$(xdotool getwindowgeometry --shell --prefix main_ "$main")"
xdotool mousemove "$main_X" "$main_Y"
wider_stroke_hidpi() {
  scrot --overwrite -a "$((x0 + 40)),$y0,201,321" "$area" &&
    python3 "$root/scripts/check_screenshot.py" "$area" wider 0,0,200,140 0,150,200,320 \
      >"$work/screenshot.txt"
}
poll "a clearly wider stroke after the Brush Editor" wider_stroke_hidpi
cat "$work/screenshot.txt"
kill "$program"
wait "$program" 2>/dev/null || true
program=""

# ---- Under a window manager ----
# openbox frames each window with a title bar and borders, which the window
# system adds only once a window shows. The side windows' shapes are outer
# sizes, so by default the frames of Elements, Tools, Presets and Colors lie
# on the screen and over no other side window, and the layer panel's blend
# combo at the Elements window's bottom is not under the Tools window's title
# bar. What the first session saves puts every frame back in the next. The
# default places stand by the main window's client area once maximised,
# whenever openbox gets to maximise it.

# A fresh screen of $2 device pixels with the window manager $1 running on
# it: openbox; metacity or mutter (GNOME's, with a D-Bus session of its
# own); or dwm, which takes no window into a frame and sets no frame
# extents, but gives each window an X border. $wm_pid is the window
# manager's own process.
wm_screen() {
  wm=$1
  [ -z "$wm_pid" ] || { kill -CONT "$wm_pid" 2>/dev/null; kill "$wm_pid" 2>/dev/null || true; }
  wm_pid=""
  new_screen "$2"
  # It ends with its X server.
  case $wm in
    openbox) HOME="$home" openbox --sm-disable >/dev/null 2>&1 & ;;
    metacity) HOME="$home" metacity --sm-disable --replace >/dev/null 2>&1 & ;;
    mutter)
      HOME="$home" XDG_RUNTIME_DIR="$work/runtime" \
        dbus-run-session -- mutter --x11 --replace --sm-disable >/dev/null 2>&1 &
      ;;
    dwm) HOME="$home" dwm >/dev/null 2>&1 & ;;
    icewm) HOME="$home" icewm >/dev/null 2>&1 & ;;
  esac
  local started=$!
  poll "$wm" wm_running
  # mutter runs inside its D-Bus session.
  wm_pid="$(pgrep -n -P "$started" -x mutter || echo "$started")"
}

# "left right top bottom" of what stands around window $1, in device
# pixels: the window manager's frame extents; else, taken into a frame
# window, from the frame's outer edge to the window (the right and bottom
# as wide as the left); else the window's own X border.
frame_sides() {
  local id=$1 l="" r="" t="" b="" parent
  IFS=', ' read -r l r t b < <(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p') ||
    true
  if [ -n "${b:-}" ]; then
    echo "$l $r $t $b"
    return
  fi
  parent="$(xwininfo -id "$id" -children | awk '/Parent window id/ { print $4 }')"
  if xwininfo -id "$id" -children | grep -q 'Parent window id: .*(the root window)'; then
    l="$(xwininfo -id "$id" | awk '/Border width/ { print $NF }')"
    echo "$l $l $l $l"
    return
  fi
  local x y fx fy
  read -r x y _ < <(client_geometry "$id")
  read -r fx fy _ < <(xwininfo -id "$parent" | awk '/Absolute upper-left X/ { x = $NF }
    /Absolute upper-left Y/ { y = $NF } END { print x, y }')
  echo "$((x - fx)) $((x - fx)) $((y - fy)) $((x - fx))"
}

# Writes "name x y width height" of each side window's frame, in device
# pixels, into $1: the client area (client_geometry) grown by the frame
# extents openbox set on it; with $2 "clients", followed by the client
# area's width and height. Fails when one is not shown or has no frame yet,
# saying which in $1.
frames_now() {
  local out=$1 name id x y w h l r t b
  : >"$out"
  for name in Elements Tools Presets Colors; do
    id="$(visible "$name" | head -n 1)" || true
    [ -n "$id" ] || { echo "$name not shown" >>"$out"; return 1; }
    read -r x y w h < <(client_geometry "$id")
    [ -n "${h:-}" ] || { echo "$name gone" >>"$out"; return 1; }
    read -r l r t b < <(frame_sides "$id")
    [ -n "${b:-}" ] || { echo "$name gone" >>"$out"; return 1; }
    echo "$name $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))${2:+ $w $h}" >>"$out"
  done
}

# Writes the frames of frames_now into $1 as "name x y width height", and
# fails when one leaves the screen of $screen_w x $screen_h or lies over
# another, saying which in $1.
frames_apart() {
  local out=$1 name x y w h
  local -a names=() xs=() ys=() ws=() hs=()
  frames_now "$out" || return 1
  while read -r name x y w h; do
    names+=("$name") xs+=("$x") ys+=("$y") ws+=("$w") hs+=("$h")
  done <"$out"
  local i j ok=0
  for i in "${!names[@]}"; do
    if [ "${xs[i]}" -lt 0 ] || [ "${ys[i]}" -lt 0 ] || [ $((xs[i] + ws[i])) -gt "$screen_w" ] ||
      [ $((ys[i] + hs[i])) -gt "$screen_h" ]; then
      echo "${names[i]} leaves the screen" >>"$out"
      ok=1
    fi
    for ((j = i + 1; j < ${#names[@]}; j++)); do
      if [ "${xs[i]}" -lt $((xs[j] + ws[j])) ] && [ "${xs[j]}" -lt $((xs[i] + ws[i])) ] &&
        [ "${ys[i]}" -lt $((ys[j] + hs[j])) ] && [ "${ys[j]}" -lt $((ys[i] + hs[i])) ]; then
        echo "${names[i]} and ${names[j]} overlap" >>"$out"
        ok=1
      fi
    done
  done
  return $ok
}

# Waits up to a minute for frames_apart to pass, writing into $1, and,
# given $2, for what it writes to equal that file; fails saying what it found.
wait_for_frames() {
  poll_frames "$1" "under $wm on $screen_w x $screen_h${2:+ (before: $(tr '\n' ';' <"$2"))}" \
    frames_apart_as "$1" "${2:-}"
}
frames_apart_as() { frames_apart "$1" && { [ -z "$2" ] || same_frames "$1" "$2"; }; }

# Whether the frames in files $1 and $2 are of the same windows in the same
# places. At 200 % a side of openbox's frame is half an interface pixel, so
# a window asked for by its frame's corner and one asked for by its client
# area's may stand a device pixel apart.
same_frames() {
  awk -v s="${scale:-1}" '
    function off(a, b) { return a - b > s - 1 || b - a > s - 1 }
    FNR == NR { line[FNR] = $0; n = FNR; next }
    {
      split(line[FNR], f)
      if (f[1] != $1 || off(f[2], $2) || off(f[3], $3) || off(f[4], $4) || off(f[5], $5)) bad = 1
      m = FNR
    }
    END { exit bad || m != n }' "$1" "$2"
}

# Runs the command until it succeeds, for at most a minute, then fails
# saying $2 and the frames it wrote into file $1.
poll_frames() {
  local out=$1 what=$2 deadline=$((SECONDS + wait_limit))
  shift 2
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$what: $(tr '\n' ';' <"$out")"
    sleep 0.05
  done
}

# Stops the window manager for $1 seconds, now or, given $2, once $2
# seconds have passed, going on at once; it runs again when the job $wm_stop
# has ended.
stop_wm() {
  if [ -z "${2:-}" ]; then
    kill -STOP "$wm_pid"
    { sleep "$1"; kill -CONT "$wm_pid"; } &
  else
    { sleep "$2"; kill -STOP "$wm_pid"; sleep "$1"; kill -CONT "$wm_pid"; } &
  fi
  wm_stop=$!
}

# Whether the blend combo's list is open: a window of the program as wide as
# the combo, 110 interface pixels.
blend_list_open() {
  local id
  for id in $(xdotool search --onlyvisible --class quillora); do
    [ "$(xwininfo -id "$id" | awk '/^  Width/ { print $NF }')" -eq $((110 * scale)) ] && return 0
  done
  return 1
}
blend_list_closed() { ! blend_list_open; }

# Whether no side window is marked as wanting the user's attention, as a
# window manager marks a window shown or raised in a way it takes for asking
# for the user (mutter and metacity one shown while a dialog has the
# keyboard, KWin one shown asking not to be focused, xfwm4 preventing focus
# stealing one raised to the top): a task bar would show it so.
sides_not_demanding() {
  local name id
  for name in Elements Tools Presets Colors; do
    for id in $(visible "$name"); do
      if xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_DEMANDS_ATTENTION; then
        return 1
      fi
    done
  done
}

# A start with a new board: its colour layer brings the Colors and Presets
# windows.
framed_board() {
  start_program QT_SCALE_FACTOR="$scale"
  xdotool key --clearmodifiers ctrl+n
  window_id setup "Board Setup"
  xdotool mousemove --window "$setup" $((345 * scale)) $((26 * scale)) click 1
  poll "Board Setup to close" hidden "Board Setup"
  poll "the Colors window" visible Colors
  poll "the Presets window" visible Presets
  poll "no side window marked as wanting the user's attention" sides_not_demanding
}

# The panel's row in the Elements window (the tree's first row, its name
# at (80, 25) of the window) hides the Presets window and the layer's row
# (the fourth, (110, 79)) shows it again, framed anew by openbox: waits for
# the frames to equal file $2, writing them into $1.
presets_again() {
  window_id elements Elements
  xdotool mousemove --window "$elements" $((80 * scale)) $((25 * scale)) click 1
  poll "the Presets window to hide (the panel's row)" hidden Presets
  xdotool mousemove --window "$elements" $((110 * scale)) $((79 * scale)) click 1
  poll "the Presets window again (the layer's row)" visible Presets
  wait_for_frames "$1" "$2"
}

# One screen of $1 device pixels at $2 device pixels per interface pixel: a
# new board, the frames checked, the Presets window hidden and shown again
# and the blend combo opened, the board saved so that the program ends
# without asking and saves the windows' shapes; then a second start with a
# new board finds every frame where it was, before and after the Presets
# window is hidden and shown again.
framed_session() {
  local size=$1
  scale=$2 screen_w=${1%x*} screen_h=${1#*x}
  wm_screen openbox "$size"
  data="$work/data-framed-$scale"
  local frames="$work/frames-$scale.txt" again="$work/frames-$scale-again.txt"
  framed_board
  wait_for_frames "$frames"
  cat "$frames"
  presets_again "$again" "$frames"

  # The blend combo ("M: normal", 110 x 22 at x 31 of the Elements window's
  # client, its lower edge 14 above the client's bottom), clicked near that
  # edge; Escape closes its list.
  window_id elements Elements
  local height
  height="$(xwininfo -id "$elements" | awk '/^  Height/ { print $NF }')"
  xdotool mousemove --window "$elements" $((60 * scale)) $((height - 17 * scale)) click 1
  poll "the blend combo's list at $size under openbox" blend_list_open
  xdotool key --clearmodifiers Escape
  poll "the blend combo's list to close" blend_list_closed

  # Under openbox the click itself gives the main window the focus.
  eval "$(xdotool getwindowgeometry --shell "$main")"
  ctrl_from_elsewhere $((X + WIDTH * 45 / 100)) $((Y + HEIGHT / 2)) $((100 * scale))

  xdotool windowfocus "$main"
  xdotool key --clearmodifiers ctrl+s
  choose_file Save "framed-$scale"
  poll "the saved board" file_has_text "$home/framed-$scale.qlr"
  close_program

  framed_board
  wait_for_frames "$again" "$frames"
  presets_again "$again" "$frames"
  kill "$program"
  wait "$program" 2>/dev/null || true
  program=""

  first_start running "$frames"
  first_start paused "$frames"
  saved_shapes_restarts
}

# Whether the side windows stand where the saved shapes in file $1 put them,
# writing what frames_now finds, with the client areas, into $2: the frames
# of Elements, Tools and Presets, and the Colors window's frame corner and
# client area (it is saved by its client area). Shapes count interface
# pixels; at 200 % a side of openbox's frame is an odd number of device
# pixels wide, half an interface pixel, so a frame's corner may be a device
# pixel off, and its width or height a device pixel a side.
frames_as_saved() {
  frames_now "$2" clients || return 1
  frames_match_saved "$1" "$2"
}
# Whether the frames in file $2, written by frames_now with the client
# areas, are those the saved shapes in file $1 say (see frames_as_saved),
# adding to $2 which are not.
frames_match_saved() {
  tr -d '\r' <"$1" | awk -v s="$scale" -v out="$2" '
    function off(a, b, n) { return a - b > n * (s - 1) || b - a > n * (s - 1) }
    FNR == NR { if (FNR > 1) { i = (FNR - 2) % 5; if (i == 0) n = $0; else v[n, i] = $0 * s }; next }
    {
      k = $1 == "Elements" ? "TreeViewWindow" : $1 "Window"
      wrong = off($2, v[k, 1], 1) || off($3, v[k, 2], 1) ||
        ($1 == "Colors" ? $6 != v[k, 3] || $7 != v[k, 4] : off($4, v[k, 3], 2) || off($5, v[k, 4], 2))
      if (wrong) said = said $1 " saved at " v[k, 1] " " v[k, 2] " " v[k, 3] " " v[k, 4] "\n"
    }
    END { if (said) { printf "%s", said >>out; exit 1 } }' - "$2"
}

# Whether the frames in file $1, written by frames_now, show Elements made
# taller and Tools moved as saved_shapes_restarts does.
user_shaped() {
  frames_now "$1" &&
    awk -v s="$scale" '$1 == "Elements" && $5 > 900 * s { e = 1 }
      $1 == "Tools" && $2 <= 400 * s { t = 1 } END { exit !(e && t) }' "$1"
}

# The user makes Elements taller (905 interface pixels, more than the main
# window's client area before its maximise) and moves Tools; the program
# saves their shapes at its end. Then three starts, with openbox running,
# stopped for three seconds shortly after the start, and stopped from
# before the start until five seconds after it, each with a new board: every
# frame goes where the saved shapes put it, and every quit writes the shapes
# file unchanged. The three starts are made on a quiet machine, then twice
# on one loaded with busy processes (start_load). Last, a start with the
# Colors window saved partly off the screen (colors_off_screen).
saved_shapes_restarts() {
  data="$work/data-shapes-$scale"
  local now="$work/shapes-now-$scale.txt" saved="$work/shapes-$scale.txt" shapes
  local elements tools x y w h l r t b mode round wm_stop
  framed_board
  wait_for_frames "$now"
  window_id elements Elements
  window_id tools Tools
  read -r l r t b < <(frame_sides "$elements")
  read -r x y w h < <(client_geometry "$elements")
  # Made again until they stay so: windows just framed may still be being
  # placed where the program asks.
  user_shapes() {
    user_shaped "$now" && return
    xdotool windowsize "$elements" "$w" $((905 * scale - t - b))
    xdotool windowmove "$tools" $((400 * scale)) $((300 * scale))
    sleep 0.5
    return 1
  }
  poll_frames "$now" "Elements made taller and Tools moved" user_shapes
  close_program
  shapes="$(find "$data" -name windows_shapes.txt | head -n 1)"
  cp "$shapes" "$saved"
  tr -d '\r' <"$saved" | grep -qx 905 || fail "Elements not saved 905 high: $(tr '\r\n' '  ' <"$saved")"
  for round in "${restart_rounds[@]}"; do
    [ "$round" = quiet ] || start_load
    for mode in running "stopped after the start" "stopped before the start"; do
      wm_stop=""
      case $mode in
        "stopped before the start") stop_wm 5 ;;
        "stopped after the start") stop_wm 3 0.3 ;;
      esac
      framed_board
      [ -z "$wm_stop" ] || wait "$wm_stop"
      poll_frames "$now" "$wm $mode, $round, $screen_w x $screen_h" \
        frames_as_saved "$saved" "$now"
      close_program
      cmp -s "$shapes" "$saved" || fail "$wm $mode, $round, $screen_w x $screen_h:" \
        "the shapes file changed: $(tr '\r\n' '  ' <"$shapes")"
      echo "$wm $mode, $round: the saved shapes back, the file unchanged"
    done
    end_load
  done
  colors_off_screen "$shapes"
}

# The Colors window saved partly off the screen, left of it and below it,
# in the shapes file $1. Its shape is its client area's: brought back onto
# the screen, its frame, title bar included, must lie on it too; the quit
# saves it so, and the next start finds it there again and saves it
# unchanged.
colors_off_screen() {
  local now="$work/colors-now-$scale.txt" fitted="$work/colors-shapes-$scale.txt"
  sed -i '/^ColorsWindow\r$/{n;s/^.*\r$/-40\r/;n;s/^.*\r$/500\r/}' "$1"
  grep -A2 '^ColorsWindow' "$1" | tr -d '\r' | tr '\n' ' ' | grep -q '^ColorsWindow -40 500 ' ||
    fail "the Colors window's shape not written off the screen: $(tr '\r\n' '  ' <"$1")"
  framed_board
  wait_for_frames "$now"
  close_program
  cp "$1" "$fitted"
  framed_board
  wait_for_frames "$now"
  close_program
  cmp -s "$1" "$fitted" ||
    fail "Colors saved off the screen, $screen_w x $screen_h: the shapes file changed at the" \
      "second quit: $(tr '\r\n' '  ' <"$1"), first: $(tr '\r\n' '  ' <"$fitted")"
  echo "Colors saved off the screen: its frame back on the screen"
}

# A first start, with an empty user folder, and with openbox running ($1
# "running") or stopped for three seconds while the program starts
# ("paused"), so that it frames and maximises the main window only after
# the side windows were placed. The frames must be those in file $2, below
# the toolbar, whose "Show or Hide layers window" button (24 pixels at 3 of
# the 30 pixels high strip, at its right end) shows and then hides Elements.
first_start() {
  data="$work/data-first-$wm-$scale-$1${3:+-$3}"
  local first="$work/frames-$wm-$scale-$1${3:+-$3}.txt" wm_stop=""
  [ "$1" != paused ] || stop_wm 3
  framed_board
  [ -z "$wm_stop" ] || wait "$wm_stop"
  wait_for_frames "$first" "$2"
  poll "the toolbar's Show or Hide layers window button ($wm $1)" \
    find_toolbar_button layers i_show_layers_window.png 0 $((100 * scale))
  local toolbar_bottom=$((layers_Y + (30 - 3 - 12) * scale)) name x y w h
  while read -r name x y w h; do
    [ "$y" -ge "$toolbar_bottom" ] ||
      fail "$name at y $y, over the toolbar down to $toolbar_bottom ($wm $1, $screen_w x $screen_h)"
  done <"$first"
  # Arranged for the main window's final client area: the rightmost frame
  # ends at its right edge.
  local client_x client_w right
  read -r client_x _ client_w _ < <(client_geometry "$main")
  right="$(awk '{ r = $2 + $4; if (r > m) m = r } END { print m }' "$first")"
  [ "$right" -ge $((client_x + client_w - scale)) ] && [ "$right" -le $((client_x + client_w + scale)) ] ||
    fail "the side windows end at x $right, the main window's client area at" \
      "$((client_x + client_w)) ($wm $1, $screen_w x $screen_h): $(tr '\n' ';' <"$first")"
  xdotool mousemove "$layers_X" "$layers_Y" click 1
  poll "Elements hidden by the toolbar's button ($wm $1)" hidden Elements
  echo "first start, $wm $1: the first session's frames, below the toolbar"
  kill "$program"
  wait "$program" 2>/dev/null || true
  program=""
}

# ---- Under the window managers of other desktops ----
# metacity and mutter (GNOME's) frame windows otherwise than openbox and
# place them themselves first; dwm takes no window into a frame and sets no
# frame extents, but gives each window an X border of its own. On a 1920 x
# 1080 screen under each: three first starts with an empty user folder
# arrange the side windows alike, for the main window's final client area;
# Tools moved by the user right after it shows stays there, and the next
# start puts it there; then the saved-shape restarts (saved_shapes_restarts),
# quiet and once on a loaded machine, and the Colors window saved off the
# screen.
other_desktop() {
  scale=1 screen_w=1920 screen_h=1080
  wm_screen "$1" 1920x1080
  local first="$work/first-$1.txt"
  first_start running "" 1
  cp "$work/frames-$wm-$scale-running-1.txt" "$first"
  first_start running "$first" 2
  first_start running "$first" 3
  moved_right_away
  moved_right_away stopped
  restart_rounds=(quiet loaded)
  saved_shapes_restarts
}

# Whether Tools' client area stands at ($1, $2) or a frame's width from it.
tools_near() {
  local x y
  read -r x y _ < <(client_geometry "$(visible Tools | head -n 1)")
  [ $((x - $1)) -le 40 ] && [ $(($1 - x)) -le 40 ] && [ $((y - $2)) -le 40 ] && [ $(($2 - y)) -le 40 ]
}

# Whether Tools stands where the program placed it at its start: fitted to
# its frame, which lies on the screen and ends at the main window's client
# area's right edge, and as it stood at the last check (a window manager
# may move a window it has just framed in steps).
tools_placed() {
  local id x y w h l r t b client_x client_w now
  id="$(visible Tools | head -n 1)" && [ -n "$id" ] || return 1
  read -r x y w h < <(client_geometry "$id")
  read -r l r t b < <(frame_sides "$id")
  read -r client_x _ client_w _ < <(client_geometry "$main")
  now="$x $y $w $h $l $r $t $b $client_x $client_w"
  [ "$now" = "$tools_before" ] || { tools_before=$now; return 1; }
  [ $((x - l)) -ge 0 ] && [ $((y - t)) -ge 0 ] && [ $((x + w + r)) -le "$screen_w" ] &&
    [ $((y + h + b)) -le "$screen_h" ] && [ $((x + w + r - client_x - client_w)) -le 1 ] &&
    [ $((client_x + client_w - x - w - r)) -le 1 ]
}

# A first start, Tools moved as soon as it stands where the program placed
# it, while the program may still be checking its place (with $1
# "stopped", while the program is stopped, as a busy machine may keep it,
# so that the news of the move waits): the quit saves it there, and the
# next start puts every window where the shapes file says and leaves the
# file unchanged. (A move made before then is undone by the program's
# fitting the window to the frame the window manager gave it.)
moved_right_away() {
  data="$work/data-moved-$wm-${1:-running}"
  local tools shapes saved="$work/moved-$wm.txt" now="$work/moved-now-$wm.txt"
  start_program
  window_id tools Tools
  tools_before=""
  poll "Tools placed at the start ($wm ${1:-})" tools_placed
  [ "${1:-}" != stopped ] || kill -STOP "$program"
  xdotool windowmove "$tools" 400 300
  poll "Tools moved right after it showed ($wm ${1:-})" tools_near 400 300
  [ "${1:-}" != stopped ] || kill -CONT "$program"
  close_program
  shapes="$(find "$data" -name windows_shapes.txt | head -n 1)"
  cp "$shapes" "$saved"
  tr -d '\r' <"$saved" | grep -A1 -x ToolsWindow | tail -n 1 | awk '$1 < 360 || $1 > 440 { exit 1 }' ||
    fail "Tools moved right after it showed, not saved so ($wm): $(tr '\r\n' '  ' <"$saved")"
  framed_board
  poll_frames "$now" "Tools moved right after it showed, started again ($wm)" \
    frames_as_saved "$saved" "$now"
  close_program
  cmp -s "$shapes" "$saved" || fail "Tools moved right after it showed ($wm): the shapes file" \
    "changed: $(tr '\r\n' '  ' <"$shapes")"
  echo "$wm: Tools moved right after it showed${1:+ ($1)} stays, and comes back there"
}

# ---- A window manager that comes late or is replaced ----
# On the 1920 x 1080 screen, with the frames of the first session under
# openbox (framed_session): openbox started three seconds after the program
# (a desktop whose window manager comes up late) must maximise the main
# window and leave every side window's frame as with openbox running; the
# next start, with openbox running and then once more late, puts every frame
# where the quit saved it and leaves the shapes file unchanged. Then openbox
# killed while the program runs (a crash) and a new one started five seconds
# later: every frame comes back where it stood, and the quit leaves the file
# unchanged.
# Whether a window manager runs: a killed one leaves the root window naming
# a check window that is gone.
wm_alive() {
  local check
  check="$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')"
  [ -n "$check" ] && xprop -id "$check" _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1
}
wm_gone() { ! wm_alive; }
# Ends openbox with signal $1 (TERM: it gives the windows back; KILL: a
# crash), or starts it again.
end_openbox() {
  kill "-$1" "$wm_pid"
  wait "$wm_pid" 2>/dev/null || true
  wm_pid=""
  poll "openbox to end" wm_gone
}
start_openbox() {
  HOME="$home" openbox --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
  poll "openbox" wm_alive
}
main_maximized() {
  xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT &&
    xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ
}
late_and_replaced_wm() {
  scale=1 screen_w=1920 screen_h=1080
  wm_screen openbox 1920x1080
  data="$work/data-late"
  local frames="$work/frames-1.txt" now="$work/late-now.txt" saved="$work/late-shapes.txt"
  local shapes mode
  for mode in late running "late again"; do
    [ "$mode" = running ] || end_openbox TERM
    framed_board
    if [ "$mode" != running ]; then
      # The scenario's own delay: the program goes on meanwhile.
      sleep 3
      start_openbox
    fi
    poll "the main window maximised (openbox $mode)" main_maximized
    if [ ! -e "$saved" ]; then
      wait_for_frames "$now" "$frames"
    else
      poll_frames "$now" "openbox $mode, the saved shapes" frames_as_saved "$saved" "$now"
    fi
    close_program
    shapes="$(find "$data" -name windows_shapes.txt | head -n 1)"
    [ -e "$saved" ] || cp "$shapes" "$saved"
    cmp -s "$shapes" "$saved" || fail "openbox $mode: the shapes file changed: $(tr '\r\n' '  ' <"$shapes")"
    echo "openbox $mode: the main window maximised, the frames as with openbox running"
  done
  framed_board
  poll_frames "$now" "openbox running, the saved shapes" frames_as_saved "$saved" "$now"
  end_openbox KILL
  sleep 5
  start_openbox
  poll_frames "$now" "openbox killed and started again, the saved shapes" \
    frames_as_saved "$saved" "$now"
  close_program
  cmp -s "$shapes" "$saved" ||
    fail "openbox killed and started again: the shapes file changed: $(tr '\r\n' '  ' <"$shapes")"
  echo "openbox killed and started again: every frame back where it stood, the file unchanged"
}

# ---- First starts on a busy machine ----
# Under mutter on the 1920 x 1080 screen, with the machine busy (eight busy
# processes) and another X program starting at the same time as the
# program: five first starts with an empty user folder, each with a new
# board (which brings the Colors and Presets windows). Each time no side
# window's frame lies over another's or leaves the screen, all lie below
# the toolbar, arranged for the main window's final client area, and the
# quit saves the shapes shown.
busy_first_starts() {
  scale=1 screen_w=1920 screen_h=1080
  wm_screen mutter 1920x1080
  local shown="$work/busy-shown.txt" settled="$work/busy-settled.txt" round other shapes i
  # In the load the cleanup ends, so none outlives a failed step.
  for ((i = 0; i < 8; i++)); do
    yes >/dev/null &
    load+=($!)
  done
  for round in 1 2 3 4 5; do
    data="$work/data-busy-$round"
    xterm -e sleep 20 >/dev/null 2>&1 &
    other=$!
    framed_board
    poll_frames "$shown" "busy first start $round under mutter" busy_arranged "$shown" "$round"
    # Still so a moment later: no late answer moves them on.
    sleep 1
    busy_arranged "$settled" "$round" && same_frames "$settled" "$shown" ||
      fail "busy first start $round: the frames moved on: $(tr '\n' ';' <"$settled")"
    frames_now "$shown" clients
    close_program
    shapes="$(find "$data" -name windows_shapes.txt | head -n 1)"
    frames_match_saved "$shapes" "$shown" ||
      fail "busy first start $round: saved otherwise than shown: $(tr '\n' ';' <"$shown")"
    kill "$other" 2>/dev/null || true
    wait "$other" 2>/dev/null || true
    echo "busy first start $round under mutter: the side windows apart, below the toolbar, saved as shown"
  done
  end_load
}
# Whether the frames, written into file $1, are apart and on the screen,
# below the toolbar, and end at the main window's client area's right edge
# (first start $2).
busy_arranged() {
  frames_apart "$1" || return 1
  find_toolbar_button layers i_show_layers_window.png 0 100 || return 1
  local toolbar_bottom=$((layers_Y + 30 - 3 - 12)) client_x client_w right name y
  while read -r name _ y _; do
    [ "$y" -ge "$toolbar_bottom" ] || { echo "$name over the toolbar" >>"$1"; return 1; }
  done < <(grep -v ' over the toolbar$' "$1")
  read -r client_x _ client_w _ < <(client_geometry "$main")
  right="$(awk '{ r = $2 + $4; if (r > m) m = r } END { print m }' "$1")"
  [ "$right" -eq $((client_x + client_w)) ] ||
    { echo "right edge $right, not $((client_x + client_w))" >>"$1"; return 1; }
}

# ---- Screens too small for some windows ----
# Under openbox on a screen of $1 device pixels at the interface scale $2:
# Board Setup, the Colors window, the Brush Editor (585 x 750) and Keyboard
# Shortcuts (800 x 800) each lie wholly on the screen, title bar included.
# A window lower than its client scrolls it: the Ok of the Brush Editor and
# of Keyboard Shortcuts is reached with the wheel over the window's scroll
# bar (at its right edge) and closes its window.
small_screen() {
  screen_w=${1%x*} screen_h=${1#*x}
  percent="$(awk -v f="$2" 'BEGIN { print int(f * 100 + 0.5) }')"
  wm_screen openbox "$1"
  data="$work/data-small-$percent"
  start_program QT_SCALE_FACTOR="$2"
  xdotool key --clearmodifiers ctrl+n
  poll "Board Setup on the screen ($1 at $percent %)" frame_on_screen "Board Setup"
  window_id setup "Board Setup"
  xdotool mousemove --window "$setup" "$(device 345)" "$(device 26)" click 1
  poll "Board Setup to close" hidden "Board Setup"
  poll "the Colors window on the screen ($1 at $percent %)" frame_on_screen Colors
  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  xdotool windowfocus "$main"
  poll "the main window to have the focus" has_focus "$main"
  xdotool key --clearmodifiers ctrl+b
  click_ok "Brush Editor" 750 527 693
  open_menu alt+h
  xdotool key --clearmodifiers k
  click_ok "Keyboard Shortcuts" 800 400 761
  echo "$1 at $percent %: every window on the screen, each Ok in reach"
  kill "$program"
  wait "$program" 2>/dev/null || true
  program=""
}
# Interface pixels in device pixels at $percent.
device() { echo $((($1 * percent + 50) / 100)); }
# Whether the frame of the window titled $1 lies wholly on the screen of
# $screen_w x $screen_h, once the window manager has framed the window.
frame_on_screen() {
  local id x y w h l r t b
  id="$(visible "$1" | head -n 1)" && [ -n "$id" ] || return 1
  xprop -id "$id" _NET_FRAME_EXTENTS | grep -q ' = ' || return 1
  read -r x y w h < <(client_geometry "$id")
  read -r l r t b < <(frame_sides "$id")
  [ $((x - l)) -ge 0 ] && [ $((y - t)) -ge 0 ] && [ $((x + w + r)) -le "$screen_w" ] &&
    [ $((y + h + b)) -le "$screen_h" ]
}
# Once the dialog titled $1 lies on the screen, clicks its Ok, centred at
# ($3, $4) of its client of $2 interface pixels high, scrolled to its bottom
# first where the window is lower; waits for the dialog to close.
click_ok() {
  local dialog content w h y
  poll "$1 on the screen ($screen_w x $screen_h at $percent %)" frame_on_screen "$1"
  window_id dialog "$1"
  read -r _ _ w h < <(client_geometry "$dialog")
  content="$(device "$2")" y="$(device "$4")"
  if [ "$content" -gt "$h" ]; then
    xdotool mousemove --window "$dialog" $((w - $(device 7))) $((h / 2))
    xdotool click --repeat 8 --delay 30 5
    y=$((y - content + h))
  fi
  xdotool mousemove --window "$dialog" "$(device "$3")" "$y" click 1
  poll "$1 to close with its Ok ($screen_w x $screen_h at $percent %)" hidden "$1"
}

restart_rounds=(quiet loaded "loaded again")
framed_session 1920x1080 1
framed_session 3840x2160 2
late_and_replaced_wm
busy_first_starts
small_screen 1366x768 1
small_screen 1920x1080 1.5
for desktop in metacity mutter dwm; do other_desktop "$desktop"; done

# ---- Where the keyboard goes at a start ----
# Whether the keyboard is on the main window and no window of the program
# asks for the user's attention: none has the urgency hint (WM_HINTS) or
# _NET_WM_STATE_DEMANDS_ATTENTION.
keyboard_on_main_unasked() {
  local id
  [ "$(xdotool getwindowfocus)" = "$main" ] || return 1
  for id in $(xdotool search --onlyvisible --class quillora); do
    ! xprop -id "$id" WM_HINTS | grep -qi urgency || return 1
    ! xprop -id "$id" _NET_WM_STATE | grep -q DEMANDS_ATTENTION || return 1
  done
}
# A first start with an empty user folder and a start again after its quit,
# under window manager $1; the main window is not given the keyboard here
# (start_program does). A window manager may mark a window late (dwm marked
# the main window half a second after the side windows showed), so the
# state found must last two seconds.
keyboard_at_start() {
  wm_screen "$1" 1920x1080
  data="$work/data-keyboard-$wm"
  local round check
  for round in first again; do
    env HOME="$home" XDG_DATA_HOME="$data" XDG_RUNTIME_DIR="$work/runtime" \
      "$build/quillora" 2>>"$work/stderr.txt" &
    program=$!
    poll "the Tools window ($wm, $round start)" visible Tools
    poll "the main window ($wm, $round start)" found_main
    poll "the keyboard on the main window, no window asking for attention ($wm, $round start)" \
      keyboard_on_main_unasked
    for check in $(seq 1 10); do
      keyboard_on_main_unasked || fail "the keyboard left the main window, or a window asks for" \
        "attention ($wm, $round start, check $check): focus $(xdotool getwindowfocus)"
      sleep 0.2
    done
    # Near its client's bottom right corner, where no control lies.
    window_id tools Tools
    eval "$(xdotool getwindowgeometry --shell --prefix tools_ "$tools")"
    xdotool mousemove --window "$tools" $((tools_WIDTH - 5)) $((tools_HEIGHT - 5)) click 1
    poll "the keyboard on the clicked Tools window ($wm, $round start)" has_focus "$tools"
    close_program
    echo "$wm, $round start: the keyboard on the main window, no window asking for attention"
  done
}
for desktop in openbox metacity mutter dwm icewm; do keyboard_at_start "$desktop"; done

# ---- A close asked while another program has the keyboard ----
# Under window manager $1, the program started without a board and another
# program's window (an xterm) made the active one: a close of the main
# window asked through the window manager (_NET_CLOSE_WINDOW, as wmctrl -c,
# a task bar's Close or a logging-out desktop ask it) and one sent to the
# window itself (WM_DELETE_WINDOW, as a pager may) each make the program
# quit, asking nothing, with code 0.
other_active() { [ "$(xdotool getactivewindow)" = "$other" ]; }
closed_in_background() {
  wm_screen "$1" 1920x1080
  data="$work/data-background-$wm"
  local how other_pid code
  for how in "wmctrl -i -c" "python3 $root/scripts/x_close_window.py"; do
    start_program
    xterm -T Other >/dev/null 2>&1 &
    other_pid=$!
    window_id other Other
    xdotool windowactivate "$other" || true
    poll "the other program's window to be the active one ($wm)" other_active
    $how "$main"
    poll "the program to quit on a close asked while another window is active ($wm, ${how%% *})" \
      stopped
    code=0
    wait "$program" || code=$?
    program=""
    [ "$code" -eq 0 ] || fail "exit code $code after a close asked in the background ($wm)"
    kill "$other_pid"
    wait "$other_pid" 2>/dev/null || true
    echo "$wm: a close asked while another window is active (${how%% *}) quits the program"
  done
}
for desktop in openbox mutter; do closed_in_background "$desktop"; done

echo "gui_smoke: passed (screenshots $shot, $shot_hidpi)"
