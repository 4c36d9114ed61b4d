#!/usr/bin/env bash
# End to end: the demo package is built, the demo server started, and the headless player runs
# the demo scripts until they quit. The log must show the start-up, the server exchange, the
# restart with the scripts coming back, and a clean exit.
# Usage: demo_end_to_end.sh BUILD_DIR [EMULATOR...]
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$1"
shift
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
LOG="$WORK/play.log"

KALVORA_RUN="$*" KALVORA_BUILD_DIR="$BUILD" KALVORA_DEMO_DIR="$WORK/demo" KALVORA_PLAY_SECONDS=60 \
  bash "$ROOT/tools/play.sh" --fps 120 > "$LOG" 2>&1
CODE=$?

fail() {
  echo "FAILED: $*"
  echo "---- log ----"
  cat "$LOG"
  exit 1
}

[ "$CODE" = 0 ] || fail "the player exited with $CODE"

# Each line must appear, in this order.
expected=(
  "LuaState start"
  "Register lua type cost time: "
  "demo: main.lua started (run 1"
  "demo: connected"
  "demo: logged in as hero"
  "demo: echo came back whole, zero bytes included"
  "demo: server exchange complete, restarting the application"
  "demo: GameStop (run 1)"
  "LuaState start"
  "demo: main.lua started (run 2"
  "demo: scripts are back after the restart (run 2); all done"
  "player exited with code 0"
)
line=0
for want in "${expected[@]}"; do
  found=$(tail -n +"$((line + 1))" "$LOG" | grep -n -F -m1 -- "$want" | cut -d: -f1)
  [ -n "$found" ] || fail "missing, or out of order: '$want'"
  line=$((line + found))
done
if grep -q "ERROR: AddressSanitizer\|runtime error:" "$LOG"; then
  fail "a sanitizer reported an error"
fi
echo "demo end to end: ${#expected[@]} lines in order, exit 0"
