#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail
# clang with its sanitizer and libFuzzer runtimes builds the fuzzing harnesses;
# xvfb gives the idle benchmark and the window test a real window, whose
# pixels the test reads back through Xlib; valgrind runs the scenes' tests
# under memcheck.
pkgs=(build-essential g++ cmake pkg-config libsdl2-dev libpng-dev zlib1g-dev
      libgtest-dev libgmock-dev googletest libbenchmark-dev espeak-ng python3
      ffmpeg clang libclang-rt-14-dev xvfb libx11-dev valgrind)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
