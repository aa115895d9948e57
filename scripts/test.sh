#!/bin/sh
# Installs what is missing, builds, and runs every test: first test by test under ctest, then each
# test program once as a whole process, since tests that share one process can disturb each other.
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh
sh scripts/build.sh
cd "${BUILD_DIR:-build}"
ctest --output-on-failure -j"${JOBS:-$(nproc)}" --timeout 300
sh ../scripts/run-whole.sh .
