#!/usr/bin/env bash
# Installs what the tests need, builds Velmora with its tests (build-tests, g++) and runs every test;
# then runs every test again built with AddressSanitizer and UndefinedBehaviorSanitizer (clang, in
# build-sanitize), the tests of the archive's and the server's threads built with ThreadSanitizer
# (clang, in build-tsan), and each fuzzer, built in build-sanitize, for 45 seconds (tools/fuzz.sh).
# The builds make every compiler warning an error, and the tests check the formatting of the sources
# (tools/format.sh --check). Builds go through ccache and the tests run side by side, as many at
# once as the machine has cores (tools/build-lib.sh says how). Each phase's time is printed at the end.
#   tools/test.sh              all of it
#   tools/test.sh --sanitize   only the tests under the sanitizers (in build-sanitize/ and build-tsan/)
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
"" | --sanitize) ;;
*)
    echo "Utilizare: tools/test.sh [--sanitize]" >&2
    exit 2
    ;;
esac

# shellcheck source=tools/build-lib.sh
source tools/build-lib.sh

faze=()
inceput_total=$(date +%s)
raport_faze() {
    local status=$?
    echo
    echo "== Timpul fiecarei faze"
    for faza in "${faze[@]}"; do echo "   $faza"; done
    echo "   total: $(($(date +%s) - inceput_total)) s"
    if [ "$status" -ne 0 ]; then echo "   (oprit cu codul $status)"; fi
}
trap raport_faze EXIT

# faza NAME COMMAND...: runs the command and keeps its time for the report.
faza() {
    local nume=$1 inceput
    shift
    echo "== $nume"
    inceput=$(date +%s)
    "$@"
    faze+=("$(printf '%-20s %5d s' "$nume:" $(($(date +%s) - inceput)))")
}

instaleaza() {
    tools/install-deps.sh --tests
    # The printing tests print for real on a CUPS-PDF default printer: without it they cannot run.
    if ! bash tools/printer-setup.sh; then
        echo "test.sh: tools/printer-setup.sh failed, so the printing tests cannot run; see its messages above" >&2
        exit 1
    fi
}

construieste_teste() {
    configureaza_teste OFF
    cmake --build build-tests -j"$(nproc)"
}

ruleaza_teste() {
    (cd build-tests && ctest --output-on-failure -j"$(nproc)")
}

construieste_sanitize() {
    configureaza_sanitize
    cmake --build build-sanitize -j"$(nproc)"
}

# Any sanitizer report ends the test that made it, which then fails.
ruleaza_sanitize() {
    (
        cd build-sanitize
        export ASAN_OPTIONS="detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
        export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
        export LSAN_OPTIONS="suppressions=$PWD/../fuzz/lsan.supp:print_suppressions=0"
        ctest --output-on-failure -j"$(nproc)"
    )
}

construieste_tsan() {
    configureaza_tsan
    cmake --build build-tsan -j"$(nproc)" --target "${teste_tsan[@]}"
}

# Qt and the system's libraries are not built with ThreadSanitizer: what they do inside is not
# checked (ignore_noninstrumented_modules), only how our code shares its memory, through the locks
# and threads it sees taken; nothing is suppressed.
ruleaza_tsan() {
    (
        cd build-tsan
        export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1"
        ctest --output-on-failure -j"$(nproc)" -R "^($(
            IFS='|'
            echo "${teste_tsan[*]}"
        ))\$"
    )
}

faza instalare instaleaza
if [ "${1:-}" = "" ]; then
    faza "build g++" construieste_teste
    faza "teste" ruleaza_teste
fi
faza "build sanitize" construieste_sanitize
faza "teste sanitize" ruleaza_sanitize
faza "build tsan" construieste_tsan
faza "teste tsan" ruleaza_tsan
if [ "${1:-}" = "" ]; then
    faza "fuzz" tools/fuzz.sh 45
fi
if command -v ccache >/dev/null; then ccache --show-stats | grep -E "Hits|Misses" || true; fi
