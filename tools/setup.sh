#!/usr/bin/env bash
# Installs every Debian package that building, testing and running ORVO needs.
# Idempotent and non-interactive; uses sudo when not already root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libboost-dev
  libflatbuffers-dev flatbuffers-compiler
  juce-modules-source
  libasound2-dev libfreetype-dev libgl-dev libpng-dev libjpeg-dev zlib1g-dev
  libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libxrender-dev
  xvfb xauth libgl1-mesa-dri imagemagick
  ardour  # the DAW of the suite's end-to-end test, run headless
  clang-14 libclang-rt-14-dev llvm-14  # the fuzz targets' compiler and libFuzzer
  clang-format  # the style check (tools/check-format.sh)
  locales
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The layout tests check that a decimal-comma locale changes nothing.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
