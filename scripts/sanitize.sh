#!/bin/sh
# Builds the whole suite (tests, no benchmarks) with AddressSanitizer and UndefinedBehaviorSanitizer
# (float-cast-overflow on, no recovery) into ./build-asan (or $ASAN_BUILD_DIR) and runs every test,
# test by test and then each test program whole; any finding fails the run. -O1 -g1 keeps the build small and quick while stacks still name lines.
set -e
cd "$(dirname "$0")/.."
ROOT=$(pwd)
DIR="${ASAN_BUILD_DIR:-build-asan}"
FLAGS="-O1 -g1 -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer"
GEN=""
if [ ! -f "$DIR/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then GEN="-G Ninja"; fi
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
cmake -S . -B "$DIR" $GEN -DCMAKE_BUILD_TYPE= -DGLYPH_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$FLAGS" -DCMAKE_C_FLAGS="$FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$DIR" -j"${JOBS:-$(nproc)}"
cd "$DIR"
ctest --output-on-failure -j"${JOBS:-$(nproc)}" --timeout 600
sh "$ROOT/scripts/run-whole.sh" .
