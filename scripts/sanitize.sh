#!/bin/sh
# Builds the whole suite with AddressSanitizer and UndefinedBehaviorSanitizer (float-cast-overflow on)
# into ./build-asan (or $ASAN_BUILD_DIR) and runs every test; any finding fails the run.
set -e
cd "$(dirname "$0")/.."
DIR="${ASAN_BUILD_DIR:-build-asan}"
FLAGS="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer"
GEN=""
if [ ! -f "$DIR/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then GEN="-G Ninja"; fi
cmake -S . -B "$DIR" $GEN -DCMAKE_BUILD_TYPE=Debug -DGLYPH_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$FLAGS" -DCMAKE_C_FLAGS="$FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$DIR" -j"${JOBS:-$(nproc)}"
cd "$DIR"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$(pwd)/../tests/lsan.supp"
ctest --output-on-failure -j"$(nproc)" --timeout 600
