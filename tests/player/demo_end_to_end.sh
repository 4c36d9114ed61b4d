#!/usr/bin/env bash
# End to end: the demo package is built, the demo server started, and the headless player runs
# the demo scripts until they quit. The log must show the start-up, the server exchange, the
# restart with the scripts coming back, and a clean exit with no error or warning logged.
# One run is on the real clock, without input. Five are at a fixed step with the demo screen's
# input script: they must also show the screen (the text translated from the German catalogue,
# variables, the clicked button, the scrolled list, the gradient label in the report), and see their assets, their screen lines and the
# input events at the same frames. One more fixed-step run has a list of 1,000 rows, which
# must need as many cells as the 10,000 rows.
# Usage: demo_end_to_end.sh BUILD_DIR [EMULATOR...]
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$1"
shift
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
INPUT="$ROOT/demo/input/screen.txt"

fail() {
  echo "FAILED: $*"
  echo "---- log ($LOG) ----"
  cat "$LOG"
  exit 1
}

# The two warnings the run logs, each once: the scripts are handed the catalogue table and
# the device's language, whose types have no script class.
fallbacks=(
  "Type Kalvora::I18NCatalog not wrap to lua, push as Engine.ScriptableObject, the warning is only raised once"
  "Type Kalvora::LuaEnumValue<engine::SystemLanguage> not wrap to lua, push as object, the warning is only raised once"
)
verdict="0 errors, ${#fallbacks[@]} warnings logged; exit 0"

# Each line must appear, in this order.
p1_lines=(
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
  "$verdict"
  "player exited with code 0"
)
# The same with the screen's lines, as a fixed-step run with the input script logs them.
screen_lines=(
  "LuaState start"
  "Register lua type cost time: "
  "demo: main.lua started (run 1"
  "demo: loaded data asset DemoSettings"
  "demo: translated: Dein Inventar"
  "demo: screen open (run 1)"
  "demo: variable bound: title = Inventory"
  "demo: list of 10000 rows"
  "demo: button clicked (clicks variable 1)"
  "demo: event confirm (1)"
  "demo: list scrolled to row "
  "demo: cells in use "
  "demo: connected"
  "demo: logged in as hero"
  "demo: echo came back whole, zero bytes included"
  "demo: server exchange complete, restarting the application"
  "demo: GameStop (run 1)"
  "LuaState start"
  "demo: main.lua started (run 2"
  "demo: translated: Dein Inventar"
  "demo: screen open (run 2)"
  "demo: screen is back with "
  "demo: scripts are back after the restart (run 2); all done"
  "report: input: frame 30: down 140 610 (line 4)"
  "report: input: frame 31: up 140 610 (line 5)"
  "report: input: frame 51: up 900 450 (line 7)"
  "report: graphic: Title vertices "
  "report: graphic: GradientLabel vertices "
  "report: graphic: TranslatedLabel vertices "
  "report: graphic: RowLabel vertices "
  "$verdict"
  "player exited with code 0"
)

# run NAME LINES-ARRAY PLAYER-ARGS...: one whole demo in its own folder; checks the log.
run() {
  local name="$1"
  local -n want_lines="$2"
  shift 2
  LOG="$WORK/$name.log"
  KALVORA_RUN="$EMULATOR" KALVORA_BUILD_DIR="$BUILD" KALVORA_DEMO_DIR="$WORK/$name" KALVORA_PLAY_SECONDS=60 \
    bash "$ROOT/tools/play.sh" "$@" > "$LOG" 2>&1
  local code=$?
  [ "$code" = 0 ] || fail "$name: the player exited with $code"
  local line=0 want found
  for want in "${want_lines[@]}"; do
    found=$(tail -n +"$((line + 1))" "$LOG" | grep -n -F -m1 -- "$want" | cut -d: -f1)
    [ -n "$found" ] || fail "$name: missing, or out of order: '$want'"
    line=$((line + found))
  done
  for want in "${fallbacks[@]}"; do
    [ "$(grep -c -F -- "$want" "$LOG")" = 1 ] || fail "$name: not logged once: '$want'"
  done
  if grep -q "ERROR: AddressSanitizer\|runtime error:" "$LOG"; then
    fail "$name: a sanitizer reported an error"
  fi
}

# The frame of every asset arrival and screen step, by the player's frame stamps and counted
# from the start of its script run ("[frame N] HH:MM:SS.mmm-FRAME: text"): what the server's
# answers take on the wall clock may move the restart, never what follows it. Then the frame
# of each applied input event, from the report.
frames() {
  sed -n 's/^\[frame \([0-9]*\)\] [0-9:.]*-[0-9]*: \(demo: .*\)$/\1 \2/p' "$1" | awk '
    / demo: main\.lua started/ { start = $1; print "run start"; next }
    / demo: (spawned|loaded data asset|screen|variable bound|list|button clicked|event confirm|cells in use|translated)/ {
      $1 = "+" ($1 - start); print }'
  grep '^report: input: ' "$1"
}

# "first last" colours of a graphic's report line.
colours() {
  sed -n "s/^report: graphic: $2 vertices [0-9]* first \(RGBA([0-9, ]*)\) last \(RGBA([0-9, ]*)\)$/\1 \2/p" "$1"
}

EMULATOR="$*"
fixed_args=(--fixed-step --frame-stamps --report --language German --input-script "$INPUT")
run real p1_lines --fps 120 --language German
for i in 1 2 3 4 5; do
  run "fixed$i" screen_lines "${fixed_args[@]}"
  frames "$LOG" > "$WORK/frames.$i"
  grep -q "demo: spawned" "$WORK/frames.$i" || fail "fixed$i: no asset arrival lines"
  if [ "$i" -gt 1 ] && ! diff "$WORK/frames.1" "$WORK/frames.$i" > "$WORK/diff"; then
    cat "$WORK/diff"
    fail "fixed$i: assets, screen steps or input events came at other frames than in the first fixed-step run"
  fi
done

# The mesh effect ran: the gradient label's first and last vertex differ in colour.
LOG="$WORK/fixed1.log"
read -r first last <<< "$(colours "$LOG" GradientLabel | sed 's/) RGBA/)|RGBA/; s/ //g; s/|/ /')"
[ -n "${first:-}" ] && [ "$first" != "$last" ] || fail "the gradient label's report line shows one colour: $first $last"
cells=$(sed -n 's/^.*demo: cells in use \([0-9]*\)$/\1/p' "$LOG")

# The list makes cells for what it shows: 1,000 rows need as many as 10,000.
lines_1000=("${screen_lines[@]/demo: list of 10000 rows/demo: list of 1000 rows}")
KALVORA_DEMO_ROWS=1000 run rows1000 lines_1000 "${fixed_args[@]}"
cells_1000=$(sed -n 's/^.*demo: cells in use \([0-9]*\)$/\1/p' "$LOG")
[ -n "$cells" ] && [ "$cells" = "$cells_1000" ] || fail "cells in use: $cells for 10,000 rows, $cells_1000 for 1,000"

echo "demo end to end: ${#p1_lines[@]} lines in order on the real clock, ${#screen_lines[@]} in five fixed-step runs with the input script, exit 0"
echo "gradient label: first $first, last $last; cells in use: $cells (10,000 rows) and $cells_1000 (1,000 rows)"
echo "frames (frame, line), the same in every fixed-step run:"
cat "$WORK/frames.1"
