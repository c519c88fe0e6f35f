#!/usr/bin/env bash
# Builds the fuzzers (clang, libFuzzer, ASan, UBSan) and runs each for the given number of seconds,
# as many at once as the machine has cores (VELMORA_FUZZ_JOBS sets another number).
#   tools/fuzz.sh [seconds] [fuzz_target...]    default: 60 seconds, every target
# They are built in build-sanitize/, the sanitized tests' folder (tools/build-lib.sh), so the
# libraries are compiled once for both.
# Each input may take 2 s and the process 2 GB; a crash, a sanitizer report, a timeout or running out
# of memory fails the run and names the file that reproduces it:
#   build-sanitize/fuzz/fuzz_rtf build-sanitize/artifacts/fuzz_rtf/crash-...
# The corpus each target grows is kept in build-sanitize/corpus/<target>, so later runs go on from it.
set -euo pipefail
cd "$(dirname "$0")/.."

secunde="${1:-60}"
shift || true
if ! [[ "$secunde" =~ ^[0-9]+$ ]]; then
    echo "Utilizare: tools/fuzz.sh [secunde] [fuzz_tinta...]" >&2
    exit 2
fi

# shellcheck source=tools/build-lib.sh
source tools/build-lib.sh
build="build-sanitize"
configureaza_sanitize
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

# One target: runs it, then says what it found; the exit status says whether it found a fault.
ruleaza_tinta() {
    local tinta=$1
    local nume="${tinta#fuzz_}"
    local lucru="$build/corpus/$tinta"
    local artefacte="$build/artifacts/$tinta/"
    local jurnal="$build/$tinta.log"
    mkdir -p "$lucru" "$artefacte"
    local optiuni=(-max_total_time="$secunde" -timeout=2 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$artefacte")
    if [ -f "fuzz/corpus/$nume.dict" ]; then optiuni+=(-dict="fuzz/corpus/$nume.dict"); fi
    local seminte=()
    if [ -d "fuzz/corpus/$nume" ]; then seminte=("fuzz/corpus/$nume"); fi

    local inainte
    inainte=$(date +%s)
    if "$build/fuzz/$tinta" "${optiuni[@]}" "$lucru" "${seminte[@]}" >"$jurnal" 2>&1; then
        local executii
        executii=$(sed -n 's/^stat::number_of_executed_units: *//p' "$jurnal" | tail -1)
        echo "== $tinta: ${executii:-?} inputs in $(($(date +%s) - inainte)) s, nothing found"
    else
        local reproducator
        reproducator=$(find "$artefacte" -type f -printf '%T@ %f\n' | sort -n | tail -1 | cut -d' ' -f2-)
        {
            grep -E "ERROR|runtime error|SUMMARY|Test unit written" "$jurnal" | head -20 || tail -30 "$jurnal"
            echo "FUZZ: $tinta found a fault; reproduce with: $build/fuzz/$tinta $artefacte$reproducator"
            echo "      (the whole log: $jurnal)"
        } >&2
        return 1
    fi
}

deodata=${VELMORA_FUZZ_JOBS:-$(nproc)}
echo "== ${#tinte[@]} fuzzers, $secunde s each, $deodata at once"
declare -A tintaProcesului=()
esuate=()
# Waits for one running target and notes it when it found a fault.
asteapta_una() {
    local pid=""
    local status=0
    wait -n -p pid || status=$?
    if [ "$status" -ne 0 ]; then esuate+=("${tintaProcesului[$pid]}"); fi
    unset "tintaProcesului[$pid]"
}
for tinta in "${tinte[@]}"; do
    while [ "${#tintaProcesului[@]}" -ge "$deodata" ]; do asteapta_una; done
    ruleaza_tinta "$tinta" &
    tintaProcesului[$!]=$tinta
done
while [ "${#tintaProcesului[@]}" -gt 0 ]; do asteapta_una; done

if [ "${#esuate[@]}" -gt 0 ]; then
    echo "FUZZ: faults found by ${esuate[*]}" >&2
    exit 1
fi
