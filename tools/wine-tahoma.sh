#!/usr/bin/env bash
# Puts Tahoma, regular and bold, into a Wine prefix's Fonts folder and the system's list of fonts,
# where every Windows has it: a fresh prefix has none, and Wine does not look at the copies that
# Debian's fonts-wine installs.
#   tools/wine-tahoma.sh <wine prefix>
set -euo pipefail
prefix=${1:?usage: tools/wine-tahoma.sh <wine prefix>}
source_dir=/usr/share/wine/fonts
fonts="$prefix/drive_c/windows/Fonts"
[[ -d $prefix/drive_c/windows ]] || {
    echo "wine-tahoma.sh: $prefix is no Wine prefix" >&2
    exit 1
}
mkdir -p "$fonts"
for entry in 'tahoma.ttf|Tahoma (TrueType)' 'tahomabd.ttf|Tahoma Bold (TrueType)'; do
    file=${entry%%|*}
    name=${entry#*|}
    [[ -e $source_dir/$file ]] || {
        echo "wine-tahoma.sh: $source_dir/$file is missing (package fonts-wine)" >&2
        exit 1
    }
    cp "$source_dir/$file" "$fonts/$file"
    WINEPREFIX=$prefix timeout 120 wine reg add \
        'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' /v "$name" /d "$file" /f \
        >/dev/null 2>&1 || {
        echo "wine-tahoma.sh: wine reg add failed or did not end" >&2
        exit 1
    }
done
