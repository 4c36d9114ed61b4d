#!/usr/bin/env bash
# The player's verdict on a run whose scripts raise errors: GameUpdate raises on every frame.
# Without --allow-script-errors the exit code is 4, with it 0; --max-script-errors N ends the
# run after N errors; the last line counts the errors and warnings logged. A bad input script
# stops the player before its first frame.
# Usage: script_errors.sh BUILD_DIR [EMULATOR...]
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$1"
shift
read -r -a RUN <<< "$*"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

fail() {
  echo "FAILED: $*"
  echo "---- log ----"
  cat "$WORK/log"
  exit 1
}

cat > "$WORK/content.json" <<JSON
{
  "bundles": [],
  "scripts": [
    {"folder": "$ROOT/tests/player/failing_update/lua", "bundle": "luajit/game"},
    {"folder": "$ROOT/src/lua/scripts", "bundle": "luajit/kalvora"}
  ]
}
JSON
"${RUN[@]}" "$BUILD/tools/kalvora-bundle" --content "$WORK" --description "$WORK/content.json" \
  --package "$WORK/package" > "$WORK/log" 2>&1 || fail "the content did not build"
mkdir -p "$WORK/package/Scenes"
cp "$ROOT/demo/Scenes/Boot.json" "$ROOT/demo/Scenes/Loading.json" "$WORK/package/Scenes/"

# play EXPECTED-CODE LAST-LINE-PATTERN PLAYER-ARGS...  (every frame after the start-up raises)
play() {
  local want="$1" last="$2"
  shift 2
  "${RUN[@]}" "$BUILD/tools/kalvora-player" --package "$WORK/package" --data "$WORK/data" --fixed-step "$@" \
    > "$WORK/log" 2>&1
  local code=$?
  [ "$code" = "$want" ] || fail "$*: exit code $code, expected $want"
  grep -q "failing update: main.lua started" "$WORK/log" || fail "$*: the scripts did not start"
  tail -n 1 "$WORK/log" | grep -q -E -- "$last" || fail "$*: the last line does not match '$last'"
}

play 4 "frame limit after 10 frames, [0-9.]+ s; [1-9] errors, 1 warning logged; exit 4$" --frames 10
play 0 "frame limit after 10 frames, [0-9.]+ s; [1-9] errors, 1 warning logged; exit 0$" --frames 10 \
  --allow-script-errors
play 4 "error limit after [0-9]+ frames, [0-9.]+ s; 3 errors, 1 warning logged; exit 4$" --frames 100 \
  --max-script-errors 3
# An input script line that cannot be read ends the player before its first frame, with 2.
printf '5 down 10 10\n# a comment\n4 up 10 10\n' > "$WORK/input.txt"
"${RUN[@]}" "$BUILD/tools/kalvora-player" --package "$WORK/package" --data "$WORK/data" --fixed-step \
  --input-script "$WORK/input.txt" > "$WORK/log" 2>&1
code=$?
[ "$code" = 2 ] || fail "bad input script: exit code $code, expected 2"
grep -q -F "input script $WORK/input.txt: line 3: frame 4 comes after frame 5" "$WORK/log" ||
  fail "bad input script: the line is not named"
if grep -q "LuaState start" "$WORK/log"; then fail "bad input script: frames ran"; fi

echo "script errors: exit 4 without --allow-script-errors, 0 with it, --max-script-errors ends the run;"
echo "an input script line that cannot be read: exit 2 before the first frame"
