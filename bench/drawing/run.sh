#!/bin/sh
# Runs the views benchmark (KR713x0 window, then KR71100 window): wall-clock
# median of many rounds, then, when
# valgrind is installed, the instructions of one update counted by callgrind
# (stable from run to run, unlike times on a shared machine).
#
#   bench/drawing/run.sh [BUILD_DIR]     (default: build/release, then build/*)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-}
if [ -z "$build" ]; then
  for d in "$root"/build/release "$root"/build/*; do
    if [ -x "$d/bin/drawing_views_bench" ]; then build=$d; break; fi
  done
fi
bench=${build:+$build/bin/drawing_views_bench}
if [ -z "$bench" ] || [ ! -x "$bench" ]; then
  echo "drawing_views_bench not built; build the target drawing_views_bench first" >&2
  exit 1
fi
export QT_QPA_PLATFORM=offscreen

"$bench" --rounds 2000
"$bench" --rounds 2000 --model kr71100

if command -v valgrind >/dev/null 2>&1; then
  rounds=50
  out=$(mktemp)
  valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out" \
    "$bench" --rounds "$rounds" --callgrind >/dev/null 2>&1
  total=$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$out" | head -n 1)
  rm -f "$out"
  if [ -n "$total" ]; then
    echo "UpdateViews drawing: $((total / rounds)) instructions per update (callgrind, $rounds rounds)"
  else
    echo "callgrind gave no count" >&2
  fi
else
  echo "valgrind not installed: no instruction count"
fi
