#!/bin/sh
# Builds the whole suite (tests, no benchmarks) with ThreadSanitizer into ./build-tsan (or
# $TSAN_BUILD_DIR) and runs every test, test by test and then each test program whole; any report
# fails the run. -O1 -g1 keeps the build small and quick while stacks still name lines.
set -e
cd "$(dirname "$0")/.."
ROOT=$(pwd)
DIR="${TSAN_BUILD_DIR:-build-tsan}"
GEN=""
if [ ! -f "$DIR/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then GEN="-G Ninja"; fi
# halt_on_error: a report ends the program with a failure, test by test and whole.
export TSAN_OPTIONS="suppressions=$ROOT/tests/tsan.supp:halt_on_error=1:second_deadlock_stack=1"
cmake -S . -B "$DIR" $GEN -DCMAKE_BUILD_TYPE= -DGLYPH_BENCH=OFF -DGLYPH_TSAN=ON \
  -DCMAKE_CXX_FLAGS="-O1 -g1" -DCMAKE_C_FLAGS="-O1 -g1" >/dev/null
cmake --build "$DIR" -j"${JOBS:-$(nproc)}"
cd "$DIR"
ctest --output-on-failure -j"${JOBS:-$(nproc)}" --timeout 600
sh "$ROOT/scripts/run-whole.sh" .
