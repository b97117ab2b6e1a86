#!/usr/bin/env bash
# A private Firebird server for the tests: its own configuration root, port,
# security database with its own SYSDBA password, lock folder and database
# folder, all inside one folder, listening on 127.0.0.1 only. It leaves the
# machine's own server (if any) alone.
#   scripts/test-server.sh start DIR [PORT]   prepare DIR once, start, wait until it answers
#   scripts/test-server.sh stop DIR           stop the server by its process id
#   scripts/test-server.sh kill DIR           kill -9, as a crash would
#   scripts/test-server.sh freeze|thaw DIR    SIGSTOP / SIGCONT: a server that hangs
# "start" prints the variables the tests read (TRENOVA_TEST_SERVER...).
set -euo pipefail

cmd=${1:?usage: $0 start|stop|kill DIR [PORT]}
dir=${2:?usage: $0 start|stop|kill DIR [PORT]}
port=${3:-3051}
password=trenova-test
fbroot=/usr/lib/x86_64-linux-gnu/firebird/3.0
[ -d "$fbroot" ] || fbroot=$(dirname "$(dirname "$(readlink -f /usr/sbin/firebird)")")/lib/firebird/3.0

# The server runs as the firebird user when we are root, else as ourselves.
as_server=()
[ "$(id -u)" -eq 0 ] && as_server=(setpriv --reuid=firebird --regid=firebird --init-groups)

pid_alive() { [ -f "$dir/server.pid" ] && kill -0 "$(cat "$dir/server.pid")" 2>/dev/null; }

answers() {  # a login reaches the server (the probe file need not exist)
  local out
  out=$(isql-fb -q -user SYSDBA -password "$password" "127.0.0.1/$port:$dir/db/probe.fdb" </dev/null 2>&1) || true
  ! grep -qi "network request\|refused\|unavailable\|login" <<<"$out"
}

prepare() {
  [ -f "$dir/root/firebird.conf" ] && return 0
  mkdir -p "$dir/root" "$dir/lock" "$dir/db"
  for f in "$fbroot"/*; do
    case $(basename "$f") in firebird.conf|databases.conf|intl) ;; *) ln -sfn "$(readlink -f "$f")" "$dir/root/$(basename "$f")" ;; esac
  done
  # The engine takes character sets only from a real module file, not
  # through a link: WIN1250 would be "not defined".
  mkdir -p "$dir/root/intl"
  cp "$fbroot/intl/libfbintl.so" "$dir/root/intl/"
  ln -sfn "$(readlink -f "$fbroot/intl/fbintl.conf")" "$dir/root/intl/fbintl.conf"
  cat >"$dir/root/firebird.conf" <<EOF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $dir/security3.fdb
ServerMode = Super
UdfAccess = None
EOF
  : >"$dir/root/databases.conf"
  # A fresh copy of the packaged security database, then our own password.
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo cat /var/lib/firebird/3.0/system/security3.fdb >"$dir/security3.fdb"
  if [ "$(id -u)" -eq 0 ]; then
    chown -R firebird:firebird "$dir/root" "$dir/lock" "$dir/db" "$dir/security3.fdb"
    chmod 0770 "$dir/lock" "$dir/db"
    chmod 0755 "$dir"
  fi
  echo "create or alter user SYSDBA password '$password' using plugin Srp; commit;" |
    FIREBIRD=$dir/root FIREBIRD_LOCK=$dir/lock "${as_server[@]}" isql-fb -q -user SYSDBA "$dir/security3.fdb"
}

start() {
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  pid_alive && { echo "already running: $(cat "$dir/server.pid")" >&2; exit 1; }
  prepare
  FIREBIRD=$dir/root FIREBIRD_LOCK=$dir/lock "${as_server[@]}" /usr/sbin/firebird >>"$dir/server.log" 2>&1 &
  echo $! >"$dir/server.pid"
  # Bounded wait: 100 tries of 0.1 s.
  for _ in $(seq 100); do
    if ! pid_alive; then echo "the test server did not start; see $dir/server.log" >&2; exit 1; fi
    answers && break
    sleep 0.1
  done
  answers || { echo "the test server does not answer on 127.0.0.1:$port" >&2; exit 1; }
  cat <<EOF
TRENOVA_TEST_SERVER=127.0.0.1/$port
TRENOVA_TEST_SERVER_DIR=$dir/db
TRENOVA_TEST_SERVER_USER=SYSDBA
TRENOVA_TEST_SERVER_PASSWORD=$password
TRENOVA_TEST_SERVER_CONTROL=$(readlink -f "$0") %1 $dir $port
EOF
}

stop() {
  local signal=$1
  pid_alive || { rm -f "$dir/server.pid"; return 0; }
  local pid
  pid=$(cat "$dir/server.pid")
  kill "-$signal" "$pid"
  # Bounded wait: 100 tries of 0.1 s, then no mercy.
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && kill -KILL "$pid"
  rm -f "$dir/server.pid"
}

case "$cmd" in
  start) start ;;
  stop) stop TERM ;;
  kill) stop KILL ;;
  freeze) pid_alive && kill -STOP "$(cat "$dir/server.pid")" ;;
  thaw) pid_alive && kill -CONT "$(cat "$dir/server.pid")" ;;
  *) echo "usage: $0 start|stop|kill|freeze|thaw DIR [PORT]" >&2; exit 2 ;;
esac
