#!/usr/bin/env bash
# Installs what Velmora needs, builds it and starts it with the bundled questionnaire.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCHMARKS=OFF
cmake --build build -j"$(nproc)"
exec build/velmora
