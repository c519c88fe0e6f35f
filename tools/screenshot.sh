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

pid_x=""
pid_program=""
curata() {
    if [ -n "$pid_program" ]; then kill "$pid_program" 2>/dev/null || true; wait "$pid_program" 2>/dev/null || true; fi
    if [ -n "$pid_x" ]; then kill "$pid_x" 2>/dev/null || true; wait "$pid_x" 2>/dev/null || true; fi
}
trap curata EXIT

# Xvfb picks a free display itself and tells its number once it is ready.
# shellcheck source=tools/xvfb-lib.sh
source "$(dirname "$0")/xvfb-lib.sh"
porneste_xvfb screenshot.sh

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
