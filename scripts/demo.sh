#!/usr/bin/env bash
# The project's main job: builds gbtool and shows the sample tile set, re-cut to 16x16 tiles.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target gbtool
./build/tools/gbtool/gbtool show --as 16x16 samples/ball.2bpp
