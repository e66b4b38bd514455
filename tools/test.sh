#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/ensure-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAZ_WERROR=ON >/dev/null
cmake --build "$root/build" -j2
cd "$root/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2
