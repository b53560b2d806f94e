#!/usr/bin/env bash
# Runs a command on an X server of its own: a virtual one (Xvfb) on the first
# free display from :100 up (scripts/xvfb_start.sh). The screen is
# XVFB_SCREEN (default 1920x1080x24), with the X resources XVFB_RESOURCES
# (such as "Xft.dpi: 144", a desktop's text scaling) when set; the server
# ends with the command, whose exit status this returns.
#   scripts/xvfb_run.sh build/widgets_tests --gtest_filter='Gallery*'
set -uo pipefail
work="$(mktemp -d)"
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/xvfb_start.sh"
if ! start_xvfb "${XVFB_SCREEN:-1920x1080x24}" "$work/log"; then
  echo "xvfb_run.sh: no free display from :100 to :199" >&2
  cat "$work/log" >&2
  exit 1
fi
if [ -n "${XVFB_RESOURCES:-}" ]; then
  printf '%s\n' "$XVFB_RESOURCES" | xrdb -nocpp -merge || exit 1
fi
"$@"
exit $?
