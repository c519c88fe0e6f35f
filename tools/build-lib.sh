# shellcheck shell=bash
# Sourced by the scripts that build the tests and the fuzzers (tools/test.sh, tools/fuzz.sh): the
# compiler cache, the linker and the two build folders, configured the same way by each.
#   build-tests     g++ at -O2 -g1, the plain build of the program, the tools and every test (and
#                   the benchmarks, when tools/bench.sh builds them)
#   build-sanitize  clang at -O1 -g1 with AddressSanitizer and UndefinedBehaviorSanitizer, the same
#                   tests and the fuzzers, from one compilation of the libraries
#   build-tsan      clang at -O1 -g1 with ThreadSanitizer, only the tests of the archive's and the
#                   server's threads (teste_tsan below)

# ccache, kept in the user's cache folder, hits for another folder or clone of the same sources:
# paths are taken relative to the sources, the folder compiled in is not part of the key, and the
# precompiled headers are accepted (CMakeLists.txt makes them reproducible).
configureaza_ccache() {
    lansator=()
    if ! command -v ccache >/dev/null; then return; fi
    export CCACHE_BASEDIR="$PWD"
    export CCACHE_NOHASHDIR=1
    export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
    lansator=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
}

# mold links the test programs several times faster than the default linker.
configureaza_linker() {
    linker=()
    if command -v ld.mold >/dev/null; then
        linker=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=mold -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=mold)
    fi
}

# A build folder made by another compiler is made again: CMake cannot switch a folder's compiler.
build_cu_compilatorul() {
    local folder=$1 compilator=$2
    if [ -f "$folder/CMakeCache.txt" ] &&
        ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=.*$compilator\$" "$folder/CMakeCache.txt"; then
        rm -rf "$folder"
    fi
}

# The program's own optimisation (-O2); line tables (-g1) are enough for a failing test's backtrace
# and take a quarter less time to compile than full debug information.
#   configureaza_teste [ON|OFF]   the benchmarks too (tools/bench.sh), off by default
configureaza_teste() {
    configureaza_ccache
    configureaza_linker
    cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
        -DVELMORA_BUILD_TESTS=ON -DVELMORA_BUILD_BENCHMARKS="${1:-OFF}" -DVELMORA_WERROR=ON \
        "${lansator[@]}" "${linker[@]}" >/dev/null
}

# Line tables (-g1) are all the sanitizers' reports need, and -O1 compiles in half the time of -O2.
configureaza_sanitize() {
    configureaza_ccache
    configureaza_linker
    local clang
    clang=$(command -v clang++)
    build_cu_compilatorul build-sanitize "$clang"
    CC=clang CXX="$clang" cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DVELMORA_SANITIZE=ON -DVELMORA_BUILD_FUZZERS=ON \
        -DVELMORA_BUILD_TESTS=ON -DVELMORA_BUILD_BENCHMARKS=OFF -DVELMORA_WERROR=ON \
        "${lansator[@]}" "${linker[@]}" >/dev/null
}

# The tests whose code runs threads of its own: the archive's writer and list reader, the sender,
# the work that waits for the server, the windows that hand the server's calls or the old sheets'
# import to a thread, the program's start with its writer.
# shellcheck disable=SC2034 # read by tools/test.sh, which sources this file
teste_tsan=(test_arhiva test_arhiva_locul test_arhiva_lista test_arhiva_deteriorata test_arhiva_server
    test_arhivare_evaluare test_trimitere_server test_trimitere_program test_siguranta_arhiva test_flux_arhiva
    test_frmServer test_frmArhiva test_pornire test_lucrator_fundal)

# ThreadSanitizer cannot share a build with AddressSanitizer; the same flags as build-sanitize.
configureaza_tsan() {
    configureaza_ccache
    configureaza_linker
    local clang
    clang=$(command -v clang++)
    build_cu_compilatorul build-tsan "$clang"
    CC=clang CXX="$clang" cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DVELMORA_TSAN=ON \
        -DVELMORA_BUILD_TESTS=ON -DVELMORA_BUILD_BENCHMARKS=OFF -DVELMORA_WERROR=ON \
        "${lansator[@]}" "${linker[@]}" >/dev/null
}
