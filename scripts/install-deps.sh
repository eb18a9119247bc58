#!/usr/bin/env bash
# Installs the Debian packages VESTRIN needs to build, run and test, but only
# those that are missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
  cmake g++ make pkgconf git
  # the compiler and linker the builds use (scripts/build.sh)
  clang lld
  qt6-base-dev libqt6opengl6-dev qt6-serialport-dev qt6-svg-dev qt6-charts-dev qt6-translations-l10n
  libgl-dev libxkbcommon-dev libmodbus-dev
  googletest fonts-liberation2
  # the web links of the help ("Hilfethemen Online"); the package recommends it
  xdg-utils
  # tests: catalog check, PDF inspection, an independent Modbus client, fuzzing
  gettext poppler-utils mbpoll libclang-rt-14-dev
  # tests through real window-system input: a virtual display, a window
  # manager (frames) and synthetic mouse and keys
  xvfb openbox xdotool
  # the documents' link check
  python3
  # the Debian package: dependencies from the binaries, and its checks
  dpkg-dev file lintian desktop-file-utils appstream man-db
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq "${missing[@]}"
