#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test headless.
#   tools/test.sh            the default build, in build/
#   tools/test.sh software   the same with the software extended type (RAZ_EXTENDED=software),
#                            in build-software/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
extended=${1:-auto}
build="$root/build"
[[ $extended == auto ]] || build="$root/build-$extended"
"$root/tools/ensure-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAZ_WERROR=ON \
    -DRAZ_EXTENDED="$extended" >/dev/null
cmake --build "$build" -j2
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2
