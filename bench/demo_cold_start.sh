#!/usr/bin/env bash
# Cold start of the demo at a fixed step: wall time from the player's start to the demo's first
# line ("demo: main.lua started") and to its screen being open ("demo: screen open"), the
# median of RUNS runs, each in a fresh data folder. The screen opens before the demo talks to
# its server, so no server runs. Usage: demo_cold_start.sh [BUILD_DIR] [RUNS]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build/release}"
RUNS="${2:-9}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

bash "$ROOT/tools/demo_package.sh" "$BUILD" "$WORK"
printf '{"host": "127.0.0.1", "port": 9, "name": "hero", "timeout": 10}\n' > "$WORK/package/demo_config.json"

# Milliseconds since midnight of "HH:MM:SS.ms" (the log writes the milliseconds unpadded).
ms() { awk -F'[:.]' '{ printf "%d\n", (($1 * 60 + $2) * 60 + $3) * 1000 + $4 }' <<< "$1"; }

first=() screen=()
for i in $(seq 1 "$RUNS"); do
  start=$(ms "$(date +%H:%M:%S.%3N)")
  "$BUILD/tools/kalvora-player" --package "$WORK/package" --data "$WORK/data$i" --fixed-step --frames 25 \
    > "$WORK/log" 2>&1 || true
  line=$(grep -m1 "demo: main.lua started" "$WORK/log" | cut -d- -f1)
  open=$(grep -m1 "demo: screen open" "$WORK/log" | cut -d- -f1)
  [ -n "$line" ] && [ -n "$open" ] || { cat "$WORK/log"; echo "demo_cold_start: the lines are missing"; exit 1; }
  first+=($(($(ms "$line") - start)))
  screen+=($(($(ms "$open") - start)))
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
f=$(median "${first[@]}")
s=$(median "${screen[@]}")
echo "cold start, median of $RUNS: first demo line $f ms, screen open $s ms (ratio $(awk -v a="$s" -v b="$f" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'))"
