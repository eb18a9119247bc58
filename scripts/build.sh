#!/usr/bin/env bash
# Configures and builds out of tree: build/<kind> (default build/release).
#   scripts/build.sh [release|debug|asan] [extra cmake args...]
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
case "$kind" in
  release) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  debug)   args=(-DCMAKE_BUILD_TYPE=Debug) ;;
  asan)    args=(-DCMAKE_BUILD_TYPE=Debug -DVESTRIN_SANITIZE=ON -DVESTRIN_BENCH=OFF) ;;
  fuzz)    args=(-DCMAKE_BUILD_TYPE=Debug -DVESTRIN_FUZZ=ON -DVESTRIN_BENCH=OFF)
           toolchain[0]=-DCMAKE_C_COMPILER=clang; toolchain[1]=-DCMAKE_CXX_COMPILER=clang++ ;;
  *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
cmake -S "$top" -B "$top/build/$kind" "${toolchain[@]}" "${args[@]}" "$@" >/dev/null
target=()
[ "$kind" = fuzz ] && target=(--target fuzz_all)
cmake --build "$top/build/$kind" -j "$jobs" "${target[@]}"
