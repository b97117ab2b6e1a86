#!/usr/bin/env bash
# Reports written to PDF from the command line, on a demonstration database.
set -u
trenova=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export TRENOVA_DATA_DIR=$tmp/data TRENOVA_CONFIG_FILE=$tmp/etc/database.conf
mkdir -p "$tmp/data/debug"
unset TRENOVA_USER TRENOVA_PASSWORD
passed=0 failed=0
check() {  # check NAME COMMAND...
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $name"; fi
}

"$trenova" --create-database "$tmp/demo.fdb" --demo >/dev/null 2>&1 || { echo "FAIL: demo database"; exit 1; }

"$trenova" --report szkoleniaPracownikow --pdf "$tmp/a.pdf" --user admin --password mrowa >"$tmp/out" 2>&1; rc=$?
check "employees' trainings written" test $rc -eq 0
check "file named on success" grep -q "a.pdf" "$tmp/out"
text=$(pdftotext -layout "$tmp/a.pdf" - 2>/dev/null)
check "title in the PDF" grep -q "Zestawienie szkoleń pracowników" <<<"$text"
check "page footer" grep -q "Strona 1" <<<"$text"

TRENOVA_USER=admin TRENOVA_PASSWORD=mrowa "$trenova" --report zobowiazaniaPracownikow --pdf "$tmp/b.pdf" \
  --pracownik "O'B\"; DROP--" --sortuj "Koszt" >/dev/null 2>&1; rc=$?
check "login from the environment, quoted employee number bound" test $rc -eq 0
# No employee has that number: no rows, and the line of totals holds two zeros and nothing else.
check "empty report has zero totals" grep -qE '^ *Razem: +0[.,]00 +0[.,]00 *$' <<<"$(pdftotext -layout "$tmp/b.pdf" - 2>/dev/null)"

"$trenova" --report zobowiazaniaPracownikow --pdf "$tmp/c.pdf" --user admin --password zle >/dev/null 2>"$tmp/err"; rc=$?
check "wrong login refused" test $rc -eq 1
check "wrong login explained" grep -q "Nieprawidłowa nazwa użytkownika lub hasło" "$tmp/err"
check "no file after a wrong login" test ! -e "$tmp/c.pdf"

for args in "--report nieznany --pdf $tmp/d.pdf" "--report planSzkolen --pdf $tmp/d.pdf --miesiac 13" \
            "--report katalogSzkolen --pdf $tmp/d.pdf --pracownik A1" "--report katalogSzkolen" \
            "--report zobowiazaniaPracownikow --pdf $tmp/d.pdf --sortuj Status" \
            "--report szkoleniaZorganizowane --pdf $tmp/d.pdf --od 31.02.2020" \
            "--report zobowiazaniaPracownikow --pdf $tmp/d.pdf --pracownik 123456789012345678901" \
            "--report podzialBudzetu --pdf $tmp/d.pdf --rok abc" "--report planSzkolen --pdf $tmp/d.pdf --rok 10000"; do
  "$trenova" $args --user admin --password mrowa >/dev/null 2>"$tmp/err"; rc=$?
  check "usage error: $args" test $rc -eq 2
  check "explained: $args" test -s "$tmp/err"
done
"$trenova" --report katalogSzkolen --pdf "$tmp/e.pdf" --rodzaj "Nie ma takiego" --user admin --password mrowa \
  >/dev/null 2>"$tmp/err"; rc=$?
check "unknown dictionary entry refused" test $rc -eq 2
check "unknown entry named" grep -q "Nie ma takiego" "$tmp/err"
"$trenova" --report podzialBudzetu --pdf "$tmp/f.pdf" --rok 10000 --user admin --password mrowa >/dev/null 2>"$tmp/err"
check "year out of range explained" grep -q '"10000" nie jest poprawnym rokiem. Rok musi być liczbą od 1 do 9999.' "$tmp/err"
check "no file for a refused year" test ! -e "$tmp/f.pdf"
# A day that does not exist is refused in the words the date fields use.
"$trenova" --report szkoleniaZorganizowane --pdf "$tmp/g.pdf" --od 01.01.2011 --do 30.02.2011 --user admin \
  --password mrowa >/dev/null 2>"$tmp/err"; rc=$?
check "impossible date refused" test $rc -eq 2
check "impossible date explained" grep -q -- '--do: "30.02.2011" nie jest poprawną datą. Wpisz istniejący dzień' "$tmp/err"
check "no file for a refused date" test ! -e "$tmp/g.pdf"

# A link planted at the name is refused, not written through.
printf 'cudza treść\n' >"$tmp/decoy"
ln -s "$tmp/decoy" "$tmp/link.pdf"
"$trenova" --report katalogSzkolen --pdf "$tmp/link.pdf" --user admin --password mrowa >/dev/null 2>"$tmp/err"; rc=$?
check "link refused" test $rc -eq 1
check "link named" grep -q "dowiązaniem" "$tmp/err"
check "link kept" test -L "$tmp/link.pdf"
check "decoy unchanged" cmp -s "$tmp/decoy" <(printf 'cudza treść\n')

# A run whose rows cannot be read fails and leaves the earlier file as it was.
cp "$tmp/a.pdf" "$tmp/good.pdf"
# (The change history's trigger names the column, so it goes first.)
isql-fb -q -user SYSDBA -password x "$tmp/demo.fdb" <<<"drop trigger UCZESTNICY_HISTORIA; alter table UCZESTNICY alter column KOSZT to KOSZT_GONE;" >/dev/null 2>&1
"$trenova" --report szkoleniaPracownikow --pdf "$tmp/a.pdf" --user admin --password mrowa >"$tmp/out" 2>"$tmp/err"; rc=$?
check "failed reading exits 1" test $rc -eq 1
check "database error told" grep -q "Błąd bazy danych" "$tmp/err"
check "file not written told" grep -q "nie został zapisany" "$tmp/err"
check "no success claimed" test ! -s "$tmp/out"
check "earlier PDF unchanged" cmp -s "$tmp/a.pdf" "$tmp/good.pdf"
check "nothing left beside it" test "$(ls -A "$tmp" | grep -c '^\.a\.pdf')" -eq 0

echo "passed $passed, failed $failed"
test $failed -eq 0
