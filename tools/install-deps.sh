#!/usr/bin/env bash
# Installs the Debian 12 packages Velmora needs to build, run and be tested.
#   tools/install-deps.sh          the program
#   tools/install-deps.sh --tests  also what the tests use (a virtual screen, a PDF printer...)
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

packages=(cmake g++ make pkg-config qt6-base-dev libqt6sql6-sqlite libsqlite3-dev libpq-dev libgl-dev fonts-liberation2 libbenchmark-dev)
# Qt's own texts in Romanian are compiled by Qt's lrelease.
packages+=(qt6-l10n-tools)
# Building the Debian package: dpkg-shlibdeps and file.
packages+=(dpkg-dev file)
if [ "${1:-}" = "--tests" ]; then
    packages+=(xvfb xauth x11-utils libxtst6 openbox imagemagick cups cups-client cups-bsd printer-driver-cups-pdf cups-ipp-utils poppler-utils locales)
    # Checking the Debian package and its menu entry.
    packages+=(lintian desktop-file-utils appstream)
    # Checking the shell scripts, the layering and the formatting of the sources.
    packages+=(shellcheck python3 clang-format)
    # The fuzzers: clang with libFuzzer and the sanitizers' runtimes.
    packages+=(clang libclang-rt-14-dev)
    # The test command's compiler cache and linker (tools/build-lib.sh).
    packages+=(ccache mold)
    # The shared archive's tests run a PostgreSQL 15 server of their own.
    packages+=(postgresql openssl)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "${1:-}" = "--tests" ]; then
    # The tests run in the evaluators' locale.
    if ! locale -a 2>/dev/null | grep -qi '^ro_RO.utf8$'; then
        $SUDO sed -i 's/^# *ro_RO.UTF-8 UTF-8/ro_RO.UTF-8 UTF-8/' /etc/locale.gen
        grep -q '^ro_RO.UTF-8 UTF-8' /etc/locale.gen || echo 'ro_RO.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
        $SUDO locale-gen >/dev/null
    fi
fi
