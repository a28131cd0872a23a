#!/usr/bin/env bash
# Installs a build into a fresh prefix and checks it as a desktop sees it: exactly
# the program and its command-line program, its desktop entry, its icons and its AppStream metadata; both
# validators content; every icon a PNG of its theme size.
#
#   check-install.sh CMAKE BUILD_DIR PREFIX
set -euo pipefail
cmake=$1 build=$2 prefix=$3
id=com.zorvane.pricora
sizes=(16 22 24 32 48 64 128 256 512)

rm -rf "$prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
cd "$prefix"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Exactly these files: nothing from the tests or the build tools comes along.
# The adapters, SQLite and printing modules sit in the package's own folder below the
# library folder, whose name depends on the system (lib, lib64, lib/<triplet>).
expected=(bin/pricora bin/pricora-cli LIBDIR/pricora/libpricora-adapters.so
  LIBDIR/pricora/libpricora-sqlite.so LIBDIR/pricora/libpricora-print.so
  "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$id.svg")
for px in "${sizes[@]}"; do expected+=("share/icons/hicolor/${px}x${px}/apps/$id.png"); done
diff <(printf '%s\n' "${expected[@]}" | sort) <(find . -type f -printf '%P\n' | sed -E 's#^lib[^ ]*/pricora/#LIBDIR/pricora/#' | sort) ||
  fail "installed files differ from the list above (< missing, > unexpected)"

[ -x bin/pricora ] || fail "bin/pricora is not executable"
file -b bin/pricora | grep -q '^ELF' || fail "bin/pricora is not a program"
[ -x bin/pricora-cli ] || fail "bin/pricora-cli is not executable"
# The command-line program needs no display: it links no Qt library.
if qt=$(readelf -d bin/pricora-cli | grep -E 'NEEDED.*libQt'); then fail "bin/pricora-cli links Qt: $qt"; fi

# desktop-file-validate exits 0 on warnings and hints: any word from it counts.
out=$(desktop-file-validate "share/applications/$id.desktop" 2>&1) || fail "desktop entry: $out"
[ -z "$out" ] || fail "desktop entry: $out"
appstreamcli validate --no-net --pedantic "share/metainfo/$id.metainfo.xml" ||
  fail "AppStream metadata does not validate"

# The entry, the metadata and the icon files must name one another.
entry_value() { sed -n "s/^$1=//p" "share/applications/$id.desktop"; }
[ "$(entry_value Icon)" = "$id" ] || fail "desktop entry names icon '$(entry_value Icon)'"
[ "$(entry_value Exec)" = pricora ] || fail "desktop entry starts '$(entry_value Exec)'"
[ "$(entry_value Categories)" = "Office;Finance;" ] ||
  fail "desktop entry categories '$(entry_value Categories)'"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "share/metainfo/$id.metainfo.xml" ||
  fail "AppStream metadata does not launch $id.desktop"
grep -q '<release version="1.1.5.35"' "share/metainfo/$id.metainfo.xml" ||
  fail "AppStream metadata does not carry release 1.1.5.35"

for px in "${sizes[@]}"; do
  png="share/icons/hicolor/${px}x${px}/apps/$id.png"
  [ -f "$png" ] || continue
  kind=$(file -b "$png")
  [[ $kind == "PNG image data, $px x $px, 8-bit/color RGBA"* ]] || fail "$png: $kind"
done
grep -q '<svg' "share/icons/hicolor/scalable/apps/$id.svg" || fail "scalable icon is no SVG"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "installed tree in $prefix passes"
