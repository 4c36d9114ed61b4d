#!/usr/bin/env bash
# The game session's frame cost and memory at a fixed step, against the demo server on
# loopback. The hero walks there and back without end ("walks": 0), standing 30 frames
# between legs, while its footsteps play and the list scrolls at each leg; the player that
# counts heap allocations (bench_player_session) writes each frame's step time and
# allocations (--frame-costs). Printed:
# - the walking frames' step time (mean, 99th percentile) against the standing frames of the
#   same run (the idle frame: the ambience plays, the list is idle), and the allocations per
#   frame of each, from the third leg on (the steady state);
# - the resident memory at the end of a run of 10^4 and of 10^5 frames (without the player's
#   own cost records);
# - the wall time from the player's start to the first world frame ("demo: world ... open").
# Usage: demo_session.sh [BUILD_DIR] [SHORT_FRAMES] [LONG_FRAMES]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build/release}"
SHORT="${2:-10000}"
LONG="${3:-100000}"
WORK="$(mktemp -d)"
trap 'kill "${SERVER_PID:-}" 2>/dev/null || true; rm -rf "$WORK"' EXIT

bash "$ROOT/tools/demo_package.sh" "$BUILD" "$WORK"
"$BUILD/tools/kalvora-demo-server" --port 0 --port-file "$WORK/port" --quiet > "$WORK/server.log" 2>&1 &
SERVER_PID=$!
for _ in $(seq 1 100); do [ -s "$WORK/port" ] && break; sleep 0.05; done
printf '{"host": "127.0.0.1", "port": %s, "name": "hero", "timeout": 10, "rows": 10000, "walks": 0}\n' \
  "$(tr -dc '0-9' < "$WORK/port")" > "$WORK/package/demo_config.json"

# Milliseconds since midnight of "HH:MM:SS.ms" (the log writes the milliseconds unpadded).
ms() { awk -F'[:.]' '{ printf "%d\n", (($1 * 60 + $2) * 60 + $3) * 1000 + $4 }' <<< "$1"; }

# play FRAMES: one run; its log and frame costs in $WORK/log.FRAMES and $WORK/costs.FRAMES.
play() {
  local start
  start=$(ms "$(date +%H:%M:%S.%3N)")
  "$BUILD/bench/bench_player_session" --package "$WORK/package" --data "$WORK/data.$1" --fixed-step \
    --answer-wait 3000 --frame-stamps --language German --input-script "$ROOT/demo/input/screen.txt" \
    --device-script "$ROOT/demo/device/host.json" --frames "$1" --frame-costs "$WORK/costs.$1" \
    > "$WORK/log.$1" 2>&1 || { cat "$WORK/log.$1"; echo "demo_session: the run of $1 frames failed"; exit 1; }
  local open
  open=$(grep -a -m1 "demo: world .* open" "$WORK/log.$1" | sed 's/^\[frame [0-9]*\] //' | cut -d- -f1)
  [ -n "$open" ] || { cat "$WORK/log.$1"; echo "demo_session: no world"; exit 1; }
  echo $(($(ms "$open") - start))
}

first_world=$(play "$SHORT")
play "$LONG" > /dev/null

# Frames of each leg: walking from its start line to its arrival line, standing until the next.
sed -n 's/^\[frame \([0-9]*\)\] .*demo: \(path found\|leg [0-9]* walking\|arrived at\|leg [0-9]* arrived\).*/\1 \2/p' \
  "$WORK/log.$SHORT" | awk '{ print $1, ($2 == "path" || $3 == "walking" || $2 == "leg" && $4 == "walking") ? "walk" : "stand" }' \
  > "$WORK/legs"
awk -v legs="$WORK/legs" '
  BEGIN { n = 0; while ((getline line < legs) > 0) { split(line, f, " "); at[++n] = f[1]; kind[n] = f[2] } }
  /^#/ { next }
  {
    state = ""; leg = 0
    for (i = 1; i <= n; ++i) if ($1 >= at[i]) { state = kind[i]; leg = i }
    if (leg >= 5) print state, $2, $3 # the steady state: from the third leg on
  }' "$WORK/costs.$SHORT" > "$WORK/steady"
# stats STATE: "frames mean p99 allocations-a-frame" of that state's frames.
stats() {
  awk -v s="$1" '$1 == s { print $2, $3 }' "$WORK/steady" | sort -n |
    awk '{ us[NR] = $1; sum += $1; alloc += $2 } END {
      if (NR == 0) { print "0 0 0 0"; exit }
      i = int(NR * 0.99); if (i < 1) i = 1
      printf "%d %.1f %d %.2f\n", NR, sum / NR, us[i], alloc / NR }'
}
read -r wn wmean wp99 walloc <<< "$(stats walk)"
read -r sn smean sp99 salloc <<< "$(stats stand)"
[ "$wn" -gt 0 ] && [ "$sn" -gt 0 ] || { echo "demo_session: no steady walking and standing frames"; exit 1; }
echo "walking frames: $wn, step mean $wmean us, p99 $wp99 us, $walloc heap allocations a frame"
echo "standing (idle) frames: $sn, step mean $smean us, p99 $sp99 us, $salloc heap allocations a frame"
awk -v a="$wmean" -v b="$smean" -v c="$wp99" -v d="$sp99" 'BEGIN { printf "walking / idle: mean %.2f, p99 %.2f\n", a / b, c / d }'
short_kb=$(sed -n 's/^# resident_kb //p' "$WORK/costs.$SHORT")
long_kb=$(sed -n 's/^# resident_kb //p' "$WORK/costs.$LONG")
echo "resident memory: $short_kb kB after $SHORT frames, $long_kb kB after $LONG frames ($((long_kb - short_kb)) kB more)"
echo "cold start to the first world frame: $first_world ms (the restart and the screen's steps before it)"
echo "cores: $(nproc)"
