#!/usr/bin/env bash
# Configures and builds out of tree: build/<kind> (default build/release).
#   scripts/build.sh [release|debug|asan] [extra cmake args...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}; shift || true
jobs=${JOBS:-$(nproc)}
case "$kind" in
  release) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  debug)   args=(-DCMAKE_BUILD_TYPE=Debug) ;;
  asan)    args=(-DCMAKE_BUILD_TYPE=Debug -DVESTRIN_SANITIZE=ON -DVESTRIN_BENCH=OFF) ;;
  fuzz)    args=(-DCMAKE_BUILD_TYPE=Debug -DVESTRIN_FUZZ=ON -DVESTRIN_BENCH=OFF
                 -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
cmake -S "$top" -B "$top/build/$kind" "${args[@]}" "$@" >/dev/null
target=()
[ "$kind" = fuzz ] && target=(--target fuzz_all)
cmake --build "$top/build/$kind" -j "$jobs" "${target[@]}"
