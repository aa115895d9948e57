#!/bin/sh
# Builds the libFuzzer targets with clang into ./build-fuzz (or $FUZZ_BUILD_DIR) and runs each one
# from its seed corpus (fuzz/corpus/<name>/) for a fixed number of executions; any finding fails.
set -e
cd "$(dirname "$0")/.."
DIR="${FUZZ_BUILD_DIR:-build-fuzz}"
RUNS="${FUZZ_RUNS:-200000}"
GEN=""
if [ ! -f "$DIR/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then GEN="-G Ninja"; fi
CC=clang CXX=clang++ cmake -S . -B "$DIR" $GEN -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYPH_FUZZ=ON -DGLYPH_BENCH=OFF >/dev/null
cmake --build "$DIR" -j"${JOBS:-$(nproc)}"
status=0
for bin in "$DIR"/fuzz/fuzz_*; do
  [ -x "$bin" ] || continue
  name=$(basename "$bin" | sed 's/^fuzz_//')
  seeds="fuzz/corpus/$name"
  work=$(mktemp -d)
  [ -d "$seeds" ] && cp -r "$seeds"/. "$work"/ 2>/dev/null || true
  echo "fuzz $name: $RUNS runs"
  if ! "$bin" -runs="$RUNS" -max_total_time="${FUZZ_SECONDS:-90}" -rss_limit_mb=2048 -timeout=20 \
       -artifact_prefix="$DIR/fuzz/$name-" "$work" > "$DIR/fuzz/$name.log" 2>&1; then
    echo "fuzz $name: FAILED (see $DIR/fuzz/$name.log)"; tail -40 "$DIR/fuzz/$name.log"; status=1
  fi
  rm -rf "$work"
done
exit $status
