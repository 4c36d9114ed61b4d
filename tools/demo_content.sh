#!/usr/bin/env bash
# Stages the demo content for the content builder: a copy of demo/ whose description names the
# script folders by absolute path, with each demo/i18n/*.po compiled by msgfmt into a .mo
# beside it (the catalogues the "i18n/demo" bundle carries as text assets), each
# demo/world/*.map packed into its grid mask (LZMA "alone" data without its size field, Base64,
# as GridFindWay.LoadData reads it) and written into the world template of the same name and the demo's two sounds written as tiny WAV files
# (8-bit mono at 8 kHz: a 0.25 s footstep, a 1 s ambience loop). Everything made here comes
# out byte for byte the same in every run.
# Usage: demo_content.sh OUT_DIR   (OUT_DIR is emptied first)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="$1"
rm -rf "$OUT"
mkdir -p "$OUT"
cp -R "$ROOT/demo/." "$OUT/"
sed -e "s#\"folder\": \"lua\"#\"folder\": \"$ROOT/demo/lua\"#" \
    -e "s#\"folder\": \"\\.\\./src/lua/scripts\"#\"folder\": \"$ROOT/src/lua/scripts\"#" \
    "$ROOT/demo/content.json" > "$OUT/content.json"
grep -q "\"folder\": \"$ROOT/src/lua/scripts\"" "$OUT/content.json" || {
  echo "demo_content: demo/content.json does not name ../src/lua/scripts" >&2
  exit 1
}
for po in "$OUT"/i18n/*.po; do
  [ -e "$po" ] || continue
  msgfmt --check -o "${po%.po}.mo" "$po"
done

# A map's rows become cell bytes ('.' Way 1, '#' Obstacle 0), row 0 first; ';' lines are comments.
for map in "$OUT"/world/*.map; do
  [ -e "$map" ] || continue
  rows="$(grep -v '^;' "$map")"
  if printf '%s' "$rows" | tr -d '\n' | grep -q '[^.#]'; then
    echo "demo_content: $map holds a cell other than . and #" >&2
    exit 1
  fi
  packed="$(mktemp)"
  printf '%s' "$rows" | tr -d '\n' | tr '.#' '\001\000' | xz --format=lzma --lzma1=preset=6,dict=64KiB -c > "$packed"
  mask="$({ head -c 5 "$packed"; tail -c +14 "$packed"; } | base64 -w 0)"
  rm -f "$packed" "$map"
  # The world template carries its map in a variable the scripts read ("@mask@" in the source).
  grep -q '@mask@' "${map%.map}.prefab" || { echo "demo_content: ${map%.map}.prefab has no @mask@" >&2; exit 1; }
  sed -i "s#@mask@#$mask#" "${map%.map}.prefab"
done

# le32 N: N as four little-endian bytes.
le32() {
  local n="$1" i
  for i in 0 8 16 24; do printf "\\$(printf %03o $(((n >> i) & 255)))"; done
}
# wav FILE FRAMES BYTE: 8-bit unsigned mono PCM at 8000 Hz, every sample BYTE (octal escape).
wav() {
  local file="$1" frames="$2" byte="$3"
  {
    printf 'RIFF'; le32 $((36 + frames)); printf 'WAVEfmt '
    le32 16; printf '\001\000\001\000'; le32 8000; le32 8000
    printf '\001\000\010\000'; printf 'data'; le32 "$frames"
    head -c "$frames" /dev/zero | tr '\000' "$byte"
  } > "$file"
}
mkdir -p "$OUT/audio"
wav "$OUT/audio/footstep.wav" 2000 '\220'
wav "$OUT/audio/ambience.wav" 8000 '\200'
