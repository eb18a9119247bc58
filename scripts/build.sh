#!/usr/bin/env bash
# Configures and builds out of tree: build/<kind> (default build/release).
#   scripts/build.sh [release|debug|asan|fuzz] [extra cmake args...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}; shift || true
jobs=${JOBS:-$(nproc)}
# clang compiles this code base in about 60 % of g++'s time and lld links
# the large test programs in a fifth of ld.bfd's; CC and CXX choose others.
toolchain=(-DCMAKE_C_COMPILER="${CC:-clang}" -DCMAKE_CXX_COMPILER="${CXX:-clang++}")
if command -v ld.lld >/dev/null; then
  for kind_of_link in EXE SHARED MODULE; do
    toolchain+=("-DCMAKE_${kind_of_link}_LINKER_FLAGS=-fuse-ld=lld")
  done
fi
dir=$kind
case "$kind" in
  release) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  debug)   args=(-DCMAKE_BUILD_TYPE=Debug) ;;
  # With clang the sanitizer build also carries libFuzzer's coverage and
  # builds the fuzz targets, so that CI compiles the code twice, not three
  # times; "fuzz" builds only those targets, in the same folder.
  asan|fuzz)
    args=(-DCMAKE_BUILD_TYPE=Debug -DVESTRIN_SANITIZE=ON -DVESTRIN_BENCH=OFF)
    if [ "$kind" = fuzz ]; then
      toolchain[0]=-DCMAKE_C_COMPILER=clang; toolchain[1]=-DCMAKE_CXX_COMPILER=clang++
    fi
    case "${toolchain[1]}" in
      *clang*) args+=(-DVESTRIN_FUZZ=ON) ;;
    esac
    dir=asan ;;
  *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
cmake -S "$top" -B "$top/build/$dir" "${toolchain[@]}" "${args[@]}" "$@" >/dev/null
target=()
[ "$kind" = fuzz ] && target=(--target fuzz_all)
cmake --build "$top/build/$dir" -j "$jobs" "${target[@]}"
