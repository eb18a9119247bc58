#!/usr/bin/env bash
# Builds the Debian package from build/release (building what is missing
# there first) and, with --check, checks it the way a distribution would:
#   scripts/package.sh [--check]
# The checks: lintian without errors, the desktop entry and the AppStream
# metadata as installed, and the programs run from the unpacked package.
# Prints the path of the package as its last line.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/release"
check=0
case "${1:-}" in
  "") ;;
  --check) check=1 ;;
  *) echo "usage: scripts/package.sh [--check]" >&2; exit 2 ;;
esac

"$top/scripts/install-deps.sh"
# Only what the package holds; after ./test.sh all of it is up to date.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "${JOBS:-$(nproc)}" \
  --target vestrin vestrin-cli vestrin-sim vestrin_install_files \
  > "$build/package-build.log" 2>&1 || { cat "$build/package-build.log" >&2; exit 1; }

rm -rf "$build/package"
(cd "$build" && cpack -G DEB) > "$build/cpack.log" 2>&1 || { cat "$build/cpack.log" >&2; exit 1; }
deb=$(ls "$build"/package/vestrin_*.deb)

if [ "$check" = 1 ]; then
  echo "== Package $(basename "$deb")"
  dpkg-deb --field "$deb" Package Version Architecture Depends Recommends Installed-Size

  echo "== lintian"
  # Errors fail the check; warnings and notes are shown for the record.
  lintian --fail-on error "$deb" | tee "$build/lintian.log"
  echo "lintian: $(grep -c '^E:' "$build/lintian.log" || true) errors," \
       "$(grep -c '^W:' "$build/lintian.log" || true) warnings"

  root=$(mktemp -d)
  trap 'rm -rf "$root"' EXIT
  dpkg -x "$deb" "$root"

  echo "== Installed files"
  for f in usr/bin/vestrin usr/bin/vestrin-cli usr/bin/vestrin-sim \
           usr/share/vestrin/help/en/index.html \
           usr/share/applications/org.oem.vestrin.desktop \
           usr/share/metainfo/org.oem.vestrin.metainfo.xml \
           usr/share/icons/hicolor/scalable/apps/vestrin.svg \
           usr/share/icons/hicolor/48x48/apps/vestrin.png \
           usr/share/man/man1/vestrin.1.gz usr/share/man/man1/vestrin-cli.1.gz \
           usr/share/man/man1/vestrin-sim.1.gz; do
    [ -e "$root/$f" ] || { echo "missing in the package: /$f" >&2; exit 1; }
  done
  desktop-file-validate "$root/usr/share/applications/org.oem.vestrin.desktop"
  appstreamcli validate --no-net "$root/usr/share/metainfo/org.oem.vestrin.metainfo.xml"

  echo "== Programs from the package"
  # No display on purpose: the answers must not need one.
  version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/vestrin" --version)
  echo "$version"
  expected="VESTRIN $(dpkg-deb --field "$deb" Version)"
  [ "$version" = "$expected" ] || { echo "expected \"$expected\"" >&2; exit 1; }
  cli_version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/vestrin-cli" --version)
  echo "$cli_version"
  [ "$cli_version" = "vestrin-cli $(dpkg-deb --field "$deb" Version)" ] ||
    { echo "expected \"vestrin-cli $(dpkg-deb --field "$deb" Version)\"" >&2; exit 1; }
  "$root/usr/bin/vestrin-sim" --help > "$build/vestrin-sim-help.txt"
  head -n 1 "$build/vestrin-sim-help.txt"
  grep -q -- '--model NAME' "$build/vestrin-sim-help.txt"
  echo "package: checks passed"
fi
echo "$deb"
