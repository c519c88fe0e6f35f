#!/usr/bin/env bash
# Installs what the tests need, builds Velmora with its tests and benchmarks, and runs every test;
# then runs every test again built with AddressSanitizer and UndefinedBehaviorSanitizer, and each
# fuzzer for 45 seconds (tools/fuzz.sh). Both builds make every compiler warning an error, and the
# tests check the formatting of the sources (tools/format.sh --check).
#   tools/test.sh              all of it
#   tools/test.sh --sanitize   only the tests under the sanitizers (in build-sanitize/)
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
"" | --sanitize) ;;
*)
    echo "Utilizare: tools/test.sh [--sanitize]" >&2
    exit 2
    ;;
esac

tools/install-deps.sh --tests
# The printing tests print for real on a CUPS-PDF default printer: without it they cannot run.
if ! bash tools/printer-setup.sh; then
    echo "test.sh: tools/printer-setup.sh failed, so the printing tests cannot run; see its messages above" >&2
    exit 1
fi

if [ "${1:-}" = "" ]; then
    cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BUILD_TESTS=ON -DVELMORA_BUILD_BENCHMARKS=ON \
        -DVELMORA_WERROR=ON
    cmake --build build-tests -j"$(nproc)"
    (cd build-tests && ctest --output-on-failure)
fi

# Any sanitizer report ends the test that made it, which then fails.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE=ON -DVELMORA_BUILD_TESTS=ON \
    -DVELMORA_BUILD_BENCHMARKS=OFF -DVELMORA_WERROR=ON
cmake --build build-sanitize -j"$(nproc)"
(
    cd build-sanitize
    export ASAN_OPTIONS="detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export LSAN_OPTIONS="suppressions=$PWD/../fuzz/lsan.supp:print_suppressions=0"
    ctest --output-on-failure
)

if [ "${1:-}" = "" ]; then
    tools/fuzz.sh 45
fi
