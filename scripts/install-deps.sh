#!/usr/bin/env bash
# Installs every Debian package Quillora needs to build, test and run,
# clang-format for the format check of `make test`, and clang with its
# sanitizer and fuzzer runtimes for `make fuzz`.
# Does nothing (in about a second) when everything is already there.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
  zlib1g-dev libpng-dev libjpeg-dev libfreetype-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth python3 xdotool libxtst6 scrot x11-utils python3-fonttools
  fonts-noto-core fonts-cantarell x11-xserver-utils
  openbox metacity mutter dbus-daemon dwm icewm
  clang-format clang libclang-rt-14-dev llvm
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

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
