#!/usr/bin/env bash
# Checks of the installed files and of the Debian package, run by ctest:
#   verifica-pachet.sh construieste BUILD DEBDIR   builds the .deb with CPack into DEBDIR
#   verifica-pachet.sh instalare BUILD             installs into a staging folder (DESTDIR), checks it
#   verifica-pachet.sh deb DEBDIR                  inspects the .deb with dpkg-deb, runs lintian on it
#   verifica-pachet.sh radacina DEBDIR SONDA       installs the .deb into a throw-away root, starts the
#                                                  installed program in it, removes the package again
# Environment: VELMORA_VERSIUNE (the project's version), VELMORA_ARHIVA_INSTALAT (1 when
# velmora-arhiva is built), CPACK (the cpack program).
set -euo pipefail

fail() {
    echo "ESEC: $*" >&2
    exit 1
}

temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT

# Every file of the package, relative to the root, sorted.
asteptate() {
    {
        printf '%s\n' usr/bin/velmora usr/bin/velmora-resc \
            usr/share/velmora/resc.dat \
            usr/share/applications/ro.velmora.Velmora.desktop \
            usr/share/metainfo/ro.velmora.Velmora.metainfo.xml \
            usr/share/icons/hicolor/scalable/apps/ro.velmora.Velmora.svg \
            usr/share/man/man1/velmora.1.gz usr/share/man/man1/velmora-resc.1.gz \
            usr/share/doc/velmora/copyright usr/share/doc/velmora/changelog.gz
        for m in 16 32 48 64 128 256; do
            echo "usr/share/icons/hicolor/${m}x${m}/apps/ro.velmora.Velmora.png"
        done
        if [ "${VELMORA_ARHIVA_INSTALAT:-0}" = 1 ]; then
            printf '%s\n' usr/bin/velmora-arhiva usr/share/man/man1/velmora-arhiva.1.gz
        fi
    } | LC_ALL=C sort
}

compara_liste() { # what, expected file, found file
    if ! diff -u "$2" "$3" >"$temp/diff"; then
        cat "$temp/diff" >&2
        fail "$1: the files differ from the expected ones (- expected, + found)"
    fi
}

deb_unic() {
    local debs=("$1"/velmora_*.deb)
    [ "${#debs[@]}" = 1 ] && [ -f "${debs[0]}" ] || fail "expected exactly one velmora_*.deb in $1"
    echo "${debs[0]}"
}

construieste() { # BUILD DEBDIR
    rm -rf "$2"
    mkdir -p "$2"
    "${CPACK:-cpack}" -G DEB --config "$1/CPackConfig.cmake" -B "$2" >"$temp/cpack.log" 2>&1 || {
        cat "$temp/cpack.log" >&2
        fail "cpack could not build the package"
    }
    local deb
    deb=$(deb_unic "$2")
    [ "$(basename "$deb")" = "velmora_${VELMORA_VERSIUNE}_$(dpkg --print-architecture).deb" ] ||
        fail "unexpected package name $(basename "$deb")"
    echo "built $(basename "$deb")"
}

instalare() { # BUILD
    local scena="$temp/scena"
    DESTDIR="$scena" cmake --install "$1" --prefix /usr >"$temp/install.log" || fail "cmake --install failed"
    asteptate >"$temp/asteptate"
    (cd "$scena" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort) >"$temp/gasite"
    compara_liste "DESTDIR install" "$temp/asteptate" "$temp/gasite"

    local share="$scena/usr/share"
    desktop-file-validate "$share/applications/ro.velmora.Velmora.desktop" ||
        fail "desktop-file-validate rejects the menu entry"
    appstreamcli validate --no-net --explain "$share/metainfo/ro.velmora.Velmora.metainfo.xml" ||
        fail "appstreamcli rejects the AppStream data"
    for m in 16 32 48 64 128 256; do
        file -b "$share/icons/hicolor/${m}x${m}/apps/ro.velmora.Velmora.png" | grep -q "PNG image data, $m x $m," ||
            fail "the ${m}x${m} icon is not a $m px PNG"
    done
    xmllint --noout "$share/icons/hicolor/scalable/apps/ro.velmora.Velmora.svg" || fail "the SVG icon is not well-formed"
    for pagina in "$share"/man/man1/*.1.gz; do
        # groff's warnings are mistakes in the page (lintian reads them the same way).
        local avertismente
        avertismente=$(zcat "$pagina" | LC_ALL=C.UTF-8 MANWIDTH=80 groff -man -Tutf8 -ww -z 2>&1)
        [ -z "$avertismente" ] || fail "$(basename "$pagina"): $avertismente"
        zcat "$pagina" | grep -q '^\.SH "\?EXIT STATUS' || fail "$(basename "$pagina") has no EXIT STATUS section"
    done
    grep -q "version=\"$VELMORA_VERSIUNE\"" "$share/metainfo/ro.velmora.Velmora.metainfo.xml" ||
        fail "the AppStream release is not $VELMORA_VERSIUNE"
    echo "DESTDIR install: $(wc -l <"$temp/gasite") files as expected; desktop entry, AppStream data, icons and manual pages valid"
}

camp() { # DEB FIELD
    dpkg-deb --field "$1" "$2"
}

deb() { # DEBDIR
    local deb
    deb=$(deb_unic "$1")
    dpkg-deb --info "$deb"
    [ "$(camp "$deb" Package)" = velmora ] || fail "Package is not velmora"
    [ "$(camp "$deb" Version)" = "$VELMORA_VERSIUNE" ] || fail "Version is not $VELMORA_VERSIUNE"
    [ "$(camp "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "wrong Architecture"
    [ "$(camp "$deb" Section)" = misc ] || fail "Section is not misc"
    [ "$(camp "$deb" Priority)" = optional ] || fail "Priority is not optional"
    camp "$deb" Maintainer | grep -Eq '^[^<>]+ <[^<>@ ]+@[^<> ]+>$' || fail "Maintainer is not 'name <address>'"
    [ "$(camp "$deb" Description | wc -l)" -gt 3 ] || fail "no long description"
    local depinde
    depinde=$(camp "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
    # From the binaries (dpkg-shlibdeps) and what Qt loads at run time.
    for p in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 \
        libqt6sql6-sqlite fonts-liberation2 cups-client; do
        grep -qx "$p" <<<"$depinde" || fail "Depends lacks $p: $(camp "$deb" Depends)"
    done

    asteptate >"$temp/asteptate"
    dpkg-deb --contents "$deb" >"$temp/continut"
    grep -v '^d' "$temp/continut" | awk '{ print $6 }' | sed 's|^\./||' | LC_ALL=C sort >"$temp/gasite"
    compara_liste "the package's contents" "$temp/asteptate" "$temp/gasite"
    awk '$2 != "root/root" { bad = 1; print } END { exit bad }' "$temp/continut" ||
        fail "files not owned by root"
    grep -v '^d' "$temp/continut" | grep ' \./usr/bin/' | awk '$1 != "-rwxr-xr-x" { bad = 1; print } END { exit bad }' ||
        fail "programs without 0755"
    grep -v ' \./usr/bin/' "$temp/continut" | grep -v '^d' | awk '$1 != "-rw-r--r--" { bad = 1; print } END { exit bad }' ||
        fail "data files without 0644"

    # Errors fail the test; the warnings are listed and left on purpose (see the README).
    lintian --fail-on error --display-level '>=warning' --tag-display-limit 0 "$deb" 2>&1 | tee "$temp/lintian" ||
        fail "lintian reports errors"
    echo "lintian: $(grep -c '^E: ' "$temp/lintian" || true) errors, $(grep -c '^W: ' "$temp/lintian" || true) warnings"
}

# Runs the installed program and its tool where they were installed: /usr/bin and /usr/share
# as the package put them there. SONDA: the folder that holds generic/ with the start probe.
porneste_instalat() { # BIN SHARE SONDA
    local bin="$1" share="$2" sonda="$3"
    [ -x "$bin/velmora" ] && [ -x "$bin/velmora-resc" ] || fail "the programs are not in $bin"
    "$bin/velmora-resc" check "$share/velmora/resc.dat" || fail "velmora-resc check fails on the installed resc.dat"
    "$bin/velmora-resc" decode "$share/velmora/resc.dat" | sed -n 's/^ *"title": "\(.*\)",*$/sectiune: \1/p' \
        >"$temp/titluri"
    [ -s "$temp/titluri" ] || fail "no section titles in the installed resc.dat"

    local acasa="$temp/acasa"
    mkdir -p "$acasa/.config" "$acasa/.local/share" "$acasa/run"
    chmod 700 "$acasa/run"
    local rc=0
    env HOME="$acasa" XDG_CONFIG_HOME="$acasa/.config" XDG_DATA_HOME="$acasa/.local/share" \
        XDG_RUNTIME_DIR="$acasa/run" QT_QPA_PLATFORM=offscreen \
        QT_PLUGIN_PATH="$sonda" QT_QPA_GENERIC_PLUGINS=velmorasonda \
        timeout 90 "$bin/velmora" >"$temp/iesire" 2>"$temp/erori" || rc=$?
    cat "$temp/iesire"
    if [ "$rc" != 0 ] || ! grep -qx 'vizibila: frmDate' "$temp/iesire"; then
        cat "$temp/erori" >&2
        fail "the installed program did not start to the data form (status $rc)"
    fi
    grep '^sectiune: ' "$temp/iesire" >"$temp/sectiuni" || true
    compara_liste "the main window's sections" "$temp/titluri" "$temp/sectiuni"
    ! grep -i 'eroare' "$temp/erori" || fail "the program reported an error"
}

# Inside a private mount namespace whose /usr shows the throw-away root's files over the
# machine's own: the program runs as /usr/bin/velmora and finds /usr/share/velmora/resc.dat
# as on a machine where the package is installed, while the machine stays untouched.
in_radacina() { # ROOT SONDA
    mount -t overlay overlay -o "lowerdir=$1/usr:/usr" /usr || exit 77
    unset XDG_DATA_DIRS
    # A copy installed by hand under /usr/local would be found first.
    if [ -e /usr/local/share/velmora/resc.dat ]; then export XDG_DATA_DIRS=/usr/share; fi
    porneste_instalat /usr/bin /usr/share "$2"
}

radacina() { # DEBDIR SONDA
    local deb root="$temp/radacina"
    deb=$(deb_unic "$1")
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
    touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
    local dpkg=(dpkg --root="$root" --log=/dev/null)
    [ "$(id -u)" = 0 ] || dpkg+=(--force-not-root)
    # The throw-away root has none of the libraries: the machine's own are used to run.
    "${dpkg[@]}" --force-depends -i "$deb" >"$temp/dpkg.log" 2>&1 || {
        cat "$temp/dpkg.log" >&2
        fail "dpkg could not install the package into $root"
    }
    "${dpkg[@]}" -s velmora | grep -qx 'Status: install ok installed' || fail "dpkg does not list velmora as installed"
    asteptate >"$temp/asteptate"
    (cd "$root" && find usr \( -type f -o -type l \) | LC_ALL=C sort) >"$temp/gasite"
    compara_liste "the installed files" "$temp/asteptate" "$temp/gasite"

    local rc=77
    if command -v unshare >/dev/null; then
        rc=0
        if [ "$(id -u)" = 0 ]; then
            unshare --mount --propagation private "$0" _in_radacina "$root" "$2" || rc=$?
        else
            unshare --user --map-root-user --mount "$0" _in_radacina "$root" "$2" || rc=$?
        fi
    fi
    if [ "$rc" = 77 ]; then
        echo "NOTE: no private mount namespace here; the installed program runs from $root/usr" \
            "and finds resc.dat through XDG_DATA_DIRS=$root/usr/share"
        XDG_DATA_DIRS="$root/usr/share" porneste_instalat "$root/usr/bin" "$root/usr/share" "$2"
    elif [ "$rc" != 0 ]; then
        fail "the installed program failed in the throw-away root"
    fi

    "${dpkg[@]}" --purge velmora >/dev/null || fail "dpkg could not remove the package"
    ! "${dpkg[@]}" -s velmora 2>/dev/null | grep -q '^Status: install' || fail "velmora still listed after removal"
    local ramase
    ramase=$(cd "$root" && find usr \( -type f -o -type l \) 2>/dev/null || true)
    [ -z "$ramase" ] || fail "files left after removal: $ramase"
    echo "installed into $root, started to the data form, removed without leftovers"
}

case "${1:-}" in
construieste) construieste "$2" "$3" ;;
instalare) instalare "$2" ;;
deb) deb "$2" ;;
radacina) radacina "$2" "$3" ;;
_in_radacina) in_radacina "$2" "$3" ;;
*)
    echo "usage: $0 construieste|instalare|deb|radacina ..." >&2
    exit 2
    ;;
esac
