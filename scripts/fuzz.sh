#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer and the sanitizers (the libraries instrumented
# for coverage as well), runs each for a bounded time on a copy of its seed corpus
# fuzz/corpus/NAME/, and prints its speed and final coverage:
#   scripts/fuzz.sh [SECONDS per target, default 20]
# Fails on a finding (kept as build-fuzz/crash-*, leak-* or timeout-*, with the log beside it)
# and when a target's edge coverage (libFuzzer's cov:) ends below its floor in fuzz/floors.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
seconds=${1:-20}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPIXLARK_LIBFUZZER=ON -DPIXLARK_SANITIZE=ON -DPIXLARK_BUILD_TESTS=OFF -DPIXLARK_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz --target fuzzers

# cov, ft and exec/s of libFuzzer's last stats line ("#RUNS DONE cov: E ft: F ... exec/s: S").
last_stats() {
  awk '/^#[0-9]+/ { for (i = 1; i < NF; i++) { if ($i == "cov:") c = $(i + 1); if ($i == "ft:") f = $(i + 1);
                    if ($i == "exec/s:") e = $(i + 1) } }
       END { print c + 0, f + 0, e + 0 }' "$1"
}

summary=$(printf '%-20s %9s %7s %7s %7s' target exec/s cov ft floor)
low=0
for target in $(find build-fuzz/fuzz -maxdepth 1 -type f -executable -name 'fuzz_*' | sort); do
  name=$(basename "$target")
  floor=$(awk -v name="$name" '$1 == name { print $2 }' fuzz/floors.txt)
  if [ -z "$floor" ]; then
    echo "$name: no coverage floor in fuzz/floors.txt"
    exit 1
  fi
  work=$(mktemp -d)
  cp -r "fuzz/corpus/${name#fuzz_}/." "$work/"
  echo "== $name for ${seconds}s"
  log=build-fuzz/$name.log
  if ! "$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix=build-fuzz/ "$work" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "$name: finding saved under build-fuzz/ (log: $log)"
    exit 1
  fi
  rm -rf "$work"
  read -r cov ft execs < <(last_stats "$log")
  verdict=""
  if [ "$cov" -lt "$floor" ]; then
    verdict="  BELOW FLOOR"
    low=1
  fi
  echo "$name: $execs exec/s, cov $cov, ft $ft (floor $floor)$verdict"
  summary+=$'\n'$(printf '%-20s %9s %7s %7s %7s%s' "$name" "$execs" "$cov" "$ft" "$floor" "$verdict")
done
echo "$summary"
if [ "$low" -ne 0 ]; then
  echo "fuzz: coverage below the floor: are the libraries still instrumented (-fsanitize=fuzzer-no-link)?"
  exit 1
fi
