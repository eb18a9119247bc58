#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (headless).
# With CI=true it also builds the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs them again, runs each fuzz target, and
# builds the Debian package from build/release and checks it.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/install-deps.sh"
export QT_QPA_PLATFORM=offscreen
jobs=${JOBS:-$(nproc)}
# One test per core. Most tests wait for a device's answers rather than
# compute, but four at once on two cores delayed a window's events (and a
# window manager's placing of a box) past what the window tests allow.
test_jobs=${TEST_JOBS:-$jobs}

"$top/scripts/build.sh" release
(cd "$top/build/release" && ctest --output-on-failure -j "$test_jobs")

if [ "${CI:-}" = "true" ] || [ "${FULL:-}" = "1" ]; then
  echo "== Sanitizer run (AddressSanitizer + UndefinedBehaviorSanitizer)"
  # LeakSanitizer on; system libraries' one-off allocations are suppressed,
  # each with its reason, in tests/lsan.supp.
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
  export LSAN_OPTIONS=suppressions=$top/tests/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  "$top/scripts/build.sh" asan
  (cd "$top/build/asan" && ctest --output-on-failure -j "$test_jobs")
  "$top/scripts/fuzz.sh"  # each target FUZZ_SECONDS (default 20), built above
  "$top/scripts/package.sh" --check
fi
