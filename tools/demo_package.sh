#!/usr/bin/env bash
# The demo package for the benchmark scripts: stages the demo content (tools/demo_content.sh)
# into OUT/content, builds it into OUT/package with BUILD's content builder and copies the
# boot scene and what it references beside the bundles. Usage: demo_package.sh BUILD OUT
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$1"
OUT="$2"
bash "$ROOT/tools/demo_content.sh" "$OUT/content"
"$BUILD/tools/kalvora-bundle" --content "$OUT/content" --description "$OUT/content/content.json" \
  --package "$OUT/package" > /dev/null
mkdir -p "$OUT/package/Scenes"
cp "$ROOT/demo/Scenes/Boot.json" "$ROOT/demo/Scenes/Loading.json" "$OUT/package/Scenes/"
