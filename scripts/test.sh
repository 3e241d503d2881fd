#!/usr/bin/env bash
# Set up, build with the sanitizers and run every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DVV_SANITIZE=ON >/dev/null
cmake --build build/test -j"$(nproc)"
cd build/test
VV_BACKEND=headless ctest --output-on-failure -j"$(nproc)"
