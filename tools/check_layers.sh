#!/usr/bin/env bash
# Fails when an include in src/ points upward or sideways. The layers, from
# the bottom: platform, then state and the language server's protocol side
# by side, isa, then formats and source side by side, then assembler, output
# and disassembler side by side, then control on top. A file may include its
# own folder's headers and those of the layers below its own.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}/src"

rank() {
  case "$1" in
    platform) echo 0 ;;
    state | protocol) echo 1 ;;
    isa) echo 2 ;;
    formats | source) echo 3 ;;
    assembler | output | disassembler) echo 4 ;;
    control) echo 5 ;;
    *) echo unknown ;;
  esac
}

status=0
for file in */*.h */*.cpp; do
  folder=${file%%/*}
  own=$(rank "$folder")
  if [ "$own" = unknown ]; then
    echo "$file: the folder $folder is no layer; add it to tools/check_layers.sh"
    status=1
    continue
  fi
  while IFS= read -r included; do
    target=${included%%/*}
    [ "$target" = "$folder" ] && continue
    theirs=$(rank "$target")
    if [ "$theirs" = unknown ] || [ "$theirs" -ge "$own" ]; then
      echo "$file includes $included: includes point downward ($folder may not use $target)"
      status=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done
[ "$status" -eq 0 ] && echo "every include points downward"
exit "$status"
