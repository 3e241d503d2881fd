#!/usr/bin/env bash
# Set up, build, prepare the data set and start the game in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVV_TESTS=OFF -DVV_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)"
# The game runs from its own directory, as the installer would leave it.
if cmake --build build/release --target gamedir 2>/dev/null && [ -d build/release/gamedir ]; then
  # vv.cfg names the CD as drive D: map it onto the built "CD" directory.
  export VV_DRIVE_D="$PWD/build/release/cd"
  cd build/release/gamedir && exec ../bin/vv "$@"
fi
echo "The game directory could not be prepared yet."
exec build/release/bin/vv "$@"
