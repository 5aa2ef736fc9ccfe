#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and plays with.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config googletest libgtest-dev libgmock-dev
  libsdl2-dev libegl-dev libgl-dev libgles-dev libgl1-mesa-dri libegl-mesa0
  libcairo2-dev libfreetype-dev libpcre2-dev libmbedtls-dev
  nlohmann-json3-dev libpugixml-dev libvorbis-dev libpng-dev libjpeg62-turbo-dev xvfb xauth fonts-dejavu-core
  libfontconfig-dev fonts-dejavu-extra
  # SDL's X11 message box draws with the X server's core fonts; the failure test finds and closes it
  xfonts-base x11-utils xdotool
  clang libclang-rt-14-dev fonts-atarismall
  # the guides' tests check that each file of a guide includes what it uses
  iwyu
  python3-cairo python3-numpy python3-pil vorbis-tools fonts-kaushanscript
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
