# shellcheck shell=bash
# Sourced by the scripts that need a virtual screen. Starts Xvfb on a display it picks itself
# and sets `ecran` to its number and `pid_x` to its process; the caller stops it on exit.
#   porneste_xvfb <name of the calling script> [WIDTHxHEIGHTxDEPTH, 1024x768x24 by default]
# The server picks a free display number itself (-displayfd), so that any number of them can start
# at once without racing for one.
porneste_xvfb() {
    local fifo_ecran
    fifo_ecran=$(mktemp -u)
    mkfifo "$fifo_ecran"
    Xvfb -displayfd 3 -screen 0 "${2:-1024x768x24}" -nolisten tcp 3>"$fifo_ecran" >/dev/null 2>&1 &
    # shellcheck disable=SC2034 # read by the scripts that source this file
    pid_x=$!
    ecran=""
    read -r -t 10 ecran <"$fifo_ecran" || true
    rm -f "$fifo_ecran"
    if [ -z "$ecran" ]; then
        echo "$1: Xvfb did not start" >&2
        exit 1
    fi
}
