#!/usr/bin/env bash
# The main job of `./kalvora play`: builds the demo package, starts the demo game server on a
# free port, runs the headless player on the demo until its scripts quit, stops the server
# and exits with the player's code. Extra arguments go to the player (e.g. --fixed-step
# --frames 600, --log-file, --quiet); `./kalvora play` gives none, and then the demo runs at
# a fixed step, in German, with the demo screen's input script (demo/input/screen.txt) and
# the report.
#
# Environment: KALVORA_BUILD_DIR (default build/release), KALVORA_DEMO_DIR (default
# build/demo), KALVORA_PLAY_SECONDS (a safety limit of real time, default 60), KALVORA_RUN (a
# command the programs run under, e.g. qemu-arm-static for a 32-bit ARM build),
# KALVORA_SERVER_ARGS (more options of the demo server, e.g. "--stop-after step").
#
# Unless the arguments name a --device-script, the player gets demo/device/host.json: the
# stand-in host's channel then answers the demo's Initialize and Login.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

BUILD="${KALVORA_BUILD_DIR:-build/release}"
DEMO="${KALVORA_DEMO_DIR:-build/demo}"
LIMIT="${KALVORA_PLAY_SECONDS:-60}"
read -r -a RUN <<< "${KALVORA_RUN:-}"
read -r -a SERVER_ARGS <<< "${KALVORA_SERVER_ARGS:-}"
BUNDLE="$BUILD/tools/kalvora-bundle"
SERVER="$BUILD/tools/kalvora-demo-server"
PLAYER="$BUILD/tools/kalvora-player"

for tool in "$BUNDLE" "$SERVER" "$PLAYER"; do
  if [ ! -x "$tool" ]; then
    echo "play: $tool is missing; run ./kalvora build first" >&2
    exit 1
  fi
done

say() { echo "play: $*" >&2; }

# 1. The package: bundles, manifest and lists from the demo content (staged with its
#    catalogues compiled, tools/demo_content.sh), then the boot scene
#    and what it references, which ship beside the bundles.
PACKAGE="$DEMO/package"
mkdir -p "$PACKAGE" "$DEMO/server"
say "building the demo package in $PACKAGE"
bash tools/demo_content.sh "$DEMO/content"
"${RUN[@]}" "$BUNDLE" --content "$DEMO/content" --description "$DEMO/content/content.json" --package "$PACKAGE" \
  --server "$DEMO/server" >&2
mkdir -p "$PACKAGE/Scenes"
cp demo/Scenes/Boot.json demo/Scenes/Loading.json "$PACKAGE/Scenes/"

# 2. The game server, on a port of the system's choosing.
PORT_FILE="$DEMO/server.port"
rm -f "$PORT_FILE"
"${RUN[@]}" "$SERVER" --host 127.0.0.1 --port 0 --port-file "$PORT_FILE" "${SERVER_ARGS[@]}" &
SERVER_PID=$!
stop_server() {
  if [ -n "${SERVER_PID:-}" ] && kill -0 "$SERVER_PID" 2>/dev/null; then
    kill -TERM "$SERVER_PID" 2>/dev/null || true
    wait "$SERVER_PID" 2>/dev/null || true
  fi
  SERVER_PID=""
}
trap stop_server EXIT
for _ in $(seq 1 100); do
  [ -s "$PORT_FILE" ] && break
  if ! kill -0 "$SERVER_PID" 2>/dev/null; then
    say "the demo server did not start"
    exit 1
  fi
  sleep 0.05
done
if [ ! -s "$PORT_FILE" ]; then
  say "the demo server did not report its port"
  exit 1
fi
PORT="$(tr -dc '0-9' < "$PORT_FILE")"
say "demo server listening on 127.0.0.1:$PORT"

# 3. The scripts read the server's address from a packed file of the package.
#    KALVORA_DEMO_ROWS sets the length of the screen's list (default 10000).
#    KALVORA_DEMO_WALKS the legs the hero walks there and back (default 1; 0: without end).
#    KALVORA_DEMO_FOOTSTEP the sound item of a step (default Footstep.asset).
printf '{"host": "127.0.0.1", "port": %s, "name": "hero", "timeout": 10, "rows": %d, "walks": %d, "footstep": "%s"}\n' \
  "$PORT" "${KALVORA_DEMO_ROWS:-10000}" "${KALVORA_DEMO_WALKS:-1}" "${KALVORA_DEMO_FOOTSTEP:-Footstep.asset}" \
  > "$PACKAGE/demo_config.json"

# 4. The player, in real time with its console on standard error, until the scripts quit.
say "running the player"
set +e
if [ "$#" = 0 ]; then
  set -- --fixed-step --frame-stamps --report --language German --input-script "$ROOT/demo/input/screen.txt"
fi
device=("--device-script" "$ROOT/demo/device/host.json")
for arg in "$@"; do
  case "$arg" in --device-script | --device-script=*) device=() ;; esac
done
"${RUN[@]}" "$PLAYER" --package "$PACKAGE" --data "$DEMO/data" --seconds "$LIMIT" "${device[@]}" "$@"
CODE=$?
set -e
stop_server
say "player exited with code $CODE"
exit "$CODE"
