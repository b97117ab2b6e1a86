#!/usr/bin/env bash
# Set up a Debian 12 machine for Trenova, build it, then either start the
# program or run the whole test suite.
#   scripts/trenova-dev.sh run    install, build, start Trenova
#   scripts/trenova-dev.sh test   install, build, start a private Firebird
#                                 server on 127.0.0.1, run the tests (CTest)
#   scripts/trenova-dev.sh package  install, build the program, make the
#                                 Debian package build/package/trenova_VERSION_ARCH.deb
# The program's data directory and connection store live in .local/ inside
# the checkout, so trying it needs no machine folders.
set -euo pipefail

mode=${1:-run}
top=$(cd "$(dirname "$0")/.." && pwd)
build=${TRENOVA_BUILD_DIR:-$top/build}

packages=(build-essential cmake ninja-build pkg-config
          qt6-base-dev qt6-base-dev-tools libgl-dev libvulkan-dev
          qt6-charts-dev libqt6charts6 libqt6opengl6-dev
          firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
          firebird3.0-server
          libxlsxwriter-dev python3-openpyxl
          xvfb xauth poppler-utils fonts-dejavu-core xdg-utils
          qt6-qpa-plugins qt6-translations-l10n
          dpkg-dev lintian desktop-file-utils appstream man-db librsvg2-bin)

# Only for scripts/fuzz.sh: clang, and libFuzzer's runtime with the
# sanitizer runtimes (on Debian 12 in libclang-rt-14-dev, not in clang).
fuzz_packages=(clang libclang-rt-14-dev)

# The SYSDBA password preseeded for the server package. Its post-install
# script pastes the password into a sed expression and a shell assignment,
# so it must hold nothing either could read as syntax ("/", "&", "\\",
# quotes): hexadecimal digits only.
sysdba_password() {
  od -An -tx1 -N12 /dev/urandom | tr -d ' \n'
}

# dpkg's state of a package ("installed", "half-configured", "unpacked",
# ...), empty when dpkg does not know it.
package_state() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | awk '$1 == "install" { print $3 }'
}

# Where the rule that keeps package scripts from starting services goes.
policy_rc_d=/usr/sbin/policy-rc.d

install_packages() {
  local missing=() unfinished=0 p
  for p in "${packages[@]}"; do
    case $(package_state "$p") in
      installed) ;;
      # Left by a run that stopped in a package script (a server package
      # whose post-install failed, say): not installed, dpkg finishes it.
      half-configured|unpacked|triggers-awaited|triggers-pending) unfinished=1; missing+=("$p") ;;
      *) missing+=("$p") ;;
    esac
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  # sudo drops the environment, so the frontend is passed through env.
  local quiet=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive)
  "${sudo[@]}" apt-get update -qq
  # The server package asks for a SYSDBA password and starts its service.
  # The tests run their own server (scripts/test-server.sh), so the
  # machine's one gets a password nobody knows and is not started here.
  echo "firebird3.0-server shared/firebird/sysdba_password/first_install password $(sysdba_password)" |
    "${sudo[@]}" debconf-set-selections
  local own_policy=""
  if [ ! -e "$policy_rc_d" ]; then
    printf '#!/bin/sh\nexit 101\n' | "${sudo[@]}" tee "$policy_rc_d" >/dev/null
    "${sudo[@]}" chmod 0755 "$policy_rc_d"
    own_policy=1
  fi
  local rc=0
  if [ $unfinished -eq 1 ]; then
    # Configured again with the password above.
    "${quiet[@]}" dpkg --configure -a || rc=$?
  fi
  [ $rc -eq 0 ] && { "${quiet[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" || rc=$?; }
  [ -n "$own_policy" ] && "${sudo[@]}" rm -f "$policy_rc_d"
  return $rc
}

configure_tree() {
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
}

build_tree() {
  configure_tree
  cmake --build "$build" --parallel "$(nproc)"
}

main() {
  install_packages
  if [ "$mode" = package ]; then configure_tree; else build_tree; fi

  case "$mode" in
    run)
      export TRENOVA_DATA_DIR=${TRENOVA_DATA_DIR:-$top/.local/data}
      export TRENOVA_CONFIG_FILE=${TRENOVA_CONFIG_FILE:-$top/.local/database.conf}
      mkdir -p "$TRENOVA_DATA_DIR/debug" "$TRENOVA_DATA_DIR/database" "$TRENOVA_DATA_DIR/include" "$TRENOVA_DATA_DIR/download"
      [ -f "$TRENOVA_DATA_DIR/porady.dat" ] || cp "$top/data/porady.dat" "$TRENOVA_DATA_DIR/"
      exec "$build/bin/trenova" "${@:2}"
      ;;
    test)
      # The tests that need a server find it through TRENOVA_TEST_SERVER...;
      # it listens on the first free port from 3051 and is stopped by its
      # process id however the run ends.
      server_dir=$(mktemp -d /tmp/trenova-test-server.XXXXXX)
      trap '"$top/scripts/test-server.sh" stop "$server_dir"; rm -rf "$server_dir"' EXIT
      port=3051
      while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && [ $port -lt 3071 ]; do port=$((port + 1)); done
      while IFS= read -r line; do export "${line?}"; done < <("$top/scripts/test-server.sh" start "$server_dir" $port)
      [ -n "${TRENOVA_TEST_SERVER:-}" ] || { echo "the test server did not start" >&2; exit 1; }
      # Embedded databases of the tests keep their locks in a folder of this
      # run, so a process that another run left hanging on the machine's
      # shared lock folder cannot stall this one.
      export FIREBIRD_LOCK="$server_dir/embedded-lock"
      mkdir -p "$FIREBIRD_LOCK"
      cd "$build"
      ctest --output-on-failure --timeout 900
      ;;
    package)
      # Only what the package holds, not the tests; CPack lays it out with
      # the install rules and works out the dependencies (dpkg-shlibdeps).
      cmake --build "$build" --target trenova sejfix manual desktop_files --parallel "$(nproc)"
      (cd "$build" && cpack -G DEB)
      ls "$build"/package/trenova_*.deb
      ;;
    *)
      echo "usage: $0 run|test|package" >&2
      exit 2
      ;;
  esac
}

# Sourced (by the tests of these functions) it only defines them.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  main "$@"
fi
