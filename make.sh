#!/usr/bin/env bash
# The one entry point: installs what is missing, builds, then runs or tests.
#   ./make.sh run [book]   build, then start Quillery (on the tutorial book by default)
#   ./make.sh test         build, then run every test
#   ./make.sh build        build only
#   ./make.sh asan [regex] build in build-asan with AddressSanitizer and UndefinedBehaviorSanitizer,
#                          then run every test (or those matching the regex) under them
set -euo pipefail
cd "$(dirname "$0")"
top=$(pwd)
build=${BUILD_DIR:-$top/build}

packages=(
    g++ cmake ninja-build pkg-config ccache
    qt6-base-dev libgumbo-dev libarchive-dev libxml2-dev libxml2-utils zlib1g-dev libpcre2-dev
    libhunspell-dev hunspell-en-us hunspell-ru hunspell
    googletest libgtest-dev libbenchmark-dev
    poppler-utils fonts-dejavu-core
    libreoffice-writer-nogui python3-uno convlit txt2pdbdoc
    microsocks tinyproxy xclip
    unicode-data xvfb imagemagick xdotool openbox
    qt6-webengine-dev
)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

build_all() {
    install_missing
    # Configuring again is cheap and picks up new folders and data files.
    if [ -f "$build/build.ninja" ]; then
        cmake -S "$top" -B "$build" "$@" >/dev/null
    else
        cmake -S "$top" -B "$build" -G Ninja "$@"
    fi
    cmake --build "$build" -j "${JOBS:-$(nproc)}"
}

cmd=${1:-run}
[ $# -gt 0 ] && shift
case "$cmd" in
build)
    build_all
    ;;
test)
    build_all
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
    # The bound only stops a hang: on a machine loaded to several times its cores
    # the longest tests (the word processor's) take minutes.
    ctest --test-dir "$build" -j "$(nproc)" --output-on-failure --timeout 600
    ;;
asan)
    # Debug info for readable reports, optimised so that the suite still runs in minutes.
    build=${BUILD_DIR:-$top/build-asan}
    sanitize="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
    build_all -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_C_FLAGS="$sanitize" \
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    # Leaks kept inside system libraries (each named there) are not ours to mend.
    export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$top/cmake/lsan-suppressions.txt}
    ctest --test-dir "$build" -j "${JOBS:-$(nproc)}" --output-on-failure --timeout 900 ${1:+-R "$1"}
    ;;
run)
    build_all
    quillery="$build/bin/quillery"
    [ $# -eq 0 ] && set -- "$build/bin/Self Teaching/1_MyFirstEbook.html0"
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
        # Without a display, prove that Quillery starts and opens the book, then stop it.
        echo "No display found: starting Quillery offscreen for ten seconds."
        status=0
        QT_QPA_PLATFORM=offscreen timeout 10 "$quillery" "$@" || status=$?
        if [ $status -eq 124 ]; then
            echo "Quillery started and ran for ten seconds without a display; stopped."
            exit 0
        fi
        exit $status
    fi
    exec "$quillery" "$@"
    ;;
*)
    echo "usage: ./make.sh run [book] | test | build | asan [test regex]" >&2
    exit 2
    ;;
esac
