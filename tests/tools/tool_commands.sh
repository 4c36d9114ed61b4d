#!/usr/bin/env bash
# The tools and the driver as a user runs them: --version and --help on standard output with
# exit code 0, an unknown option or build kind in one line on standard error with exit code 2.
#   tool_commands.sh SOURCE_ROOT BINARY_DIR [EMULATOR]
set -uo pipefail
src="$1" bin="$2"
read -r -a run <<< "${3:-}"
version="$(sed -n 's/^project(Kalvora VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")"
failed=0
expect() { # expect CODE OUT-PART ERR-LINES command...
  local code="$1" part="$2" lines="$3"; shift 3
  local out err rc
  out="$("$@" 2>/tmp/tool_commands.$$)"; rc=$?
  err="$(cat /tmp/tool_commands.$$)"; rm -f /tmp/tool_commands.$$
  if [ "$rc" != "$code" ] || [[ "$out" != *"$part"* ]] || [ "$(printf '%s' "$err" | grep -c '')" != "$lines" ]; then
    echo "FAILED: $* -> exit $rc (expected $code), stdout '$out', stderr '$err'" >&2
    failed=1
  fi
}
for tool in kalvora-player kalvora-bundle kalvora-demo-server kalvora-smoke; do
  exe="$bin/tools/$tool"
  expect 0 "$tool $version" 0 "${run[@]}" "$exe" --version
  expect 0 "--help" 0 "${run[@]}" "$exe" --help
  expect 2 "" 1 "${run[@]}" "$exe" --no-such-option
done
expect 2 "" 1 "${run[@]}" "$bin/tools/kalvora-bundle" --content x
# A template the player would refuse: the reader's message, exit code 1, nothing written.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/content"
echo '{"kalvora": "template", "version": 1, "root": {"components": [{"type": "Kalvora.PoolStrategy", "fields": {"enabled": 3}}]}}' > "$work/content/a.prefab"
echo '{"bundles": [{"name": "ui", "files": ["*.prefab"]}]}' > "$work/content.json"
err="$("${run[@]}" "$bin/tools/kalvora-bundle" --content "$work/content" --description "$work/content.json" --package "$work/package" 2>&1 >/dev/null)"
rc=$?
if [ $rc != 1 ] || [[ "$err" != *"error: Template 'a.prefab' refused: \$.root.components[0].fields.enabled: "* ]] || [ -e "$work/package" ]; then
  echo "FAILED: a refused template -> exit $rc, '$err'" >&2
  failed=1
fi
expect 0 "kalvora $version" 0 "$src/kalvora" --version
expect 2 "" 1 "$src/kalvora" build relase
exit $failed
