#!/bin/bash
# Makes the sheets of this folder: a few of the program's own sheets, written by the real writer
# (test_citire_fisa and test_import_fise write them with VELMORA_SCRIE_FISE), each opened and saved
# again once by LibreOffice Writer as RTF. test_citire_fisa reads both and wants the same from each;
# test_import_fise imports the copy saved again (import/) and wants the evaluation it wrote. So the
# test command needs no word processor; run this again only to add a case.
#   tests/data/libreoffice/fa-fisele.sh [build folder]     (build-tests by default)
set -euo pipefail
cd "$(dirname "$0")/../../.."
build=${1:-build-tests}
aici=tests/data/libreoffice
lucru=$(mktemp -d)
trap 'rm -rf "$lucru"' EXIT
mkdir "$lucru/fise" "$lucru/rescrise"
VELMORA_SCRIE_FISE="$lucru/fise" QT_QPA_PLATFORM=offscreen LC_ALL=ro_RO.UTF-8 \
    "$build/tests/test_citire_fisa" fisaProgramului >/dev/null
for caz in o_sectiune_o_intrebare diacritice texte_goale randuri_si_tab texte_care_seamana_cu_marcaje \
    intrebare_fara_variante 0_la_suta; do
    cp "$lucru/fise/$caz.rtf" "$aici/$caz.rtf"
    # A profile of its own: the user's LibreOffice settings never change what it writes.
    soffice -env:UserInstallation="file://$lucru/profil" --headless --convert-to rtf \
        --outdir "$lucru/rescrise" "$aici/$caz.rtf" >/dev/null 2>&1
    cp "$lucru/rescrise/$caz.rtf" "$aici/$caz.libreoffice.rtf"
done
# The import's own cases, of questionnaires a resc.dat can hold: imported from the copy saved again.
mkdir -p "$aici/import" "$lucru/import" "$lucru/rescrise-import"
VELMORA_SCRIE_FISE="$lucru/import" QT_QPA_PLATFORM=offscreen LC_ALL=ro_RO.UTF-8 \
    "$build/tests/test_import_fise" fisaProgramului >/dev/null
for caz in o_sectiune diacritice texte_goale randuri_si_tab 100_la_suta o_treime; do
    soffice -env:UserInstallation="file://$lucru/profil" --headless --convert-to rtf \
        --outdir "$lucru/rescrise-import" "$lucru/import/$caz.rtf" >/dev/null 2>&1
    cp "$lucru/rescrise-import/$caz.rtf" "$aici/import/$caz.libreoffice.rtf"
done
ls -l "$aici" "$aici/import"
