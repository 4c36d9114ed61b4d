#!/usr/bin/env bash
# Load test: N headless players run the demo bot (log in, then a ping a second) against the
# demo game server on loopback, each in its own process at 10 frames a second, for S seconds.
# Prints the players' exit codes, resident memory and CPU, and the machine's memory in use.
# With --memory, one bot runs at a fixed step for each frame count instead (default 10^4,
# 10^5 and 10^6 frames) and the resident size of each run at its end and at its peak is
# printed: a bot that holds nothing per message ends every run at the same size.
# With --session, N players run the demo's whole game session (the world walked there and back
# without end) at 30 frames a second, sampled halfway through S seconds (walking), then N
# players the session without the channel and the world (the screen, the server exchange and
# the restart, as before the world came; it ends after about 7 s), sampled at 4 s: resident
# memory and CPU per player of both, and the machine's core count.
# Usage: tools/loadtest.sh [N=100] [S=20]   (after ./kalvora build release)
#        tools/loadtest.sh --memory [FRAMES...]
#        tools/loadtest.sh --session [N=20] [S=20]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
MEMORY=0
SESSION=0
if [ "${1:-}" = "--memory" ]; then
  MEMORY=1
  shift
elif [ "${1:-}" = "--session" ]; then
  SESSION=1
  shift
fi
N="${1:-100}"
SECONDS_TO_RUN="${2:-20}"
BUILD="${KALVORA_BUILD_DIR:-build/release}/tools"
WORK="$(mktemp -d)"
trap 'kill "${SERVER_PID:-}" 2>/dev/null || true; rm -rf "$WORK"' EXIT

"$BUILD/kalvora-bundle" --content demo/bot --description demo/bot/content.json --package "$WORK/package" > /dev/null
mkdir -p "$WORK/package/Scenes"
cp demo/Scenes/Boot.json demo/Scenes/Loading.json "$WORK/package/Scenes/"

"$BUILD/kalvora-demo-server" --port 0 --port-file "$WORK/port" --quiet > "$WORK/server.log" 2>&1 &
SERVER_PID=$!
for _ in $(seq 1 100); do [ -s "$WORK/port" ] && break; sleep 0.05; done
printf '{"host": "127.0.0.1", "port": %s, "name": "bot"}\n' "$(tr -dc '0-9' < "$WORK/port")" > "$WORK/package/demo_config.json"

if [ "$SESSION" = 1 ]; then
  N="${1:-20}"
  port="$(tr -dc '0-9' < "$WORK/port")"
  bash tools/demo_package.sh "${KALVORA_BUILD_DIR:-build/release}" "$WORK/full"
  cp -R "$WORK/full/package" "$WORK/short"
  printf '{"host": "127.0.0.1", "port": %s, "name": "hero", "walks": 0}\n' "$port" > "$WORK/full/package/demo_config.json"
  printf '{"host": "127.0.0.1", "port": %s, "name": "hero", "world": false}\n' "$port" > "$WORK/short/demo_config.json"
  echo "loadtest: $N players a group for $SECONDS_TO_RUN s, $(nproc) cores"
  for group in full short; do
    package="$WORK/full/package"
    [ "$group" = short ] && package="$WORK/short"
    pids=()
    for i in $(seq 1 "$N"); do
      "$BUILD/kalvora-player" --package "$package" --data "$WORK/data/$group.$i" --fps 30 --seconds "$SECONDS_TO_RUN" \
        --device-script demo/device/host.json --input-script demo/input/screen.txt --quiet > "$WORK/out.$group.$i" 2>&1 &
      pids+=($!)
    done
    if [ "$group" = full ]; then sleep $(( SECONDS_TO_RUN / 2 )); else sleep 4; fi
    ps -o rss=,pcpu= -p "$(IFS=,; echo "${pids[*]}")" | awk -v g="$group" '{r += $1; c += $2; n++}
      END { if (n) printf "loadtest: %s session: %d players running, %.1f MB resident and %.2f%% CPU each (average)\n",
            (g == "full" ? "whole game" : "without channel and world"), n, r / n / 1024, c / n }'
    wait "${pids[@]}" || true
  done
  exit 0
fi

if [ "$MEMORY" = 1 ]; then
  for frames in "${@:-10000 100000 1000000}"; do
    for n in $frames; do
      "$BUILD/kalvora-player" --package "$WORK/package" --data "$WORK/data/memory-$n" --fixed-step \
        --frames "$n" --quiet > "$WORK/out.memory" 2>&1 &
      pid=$!
      peak=0
      last=0
      # The last readings before the exit are the run's (an exiting process reads without them).
      while kill -0 "$pid" 2>/dev/null; do
        now=$(awk '/^VmHWM:/ {h = $2} /^VmRSS:/ {r = $2} END {if (h) print h, r}' "/proc/$pid/status" 2>/dev/null || true)
        [ -n "$now" ] && read -r peak last <<< "$now"
        sleep 0.05
      done
      wait "$pid"
      code=$?
      echo "loadtest: $n fixed-step frames, exit $code, resident ${last} KB at the end, ${peak} KB at the peak"
    done
  done
  exit 0
fi

echo "loadtest: $N players for $SECONDS_TO_RUN s"
used_before=$(free -m | awk '/^Mem:/ {print $3}')
players=()
for i in $(seq 1 "$N"); do
  ( "$BUILD/kalvora-player" --package "$WORK/package" --data "$WORK/data/$i" --fps 10 \
      --seconds "$SECONDS_TO_RUN" --quiet > "$WORK/out.$i" 2>&1; echo $? > "$WORK/rc.$i" ) &
  players+=($!)
done
sleep $(( SECONDS_TO_RUN / 2 ))
used_during=$(free -m | awk '/^Mem:/ {print $3}')
ps -C kalvora-player -o rss=,pcpu= | awk '{r += $1; c += $2; n++}
  END { if (n) printf "loadtest: %d players running, %.1f MB resident and %.2f%% CPU each (average)\n", n, r / n / 1024, c / n }'
echo "loadtest: memory in use grew by $(( used_during - used_before )) MB ($(( (used_during - used_before) * 1024 / N )) KB a player)"
wait "${players[@]}"
echo "loadtest: exit codes (count, code):"
cat "$WORK"/rc.* | sort | uniq -c
