#!/bin/sh
# Runs a Windows program of the Windows build under Wine, as the tests' emulator:
#   tools/wine-run.sh <program.exe> [arguments...]
# The Wine prefix, the DLL search path and the time limit come from WINEPREFIX, WINEPATH and
# RAZ_WINE_TIMEOUT (seconds, default 600), which tools/cross-windows.sh sets. A program that does
# not end in time is killed: Wine waiting on a dialog nobody sees must not hang the run.
# Qt Test writes its results to the debugger channel under Wine, so a test program's results go to
# a file, which is printed when it ends. A POSIX shell: the tests set locales that need not exist
# here, which bash would warn about on standard error.
if [ -z "${WINEPREFIX:-}" ]; then
    echo "wine-run.sh: WINEPREFIX is not set (tools/cross-windows.sh sets up the Wine prefix)" >&2
    exit 125
fi
if [ $# -lt 1 ]; then
    echo "usage: tools/wine-run.sh <program.exe> [arguments...]" >&2
    exit 125
fi
program=$1
shift
limit=${RAZ_WINE_TIMEOUT:-600}
WINEDEBUG=${WINEDEBUG:--all}
export WINEDEBUG

status=0
case $(basename "$program") in
    tst_*.exe)
        results=$(mktemp --suffix=.txt)
        timeout -k 10 "$limit" wine "$program" "$@" -o "$results,txt" || status=$?
        cat "$results"
        rm -f "$results"
        ;;
    *)
        timeout -k 10 "$limit" wine "$program" "$@" || status=$?
        ;;
esac
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "wine-run.sh: $(basename "$program") did not end within $limit s under Wine" >&2
fi
exit "$status"
