#!/bin/bash
# The Debian package, made as `scripts/trenova-dev.sh package` makes it and
# checked without installing it: its fields and files, lintian, the menu
# entry, the AppStream metadata and the manual page, and the program run
# from the unpacked tree (its layouts and manual found there).
#   tst_package.sh BUILD_DIR VERSION
set -u
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

arch=$(dpkg --print-architecture)
(cd "$build" && cpack -G DEB -B "$work/pkg") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$work/pkg/trenova_${version}_${arch}.deb
[ -f "$deb" ] || { ls "$work/pkg"; fail "no trenova_${version}_${arch}.deb"; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = trenova ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "version $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "architecture $(field Architecture)"
depends=$(field Depends)
# The libraries found by dpkg-shlibdeps, the embedded engine, Qt's Polish
# translations and platform plugins.
for dep in libqt6widgets6 libqt6core6 libfbclient2 libxlsxwriter4 libc6 \
           firebird3.0-server-core qt6-translations-l10n qt6-qpa-plugins libqt6charts6; do
  grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
grep -q firebird3.0-server, <<<"$depends, " && fail "the server is a dependency: $depends"
[ "$(field Recommends)" = firebird3.0-server ] || fail "Recommends: $(field Recommends)"

dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' >"$work/files"
for f in /usr/bin/trenova /usr/lib/trenova/trenova /usr/lib/trenova/archiwizacja/sejfix \
         /usr/lib/trenova/raporty/katalogSzkolen.frf "/usr/lib/trenova/dokumentacja/Instrukcja" \
         /usr/share/applications/pl.veltrano.trenova.desktop \
         /usr/share/metainfo/pl.veltrano.trenova.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/trenova.svg \
         /usr/share/icons/hicolor/16x16/apps/trenova.png /usr/share/icons/hicolor/32x32/apps/trenova.png \
         /usr/share/icons/hicolor/48x48/apps/trenova.png /usr/share/icons/hicolor/256x256/apps/trenova.png \
         /usr/share/man/man1/trenova.1.gz /usr/share/doc/trenova/copyright /usr/share/doc/trenova/changelog.gz; do
  grep -q "^$f" "$work/files" || fail "the package lacks $f"
done
# The machine folders are the post-install script's: the package holds none.
grep -Eq '^/(var|etc)/' "$work/files" && fail "the package holds machine folders: $(grep -E '^/(var|etc)/' "$work/files")"
dpkg-deb -e "$deb" "$work/control"
grep -q 'groupadd --system trenova' "$work/control/postinst" || fail "postinst does not create the group"
grep -q 'machine-folders.sh "/var/lib/Veltrano/Trenova" "/etc/Veltrano/Trenova"' "$work/control/postinst" ||
  fail "postinst does not lay out the machine folders"
grep -q purge "$work/control/postrm" || fail "postrm says nothing on purge"

lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian reports errors"; }

root=$work/root
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/pl.veltrano.trenova.desktop" || fail "the desktop entry is invalid"
grep -qx 'Name\[pl\]=Trenova' "$root/usr/share/applications/pl.veltrano.trenova.desktop" || fail "no Polish name"
grep -q '^Comment\[pl\]=' "$root/usr/share/applications/pl.veltrano.trenova.desktop" || fail "no Polish comment"
grep -qx 'Categories=Office;' "$root/usr/share/applications/pl.veltrano.trenova.desktop" || fail "not in Office"
appstreamcli validate --no-net "$root/usr/share/metainfo/pl.veltrano.trenova.metainfo.xml" >"$work/as.log" 2>&1 ||
  { cat "$work/as.log"; fail "appstreamcli rejects the metadata"; }
man_text=$(MANWIDTH=100 LC_ALL=C.UTF-8 man --warnings -l "$root/usr/share/man/man1/trenova.1.gz" 2>"$work/man.err")
[ -s "$work/man.err" ] && { cat "$work/man.err"; fail "the manual page renders with warnings"; }
for word in --create-database --demo --report --pdf --version TRENOVA_DATA_DIR TRENOVA_CONFIG_FILE "EXIT STATUS"; do
  grep -q -- "$word" <<<"$man_text" || fail "the manual page does not tell of $word"
done

# The program from the unpacked tree, through the /usr/bin link.
prog=$root/usr/bin/trenova
export TRENOVA_DATA_DIR=$work/data TRENOVA_CONFIG_FILE=$work/data/database.conf QT_QPA_PLATFORM=offscreen
mkdir -p "$work/data/debug" "$work/data/database" "$work/data/include" "$work/data/download"
out=$("$prog" --version) || fail "--version failed"
grep -q "$version" <<<"$out" || fail "--version printed '$out'"
"$prog" --create-database "$work/data/database/Demo.fdb" --demo >"$work/create.log" 2>&1 ||
  { cat "$work/create.log"; fail "--create-database --demo failed"; }
"$prog" --report katalogSzkolen --pdf "$work/katalog.pdf" --user admin --password mrowa >"$work/report.log" 2>&1 ||
  { cat "$work/report.log"; fail "--report failed"; }
head -c 5 "$work/katalog.pdf" | grep -q '%PDF-' || fail "the report is not a PDF"
pdftotext "$work/katalog.pdf" - | grep -q "Katalog szkoleń" || fail "the report lacks its title"
# The layouts are the unpacked tree's own: one taken away, its report is
# refused.
mv "$root/usr/lib/trenova/raporty/katalogSzkolen.frf" "$work/"
"$prog" --report katalogSzkolen --pdf "$work/bez.pdf" --user admin --password mrowa >/dev/null 2>&1 &&
  fail "the report was written without the unpacked tree's layout"
head -c 5 "$root/usr/lib/trenova/dokumentacja/Instrukcja obslugi.pdf" | grep -q '%PDF-' || fail "no manual in the program folder"
# A member of the group, not root, keeps the embedded engine's lock files in
# lock/ of the data directory, not in the engine's default folder (kept for
# the firebird group where the server is installed). Run as root, the test
# stands in for such a user with nobody.
mkdir -p "$work/data/lock"
as_user=()
if [ "$(id -u)" = 0 ]; then
  chmod -R a+rwX "$work"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME=/tmp)
fi
(unset FIREBIRD_LOCK; mv "$work/katalogSzkolen.frf" "$root/usr/lib/trenova/raporty/" &&
  "${as_user[@]}" "$prog" --report katalogSzkolen --pdf "$work/data/user.pdf" --user admin --password mrowa) \
  >"$work/user.log" 2>&1 || { cat "$work/user.log"; fail "the report failed for a user of the group"; }
[ -f "$work/data/lock/fb_init" ] || fail "the engine's lock files are not in the data directory's lock/"
echo PASS
