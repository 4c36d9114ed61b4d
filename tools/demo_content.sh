#!/usr/bin/env bash
# Stages the demo content for the content builder: a copy of demo/ whose description names the
# script folders by absolute path, with each demo/i18n/*.po compiled by msgfmt into a .mo
# beside it (the catalogues the "i18n/demo" bundle carries as text assets).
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
