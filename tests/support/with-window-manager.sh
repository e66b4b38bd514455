#!/usr/bin/env bash
# Runs a command under a real window manager (IceWM, with its taskbar) on the X display that
# xvfb-run provides: starts the manager with no user configuration, waits until it manages the
# screen and its taskbar has taken its strip off the work area, runs the command, stops the
# manager. The command's exit status is the script's.
set -euo pipefail
answers=0
for _ in $(seq 200); do
    xwininfo -root >/dev/null 2>&1 && answers=1 && break
    sleep 0.05
done
if ((!answers)); then
    echo "with-window-manager: the X server on $DISPLAY does not answer" >&2
    exit 1
fi
config=$(mktemp -d)
ICEWM_PRIVCFG=$config icewm >"$config/log" 2>&1 &
wm=$!
cleanup() {
    kill "$wm" 2>/dev/null || true
    wait "$wm" 2>/dev/null || true
    rm -rf "$config"
}
trap cleanup EXIT

screen_height=$(xwininfo -root | awk '/Height:/ { print $2 }')
ready=0
for _ in $(seq 200); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
        workarea=$(xprop -root _NET_WORKAREA 2>/dev/null | grep -o '= .*') &&
        height=$(echo "$workarea" | tr -d '=,' | awk '{ print $4 }') &&
        [[ -n "$height" && "$height" -lt "$screen_height" ]]; then
        ready=1
        break
    fi
    sleep 0.05
done
if ((!ready)); then
    echo "with-window-manager: IceWM did not take over the screen" >&2
    cat "$config/log" >&2
    exit 1
fi
"$@"
