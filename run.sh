#!/usr/bin/env bash
# Installs what is missing, builds, and starts VESTRIN.
# By default a simulated KR71300 transmitter is attached on a pseudo-terminal
# and offered as a port; pass --hardware to use real serial ports only, or
# --model KR71500 (etc.) to simulate another model.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)

models="KR71300 KR71500 KR71700 KR71900 KR71100 K38R71400 K38R72100"
usage() {
  echo "usage: ./run.sh [--hardware] [--model ${models// /|}]" >&2
  exit 2
}

# The command line first: a mistake should not wait for a build.
model=KR71300
hardware=0
while [ $# -gt 0 ]; do
  case "$1" in
    --hardware) hardware=1 ;;
    --model)
      [ $# -ge 2 ] || usage
      model=${2^^}
      known=0
      for m in $models; do [ "$m" = "$model" ] && known=1; done
      [ "$known" = 1 ] || usage
      shift ;;
    *) usage ;;
  esac
  shift
done

"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" release

bin="$top/build/release/bin"
if [ "$hardware" = 1 ]; then
  exec "$bin/vestrin"
fi

link="${XDG_RUNTIME_DIR:-/tmp}/vestrin-sim-$$"
"$bin/vestrin-sim" --model "$model" --link "$link" > "$link.out" &
sim=$!
trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null; rm -f "$link.out"' EXIT
for _ in $(seq 100); do [ -s "$link.out" ] && break; sleep 0.05; done
echo "Simulated $model on $link"
VESTRIN_EXTRA_PORTS="$link" VESTRIN_PORT="$link" "$bin/vestrin"
