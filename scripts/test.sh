#!/usr/bin/env bash
# Set up, build with the sanitizers and run every test; then the scenes'
# tests under valgrind's memcheck, on a build without the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DVV_SANITIZE=ON >/dev/null
cmake --build build/test -j"$(nproc)"
cd build/test
VV_BACKEND=headless ctest --output-on-failure -j"$(nproc)"
cd ../..
cmake -S . -B build/memcheck -DCMAKE_BUILD_TYPE=Debug -DVV_SANITIZE=OFF -DVV_MEMCHECK=ON \
  -DVV_BENCH=OFF >/dev/null
cmake --build build/memcheck -j"$(nproc)" --target test_game
cd build/memcheck
VV_BACKEND=headless ctest --output-on-failure -j"$(nproc)" -L memcheck
