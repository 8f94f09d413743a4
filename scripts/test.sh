#!/usr/bin/env bash
# Installs what is needed, builds everything and runs the tests.
#   scripts/test.sh              build/ with the default compiler
#   scripts/test.sh --sanitize   build-sanitize/ with AddressSanitizer and UBSan
# Warnings are errors when CI is set.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

build=build
flags=()
if [ "${1:-}" = "--sanitize" ]; then
  build=build-sanitize
  flags+=(-DPIXLARK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi
[ -n "${CI:-}" ] && flags+=(-DPIXLARK_WERROR=ON)

cmake -S . -B "$build" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$build"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
