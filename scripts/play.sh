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
# The installer lays out the game directory as a player's installation would
# (scripts/install-game.sh): drive C is build/release, the game goes to C:\VV
# (build/release/VV). A second run starts the installed game as it is; after
# a new build the game's own files are updated and the player's kept.
bash scripts/install-game.sh "$build" "$build"
# The game finds the drives of its vv.cfg through the installer's drives.cfg.
cd "$build/VV" && exec env -u VV_DRIVE_C -u VV_DRIVE_D ../bin/vv "$@"
