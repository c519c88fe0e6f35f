#!/usr/bin/env bash
# Runs a program under the openbox window manager on the X display already set in DISPLAY
# (tools/cu-xvfb.sh or xvfb-run gives one): starts openbox, waits until it manages the screen, runs the program,
# then stops openbox again. The program's exit status is returned.
#   tools/cu-openbox.sh program [arguments...]
set -euo pipefail

if [ $# -eq 0 ] || [ -z "${DISPLAY:-}" ]; then
    echo "Utilizare: DISPLAY=:N tools/cu-openbox.sh program [argumente...]" >&2
    exit 2
fi

config=$(mktemp -d)
pid_wm=""
curata() {
    if [ -n "$pid_wm" ]; then kill "$pid_wm" 2>/dev/null || true; wait "$pid_wm" 2>/dev/null || true; fi
    rm -rf "$config"
}
trap curata EXIT

# Its own configuration folder: nothing of the user's openbox settings or autostart is used.
XDG_CONFIG_HOME="$config" openbox --sm-disable >"$config/openbox.log" 2>&1 &
pid_wm=$!
# A loaded machine (tests side by side) may take a while to start it; 30 s at most.
for _ in $(seq 300); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
        break
    fi
    if ! kill -0 "$pid_wm" 2>/dev/null; then break; fi
    sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
    echo "cu-openbox.sh: openbox did not start on $DISPLAY; what it said:" >&2
    cat "$config/openbox.log" >&2
    exit 1
fi

VELMORA_MANAGER_FERESTRE=openbox "$@"
