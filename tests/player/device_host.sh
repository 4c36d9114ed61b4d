#!/usr/bin/env bash
# The stand-in device host in the player: --device-script answers and timed callbacks reach the
# scripts through the bridge scheduler at the same frames in two fixed-step runs; the report
# lists the host calls (the login record by length only) and the notifications; a bad script
# ends the run with 2.
# Usage: device_host.sh BUILD_DIR [EMULATOR...]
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
    {"folder": "$ROOT/tests/player/device_host/lua", "bundle": "luajit/game"},
    {"folder": "$ROOT/src/lua/scripts", "bundle": "luajit/kalvora"}
  ]
}
JSON
"${RUN[@]}" "$BUILD/tools/kalvora-bundle" --content "$WORK" --description "$WORK/content.json" \
  --package "$WORK/package" > "$WORK/log" 2>&1 || fail "the content did not build"
mkdir -p "$WORK/package/Scenes"
cp "$ROOT/demo/Scenes/Boot.json" "$ROOT/demo/Scenes/Loading.json" "$WORK/package/Scenes/"
cat > "$WORK/device.json" <<'JSON'
{
  "answers": {"DeviceTool.getVersion": "2.3.0"},
  "login": {"reply": "{\"code\": 7}", "delay": 0.5},
  "callbacks": [{"at": 0.25, "target": "channel", "method": "onInitialized", "args": [true]}]
}
JSON

for run in 1 2; do
  "${RUN[@]}" "$BUILD/tools/kalvora-player" --package "$WORK/package" --data "$WORK/data" --fixed-step \
    --device-script "$WORK/device.json" > "$WORK/log" 2>&1 || fail "run $run: exit code $?"
  grep -q "device host: version 2.3.0" "$WORK/log" || fail "run $run: the answer was not used"
  grep -o "device host: .* at frame [0-9]*" "$WORK/log" > "$WORK/frames$run"
  [ "$(wc -l < "$WORK/frames$run")" = 2 ] || fail "run $run: the callbacks did not both arrive"
  grep -q "host calls: .*initialize, login \[[0-9]* bytes\]" "$WORK/log" || fail "run $run: no journal line"
  grep -q "private-user" "$WORK/log" && fail "run $run: the login record was printed"
  grep -q "notification 7 at 1000 every 86400000 ms: Energy / Full again" "$WORK/log" ||
    fail "run $run: no notification line"
done
cmp -s "$WORK/frames1" "$WORK/frames2" || fail "the callbacks reached other frames: $(cat "$WORK/frames1" "$WORK/frames2")"

echo '{"callbacks": [{"at": 1, "target": "nowhere"}]}' > "$WORK/bad.json"
"${RUN[@]}" "$BUILD/tools/kalvora-player" --package "$WORK/package" --data "$WORK/data" --fixed-step \
  --device-script "$WORK/bad.json" > "$WORK/log" 2>&1
code=$?
[ "$code" = 2 ] || fail "a bad device script: exit code $code, expected 2"
grep -q "callback 0: \"target\" must be" "$WORK/log" || fail "a bad device script: not named"
echo "device host: answers and timed callbacks at the same frames in two runs; report; bad script refused"
