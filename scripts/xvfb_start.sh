# Sourced by the scripts that work the program on a virtual X server:
# start_xvfb SCREEN LOG starts Xvfb with a screen of SCREEN (such as
# 1920x1080x24) on the first free display from :100 up, so that it never
# takes a low number another program on the machine starts its own server
# on. It sets xvfb to the server's process and exports DISPLAY; the server's
# messages go to the file LOG. Returns 1 when no display up to :199 is free.
start_xvfb() {
  local screen=$1 log=$2 display ready
  ready="$(mktemp)"
  for display in $(seq 100 199); do
    # The server writes its display number once it takes connections; it
    # ends at once where the number is taken (its lock file says so).
    Xvfb ":$display" -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$ready" \
      2>"$log" &
    xvfb=$!
    while kill -0 "$xvfb" 2>/dev/null && [ ! -s "$ready" ]; do sleep 0.05; done
    if [ -s "$ready" ]; then
      rm -f "$ready"
      export DISPLAY=":$display"
      return 0
    fi
    wait "$xvfb" 2>/dev/null || true
    xvfb=""
  done
  rm -f "$ready"
  return 1
}
