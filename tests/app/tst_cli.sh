#!/usr/bin/env bash
# The administrator command line: creating a database without a window.
set -u
trenova=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export TRENOVA_DATA_DIR=$tmp/data TRENOVA_CONFIG_FILE=$tmp/etc/database.conf
mkdir -p "$tmp/data/debug"
passed=0 failed=0
check() {  # check NAME COMMAND...
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $name"; fi
}
isql() { isql-fb -q -user SYSDBA -password x "$1" <<<"$2" 2>&1; }

check "version" test "$("$trenova" --version)" = "Trenova 2.3"

# Help is printed, in Polish, without a display and without touching the
# configuration; no window opens (the command returns at once).
for opt in --help -h "--create-database $tmp/h.fdb --help"; do
  out=$(DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM= timeout 20 "$trenova" $opt 2>"$tmp/err"); rc=$?
  check "help: $opt exits 0" test $rc -eq 0
  check "help: $opt in Polish" grep -q "^Użycie:" <<<"$out"
  check "help: $opt names the commands" grep -q -- "--create-database LOKALIZACJA" <<<"$out"
  check "help: $opt names the reports" grep -q "katalogSzkolen" <<<"$out"
  check "help: $opt nothing on stderr" test ! -s "$tmp/err"
done
check "help creates nothing" test ! -e "$tmp/h.fdb" -a ! -e "$TRENOVA_CONFIG_FILE"

# An option that belongs to another one is refused with a message, before
# any window or login.
while IFS='|' read -r args expected; do
  out=$(DISPLAY= QT_QPA_PLATFORM= timeout 20 "$trenova" $args 2>&1 >/dev/null); rc=$?
  check "needs its command: $args" test $rc -eq 2
  check "says which: $args" grep -qF -- "$expected" <<<"$out"
done <<EOF
--pdf $tmp/x.pdf|Opcja --pdf wymaga opcji --report.
--rok 2011|Opcja --rok wymaga opcji --report.
--tylko-aktywne|Opcja --tylko-aktywne wymaga opcji --report.
--demo|Opcja --demo wymaga opcji --create-database.
--user admin --password mrowa|Opcja --user wymaga opcji --create-database albo --report.
EOF
check "no PDF written" test ! -e "$tmp/x.pdf"

out=$("$trenova" --create-database "$tmp/demo.fdb" --demo 2>&1); rc=$?
check "demo creation succeeds" test $rc -eq 0
check "one line says what was done" test "$(printf '%s\n' "$out" | wc -l)" -eq 1
check "line names the location" grep -q "$tmp/demo.fdb" <<<"$out"
check "connection stored" grep -q "param1s=" "$TRENOVA_CONFIG_FILE"

counts=$(isql "$tmp/demo.fdb" "select 'E=' || count(*) from pracownicy; select 'U=' || count(*) from uczestnicy where iduczestnicy <= 67;
select 'T=' || count(*) from uczestnicy where iduczestnicy > 67;
select 'D=' || mon\$sql_dialect from mon\$database; select 'K=' || newkey from get_key(3);")
check "13 employees" grep -q "E=13" <<<"$counts"
check "67 participants as specified" grep -q "U=67" <<<"$counts"
check "25 more dated from today" grep -q "T=25" <<<"$counts"
check "dialect 1" grep -q "D=1" <<<"$counts"
check "first key 101" grep -q "K=101" <<<"$counts"

"$trenova" --create-database "$tmp/demo.fdb" >/dev/null 2>"$tmp/err"; rc=$?
check "existing file refused" test $rc -ne 0
check "existing file named" grep -q "już istnieje" "$tmp/err"

# A complete database is never removed, even when asked to.
"$trenova" --create-database "$tmp/demo.fdb" --remove-leftover >/dev/null 2>"$tmp/err"; rc=$?
check "complete database not replaced" test $rc -eq 1
whole=$(isql "$tmp/demo.fdb" "select 'E=' || count(*) from pracownicy;")
check "complete database kept" grep -q "E=13" <<<"$whole"

# What a creation cut off half-way left: a database with the users' table
# and nothing more. It is named with what it lacks, and removed on request.
isql-fb -q <<<"create database '$tmp/left.fdb' user 'SYSDBA' password 'x'; create table USERZY (NAZWA varchar(20)); commit;" >/dev/null 2>&1
check "leftover made" test -s "$tmp/left.fdb"
"$trenova" --create-database "$tmp/left.fdb" >/dev/null 2>"$tmp/err"; rc=$?
check "leftover refused" test $rc -eq 1
check "leftover named" grep -q "niedokończona baza danych.*$tmp/left.fdb\|$tmp/left.fdb.*niedokończona baza danych" "$tmp/err"
check "leftover's lack named" grep -q "GET_KEY" "$tmp/err"
check "removal offered" grep -q -- "--remove-leftover" "$tmp/err"
check "leftover kept until asked" test -s "$tmp/left.fdb"
out=$("$trenova" --create-database "$tmp/left.fdb" --remove-leftover 2>&1); rc=$?
check "created over the removed leftover" test $rc -eq 0
check "removal said" grep -q "Usunięto niedokończoną bazę danych $tmp/left.fdb" <<<"$out"
whole=$(isql "$tmp/left.fdb" "select 'S=' || count(*) from slowniki;")
check "new database in its place" grep -q "S=4" <<<"$whole"

"$trenova" --create-database "$tmp/no/such/folder/x.fdb" >/dev/null 2>"$tmp/err"; rc=$?
check "missing folder refused" test $rc -ne 0
check "missing folder named" grep -q "nie istnieje" "$tmp/err"

"$trenova" --create-database 127.0.0.1/1:/srv/x.fdb >/dev/null 2>"$tmp/err"; rc=$?
check "unreachable server refused" test $rc -ne 0
check "server failure explained" grep -q "Nie udało się utworzyć bazy danych" "$tmp/err"

# The password never stands in the arguments, where the process list shows it.
"$trenova" --create-database "$tmp/p.fdb" --user SYSDBA --password secret >/dev/null 2>"$tmp/err"; rc=$?
check "--password refused" test $rc -eq 2
check "--password refusal names the way" grep -q "TRENOVA_PASSWORD" "$tmp/err"
check "--password refused before anything is made" test ! -e "$tmp/p.fdb"
TRENOVA_PASSWORD=secret "$trenova" --create-database "$tmp/e.fdb" --user SYSDBA >/dev/null 2>&1; rc=$?
check "empty database with own credentials" test $rc -eq 0
echo secret | "$trenova" --create-database "$tmp/s.fdb" --password-stdin >/dev/null 2>&1; rc=$?
check "password on standard input" test $rc -eq 0
printf '' | "$trenova" --create-database "$tmp/n.fdb" --password-stdin >/dev/null 2>"$tmp/err"; rc=$?
check "empty password on standard input refused" test $rc -eq 2
check "no database without a password" test ! -e "$tmp/n.fdb"
empty=$(isql "$tmp/e.fdb" "select 'E=' || count(*) from pracownicy; select 'S=' || count(*) from slowniki;")
check "empty database has only seeded rows" grep -q "S=4" <<<"$empty"

"$trenova" --create-database >/dev/null 2>&1; rc=$?
check "missing location is a usage error" test $rc -eq 2

# An option where a value belongs is a mistake, not a file name.
for args in "--create-database --demo" "--create-database $tmp/u.fdb --user --demo" \
            "--create-database $tmp/u.fdb --password --user x" "--demo"; do
  (cd "$tmp" && "$trenova" $args >/dev/null 2>"$tmp/err"); rc=$?
  check "usage error: $args" test $rc -eq 2
  check "explained: $args" test -s "$tmp/err"
done
check "no file named after an option" test ! -e "$tmp/--demo"
check "no half-made file" test ! -e "$tmp/u.fdb"

mkdir -p "$tmp/rel"
out=$(cd "$tmp/rel" && "$trenova" --create-database rel.fdb 2>&1); rc=$?
check "relative location accepted" test $rc -eq 0
check "location made absolute" grep -q "$tmp/rel/rel.fdb" <<<"$out"

# The connection cannot be stored: the new database is not left behind.
TRENOVA_CONFIG_FILE=$tmp/rel/rel.fdb/database.conf "$trenova" --create-database "$tmp/nostore.fdb" >/dev/null 2>"$tmp/err"; rc=$?
check "unsaved connection fails" test $rc -eq 1
check "unsaved connection names the file" grep -q "$tmp/rel/rel.fdb/database.conf" "$tmp/err"
check "unsaved database removed" test ! -e "$tmp/nostore.fdb"
check "nothing left in the folder" test -z "$(find "$tmp" -maxdepth 1 -name '.*.tworzona')"

# A creation killed half-way: whatever it left must not stand in the way.
"$trenova" --create-database "$tmp/killed.fdb" --demo >/dev/null 2>&1 &
pid=$!
for _ in $(seq 200); do
  compgen -G "$tmp/.killed.fdb.*.tworzona" >/dev/null && break
  sleep 0.02
done
kill -KILL $pid 2>/dev/null; wait $pid 2>/dev/null
if [ -e "$tmp/killed.fdb" ]; then  # it finished before the kill
  whole=$(isql "$tmp/killed.fdb" "select 'E=' || count(*) from pracownicy;")
  check "finished database is whole" grep -q "E=13" <<<"$whole"
else
  "$trenova" --create-database "$tmp/killed.fdb" --demo >/dev/null 2>&1; rc=$?
  check "retry after a killed creation" test $rc -eq 0
fi

echo "$passed passed, $failed failed"
test $failed -eq 0
