#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time from a copy
# of its corpus. A crash, a hang, an over-read or undefined behaviour fails the run.
#   scripts/fuzz.sh [SECONDS]    (default 60 per target)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTKW_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for target in build-fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] && [ -f "$target" ] || continue
    name=$(basename "$target")
    name=${name#fuzz_}
    mkdir -p "$work/$name" "$work/artifacts-$name"
    cp -r "fuzz/corpus/$name/." "$work/$name/"
    echo "fuzzing $name for ${seconds}s"
    if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=65536 \
        -artifact_prefix="$work/artifacts-$name/" -print_final_stats=1 "$work/$name" \
        >"$work/$name.log" 2>&1; then
        echo "fuzz target $name failed:"
        tail -n 60 "$work/$name.log"
        cp -r "$work/artifacts-$name" "build-fuzz/artifacts-$name" || true
        status=1
    fi
    grep -E '^stat::number_of_executed_units' "$work/$name.log" | sed "s/^/  $name /" || true
done
exit $status
