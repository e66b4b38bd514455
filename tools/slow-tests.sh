#!/usr/bin/env bash
# Builds what the slow test suites (RAZ_SLOW_TESTS, label "slow") run, in build-slow/, and runs
# them: the differential test on over a million generated inputs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-slow"
"$root/tools/ensure-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAZ_WERROR=ON \
    -DRAZ_SLOW_TESTS=ON -DRAZ_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target slow_tests -j2
cd "$build"
QT_QPA_PLATFORM=offscreen ctest -L slow --output-on-failure --verbose
