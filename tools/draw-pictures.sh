#!/usr/bin/env bash
# Installs what is missing, builds the picture generator (picgen) and redraws every picture,
# glyph, the logo and the icon into res/. Commit the files it changes.
#   tools/draw-pictures.sh [build folder]   (default: build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
"$root/tools/ensure-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target picgen -j2
"$build/res/generator/picgen" "$root/res"
git -C "$root" status --short -- res
