#!/bin/bash
# The installed data directory and connection store are for the trenova
# group only, also on a machine where an earlier release left them open to
# everyone. Installs into a staging folder (DESTDIR), so it needs no root.
set -u
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
data=$root/var/lib/Veltrano/Trenova
conf=$root/etc/Veltrano/Trenova
fail() { echo "FAIL: $*"; exit 1; }
mode() { stat -c %a "$1"; }
install_staged() { DESTDIR=$root cmake --install "$build" >"$root/install.log" 2>&1; }

# Left by an earlier release: everything writable by all, and a link planted
# where the error log belongs.
mkdir -p "$data/debug" "$conf"
chmod 0777 "$data" "$data/debug"
printf '[OPTIONS]\n' >"$data/Trenova.ini"
chmod 0666 "$data/Trenova.ini"
printf 'cudzy\n' >"$root/cudzy.txt"
chmod 0604 "$root/cudzy.txt"
ln -s "$root/cudzy.txt" "$data/debug/error.log"
printf '[DataBase]\n' >"$conf/database.conf"
chmod 0644 "$conf/database.conf"

install_staged || { cat "$root/install.log"; fail "the install failed"; }

for dir in "$data" "$data/debug" "$data/database" "$data/include" "$data/download" "$data/lock"; do
  [ "$(mode "$dir")" = 2770 ] || fail "$dir has mode $(mode "$dir"), not 2770"
done
for file in "$data/Trenova.ini" "$data/porady.dat"; do
  [ "$(mode "$file")" = 660 ] || fail "$file has mode $(mode "$file"), not 660"
done
[ "$(mode "$conf")" = 2750 ] || fail "$conf has mode $(mode "$conf"), not 2750"
[ "$(mode "$conf/database.conf")" = 640 ] || fail "the connection store has mode $(mode "$conf/database.conf")"
[ "$(mode "$root/cudzy.txt")" = 604 ] || fail "a link in the data directory was followed"
prog=$(find "$root" -path '*/trenova/trenova' -type f | head -1)
[ -n "$prog" ] || fail "the program was not installed"
[ -x "$(dirname "$prog")/archiwizacja/sejfix" ] || fail "the archiving tool is not beside the program"
head -c 5 "$(dirname "$prog")/dokumentacja/Instrukcja obslugi.pdf" | grep -q '%PDF-' || fail "no manual beside the program"
open=$(find "$root/var" "$root/etc" ! -type l -perm -o+w)
[ -z "$open" ] || fail "writable by everyone: $open"

# A folder replaced by a link stops the install before any mode is set.
mkdir "$root/elsewhere"
chmod 0755 "$root/elsewhere"
rm -rf "$data/include"
ln -s "$root/elsewhere" "$data/include"
install_staged && fail "the install went on over a linked folder"
grep -q "is a symbolic link" "$root/install.log" || fail "no word about the linked folder"
[ "$(mode "$root/elsewhere")" = 755 ] || fail "the link's target got mode $(mode "$root/elsewhere")"
echo "PASS"
