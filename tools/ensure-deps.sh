#!/usr/bin/env bash
# Installs the Debian packages listed in debian-packages.txt, and those named as arguments, that
# are missing.
#   tools/ensure-deps.sh [package...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wanted=("$@")
while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    wanted+=("$pkg")
done <"$here/debian-packages.txt"
missing=()
for pkg in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if ((${#missing[@]})); then
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
