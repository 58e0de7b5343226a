#!/usr/bin/env bash
# Installs what is missing, builds (incrementally, in the same folders each time), and
# then runs the program or its tests.
#   scripts/tkw.sh run [ARGS]  build and start TKW-Windows-Benchmark with ARGS
#   scripts/tkw.sh test        build and run the test suite, the suite under the
#                              sanitizers, and the fuzz targets side by side
# TKW_JOBS sets the number of parallel build jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${TKW_JOBS:-$(nproc)}

run_packages=(cmake ninja-build g++ qt6-base-dev qt6-multimedia-dev qt6-qpa-plugins
              libgl1-mesa-dev fonts-dejavu-core)
# The test extras: the format check, fuzzing with clang, validating the installed
# desktop data, and rendering the man page.
test_packages=(clang-format clang libclang-rt-14-dev appstream desktop-file-utils
               shared-mime-info groff-base man-db)

install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "Missing packages. Run as root, then run this script again:" >&2
            echo "  apt-get install -y ${missing[*]}" >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

# The window needs a display; scripted runs, comparisons and the texts do not.
needs_display() {
    local a
    for a in "$@"; do
        case "$a" in
        --run|--run=*|--compare|-h|--help|-v|--version) return 1 ;;
        esac
    done
    return 0
}

case "${1:-}" in
run)
    if needs_display "${@:2}" && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] &&
        [ -z "${QT_QPA_PLATFORM:-}" ]; then
        echo "tkwbench: no display; use --run for a scripted run" >&2
        exit 1
    fi
    install_missing "${run_packages[@]}"
    build build
    exec build/program/tkwbench "${@:2}"
    ;;
test)
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    find src tests perf fuzz -name '*.cpp' -o -name '*.h' | sort |
        xargs clang-format --dry-run --Werror
    build build-test
    (cd build-test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")
    # The same suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
    build build-sanitize -DTKW_SANITIZE=ON
    (cd build-sanitize &&
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        LSAN_OPTIONS=suppressions="$PWD/../tests/lsan.supp" \
        QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")
    TKW_JOBS=$jobs scripts/fuzz.sh "${TKW_FUZZ_SECONDS:-60}"
    ;;
*)
    echo "usage: $0 run [ARGS] | test" >&2
    exit 2
    ;;
esac
