#!/bin/sh
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer) into
# ./build-fuzz (or $FUZZ_BUILD_DIR) and runs each one from its seed corpus (fuzz/corpus/<name>/, with
# the words of fuzz/dict/<name>.dict when there is one) for FUZZ_RUNS executions or FUZZ_SECONDS
# seconds, whichever ends first, FUZZ_PARALLEL targets at a time (default: half the cores).
# Any finding (crash, leak, time-out, memory limit, undefined behaviour) fails the run: the tail of
# its log is printed, and the input that found it is kept as build-fuzz/fuzz/<name>-crash-... etc.
#
#   sh scripts/fuzz-smoke.sh            build, then run every target
#   sh scripts/fuzz-smoke.sh NAME...    build, then run only these targets (e.g. scene_json)
set -e
SELF="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
cd "$(dirname "$0")/.."
DIR="${FUZZ_BUILD_DIR:-build-fuzz}"
RUNS="${FUZZ_RUNS:-100000}"
LIMIT="${FUZZ_SECONDS:-60}"

if [ "$1" = "--run-one" ]; then
  # One target (called by the loop below): its log and status go beside its executable.
  bin="$2"
  name=$(basename "$bin" | sed 's/^fuzz_//')
  work=$(mktemp -d)
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name"/. "$work"/
  dict=""
  [ -f "fuzz/dict/$name.dict" ] && dict="-dict=fuzz/dict/$name.dict"
  start=$(date +%s)
  if UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" "$bin" $dict -runs="$RUNS" -max_total_time="$LIMIT" \
       -rss_limit_mb=2048 -timeout=20 -print_final_stats=1 -artifact_prefix="$DIR/fuzz/$name-" "$work" \
       > "$DIR/fuzz/$name.log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$DIR/fuzz/$name.log")
    echo "fuzz $name: ok, ${runs:-?} runs in $(( $(date +%s) - start )) s"
    rm -f "$DIR/fuzz/$name.failed"
  else
    echo "fuzz $name: FAILED (log: $DIR/fuzz/$name.log)"
    # From the report on (the fuzzer's progress lines before it say nothing).
    sed -n '/ERROR\|runtime error\|Sanitizer\|deadly signal\|timeout\|out-of-memory/,$p' "$DIR/fuzz/$name.log" | head -80
    tail -5 "$DIR/fuzz/$name.log"
    touch "$DIR/fuzz/$name.failed"
  fi
  rm -rf "$work"
  exit 0
fi

GEN=""
if [ ! -f "$DIR/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then GEN="-G Ninja"; fi
CC=clang CXX=clang++ cmake -S . -B "$DIR" $GEN -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYPH_FUZZ=ON -DGLYPH_BENCH=OFF >/dev/null
cmake --build "$DIR" --target fuzz_targets -j"${JOBS:-$(nproc)}"

PAR="${FUZZ_PARALLEL:-$(( $(nproc) / 2 ))}"
[ "$PAR" -ge 1 ] 2>/dev/null || PAR=1
rm -f "$DIR"/fuzz/*.failed
if [ $# -gt 0 ]; then
  targets=""
  for n in "$@"; do
    [ -x "$DIR/fuzz/fuzz_$n" ] || { echo "fuzz: no target $n"; exit 2; }
    targets="$targets $DIR/fuzz/fuzz_$n"
  done
else
  # The executables (a dot in the build folder's path must not hide them).
  targets=""
  for bin in "$DIR"/fuzz/fuzz_*; do
    [ -f "$bin" ] && [ -x "$bin" ] && targets="$targets $bin"
  done
fi
[ -n "$targets" ] || { echo "fuzz: no targets built in $DIR/fuzz"; exit 1; }
count=$(echo $targets | wc -w)
echo "fuzz: $count targets, $RUNS runs or $LIMIT s each, $PAR at a time"
start=$(date +%s)
echo $targets | tr ' ' '\n' | xargs -P "$PAR" -n 1 sh "$SELF" --run-one
failed=$(ls "$DIR"/fuzz/*.failed 2>/dev/null | sed 's|.*/||; s|\.failed$||' | tr '\n' ' ')
echo "fuzz: $count targets in $(( $(date +%s) - start )) s"
if [ -n "$failed" ]; then
  echo "fuzz: findings in: $failed"
  exit 1
fi
echo "fuzz: no findings in $count targets"
