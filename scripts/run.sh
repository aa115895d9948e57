#!/bin/sh
# Installs what is missing, builds, and runs the host on the bundled example game.
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh
sh scripts/build.sh
exec "${BUILD_DIR:-build}/app/glyphhost" "$@"
