#!/usr/bin/env bash
# End to end: the demo package is built, the demo server started, and the headless player runs
# the demo scripts until they quit. The log must show the start-up, the server exchange, the
# restart with the scripts coming back, and a clean exit with no error or warning logged.
# One run is on the real clock, without input. Five are at a fixed step with the demo screen's
# input script: they must also show the screen (the text translated from the German catalogue,
# variables, the clicked button, the scrolled list, the gradient label in the report), and see their assets, their screen lines and the
# input events at the same frames. One more fixed-step run has a list of 1,000 rows, which
# must need as many cells as the 10,000 rows.
# After the restart every run plays the game session: the channel through the stand-in host,
# the world from the server's target, the walk with footsteps, the notification; the fixed-step
# runs also check the report's session lines (walk, camera, sounds, host journal, the overlay
# line of this build's kind, the list) and that two of them are equal line for line, marked
# lines aside (docs/player.md), with no frame started before an awaited answer. Three fault
# runs (the host refusing the login; the server stopped during the walk; a missing footstep
# sound item) must print their error line and go on to the session's end; the first two exit
# 0, the third exits 4, as any run that logged an error (docs/player.md).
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

# The overlay is there in a debug build only (a release build destroys it at start-up).
if grep -q '^CMAKE_BUILD_TYPE:STRING=Debug$' "$BUILD/CMakeCache.txt" 2>/dev/null; then
  kind=debug
  overlay_line="report: overlay: present, bench open, pane Log, "
else
  kind=release
  overlay_line="report: overlay: none"
fi

# The game session after the restart, as every run logs it.
session_lines=(
  "demo: channel initialised (true)"
  "demo: channel login answered: {\"code\": 0"
  "demo: target meadow cell (12, 6)"
  "demo: world meadow open, map 16 x 8"
  "demo: path found: "
  "demo: arrived at cell (12, 6) after "
  "demo: notification sent (id 1, at "
  "demo: footsteps played "
  "demo: camera at ("
)
# The report's session lines of a fixed-step run.
report_lines=(
  "report: actor: Hero from (1, 1), cells walked "
  "report: camera: CameraRig final position "
  "report: render: WorldCamera drew 2 renderers: Hero Ground"
  "report: sound: frame "
  "report: sounds: "
  "report: host: host calls: getInstance, setEventListener, "
  "report: host: notification 1 at "
  "$overlay_line"
  "report: list: Inventory cells in use "
)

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
  "${session_lines[@]}"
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
  "${session_lines[@]}"
  "demo: scripts are back after the restart (run 2); all done"
  "report: input: frame 30: down 140 610 (line 4)"
  "report: input: frame 31: up 140 610 (line 5)"
  "report: input: frame 51: up 900 450 (line 7)"
  "report: input: frame 230: key 282 down (line 12)"
  "report: input: frame 242: up 1080 612 (line 15)"
  "report: graphic: Title vertices "
  "report: graphic: GradientLabel vertices "
  "report: graphic: TranslatedLabel vertices "
  "report: graphic: RowLabel vertices "
  "${report_lines[@]}"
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
  [ "$code" = "${EXPECT_CODE:-0}" ] || fail "$name: the player exited with $code, not ${EXPECT_CODE:-0}"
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
  # A run that exceeded the fixed step's bound is not comparable: it fails instead.
  if grep -q "began before an awaited answer came\|Engine work still in flight after" "$LOG"; then
    fail "$name: a frame began before the work or answer it waited for (the fixed step's bound)"
  fi
}

# The lines two fixed-step runs must share: each demo line with its frame (the log's clock
# stamp dropped) and each report line, without the marked ones ("~ ", docs/player.md).
session() {
  sed -n 's/^\(\[frame [0-9]*\]\) [0-9:.]*-[0-9]*: \(demo: .*\)$/\1 \2/p; /^report: /p' "$1" |
    grep -v '^\[frame [0-9]*\] demo: ~ \|^report: ~ '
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
# The bound of a frame's wait for a server's answer, high enough for loopback on a loaded
# machine: a run that still exceeds it fails (above) rather than differs.
fixed_args=(--fixed-step --answer-wait 3000 --frame-stamps --report --language German --input-script "$INPUT")
run real p1_lines --fps 120 --language German
for i in 1 2 3 4 5; do
  run "fixed$i" screen_lines "${fixed_args[@]}"
  frames "$LOG" > "$WORK/frames.$i"
  grep -q "demo: spawned" "$WORK/frames.$i" || fail "fixed$i: no asset arrival lines"
  if [ "$i" -gt 1 ] && ! diff "$WORK/frames.1" "$WORK/frames.$i" > "$WORK/diff"; then
    cat "$WORK/diff"
    fail "fixed$i: assets, screen steps or input events came at other frames than in the first fixed-step run"
  fi
  session "$LOG" > "$WORK/session.$i"
  if [ "$i" -gt 1 ] && ! diff "$WORK/session.1" "$WORK/session.$i" > "$WORK/diff"; then
    cat "$WORK/diff"
    fail "fixed$i: the game session's lines differ from the first fixed-step run's"
  fi
done
LOG="$WORK/fixed1.log"
grep -q "^report: ~ graphic: FpsText \|^report: graphic: FpsText " "$LOG" || [ "$kind" = release ] ||
  fail "the ShowFPS text graphic is not in the report"
grep -q "^report: graphic: FpsText " "$LOG" && fail "the ShowFPS text graphic's report line is not marked"
grep -q "^report: sound: frame [0-9]* start footstep " "$LOG" || fail "no footstep in the report"
grep -q "^report: sound: frame [0-9]* start ambience .* loop " "$LOG" || fail "no ambience loop in the report"
if [ "$kind" = release ] && grep -q "Diagnostics" "$LOG"; then fail "a release run shows the overlay"; fi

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

# The fault runs, as one table: name, player arguments, server arguments, the demo's settings
# (environment), the error line, and the exit code; then the session's later lines. A missing
# sound item logs the audio manager's error at each step, so that run ends with exit 4.
faults=(
  "login_refused|--device-script $ROOT/demo/device/login_refused.json|||demo: channel login failed: java.lang.IllegalStateException: login refused by the channel|0"
  "server_stopped||--stop-after step||demo: the server went away during walking; the walk goes on without it|0"
  "sound_missing|||KALVORA_DEMO_FOOTSTEP=Missing.asset|PlayAndForget audio/demo: Missing.asset failed: |4"
)
for row in "${faults[@]}"; do
  IFS='|' read -r name player_args server_args settings error_line code <<< "$row"
  read -r -a extra <<< "$player_args"
  if [ "$code" = 0 ]; then verdict_line="0 errors, "; else verdict_line="warnings logged; exit $code"; fi
  # shellcheck disable=SC2034 # used by run through its name
  fault_lines=(
    "demo: main.lua started (run 2"
    "demo: channel initialised (true)"
    "$error_line"
    "demo: arrived at cell (12, 6) after "
    "demo: notification sent (id 1, at "
    "demo: scripts are back after the restart (run 2); all done"
    "report: actor: Hero from (1, 1), cells walked "
    "report: host: notification 1 at "
    "$verdict_line"
    "player exited with code $code"
  )
  [ -z "$settings" ] || export "${settings?}"
  EXPECT_CODE="$code" KALVORA_SERVER_ARGS="$server_args" run "$name" fault_lines "${fixed_args[@]}" "${extra[@]}"
  [ -z "$settings" ] || unset "${settings%%=*}"
done

echo "demo end to end: ${#p1_lines[@]} lines in order on the real clock, ${#screen_lines[@]} in five fixed-step runs with the input script, exit 0"
echo "game session ($kind build): the same lines in five fixed-step runs, marked lines aside; fault runs: ${#faults[@]}"
echo "gradient label: first $first, last $last; cells in use: $cells (10,000 rows) and $cells_1000 (1,000 rows)"
echo "frames (frame, line), the same in every fixed-step run:"
cat "$WORK/frames.1"
