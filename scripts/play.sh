#!/usr/bin/env bash
# Set up, build, prepare the data set, install the game from its "CD" and
# start it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVV_TESTS=OFF -DVV_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)"
repo="$PWD"
build="$repo/build/release"
if [ ! -f "$build/cd/vv.cd" ]; then
  echo "The CD directory could not be prepared."
  exit 1
fi
# The installer lays out the game directory as a player's installation would,
# run without a screen from the CD with the keys of scripts/install-script.txt:
# drive C is build/release, the game goes to C:\VV (build/release/VV).
if ! log=$(cd "$build/cd" && env -u VV_DRIVE_D VV_BACKEND=headless SDL_AUDIODRIVER=dummy \
             VV_SCRIPT="$repo/scripts/install-script.txt" VV_DRIVE_C="$build" ../bin/install 2>&1); then
  echo "$log"
  echo "The installation failed."
  exit 1
fi
# The game finds the drives of its vv.cfg through the installer's drives.cfg.
cd "$build/VV" && exec env -u VV_DRIVE_C -u VV_DRIVE_D ../bin/vv "$@"
