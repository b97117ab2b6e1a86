#!/usr/bin/env bash
# Set up a Debian 12 machine for Trenova, build it, then either start the
# program or run the whole test suite.
#   scripts/trenova-dev.sh run    install, build, start Trenova
#   scripts/trenova-dev.sh test   install, build, run the tests (CTest)
# The program's data directory and connection store live in .local/ inside
# the checkout, so trying it needs no machine folders.
set -euo pipefail

mode=${1:-run}
top=$(cd "$(dirname "$0")/.." && pwd)
build=${TRENOVA_BUILD_DIR:-$top/build}

packages=(build-essential cmake ninja-build pkg-config
          qt6-base-dev qt6-base-dev-tools libgl-dev libvulkan-dev
          firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
          xvfb xauth poppler-utils fonts-dejavu-core)

install_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_tree() {
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --parallel "$(nproc)"
}

install_packages
build_tree

case "$mode" in
  run)
    export TRENOVA_DATA_DIR=${TRENOVA_DATA_DIR:-$top/.local/data}
    export TRENOVA_CONFIG_FILE=${TRENOVA_CONFIG_FILE:-$top/.local/database.conf}
    mkdir -p "$TRENOVA_DATA_DIR/debug" "$TRENOVA_DATA_DIR/database" "$TRENOVA_DATA_DIR/include"
    [ -f "$TRENOVA_DATA_DIR/porady.dat" ] || cp "$top/data/porady.dat" "$TRENOVA_DATA_DIR/"
    exec "$build/bin/trenova" "${@:2}"
    ;;
  test)
    cd "$build"
    exec ctest --output-on-failure --timeout 900
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
