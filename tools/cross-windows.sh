#!/usr/bin/env bash
# Cross-builds the program for 64-bit Windows with mingw-w64 and tests it under Wine.
#   tools/cross-windows.sh        everything: Qt (once), the program, its tests, the packages
#   tools/cross-windows.sh qt     only Qt for mingw, into the cache
# Qt for mingw is built from Debian's own source of the Qt the Linux build uses, with the modules
# and plugins the program and its tests need, once per Qt version, compiler, configure line and
# patch, into ${XDG_CACHE_HOME:-$HOME/.cache}/razoriredorar/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
what=${1:-all}
mingw=x86_64-w64-mingw32
toolchain="$root/cmake/toolchain-$mingw.cmake"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/razoriredorar"

# Runs one phase and says how long it took.
phase() {
    local name=$1
    shift
    local started=$SECONDS
    echo "== $name"
    "$@"
    echo "== $name: $((SECONDS - started)) s"
}

fail() {
    echo "cross-windows.sh: $*" >&2
    exit 1
}

install_missing() {
    "$root/tools/ensure-deps.sh"
    local packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
        wine wine64 nsis ninja-build dpkg-dev xz-utils zip unzip)
    local missing=()
    for pkg in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$pkg")
    done
    if ((${#missing[@]})); then
        local sudo=""
        [[ $(id -u) -eq 0 ]] || sudo=sudo
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
            "${missing[@]}"
    fi
}

# What Qt is built with. Every module and feature the program does not use is left out: the
# build is the longest step of the whole run.
qt_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev 2>/dev/null || echo unknown)
qt_configure=(-xplatform win32-g++ -qt-host-path /usr -release -shared -nomake examples
    -nomake tests -no-opengl -no-dbus -no-feature-vulkan -no-feature-sql -no-feature-network
    -no-feature-xml -no-feature-concurrent -no-feature-printsupport -no-feature-tabletevent
    -qt-zlib -qt-pcre -qt-libpng -no-feature-jpeg -qt-harfbuzz -qt-doubleconversion -qt-freetype
    -no-feature-direct2d)
qt_patch="$root/packaging/windows/qt-directwrite.patch"

qt_prefix() {
    local key
    key=$({
        echo "$qt_version"
        $mingw-g++-posix --version | head -1
        printf '%s\n' "${qt_configure[@]}"
        cat "$qt_patch" "$toolchain"
    } | sha256sum | cut -c1-12)
    echo "$cache/qt-${qt_version//[^A-Za-z0-9.]/_}-mingw-$key"
}

# Debian's source package of the installed Qt, through a private sources list whose deb-src
# entries are the system's own deb entries: the system's apt configuration stays untouched.
fetch_qt_source() {
    local work=$1
    mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/parts"
    local system_sources
    for system_sources in /etc/apt/sources.list.d/*.sources; do
        [[ -e $system_sources ]] || continue
        sed 's/^Types:.*\bdeb\b.*$/Types: deb-src/' "$system_sources" \
            >"$work/apt/parts/$(basename "$system_sources")"
    done
    if [[ -e /etc/apt/sources.list ]]; then
        sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list >"$work/apt/parts/system.list"
    fi
    local apt_options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/apt/parts"
        -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache"
        -o APT::Sandbox::User=root)
    apt-get "${apt_options[@]}" update -qq || fail "cannot read the source package lists"
    (cd "$work" && apt-get "${apt_options[@]}" source --download-only -qq "qt6-base=$qt_version") ||
        fail "cannot download the source of qt6-base $qt_version"
    dpkg-source -x --no-check "$work"/qt6-base_*.dsc "$work/src" >/dev/null
    patch -d "$work/src" -p1 <"$qt_patch" >/dev/null || fail "Qt's source does not take $qt_patch"
}

build_qt() {
    local prefix
    prefix=$(qt_prefix)
    if [[ -e $prefix/.complete ]]; then
        echo "Qt for mingw: $prefix (cached)"
        return
    fi
    local work="$cache/work"
    rm -rf "$work" "$prefix"
    mkdir -p "$work"
    fetch_qt_source "$work"
    mkdir -p "$work/build"
    (cd "$work/build" && "$work/src/configure" -prefix "$prefix" "${qt_configure[@]}" -- -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >"$work/configure.log" 2>&1) ||
        { tail -40 "$work/configure.log"; fail "Qt's configure failed (log: $work/configure.log)"; }
    cmake --build "$work/build" --parallel 2 >"$work/build.log" 2>&1 ||
        { tail -40 "$work/build.log"; fail "building Qt failed (log: $work/build.log)"; }
    cmake --install "$work/build" >/dev/null
    touch "$prefix/.complete"
    rm -rf "$work"
    echo "Qt for mingw: $prefix"
}

phase "packages" install_missing
phase "Qt for mingw" build_qt
[[ $what == qt ]] && exit 0
