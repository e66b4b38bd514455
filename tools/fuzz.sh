#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer into
# build-fuzz/ and runs each for the given number of seconds (default 30). The committed corpus in
# fuzz/corpus/ seeds each run; what a run adds stays in build-fuzz/, and a crashing input is
# written to build-fuzz/artifacts/.
#   tools/fuzz.sh [seconds] [auto|native|software]   the extended type (RAZ_EXTENDED, default auto)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
extended=${2:-auto}
build="$root/build-fuzz"
"$root/tools/ensure-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DRAZ_FUZZ=ON -DRAZ_WERROR=ON -DBUILD_TESTING=OFF -DRAZ_BUILD_BENCH=OFF \
    -DRAZ_EXTENDED="$extended" >/dev/null
cmake --build "$build" --target fuzz_readnumber fuzz_calculate -j2
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
for target in fuzz_readnumber fuzz_calculate; do
    corpus="$build/corpus/$target"
    artifacts="$build/artifacts/$target"
    mkdir -p "$corpus" "$artifacts"
    echo "== $target, ${seconds}s"
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" \
        "$corpus" "$root/fuzz/corpus/$target" >"$build/$target.log" 2>&1 || {
        tail -n 60 "$build/$target.log"
        echo "$target failed; the input is in $artifacts/" >&2
        exit 1
    }
    grep -E "^stat::number_of_executed_units|^Done" "$build/$target.log"
done
