#!/usr/bin/env bash
# Runs test binary tests under valgrind's memcheck, children included (the
# game plays its scenes in a forked child), and fails on any error of any
# process: a value read before it was set is what the sanitizers miss.
# usage: memcheck.sh VALGRIND BINARY GTEST_FILTER
set -uo pipefail
valgrind=$1 binary=$2 filter=$3
logs=$(mktemp -d "${TMPDIR:-/tmp}/vv_memcheck.XXXXXX")
trap 'rm -rf "$logs"' EXIT
"$valgrind" -q --trace-children=yes --child-silent-after-fork=no \
  --log-file="$logs/vg.%p.log" "$binary" --gtest_filter="$filter"
rc=$?
bad=0
for f in "$logs"/vg.*.log; do
  # Quiet, valgrind writes only errors; its own warnings (a stack switch, a
  # large range) are no fault of the game's.
  grep -qvE '^==[0-9]+== ?(Warning: .*|   .*)?$' "$f" || continue
  p=${f##*/vg.}
  echo "== memcheck report of process ${p%.log}"
  cat "$f"
  bad=1
done
[ $rc -eq 0 ] || { echo "the tests failed (exit $rc)"; exit 1; }
[ $bad -eq 0 ] || { echo "memcheck found errors"; exit 1; }
echo "memcheck: no errors"
