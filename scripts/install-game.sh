#!/usr/bin/env bash
# Installs the game of a build from its "CD" (BUILD/cd) with the real
# installer, run without a screen with the keys of scripts/install-script.txt,
# onto drive C, a directory of the host: the game goes to C:\VV, that is
# DRIVE_C/VV.
#
#   bash scripts/install-game.sh BUILD DRIVE_C
#
# Run again with the same build it leaves the installed game alone. After a
# new build it installs into a scratch drive and copies the game's own files
# over, leaving the player's as they are: the save slots and their
# descriptions (savegame.txt), PREZLOG.FIL, vv.cfg, drives.cfg, printouts
# and captures.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
drive=$(cd "$2" && pwd)
game="$drive/VV"
stamp="$drive/.vv-build"

if [ ! -f "$build/cd/vv.cd" ] || [ ! -x "$build/bin/install" ]; then
  echo "No CD or installer in $build: build the game first."
  exit 1
fi
# The build, as far as an installation sees it: the installer and every file
# of the CD with its size and time.
key=$( (cd "$build/cd" && find . -type f -printf '%P %s %T@\n' | LC_ALL=C sort
        stat -c '%s %Y' "$build/bin/install") | sha256sum | cut -d' ' -f1)
if [ -f "$game/vv.cfg" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ]; then
  exit 0
fi

# The installer on the CD, drive C given; what it printed goes to $log.
install_onto() {
  (cd "$build/cd" && env -u VV_DRIVE_D VV_BACKEND=headless SDL_AUDIODRIVER=dummy \
     VV_SCRIPT="$repo/scripts/install-script.txt" VV_DRIVE_C="$1" "$build/bin/install" >"$log" 2>&1)
}

log=$(mktemp)
stage=""
trap 'rm -f "$log"; if [ -n "$stage" ]; then rm -rf "$stage"; fi' EXIT
if [ ! -f "$game/vv.cfg" ] || [ ! -f "$game/drives.cfg" ]; then
  # A first installation (or one that never got its settings): the copy of
  # the CD's root would replace the save list and the player history of an
  # earlier one, so they are put back.
  keep=$(mktemp -d)
  for f in savegame.txt PREZLOG.FIL; do
    if [ -f "$game/$f" ]; then cp -p "$game/$f" "$keep/"; fi
  done
  if ! install_onto "$drive"; then
    cat "$log"
    rm -rf "$keep"
    echo "The installation failed."
    exit 1
  fi
  for f in "$keep"/*; do
    if [ -f "$f" ]; then cp -p "$f" "$game/"; fi
  done
  rm -rf "$keep"
else
  stage=$(mktemp -d "$drive/.vv-update.XXXXXX")
  if ! install_onto "$stage"; then
    cat "$log"
    echo "The update of the installed game failed; it is left as it was."
    exit 1
  fi
  # The game's own files replace the old ones; the player's stay.
  shopt -s nocasematch
  (cd "$stage/VV" && find . -type f -printf '%P\n') | while IFS= read -r f; do
    case "$f" in
      vv.cfg | drives.cfg | savegame.txt | PREZLOG.FIL)
        if [ -e "$game/$f" ]; then continue; fi ;;
    esac
    mkdir -p "$game/$(dirname "$f")"
    cp -p "$stage/VV/$f" "$game/$f.new"
    mv -f "$game/$f.new" "$game/$f"
  done
  echo "The installed game in $game is updated to the new build; your saves and settings are kept."
fi
echo "$key" >"$stamp"
