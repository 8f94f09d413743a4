#!/usr/bin/env bash
# The project's main job: builds the example tile editor and starts it. With a display it opens
# its window; without one it runs the editor's scripted session headless and prints where the
# screenshot (PNG) went.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target tile-editor
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  ./build/examples/tile-editor/tile-editor "$@"
else
  ./build/examples/tile-editor/tile-editor --screenshot build/tile-editor.png "$@"
fi
