#!/usr/bin/env bash
# Builds the libraries, gbtool and the examples as on a machine without the SDL2 and X11
# development files (build-nosdl/): CMake is told those packages do not exist, so the SDL
# backend is left out and everything must still build and link without it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build-nosdl -G Ninja \
  -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON \
  -DPIXLARK_BUILD_TESTS=OFF -DPIXLARK_BUILD_BENCHMARKS=OFF -DPIXLARK_BUILD_FUZZERS=OFF >/dev/null
cmake --build build-nosdl
if [ -e build-nosdl/platform/sdl/libplatform_sdl.so ]; then
  echo "build-without-sdl: the SDL backend was built although SDL2 was hidden" >&2
  exit 1
fi
if ldd build-nosdl/examples/tile-editor/tile-editor | grep -qiE 'libSDL2|libX11'; then
  echo "build-without-sdl: tile-editor links a windowing library" >&2
  exit 1
fi
build-nosdl/tools/gbtool/gbtool --help >/dev/null
echo "build-without-sdl: libraries, gbtool and examples built without SDL2 and X11"
