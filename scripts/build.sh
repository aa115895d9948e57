#!/bin/sh
# Configures and builds into ./build (or $BUILD_DIR).
set -e
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
GEN=""
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then GEN="-G Ninja"; fi
# Configuring every time picks up new test, tool and benchmark folders.
cmake -S . -B "$BUILD_DIR" $GEN -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" $CMAKE_ARGS >/dev/null
cmake --build "$BUILD_DIR" -j"${JOBS:-$(nproc)}"
