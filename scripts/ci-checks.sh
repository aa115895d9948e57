#!/bin/sh
# The checks CI runs after the test command: the whole suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, then under ThreadSanitizer (each test by itself, then each test
# program whole), then every fuzz target for a fixed number of executions.
set -e
cd "$(dirname "$0")/.."
start=$(date +%s)
sh scripts/sanitize.sh
echo "ci-checks: address and undefined-behaviour sanitizer suite passed ($(( $(date +%s) - start )) s)"
mid=$(date +%s)
sh scripts/tsan.sh
echo "ci-checks: thread sanitizer suite passed ($(( $(date +%s) - mid )) s)"
mid=$(date +%s)
sh scripts/fuzz-smoke.sh
echo "ci-checks: fuzz smoke passed ($(( $(date +%s) - mid )) s)"
