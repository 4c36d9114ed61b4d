#!/usr/bin/env bash
# The catalogue reader under libFuzzer: builds the fuzz target with clang and runs a bounded
# number of inputs from msgfmt-built seeds in both byte orders. Usage: mo_catalog_fuzz.sh SOURCE_ROOT WORK_DIR [RUNS]
set -euo pipefail
src="$1"
work="$2/mo-fuzz"
runs="${3:-100000}"
mkdir -p "$work/corpus"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$src/src" -I"$src/tests" "$src/tests/fuzz/MoCatalogFuzzer.cpp" "$src/src/engine/platform/MoCatalog.cpp" \
  "$src/src/engine/platform/PluralForms.cpp" "$src/src/engine/support/Errors.cpp" -o "$work/fuzz_mo_catalog"
for po in "$src"/tests/fuzz/seeds/*.po; do
  name="$(basename "$po" .po)"
  msgfmt --endianness=little -o "$work/corpus/$name-le.mo" "$po"
  msgfmt --endianness=big -o "$work/corpus/$name-be.mo" "$po"
done
# A fresh copy of the seeds each run, so the results do not depend on earlier runs.
rm -rf "$work/run" && cp -r "$work/corpus" "$work/run"
"$work/fuzz_mo_catalog" -seed=1 -runs="$runs" -max_len=8192 "$work/run"
