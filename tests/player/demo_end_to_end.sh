#!/usr/bin/env bash
# End to end: the demo package is built, the demo server started, and the headless player runs
# the demo scripts until they quit. The log must show the start-up, the server exchange, the
# restart with the scripts coming back, and a clean exit with no error or warning logged.
# One run is on the real clock; five are at a fixed step, and those five must see their
# assets arrive at the same frames.
# Usage: demo_end_to_end.sh BUILD_DIR [EMULATOR...]
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$1"
shift
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

fail() {
  echo "FAILED: $*"
  echo "---- log ($LOG) ----"
  cat "$LOG"
  exit 1
}

# Each line must appear, in this order.
expected=(
  "LuaState start"
  "Register lua type cost time: "
  "demo: main.lua started (run 1"
  "demo: loaded data asset DemoSettings"
  "demo: connected"
  "demo: logged in as hero"
  "demo: echo came back whole, zero bytes included"
  "demo: server exchange complete, restarting the application"
  "demo: GameStop (run 1)"
  "LuaState start"
  "demo: main.lua started (run 2"
  "demo: scripts are back after the restart (run 2); all done"
  "0 errors, 0 warnings logged; exit 0"
  "player exited with code 0"
)

# run NAME PLAYER-ARGS...: one whole demo in its own folder; checks the log.
run() {
  local name="$1"
  shift
  LOG="$WORK/$name.log"
  KALVORA_RUN="$EMULATOR" KALVORA_BUILD_DIR="$BUILD" KALVORA_DEMO_DIR="$WORK/$name" KALVORA_PLAY_SECONDS=60 \
    bash "$ROOT/tools/play.sh" "$@" > "$LOG" 2>&1
  local code=$?
  [ "$code" = 0 ] || fail "$name: the player exited with $code"
  local line=0 want found
  for want in "${expected[@]}"; do
    found=$(tail -n +"$((line + 1))" "$LOG" | grep -n -F -m1 -- "$want" | cut -d: -f1)
    [ -n "$found" ] || fail "$name: missing, or out of order: '$want'"
    line=$((line + found))
  done
  if grep -q "ERROR: AddressSanitizer\|runtime error:" "$LOG"; then
    fail "$name: a sanitizer reported an error"
  fi
}

# The frame of every asset arrival, counted from the start of its script run (script lines
# read "HH:MM:SS.mmm-FRAME: text"): what the server's answers take on the wall clock may
# move the restart, never what follows it.
arrivals() {
  sed -n 's/^[0-9:.]*-\([0-9]*\): \(demo: .*\)$/\1 \2/p' "$1" | awk '
    / demo: main\.lua started/ { start = $1; print "run start"; next }
    / demo: (spawned|loaded data asset)/ { $1 = "+" ($1 - start); print }'
}

EMULATOR="$*"
run real --fps 120
for i in 1 2 3 4 5; do
  run "fixed$i" --fixed-step
  arrivals "$LOG" > "$WORK/arrivals.$i"
  [ -s "$WORK/arrivals.$i" ] || fail "fixed$i: no asset arrival lines"
  if [ "$i" -gt 1 ] && ! diff "$WORK/arrivals.1" "$WORK/arrivals.$i" > "$WORK/diff"; then
    cat "$WORK/diff"
    fail "fixed$i: the assets arrived at other frames than in the first fixed-step run"
  fi
done
echo "demo end to end: ${#expected[@]} lines in order, exit 0, on the real clock and in five fixed-step runs"
echo "asset arrivals (frame, line), the same in every fixed-step run:"
cat "$WORK/arrivals.1"
