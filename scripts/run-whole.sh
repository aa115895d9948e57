#!/bin/sh
# Runs every tests/test_* program of the build folder given (default: the current folder) once as
# a whole process, from that folder as ctest does; prints the end of the output of each that fails
# and exits non-zero if any failed.
cd "${1:-.}" || exit 1
status=0
for bin in tests/test_* test_*; do
  [ -f "$bin" ] && [ -x "$bin" ] || continue
  name=$(basename "$bin")
  log="$name.whole.log"
  start=$(date +%s)
  if timeout "${WHOLE_TIMEOUT:-1800}" "./$bin" --gtest_brief=1 > "$log" 2>&1; then
    echo "whole $name: passed ($(( $(date +%s) - start )) s)"
  else
    echo "whole $name: FAILED (see $(pwd)/$log)"; tail -60 "$log"; status=1
  fi
done
exit $status
