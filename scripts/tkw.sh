#!/usr/bin/env bash
# Installs what the build needs, builds, and then runs the program or its tests.
#   scripts/tkw.sh run    build and start TKW-Windows-Benchmark
#   scripts/tkw.sh test   build from scratch and run the whole test suite
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ qt6-base-dev qt6-multimedia-dev qt6-qpa-plugins
          libgl1-mesa-dev fonts-dejavu-core desktop-file-utils appstream
          clang libclang-rt-14-dev)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir" -j "$(nproc)"
}

case "${1:-}" in
run)
    install_missing
    build build
    exec build/program/tkwbench "${@:2}"
    ;;
test)
    install_missing
    rm -rf build-test build-sanitize
    build build-test
    (cd build-test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)")
    # The same suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
    build build-sanitize -DTKW_SANITIZE=ON
    (cd build-sanitize &&
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        LSAN_OPTIONS=suppressions="$PWD/../tests/lsan.supp" \
        QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)")
    scripts/fuzz.sh "${TKW_FUZZ_SECONDS:-60}"
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
