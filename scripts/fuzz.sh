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
# The clang that scripts/tkw.sh installs, with the fuzzer runtime of the same version.
v=${TKW_CLANG_VERSION:-14}

CC=clang-$v CXX=clang++-$v cmake -S . -B build-fuzz -G Ninja -DTKW_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs"

work=$(mktemp -d)
names=()
pids=()
# The fuzzers end with the script, also when it is interrupted or fails.
stop_fuzzers() {
    local pid
    for pid in "${pids[@]}"; do
        [ -n "$pid" ] && kill -- "$pid" 2>/dev/null
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap stop_fuzzers EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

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
if [ ${#names[@]} -eq 0 ]; then
    echo "no fuzz target in build-fuzz/fuzz" >&2
    exit 1
fi
echo "fuzzing ${names[*]} side by side for ${seconds}s"

status=0
for i in "${!names[@]}"; do
    name=${names[$i]}
    wait "${pids[$i]}" && failed=0 || failed=1
    pids[$i]=
    if [ $failed -ne 0 ]; then
        echo "fuzz target $name failed:"
        tail -n 60 "$work/$name.log"
        rm -rf "build-fuzz/artifacts-$name"
        cp -r "$work/artifacts-$name" "build-fuzz/artifacts-$name" || true
        status=1
    fi
    grep -E '^stat::number_of_executed_units' "$work/$name.log" | sed "s/^/  $name /" || true
done
exit $status
