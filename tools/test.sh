#!/usr/bin/env bash
# Installs what the tests need, builds Velmora with its tests and benchmarks, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh --tests
# The printing tests print for real on a CUPS-PDF default printer: without it they cannot run.
if ! bash tools/printer-setup.sh; then
    echo "test.sh: tools/printer-setup.sh failed, so the printing tests cannot run; see its messages above" >&2
    exit 1
fi
cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BUILD_TESTS=ON -DVELMORA_BUILD_BENCHMARKS=ON
cmake --build build-tests -j"$(nproc)"
cd build-tests
ctest --output-on-failure
