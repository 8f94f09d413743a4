#!/usr/bin/env bash
# The project's main job: builds the tile editor, the map editor and gbtool, then opens the
# sample tile set (samples/sample.tiles) and the sample map (samples/sample.tilemap, drawn with
# that tile set) in both editors side by side. The map editor follows the tile editor live: an
# edit of a tile shows at once in every map cell that uses it.
#
# Without a display (or with --headless) nothing opens: both editors run their scripted sessions
# headless and write their windows as PNG, gbtool writes the console exports of the samples
# (tile data as C, the map's tile numbers and GBC attributes as assembly, the packed tile data)
# and pictures of both, all into one folder (build/demo, or the folder given with --out), and
# the script prints what it wrote there.
#   scripts/demo.sh [--headless] [--out FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
headless=
out=build/demo
while [ $# -gt 0 ]; do
  case $1 in
    --headless) headless=1 ;;
    --out) out=${2:?--out needs a folder}; shift ;;
    *) echo "usage: scripts/demo.sh [--headless] [--out FOLDER]" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target tile-editor map-editor gbtool

tiles=samples/sample.tiles
map=samples/sample.tilemap
bin=build/examples
gbtool=build/tools/gbtool/gbtool

if [ -z "$headless" ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # The map editor starts first, so that it hears the tile editor's first publication.
  "$bin/map-editor/map-editor" --at 500,40 "$map" &
  map_pid=$!
  trap 'kill $map_pid 2>/dev/null || true' EXIT
  sleep 1
  "$bin/tile-editor/tile-editor" --at 20,40 "$tiles"
  wait $map_pid || true
  exit 0
fi

mkdir -p "$out"
# Each editor in a session of its own, so neither talks to tools the user has running.
session() { bash tests/support/in-private-session.sh "$@"; }
PLATFORM_BACKEND=headless session "$bin/tile-editor/tile-editor" --screenshot "$out/tile-editor.png" "$tiles" >/dev/null
PLATFORM_BACKEND=headless session "$bin/map-editor/map-editor" --screenshot "$out/map-editor.png" "$map" >/dev/null
"$gbtool" export tiles --format c --name sample_tiles "$tiles" "$out/sample_tiles.c"
"$gbtool" export tiles --pack "$tiles" "$out/sample_tiles.pack"
"$gbtool" export map --format asm --name sample_map "$map" "$out/sample_map.asm"
"$gbtool" export map --format asm --name sample_attributes --target gbc --attributes "$map" "$out/sample_attributes.asm"
"$gbtool" render tiles "$tiles" "$out/sample_tiles.png"
"$gbtool" render map "$map" "$out/sample_map.png"
echo "Wrote into $out:"
for f in tile-editor.png map-editor.png sample_tiles.png sample_map.png sample_tiles.c sample_tiles.pack \
  sample_map.asm sample_attributes.asm; do
  printf '  %-22s %8d bytes\n' "$f" "$(stat -c %s "$out/$f")"
done
