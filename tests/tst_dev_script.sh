#!/bin/bash
# The package step of scripts/trenova-dev.sh: the SYSDBA password it
# preseeds survives the server package's post-install script, and a server
# package an earlier run left half-configured is finished, not taken for
# installed. dpkg, apt-get and debconf are stand-ins that record their calls,
# so nothing on the machine changes.
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# shellcheck source=../scripts/trenova-dev.sh
. "$top/scripts/trenova-dev.sh" test
set +e
policy_rc_d=$work/policy-rc.d

# The line of the post-install script (firebird3.0-common's functions.sh,
# writeNewPassword) that stops on some passwords: it must write the
# password back unchanged.
printf 'ISC_USER=sysdba\nISC_PASSWORD=\n' >"$work/SYSDBA.password"
for i in $(seq 100); do
  NewPassword=$(sysdba_password)
  [[ $NewPassword =~ ^[0-9a-f]{24}$ ]] || fail "password '$NewPassword' is not 24 hexadecimal digits"
  out=$(sed -e "s/^ *ISC_PASSWORD=.*/ISC_PASSWORD=\"$NewPassword\"/" <"$work/SYSDBA.password" 2>&1) ||
    fail "the post-install's sed refused '$NewPassword': $out"
  [ "$(tail -n 1 <<<"$out")" = "ISC_PASSWORD=\"$NewPassword\"" ] || fail "the post-install wrote '$out'"
  # The file is read back as shell.
  ( . /dev/stdin <<<"$out"; [ "$ISC_PASSWORD" = "$NewPassword" ] ) || fail "'$NewPassword' does not read back"
done

# Stand-ins: dpkg-query reports the state kept in state/NAME (installed
# when there is none); dpkg --configure -a finishes what is unfinished.
fake=$work/bin
mkdir -p "$fake" "$work/state"
cat >"$fake/dpkg-query" <<EOF
#!/bin/bash
pkg=\${@: -1}
if [ -f "$work/state/\$pkg" ]; then state=\$(cat "$work/state/\$pkg"); else state=installed; fi
[ "\$state" = none ] && exit 1
printf 'install ok %s' "\$state"
EOF
cat >"$fake/dpkg" <<EOF
#!/bin/bash
echo "dpkg \$* (\$DEBIAN_FRONTEND)" >>"$work/calls"
[ -f "$work/configure-fails" ] && exit 1
for f in "$work"/state/*; do [ -f "\$f" ] && [ "\$(cat "\$f")" != none ] && echo installed >"\$f"; done
exit 0
EOF
cat >"$fake/apt-get" <<EOF
#!/bin/bash
echo "apt-get \$* (\${DEBIAN_FRONTEND:-})" >>"$work/calls"
[ "\$1" = install ] && [ ! -f "$work/policy-rc.d" ] && echo "no policy-rc.d during apt-get install" >>"$work/calls"
exit 0
EOF
cat >"$fake/debconf-set-selections" <<EOF
#!/bin/bash
cat >>"$work/preseed"
EOF
printf '#!/bin/bash\nexec "$@"\n' >"$fake/sudo"
chmod +x "$fake"/*
PATH=$fake:$PATH

run_case() {  # NAME SERVER-STATE: runs install_packages, result in $rc
  rm -f "$work/calls" "$work/preseed" "$work/state"/*
  [ -n "$2" ] && echo "$2" >"$work/state/firebird3.0-server"
  install_packages >/dev/null 2>&1
  rc=$?
  [ -e "$policy_rc_d" ] && fail "$1: policy-rc.d left behind"
  return 0
}

run_case "everything installed" ""
[ $rc -eq 0 ] || fail "everything installed: exit $rc"
[ ! -f "$work/calls" ] || fail "everything installed: called $(cat "$work/calls")"

for state in half-configured unpacked; do
  run_case "$state server" $state
  [ $rc -eq 0 ] || fail "$state server: exit $rc"
  grep -qx "dpkg --configure -a (noninteractive)" "$work/calls" || fail "$state server: not configured: $(cat "$work/calls")"
  [ "$(grep -E '^(dpkg|apt-get install)' "$work/calls" | head -n 1)" = "dpkg --configure -a (noninteractive)" ] ||
    fail "$state server: order $(cat "$work/calls")"
  grep -q "^apt-get install .* firebird3.0-server (noninteractive)$" "$work/calls" ||
    fail "$state server: not installed: $(cat "$work/calls")"
  grep -q "no policy-rc.d" "$work/calls" && fail "$state server: apt-get ran without policy-rc.d"
  grep -Eqx "firebird3.0-server shared/firebird/sysdba_password/first_install password [0-9a-f]{24}" "$work/preseed" ||
    fail "$state server: preseeded $(cat "$work/preseed")"
done

run_case "server missing" none
[ $rc -eq 0 ] || fail "server missing: exit $rc"
grep -q "^dpkg" "$work/calls" && fail "server missing: dpkg --configure without need"
grep -q "^apt-get install .* firebird3.0-server" "$work/calls" || fail "server missing: not installed"

touch "$work/configure-fails"
run_case "configuring fails" half-configured
[ $rc -ne 0 ] || fail "a failed dpkg --configure was taken for success"
grep -q "^apt-get install" "$work/calls" && fail "installing went on after dpkg --configure failed"
echo "PASS"
