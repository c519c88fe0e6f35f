#!/usr/bin/env bash
# Starts a program on a virtual screen, waits, saves a picture of the whole screen and
# stops the program again.
#   tools/screenshot.sh [seconds] [picture.png] [program [arguments...]]
# Defaults: 3 seconds, screenshot.png, build/velmora. Needs xvfb and imagemagick (import)
# or xwd and convert (tools/install-deps.sh --tests).
set -euo pipefail

secunde=${1:-3}
iesire=${2:-screenshot.png}
if [ $# -ge 2 ]; then shift 2; else shift $#; fi
if [ $# -eq 0 ]; then set -- "$(dirname "$0")/../build/velmora"; fi

# A display number that no other X server is using.
ecran=99
while [ -e "/tmp/.X${ecran}-lock" ] || [ -e "/tmp/.X11-unix/X${ecran}" ]; do ecran=$((ecran + 1)); done

pid_x=""
pid_program=""
curata() {
    if [ -n "$pid_program" ]; then kill "$pid_program" 2>/dev/null || true; wait "$pid_program" 2>/dev/null || true; fi
    if [ -n "$pid_x" ]; then kill "$pid_x" 2>/dev/null || true; wait "$pid_x" 2>/dev/null || true; fi
}
trap curata EXIT

Xvfb ":${ecran}" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pid_x=$!
for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X${ecran}" ] && break
    sleep 0.05
done
if [ ! -e "/tmp/.X11-unix/X${ecran}" ]; then
    echo "screenshot.sh: Xvfb did not start on :${ecran}" >&2
    exit 1
fi

DISPLAY=":${ecran}" QT_QPA_PLATFORM=xcb "$@" &
pid_program=$!
sleep "$secunde"
if ! kill -0 "$pid_program" 2>/dev/null; then
    echo "screenshot.sh: the program ended before the picture was taken" >&2
fi

if command -v import >/dev/null && import -version 2>/dev/null | grep -q ImageMagick; then
    import -display ":${ecran}" -window root "$iesire"
else
    xwd -display ":${ecran}" -root -silent | convert xwd:- "png:${iesire}"
fi
echo "$iesire"
