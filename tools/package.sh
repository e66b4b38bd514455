#!/usr/bin/env bash
# Makes the Debian package from a finished build (default: build/, as tools/test.sh leaves it)
# and checks it with lintian: any error fails; each warning that stays is explained by an
# override shipped in the package.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
"$root/tools/ensure-deps.sh"
cmake --build "$build" -j2
rm -f "$build"/razoriredorar_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/razoriredorar_*.deb)
echo "$deb"
lintian --fail-on error,warning --display-info "$deb"
