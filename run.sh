#!/usr/bin/env bash
# Installs what is missing, builds, and starts VESTRIN.
# By default a simulated KR71300 transmitter is attached on a pseudo-terminal
# and offered as a port; pass --hardware to use real serial ports only, or
# --model KR71500 (etc.) to simulate another model.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)

models="KR71300 KR71500 KR71700 KR71900 KR71100 K38R71400 K38R72100"
usage() {
  cat <<EOF
usage: ./run.sh [--hardware] [--model MODEL]
Builds VESTRIN when needed and starts it with a simulated transmitter.
  --hardware     real serial ports only, no simulator
  --model MODEL  the simulated model (default KR71300), one of:
                 ${models// /, }
  --help         this text
EOF
}
fail() {
  echo "run.sh: $1" >&2
  usage >&2
  exit 2
}

# The command line first: a mistake should not wait for a build.
model=KR71300
hardware=0
while [ $# -gt 0 ]; do
  case "$1" in
    -h|--help) usage; exit 0 ;;
    --hardware) hardware=1 ;;
    --model)
      [ $# -ge 2 ] || fail "--model needs a model"
      model=${2^^}
      known=0
      for m in $models; do [ "$m" = "$model" ] && known=1; done
      [ "$known" = 1 ] || fail "unknown model: $2"
      shift ;;
    *) fail "unknown option: $1" ;;
  esac
  shift
done

"$top/scripts/install-deps.sh"
# The first build shows its progress; later ones keep their log in a file and
# say in one line whether anything was rebuilt.
log="$top/build/release/run-build.log"
if [ ! -d "$top/build/release" ]; then
  "$top/scripts/build.sh" release
else
  if ! "$top/scripts/build.sh" release > "$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "run.sh: the build failed; the whole log is in $log" >&2
    exit 1
  fi
  if grep -q -e "Building" -e "Linking" "$log"; then
    echo "VESTRIN rebuilt (log: $log)"
  else
    echo "VESTRIN is up to date"
  fi
fi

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
