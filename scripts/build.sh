#!/bin/sh
# Configures and builds into ./build (or $BUILD_DIR).
set -e
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
GEN=""
command -v ninja >/dev/null 2>&1 && GEN="-G Ninja"
[ -f "$BUILD_DIR/CMakeCache.txt" ] || cmake -S . -B "$BUILD_DIR" $GEN -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" $CMAKE_ARGS
cmake --build "$BUILD_DIR" -j"$(nproc)"
