#!/usr/bin/env bash
# Runs every test from scratch: installs packages, builds, starts the Firebird
# test server, runs the tests and the installed .deb, then the sanitizer builds
# (with the fuzzers) and, when its script is present, the Windows cross build
# under Wine.
# Usage: sudo scripts/test.sh          (FUZZ_SECONDS=N changes the fuzz budget)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${BUILD_DIR:-$ROOT/build}
SAN_BUILD=${SAN_BUILD_DIR:-$ROOT/build-sanitize}
TSAN_BUILD=${TSAN_BUILD_DIR:-$ROOT/build-tsan}
FUZZ_SECONDS=${FUZZ_SECONDS:-45}
JOBS=${JOBS:-$(nproc)}

step() { printf '\n== %s ==\n' "$*"; }

step "packages"
bash scripts/install-deps.sh --windows

step "build"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARIN_BENCH=ON >/dev/null
ninja -C "$BUILD" -j"$JOBS"

step "firebird test server"
bash scripts/firebird-server.sh start

step "tests"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS"

step "Debian package: installed, run against the test server, removed"
BUILD_DIR=$BUILD bash scripts/deb-test.sh

step "core tests under AddressSanitizer and UndefinedBehaviorSanitizer, fuzzers"
CC=clang CXX=clang++ cmake -S . -B "$SAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTESSARIN_GUI=OFF -DTESSARIN_SANITIZE=ON -DTESSARIN_FUZZ=ON >/dev/null
ninja -C "$SAN_BUILD" -j"$JOBS"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$SAN_BUILD" --output-on-failure -j"$JOBS" -LE db
for fuzzer in "$SAN_BUILD"/fuzz/fuzz_*; do
  [[ -x $fuzzer ]] || continue
  corpus=$SAN_BUILD/corpus/$(basename "$fuzzer")
  mkdir -p "$corpus"
  # The repository's seeds, built from our own fixtures, start every corpus.
  seeds=$ROOT/fuzz/corpus/$(basename "$fuzzer")
  [[ -d $seeds ]] && cp -n "$seeds"/* "$corpus"/
  echo "fuzzing $(basename "$fuzzer") for ${FUZZ_SECONDS}s"
  # -max_len: the targets turn larger inputs away (fuzz/Limites.h).
  "$fuzzer" -max_total_time="$FUZZ_SECONDS" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=0 \
    "$corpus" >"$SAN_BUILD/$(basename "$fuzzer").log" 2>&1 || {
    tail -50 "$SAN_BUILD/$(basename "$fuzzer").log"
    exit 1
  }
done

step "run and command-line tests under ThreadSanitizer"
# Only the tests that read on several threads: the run's, tessarin-cli's, and
# those of the byte reader, the batch lookup's key index, which the threads
# share, and its rows taken on a thread of their own (the others never start
# a thread). Targets not built show as *_NOT_BUILT.
CC=clang CXX=clang++ cmake -S . -B "$TSAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESSARIN_GUI=OFF -DTESSARIN_TSAN=ON >/dev/null
tsan_targets=(tessarin-cli xml_bytes_arquivo_test db_indice_test db_linhas_em_ordem_test)
for t in tests/run/*_test.cpp tests/cli/*_test.cpp; do
  # Under the sanitizer malloc is its own: the C library's memory setting has nothing to keep.
  [[ $t == */memoria_processo_test.cpp ]] && continue
  tsan_targets+=("$(basename "$(dirname "$t")")_$(basename "$t" .cpp)")
done
ninja -C "$TSAN_BUILD" -j"$JOBS" "${tsan_targets[@]}"
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$ROOT/tests/tsan.supp
ctest --test-dir "$TSAN_BUILD" --output-on-failure -j"$JOBS" -E '_NOT_BUILT$'
unset TSAN_OPTIONS

if [[ -x scripts/windows-test.sh ]]; then
  step "Windows cross build under Wine"
  bash scripts/windows-test.sh
fi
echo "all tests passed"
