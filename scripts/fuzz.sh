#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for N seconds.
# Inputs stay within 512 bytes: room for a whole dataset file or a request with
# a full-length answer and its operations, while longer inputs only slow each
# run down.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
"$top/scripts/build.sh" fuzz
shopt -s nullglob
targets=("$top"/build/fuzz/bin/fuzz_*)
for t in "${targets[@]}"; do
  name=$(basename "$t")
  corpus="$top/build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="$top/tests/fuzz/seeds/${name#fuzz_}"
  echo "== $name for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1 \
    "$t" -max_total_time="$seconds" -max_len=512 -print_final_stats=1 "$corpus" $( [ -d "$seeds" ] && echo "$seeds" ) 2>&1 | tail -n 5
  test "${PIPESTATUS[0]}" -eq 0
done
echo "fuzz: ${#targets[@]} targets clean"
