#!/usr/bin/env bash
# Installs what the tests need, builds Velmora with its tests and benchmarks, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh --tests
if [ -x tools/printer-setup.sh ]; then tools/printer-setup.sh; fi
cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BUILD_TESTS=ON -DVELMORA_BUILD_BENCHMARKS=ON
cmake --build build-tests -j"$(nproc)"
cd build-tests
ctest --output-on-failure
