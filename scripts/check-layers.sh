#!/usr/bin/env bash
# Checks that every #include of the project's own headers follows the direction of the layers
# (docs/design.md, "Layers"): each folder below may include the folders on its line and no other
# folder of the project. Headers of the system and of other libraries are not checked. The
# programs (tools/, examples/) include their own headers by their path from the tree's root
# (<tools/gbtool/cli.h>), never by a bare name or in quotes, so every include says where it
# comes from.
#   scripts/check-layers.sh [TREE]     (default: this tree)
# Prints each offending include as FILE:LINE: and exits 1 when there is one.
set -euo pipefail
tree=${1:-"$(dirname "$0")/.."}
cd "$tree"

declare -A allowed=(
  [platform/base]="platform/base"
  [platform/graphics]="platform/base platform/graphics"
  [platform/session]="platform/base platform/session"
  [platform/ui]="platform/base platform/graphics platform/session platform/ui"
  [platform/sdl]="platform/base platform/graphics platform/session platform/ui platform/sdl"
  [platform/testing]="platform/base platform/graphics platform/session platform/ui platform/testing"
  [corvane]="platform/base platform/graphics platform/session platform/ui corvane"
  [pixlark]="platform/base platform/graphics platform/session platform/ui corvane pixlark"
  # Programs use the libraries' public headers only and never each other's code.
  [tools]="platform/base platform/graphics platform/session platform/ui corvane pixlark tools"
  [examples]="platform/base platform/graphics platform/session platform/ui corvane pixlark examples"
)
project_roots=" platform corvane pixlark tools examples "
# The names of the programs' headers, which a program may not include by their bare name.
declare -A program_headers=()
while IFS= read -r header; do
  program_headers[${header##*/}]=1
done < <(find tools examples -type f -name '*.h' 2>/dev/null)

# The layer a file belongs to: its platform folder, or its top folder.
layer_of() {
  case $1 in
    platform/*/*) local rest=${1#platform/}; echo "platform/${rest%%/*}" ;;
    platform/*)   echo "platform" ;;
    *)            echo "${1%%/*}" ;;
  esac
}

faults=0
while IFS= read -r file; do
  layer=$(layer_of "$file")
  if [ "$layer" = platform ]; then
    echo "$file: the platform's sources belong in one of its folders (base, graphics, session, ui)"
    faults=$((faults + 1))
    continue
  fi
  ok=${allowed[$layer]:-}
  [ -n "$ok" ] || continue
  while IFS=: read -r line text; do
    path=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1/' <<<"$text")
    if [[ $layer == tools || $layer == examples ]] &&
      { [[ $text == *'"'* ]] || { [[ $path != */* ]] && [ -n "${program_headers[$path]:-}" ]; }; }; then
      echo "$file:$line: a program includes its own headers by their path from the tree's root: $text"
      faults=$((faults + 1))
      continue
    fi
    [[ $path == */* ]] || continue # beside the source, or a system header
    root=${path%%/*}
    [[ $project_roots == *" $root "* ]] || continue
    folder=$root
    if [ "$root" = platform ]; then
      rest=${path#platform/}
      folder="platform/${rest%%/*}"
    fi
    if [[ " $ok " != *" $folder "* ]]; then
      echo "$file:$line: $layer may not include $folder: $text"
      faults=$((faults + 1))
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$file" || true)
done < <(find platform corvane pixlark tools examples -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if [ "$faults" -gt 0 ]; then
  echo "check-layers: $faults include(s) against the direction of the layers" >&2
  exit 1
fi
echo "check-layers: every include follows the layers"
