#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan, in build/asan with
# the sanitizer build) and runs each in turn.
#   scripts/fuzz.sh [SECONDS]   each target SECONDS long (default 20, or
#                               FUZZ_SECONDS): the short run CI makes
#   FUZZ_RUNS=N                 each target for N inputs instead of a time
#                               (the long runs: FUZZ_RUNS=10000000)
#   FUZZ_TARGETS="dataset cliargs"  only these targets (default: all)
# The corpus of each target grows in build/fuzz/corpus/<target> and its whole
# output lands in build/fuzz/logs/<target>.log; what is printed is the final
# coverage and speed. Crash inputs are left in build/fuzz/ as crash-*.
# Inputs stay within 512 bytes (catalogs and CSV files 2048): room for a
# whole dataset file or a request with a full-length answer and its
# operations, while longer inputs only slow each run down.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-${FUZZ_SECONDS:-20}}
"$top/scripts/build.sh" fuzz
shopt -s nullglob
targets=()
if [ -n "${FUZZ_TARGETS:-}" ]; then
  for name in $FUZZ_TARGETS; do targets+=("$top/build/asan/bin/fuzz_$name"); done
else
  targets=("$top"/build/asan/bin/fuzz_*)
fi
if [ -n "${FUZZ_RUNS:-}" ]; then
  limit=(-runs="$FUZZ_RUNS")
else
  limit=(-max_total_time="$seconds")
fi
mkdir -p "$top/build/fuzz/logs"  # corpora, logs and crash inputs
# The targets allocate much and briefly (texts, images): without filling new
# blocks and with a 16 MB quarantine (a block freed in one input is still
# caught when used in the same input) they run about twice as fast. Only the
# innermost frame of each allocation and release is kept: the sanitizer keeps
# every distinct stack for the life of the process, and the master's
# re-entrant answer handlers make new ones without end (the modbus target
# grew to 1.3 GB in 3.5 million inputs with full stacks, and stays at 92 MB
# with one frame). The stack of a bad access is always whole; run a crash
# input again with the defaults for the allocation's whole stack.
throughput=max_malloc_fill_size=0:quarantine_size_mb=16:malloc_context_size=1
for t in "${targets[@]}"; do
  name=$(basename "$t")
  corpus="$top/build/fuzz/corpus/$name"
  log="$top/build/fuzz/logs/$name.log"
  mkdir -p "$corpus"
  seeds="$top/tests/fuzz/seeds/${name#fuzz_}"
  case "$name" in
    fuzz_pocatalog|fuzz_charcsv) max_len=2048 ;;
    *) max_len=512 ;;
  esac
  echo "== $name: ${limit[*]}"
  status=0
  (cd "$top/build/fuzz" &&
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:$throughput UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      "$t" "${limit[@]}" -max_len="$max_len" -print_final_stats=1 "$corpus" \
      $( [ -d "$seeds" ] && echo "$seeds" )) >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    echo "fuzz: $name failed (whole output: $log)" >&2
    exit 1
  fi
  grep -E "^#[0-9]+ +DONE|^Done [0-9]+ runs|^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)" "$log"
done
echo "fuzz: ${#targets[@]} targets clean"
