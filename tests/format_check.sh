#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from the layout of the committed .clang-format, and
# prints the command that lays it out.
set -euo pipefail
cd "$1"
if ! command -v clang-format >/dev/null; then
  echo "clang-format is not installed (./kalvora setup installs it)" >&2
  exit 1
fi
# The tree's files (new ones included, ignored ones left out); without git, the source folders.
list_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.hpp' '*.c'
  else
    find src tests bench tools \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.c' \)
  fi
}
mapfile -t files < <(list_files | sort -u | while read -r f; do [ -f "$f" ] && echo "$f"; done)
# One run over every file; the files with a drift are the ones its messages name.
mapfile -t drift < <(printf '%s\0' "${files[@]}" | xargs -0 -r clang-format --dry-run --Werror 2>&1 |
                     sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#drift[@]} -gt 0 ]; then
  echo "${#drift[@]} C++ file(s) differ from .clang-format:" >&2
  printf '  %s\n' "${drift[@]}" >&2
  echo "fix with: clang-format -i ${drift[*]}   (or ./kalvora format for the whole tree)" >&2
  exit 1
fi
echo "${#files[@]} C++ files follow .clang-format"
