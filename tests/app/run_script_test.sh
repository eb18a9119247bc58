#!/usr/bin/env bash
# ./run.sh as a user meets it: --help and a wrong model answer at once,
# before anything is installed or built, and a build with nothing to do says
# so in one line. run.sh runs in a copy of its folder whose scripts and
# programs are stand-ins that note that they ran.
set -uo pipefail
top=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # check WHAT CONDITION...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

cp "$top/run.sh" "$work/run.sh"
mkdir -p "$work/scripts" "$work/build/release/bin"
cat > "$work/scripts/install-deps.sh" <<'STUB'
#!/usr/bin/env bash
echo deps >> "$(dirname "$0")/../ran"
STUB
cat > "$work/scripts/build.sh" <<'STUB'
#!/usr/bin/env bash
echo build >> "$(dirname "$0")/../ran"
# What make prints when everything is up to date.
for t in vestrin_common vestrin_link vestrin vestrin-sim vestrin-cli; do
  echo "[100%] Built target $t"
done
STUB
cat > "$work/build/release/bin/vestrin" <<'STUB'
#!/usr/bin/env bash
exit 0
STUB
chmod +x "$work/scripts/"*.sh "$work/build/release/bin/vestrin"

out=$("$work/run.sh" --help 2>&1); rc=$?
check "--help exits 0" test "$rc" = 0
for m in KR71300 KR71500 KR71700 KR71900 KR71100 K38R71400 K38R72100; do
  check "--help lists $m" grep -q "$m" <<<"$out"
done
check "--help neither installs nor builds" test ! -e "$work/ran"

out=$("$work/run.sh" --model KR99999 2>&1); rc=$?
check "an unknown model exits 2" test "$rc" = 2
check "an unknown model is named" grep -q "unknown model: KR99999" <<<"$out"
check "an unknown model neither installs nor builds" test ! -e "$work/ran"

out=$("$work/run.sh" --hardware 2>&1); rc=$?
check "an up-to-date run exits 0" test "$rc" = 0
check "an up-to-date build prints one line" test "$(printf '%s\n' "$out" | wc -l)" = 1
check "that line says so" test "$out" = "VESTRIN is up to date"
check "installs and builds before starting" test "$(tr '\n' ' ' < "$work/ran")" = "deps build "

exit $((failures > 0))
