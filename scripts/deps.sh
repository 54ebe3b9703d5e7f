#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the run need (only those missing).
set -euo pipefail
packages=(
  cmake make g++ libgtest-dev googletest libbenchmark-dev libpng-dev pkg-config
  g++-mingw-w64-x86-64-posix mingw-w64-tools
  ffmpeg
  wine64 wine xvfb xauth xdotool imagemagick fonts-wine x11-utils procps file
  tesseract-ocr tesseract-ocr-eng clang libclang-rt-dev python3 openssl
  zip unzip osslsigncode git
  libcurl4  # osslsigncode 2.5, Debian 12's own, links it: the release test signs with it too
  libx11-dev libxext-dev libxinerama-dev libcairo2-dev libfontconfig-dev libpci-dev fonts-dejavu-core
  libpango1.0-dev fonts-noto-cjk tesseract-ocr-kor
  libmpfr-dev
  xscreensaver qemu-user dpkg-dev lintian man-db
  m4 autoconf automake libtool  # GMP's build for Windows (scripts/mingw-mp.sh)
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
