#!/usr/bin/env bash
# Configures and builds tests/consumer in a folder of the build tree, with GoogleTest and
# Google Benchmark unavailable, then runs the program.
#   build_consumer.sh SOURCE_ROOT BINARY_DIR CXX_COMPILER C_COMPILER [TOOLCHAIN_FILE] [EMULATOR]
set -euo pipefail
src="$1" out="$2/consumer" cxx="$3" cc="$4" toolchain="${5:-}" emulator="${6:-}"
args=(-G Ninja -S "$src/tests/consumer" -B "$out" -DKALVORA_SOURCE_DIR="$src" -DCMAKE_BUILD_TYPE=Debug
      -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc"
      -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
if [ -n "$toolchain" ]; then args+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain"); fi
if command -v ccache >/dev/null; then args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
cmake "${args[@]}" >/dev/null
cmake --build "$out" --target consumer
if [ -d "$out/kalvora/tests" ] || [ -d "$out/kalvora/bench" ]; then
  echo "the consumer's tree configured Kalvora's tests or benchmarks" >&2
  exit 1
fi
test "$($emulator "$out/consumer")" = "kalvora 1"
