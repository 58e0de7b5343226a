#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them all side by side, each from a
# copy of its corpus, for a bounded total time. A crash, a hang, an over-read or
# undefined behaviour fails the run.
#   scripts/fuzz.sh [SECONDS]    (default 60: the time every target runs, and so the
#                                 whole run's, a minute of grace aside)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=${TKW_JOBS:-$(nproc)}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTKW_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

names=()
pids=()
for target in build-fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] && [ -f "$target" ] || continue
    name=$(basename "$target")
    name=${name#fuzz_}
    mkdir -p "$work/$name" "$work/artifacts-$name"
    cp -r "fuzz/corpus/$name/." "$work/$name/"
    # libFuzzer stops itself after max_total_time; timeout is the bound should it not.
    timeout --kill-after=10 $((seconds + 60)) \
        "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -artifact_prefix="$work/artifacts-$name/" -print_final_stats=1 "$work/$name" \
        >"$work/$name.log" 2>&1 &
    names+=("$name")
    pids+=($!)
done
echo "fuzzing ${names[*]} side by side for ${seconds}s"

status=0
for i in "${!names[@]}"; do
    name=${names[$i]}
    if ! wait "${pids[$i]}"; then
        echo "fuzz target $name failed:"
        tail -n 60 "$work/$name.log"
        rm -rf "build-fuzz/artifacts-$name"
        cp -r "$work/artifacts-$name" "build-fuzz/artifacts-$name" || true
        status=1
    fi
    grep -E '^stat::number_of_executed_units' "$work/$name.log" | sed "s/^/  $name /" || true
done
exit $status
