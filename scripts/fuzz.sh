#!/usr/bin/env bash
# Coverage-guided fuzzing of every reader harness (fuzz/): builds the
# libFuzzer programs with clang and the sanitizers, then runs each for a
# fixed time from its seed corpus, several at once, with a memory limit and
# a per-input time limit. Fails on any crash, sanitizer report, leak, hang
# or allocation above the limit; the input is left under build/fuzz/found/.
#
#   VV_FUZZ_SECONDS  time each harness runs (default 40)
#   VV_FUZZ_JOBS     harnesses run at once (default: the processors)
#   VV_FUZZ_ONLY     a space-separated list of harnesses to run instead of all
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${VV_FUZZ_SECONDS:-40}
jobs=${VV_FUZZ_JOBS:-$(nproc)}
build=build/fuzz

harnesses=$(sed -n '/^set(VV_FUZZ_HARNESSES/,/)/p' fuzz/CMakeLists.txt | sed 's/set(VV_FUZZ_HARNESSES//; s/)//')
if [ -n "${VV_FUZZ_ONLY:-}" ]; then harnesses=$VV_FUZZ_ONLY; fi
targets=$(for h in $harnesses; do printf 'fuzz_%s ' "$h"; done)

# Optimised for speed of both the build and the runs; the sanitizers come
# with VV_FUZZ.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_CXX_FLAGS_RELEASE="-O1 -gline-tables-only" -DCMAKE_C_FLAGS_RELEASE="-O1 -gline-tables-only" \
      -DVV_FUZZ=ON -DVV_TESTS=OFF -DVV_BENCH=OFF >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" -j"$jobs" --target $targets

found=$root/$build/found
rm -rf "$found" "$root/$build/work"
mkdir -p "$found"
export VV_BACKEND=headless SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Leaks are checked (what an ended game held is left out by the harness).
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

run_one() {
    local h=$1 work=$root/$build/work/$1
    mkdir -p "$work/corpus" "$found/$h"
    # The seeds are copied: what the run adds stays out of the repository.
    cp "$root/fuzz/corpus/$h/"* "$work/corpus/"
    if "$root/$build/bin/fuzz_$h" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
        -malloc_limit_mb=64 -print_final_stats=1 -artifact_prefix="$found/$h/" \
        "$work/corpus" >"$work/log" 2>&1; then
        echo "fuzz_$h: $(grep -E '^stat::number_of_executed_units' "$work/log" | awk '{print $2}') inputs, clean"
        rm -rf "$found/$h"
        return 0
    fi
    echo "fuzz_$h: FAILED; its input is in $found/$h/, the log:"
    tail -n 60 "$work/log"
    return 1
}
export -f run_one
export root build found seconds

start=$(date +%s)
status=0
# shellcheck disable=SC2086
printf '%s\n' $harnesses | xargs -P "$jobs" -I{} bash -c 'run_one {}' || status=1
echo "fuzzing: $(echo $harnesses | wc -w) harnesses for ${seconds}s each, $jobs at once, $(( $(date +%s) - start ))s"
if [ $status -ne 0 ]; then
    echo "A harness failed. Keep its input as a seed (fuzz/corpus/<harness>/) once the reader is mended;"
    echo "build/test/bin/fuzz_replay_<harness> <input> replays it."
fi
exit $status
