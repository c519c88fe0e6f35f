#!/usr/bin/env bash
# Makes a PDF printer (CUPS-PDF) the default printer, so that the printing tests print for real.
# Safe to run again: it only does what is missing. Needs root (or sudo) for apt-get and lpadmin.
#
# CUPS-PDF writes each job as a PDF file into the PDF/ folder of the home of the user who printed
# (the folder named by "Out" in /etc/cups/cups-pdf.conf).
set -euo pipefail

QUEUE=VelmoraPDF

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

log() { echo "printer-setup: $*"; }

install_packages() {
    local missing=()
    for p in cups cups-client cups-bsd printer-driver-cups-pdf; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ "${#missing[@]}" -gt 0 ]; then
        log "installing ${missing[*]}"
        $SUDO apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    fi
}

scheduler_running() {
    lpstat -r 2>/dev/null | grep -q "is running"
}

start_scheduler() {
    if scheduler_running; then return; fi
    # CI containers have no working systemd: start the daemon ourselves there.
    if command -v systemctl >/dev/null 2>&1 && [ -d /run/systemd/system ]; then
        $SUDO systemctl start cups || true
    fi
    if ! scheduler_running; then
        log "starting cupsd"
        $SUDO mkdir -p /run/cups
        $SUDO cupsd
    fi
    for _ in $(seq 1 50); do
        if scheduler_running; then return; fi
        sleep 0.2
    done
    log "the CUPS scheduler did not start" >&2
    exit 1
}

pdf_ppd() {
    # The driver's own name for its PPD; the file name is the fallback.
    local ppd
    ppd=$(lpinfo -m 2>/dev/null | awk 'tolower($0) ~ /cups-pdf/ && /_opt\.ppd/ {print $1; exit}')
    if [ -z "$ppd" ]; then ppd=$(lpinfo -m 2>/dev/null | awk 'tolower($0) ~ /cups-pdf/ {print $1; exit}'); fi
    echo "${ppd:-lsb/usr/cups-pdf/CUPS-PDF_opt.ppd}"
}

create_queue() {
    if ! lpstat -p "$QUEUE" >/dev/null 2>&1; then
        local ppd
        ppd=$(pdf_ppd)
        log "creating the queue $QUEUE ($ppd)"
        $SUDO lpadmin -p "$QUEUE" -v cups-pdf:/ -m "$ppd" -E
    fi
    # A queue left stopped or refusing jobs by an earlier failure is put back to work.
    $SUDO cupsenable "$QUEUE" >/dev/null 2>&1 || true
    $SUDO cupsaccept "$QUEUE" >/dev/null 2>&1 || true
    if ! lpstat -d 2>/dev/null | grep -q ": $QUEUE\$"; then
        log "making $QUEUE the default printer"
        $SUDO lpadmin -d "$QUEUE"
    fi
}

install_packages
start_scheduler
create_queue
log "$(lpstat -d)"
