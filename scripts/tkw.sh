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

# One clang for the format check and the fuzzers: clang-format's output differs between
# versions, and the fuzzers need the runtime of the compiler that builds them.
export TKW_CLANG_VERSION=${TKW_CLANG_VERSION:-14}
v=$TKW_CLANG_VERSION

# qt6-wayland: Qt's platform for Wayland sessions (GNOME and KDE start them by default).
# libqt6sql6-sqlite: the run history's database driver; qt6-charts-dev: its trend chart;
# libqt6sql6-psql: the driver of a lab's history shared on a PostgreSQL server.
run_packages=(cmake ninja-build g++ qt6-base-dev qt6-multimedia-dev qt6-svg-dev qt6-qpa-plugins
              qt6-wayland libgl-dev fonts-dejavu-core libqt6sql6-sqlite qt6-charts-dev
              libqt6sql6-psql)
# The test extras: the format check, fuzzing with clang, validating the installed
# desktop data, rendering the man page, and Wayland compositors for the Wayland tests
# (weston with an X server and xdotool to type a key into it, sway with XWayland and
# wtype to type through its seat), xmllint for the exported HTML, a
# bus of its own for the launcher entry's signal, a desktop theme whose fonts the
# program keeps out of its windows, and a PostgreSQL server the shared history's tests
# start of their own.
test_packages=("clang-format-$v" "clang-$v" "libclang-rt-$v-dev" appstream desktop-file-utils
               shared-mime-info groff-base man-db weston xvfb xdotool libxml2-utils dbus-daemon
               sway wtype xwayland qt6ct postgresql-15)

install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        # sudo that refuses (not in sudoers, no password to give) is as good as none; a
        # password prompt goes to the terminal, the refusal is not shown.
        if ! command -v sudo >/dev/null 2>&1 ||
            ! { sudo -n true 2>/dev/null || { [ -t 0 ] && sudo -v 2>/dev/null; }; }; then
            root_line "${missing[@]}"
        fi
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    if ! "${sudo[@]}" apt-get update -qq ||
        ! DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"; then
        root_line "${missing[@]}"
    fi
}

root_line() {
    echo "Missing packages. Run as root, then run this script again:" >&2
    echo "  apt-get install -y $*" >&2
    exit 1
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
        xargs "clang-format-$v" --dry-run --Werror
    build build-test -DTKW_WERROR=ON
    (cd build-test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")
    # The same suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
    build build-sanitize -DTKW_SANITIZE=ON -DTKW_WERROR=ON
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
