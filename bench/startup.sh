#!/usr/bin/env bash
# Start-up of the program on a virtual screen: the time from starting the process to the
# first window (the splash) being painted, and the peak resident memory once the start-up
# is over (splash handed over, questionnaire read, main window loaded).
#   bench/startup.sh [runs] [program]         defaults: 5 runs, build/velmora
# Targets: splash on screen in under 150 ms, peak RSS under 80 MB.
# Needs xvfb; x11-utils (xwininfo) only for programs that print no start-up trace.
set -euo pipefail

runs=${1:-5}
program=${2:-"$(dirname "$0")/../build/velmora"}
program=$(readlink -f "$program")
asteptare_rss=4 # seconds: the splash hands over after 2 s

dosar=$(mktemp -d)
pid_x=""
pid=""
curata() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
    if [ -n "$pid_x" ]; then kill "$pid_x" 2>/dev/null || true; wait "$pid_x" 2>/dev/null || true; fi
    rm -rf "$dosar"
}
trap curata EXIT

# Xvfb picks a free display itself and tells its number once it is ready.
# shellcheck source=tools/xvfb-lib.sh
source "$(dirname "$0")/../tools/xvfb-lib.sh"
porneste_xvfb startup.sh
export DISPLAY=":${ecran}" QT_QPA_PLATFORM=xcb VELMORA_TRACE_START=1
# The program's own folder and config stay out of the user's way.
export HOME="$dosar" XDG_CONFIG_HOME="$dosar/.config" XDG_RUNTIME_DIR="$dosar/run"
mkdir -p "$dosar/.config" "$dosar/run" && chmod 700 "$dosar/run"

ms() { date +%s%3N; }

timpi=()
rss=()
for i in $(seq "$runs"); do
    jurnal="$dosar/stderr.$i"
    inceput=$(ms)
    (cd "$dosar" && exec "$program") 2>"$jurnal" &
    pid=$!
    afisat=""
    while [ $(($(ms) - inceput)) -lt 10000 ] && kill -0 "$pid" 2>/dev/null; do
        linie=$(grep -m1 '^VELMORA_TRACE_START shown ' "$jurnal" || true)
        if [ -n "$linie" ]; then
            afisat=${linie##* }
            break
        fi
        # A program without the trace: the first mapped window of the display.
        if xwininfo -root -children 2>/dev/null | grep -qE '[0-9]+x[0-9]+\+' &&
            xwininfo -root -tree 2>/dev/null | grep -iq velmora; then
            afisat=$(ms)
            break
        fi
        sleep 0.005
    done
    if [ -z "$afisat" ]; then
        echo "run $i: no window seen" >&2
        sed 's/^/    /' "$jurnal" >&2
    else
        timpi+=($((afisat - inceput)))
    fi
    sleep "$asteptare_rss"
    if [ -r "/proc/$pid/status" ]; then
        rss+=("$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")")
    else
        echo "run $i: the program ended before ${asteptare_rss} s" >&2
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
done

rezumat() { # label unit values...
    local eticheta=$1 unitate=$2
    shift 2
    if [ $# -eq 0 ]; then
        echo "$eticheta: no data"
        return
    fi
    printf '%s\n' "$@" | sort -n | awk -v e="$eticheta" -v u="$unitate" '
        { v[NR] = $1 } END { printf "%s: median %s %s, min %s, max %s (%d runs)\n", e, v[int((NR + 1) / 2)], u, v[1], v[NR], NR }'
}
rezumat "splash shown after" ms "${timpi[@]}"
rezumat "peak RSS after start-up" kB "${rss[@]}"
