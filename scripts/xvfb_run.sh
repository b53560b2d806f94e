#!/usr/bin/env bash
# Runs a command on an X server of its own: a virtual one (Xvfb) on the first
# free display from :100 up, so that it never takes a low number another
# program on the machine starts its own server on. The screen is
# XVFB_SCREEN (default 1920x1080x24), with the X resources XVFB_RESOURCES
# (such as "Xft.dpi: 144", a desktop's text scaling) when set; the server
# ends with the command, whose exit status this returns.
#   scripts/xvfb_run.sh build/widgets_tests --gtest_filter='Gallery*'
set -uo pipefail
work="$(mktemp -d)"
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
for display in $(seq 100 199); do
  # The server writes its display number once it takes connections; it
  # ends at once where the number is taken (its lock file says so).
  Xvfb ":$display" -displayfd 3 -screen 0 "${XVFB_SCREEN:-1920x1080x24}" -nolisten tcp \
    -noreset 3>"$work/ready" 2>"$work/log" &
  server=$!
  while kill -0 "$server" 2>/dev/null && [ ! -s "$work/ready" ]; do sleep 0.05; done
  if [ -s "$work/ready" ]; then
    export DISPLAY=":$display"
    if [ -n "${XVFB_RESOURCES:-}" ]; then
      printf '%s\n' "$XVFB_RESOURCES" | xrdb -nocpp -merge || exit 1
    fi
    "$@"
    exit $?
  fi
  wait "$server" 2>/dev/null
  server=""
done
echo "xvfb_run.sh: no free display from :100 to :199" >&2
cat "$work/log" >&2
exit 1
