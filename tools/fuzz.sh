#!/usr/bin/env bash
# Builds the fuzzers (clang, libFuzzer, ASan, UBSan) and runs each for the given number of seconds.
#   tools/fuzz.sh [seconds] [fuzz_target...]    default: 60 seconds, every target
# Each input may take 2 s and the process 2 GB; a crash, a sanitizer report, a timeout or running out
# of memory fails the run and names the file that reproduces it:
#   build-fuzz/fuzz/fuzz_rtf build-fuzz/artifacts/fuzz_rtf/crash-...
# The corpus each target grows is kept in build-fuzz/corpus/<target>, so later runs go on from it.
set -euo pipefail
cd "$(dirname "$0")/.."

secunde="${1:-60}"
shift || true
if ! [[ "$secunde" =~ ^[0-9]+$ ]]; then
    echo "Utilizare: tools/fuzz.sh [secunde] [fuzz_tinta...]" >&2
    exit 2
fi

build="build-fuzz"
lansator=()
if command -v ccache >/dev/null; then lansator=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BUILD_FUZZERS=ON \
    -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCHMARKS=OFF "${lansator[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target velmora_fuzzers

tinte=("$@")
if [ "${#tinte[@]}" -eq 0 ]; then
    for sursa in fuzz/fuzz_*.cpp; do tinte+=("$(basename "$sursa" .cpp)"); done
fi

export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
# Qt wants a private runtime folder; one for the fuzzers keeps its warning out of the logs.
export XDG_RUNTIME_DIR="$PWD/$build/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

esuate=()
for tinta in "${tinte[@]}"; do
    nume="${tinta#fuzz_}"
    lucru="$build/corpus/$tinta"
    artefacte="$build/artifacts/$tinta/"
    jurnal="$build/$tinta.log"
    mkdir -p "$lucru" "$artefacte"
    optiuni=(-max_total_time="$secunde" -timeout=2 -rss_limit_mb=2048 -print_final_stats=1
             -artifact_prefix="$artefacte")
    if [ -f "fuzz/corpus/$nume.dict" ]; then optiuni+=(-dict="fuzz/corpus/$nume.dict"); fi
    seminte=()
    if [ -d "fuzz/corpus/$nume" ]; then seminte=("fuzz/corpus/$nume"); fi

    echo "== $tinta, $secunde s"
    inainte=$(date +%s)
    if "$build/fuzz/$tinta" "${optiuni[@]}" "$lucru" "${seminte[@]}" >"$jurnal" 2>&1; then
        executii=$(sed -n 's/^stat::number_of_executed_units: *//p' "$jurnal" | tail -1)
        echo "   ${executii:-?} inputs in $(($(date +%s) - inainte)) s, nothing found"
    else
        reproducator=$(find "$artefacte" -type f -printf '%T@ %f\n' | sort -n | tail -1 | cut -d' ' -f2-)
        grep -E "ERROR|runtime error|SUMMARY|Test unit written" "$jurnal" | head -20 >&2 || tail -30 "$jurnal" >&2
        echo "FUZZ: $tinta found a fault; reproduce with: $build/fuzz/$tinta $artefacte$reproducator" >&2
        echo "      (the whole log: $jurnal)" >&2
        esuate+=("$tinta")
    fi
done

if [ "${#esuate[@]}" -gt 0 ]; then
    echo "FUZZ: faults found by ${esuate[*]}" >&2
    exit 1
fi
