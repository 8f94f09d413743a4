#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer and the sanitizers, and runs each for a bounded
# time: scripts/fuzz.sh [SECONDS per target, default 20]. Corpora live in fuzz/corpus/NAME/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
seconds=${1:-20}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPIXLARK_LIBFUZZER=ON -DPIXLARK_SANITIZE=ON -DPIXLARK_BUILD_TESTS=OFF -DPIXLARK_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz
for target in $(find build-fuzz/fuzz -maxdepth 1 -type f -executable -name 'fuzz_*' | sort); do
  name=$(basename "$target")
  corpus=fuzz/corpus/${name#fuzz_}
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus/." "$work/"
  echo "== $name for ${seconds}s"
  log=build-fuzz/$name.log
  # A finding is kept as build-fuzz/crash-* (or leak-*, timeout-*) and fails the run.
  if ! "$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix=build-fuzz/ "$work" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "$name: finding saved under build-fuzz/ (log: $log)"
    exit 1
  fi
  tail -n 3 "$log"
  rm -rf "$work"
done
