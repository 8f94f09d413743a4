#!/usr/bin/env bash
# The layer check must refuse each planted include against the direction of the layers and
# accept the allowed ones. Each case is: file, include line, expected verdict.
set -euo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
run_case() {
  local file=$1 include=$2 verdict=$3
  rm -rf "$work/tree" && mkdir -p "$work/tree/$(dirname "$file")"
  printf '#pragma once\n// planted\n%s\n' "$include" >"$work/tree/$file"
  local status=0 output
  output=$(bash "$check" "$work/tree" 2>&1) || status=$?
  if [ "$verdict" = refused ]; then
    if [ "$status" -eq 0 ] || ! grep -q "^$file" <<<"$output"; then
      echo "not refused: $file with $include"; echo "$output"; failures=$((failures + 1))
    elif [[ $include == \#* ]] && ! grep -q "^$file:3:" <<<"$output"; then
      echo "refusal names no line: $output"; failures=$((failures + 1))
    fi
  elif [ "$status" -ne 0 ]; then
    echo "refused though allowed: $file with $include"; echo "$output"; failures=$((failures + 1))
  fi
}

run_case platform/base/A.h       '#include <platform/ui/Form.h>'            refused
run_case platform/base/A.cpp     '#include <platform/graphics/Canvas.h>'    refused
run_case platform/graphics/A.h   '#include <platform/session/Session.h>'    refused
run_case platform/session/A.cpp  '#include <platform/graphics/Bitmap.h>'    refused
run_case platform/session/A.cpp  '  #  include "platform/ui/Control.h"'     refused
run_case platform/ui/A.h         '#include <corvane/ShadowCanvas.h>'        refused
run_case corvane/A.h             '#include <pixlark/gbconst.h>'             refused
run_case pixlark/A.cpp           '#include <platform/testing/Testing.h>'    refused
run_case tools/gbtool/A.cpp      '#include <examples/tile-editor/Layout.h>' refused
run_case examples/x/A.cpp        '#include <tools/gbtool/cli.h>'            refused
run_case tools/gbtool/A.cpp      '#include "cli.h"'                         refused
run_case tools/gbtool/A.cpp      '#include "tools/gbtool/cli.h"'            refused
run_case examples/x/A.h          '#include <A.h>'                           refused
run_case tools/gallery/A.cpp     '#include <tools/gallery/B.h>'             allowed
run_case tools/gallery/A.cpp     '#include <vector>'                        allowed
run_case platform/Loose.h        '// a source outside the folders'          refused
run_case platform/ui/A.h         '#include <platform/session/Session.h>'    allowed
run_case platform/graphics/A.h   '#include <platform/base/List.h>'          allowed
run_case pixlark/A.h             '#include <corvane/AppMem.h>'              allowed
run_case examples/x/A.cpp        '#include <examples/x/B.h>'                allowed
run_case pixlark/A.cpp           '#include <png.h>'                         allowed
run_case platform/base/A.cpp     '#include <sys/stat.h>'                    allowed

[ "$failures" -eq 0 ] && echo "every planted case judged right"
exit "$failures"
