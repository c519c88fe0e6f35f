#!/usr/bin/env bash
# Runs a program on an X server of its own (Xvfb, 1280x1024, 24 bits), then stops the server; the
# program's exit status is returned. Any number can run at once: each server takes a free display.
#   tools/cu-xvfb.sh program [arguments...]
set -euo pipefail

if [ $# -eq 0 ]; then
    echo "Utilizare: tools/cu-xvfb.sh program [argumente...]" >&2
    exit 2
fi

# shellcheck source=tools/xvfb-lib.sh
source "$(dirname "$0")/xvfb-lib.sh"
pid_x=""
opreste_x() {
    if [ -n "$pid_x" ]; then kill "$pid_x" 2>/dev/null || true; wait "$pid_x" 2>/dev/null || true; fi
}
trap opreste_x EXIT
porneste_xvfb cu-xvfb.sh 1280x1024x24

DISPLAY=":$ecran" "$@"
