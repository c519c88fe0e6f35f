#!/usr/bin/env bash
# Builds the benchmarks (bench/, Google Benchmark) in the tests' folder build-tests/, with the same
# settings as tools/test.sh, so that nothing the tests built is compiled again.
#   tools/bench.sh [bench_target...]    every benchmark (and test) by default; they land in build-tests/bench/
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
# shellcheck source=tools/build-lib.sh
source tools/build-lib.sh
configureaza_teste ON
if [ $# -eq 0 ]; then
    cmake --build build-tests -j"$(nproc)"
else
    cmake --build build-tests -j"$(nproc)" --target "$@"
fi
echo "bench.sh: the benchmarks are in build-tests/bench/"
