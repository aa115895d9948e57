#!/bin/sh
# Installs the Debian packages the build and the tests need, when they are missing.
set -e
PKGS="build-essential cmake ninja-build pkg-config git
liblua5.3-dev lua5.3 lua-lpeg-dev python3
libssl-dev openssl libcurl4-openssl-dev libpng-dev zlib1g-dev libdeflate-dev nlohmann-json3-dev
libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
clang libclang-rt-14-dev lld wamerican ccache valgrind
chromium chromium-driver"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "installing:$missing"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
fi
