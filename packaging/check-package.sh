#!/usr/bin/env bash
# Builds the Debian package from a build tree and checks its control data and
# contents: the package name and version, the runtime libraries it depends on,
# and that it carries the installed program and nothing from the tests.
#
#   check-package.sh CPACK BUILD_DIR OUTPUT_DIR
set -euo pipefail
cpack=$1 build=$2 out=$3

rm -rf "$out"
mkdir -p "$out"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log"
  exit 1
}
debs=("$out"/pricora_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: no single pricora_*.deb in $out"; exit 1; }
deb=${debs[0]}

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
field() { dpkg-deb -f "$deb" "$1"; }

[ "$(field Package)" = pricora ] || fail "Package: $(field Package)"
[ "$(field Version)" = 1.1.5.35 ] || fail "Version: $(field Version)"
[ "$(field Maintainer)" = Zorvane ] || fail "Maintainer: $(field Maintainer)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"

# Every library the packaged program links needs its Debian runtime package in
# Depends (Qt widgets and SVG today; libcurl, libzip and OpenSSL once the
# program calls them), each found the way dpkg knows it on this machine.
depends=$(field Depends)
has_dependency() { grep -Eq "(^|, )$1( |,|$)" <<<"$depends"; }
for pkg in libqt6widgets6 libqt6svg6; do
  has_dependency "$pkg" || fail "Depends lacks $pkg: $depends"
done
unpacked="$out/unpacked"
dpkg-deb -x "$deb" "$unpacked"
# The program, the adapters module it loads at its first request (libcurl,
# libzip, OpenSSL), the SQLite module it loads with the first quote database
# and the printing module it loads at its first print (Qt Print Support).
module=$(find "$unpacked/usr/lib" -name libpricora-adapters.so | head -n 1)
[ -n "$module" ] || fail "no libpricora-adapters.so in the package"
sqlite=$(find "$unpacked/usr/lib" -name libpricora-sqlite.so | head -n 1)
[ -n "$sqlite" ] || fail "no libpricora-sqlite.so in the package"
printing=$(find "$unpacked/usr/lib" -name libpricora-print.so | head -n 1)
[ -n "$printing" ] || fail "no libpricora-print.so in the package"
while read -r soname path; do
  # The dynamic loader itself (libc6, which every program depends on).
  case "$soname" in ld-linux*) continue ;; esac
  [ -n "$path" ] || { fail "$soname: not found on this machine"; continue; }
  owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "/usr$path" 2>/dev/null ||
    dpkg -S "${path#/usr}" 2>/dev/null) || { fail "$soname: no package ships $path"; continue; }
  pkg=${owner%%:*}
  has_dependency "${pkg//+/\\+}" || fail "Depends lacks $pkg (for $soname): $depends"
done < <(for elf in "$unpacked/usr/bin/pricora" "$unpacked/usr/bin/pricora-cli" $module $sqlite $printing; do
  join <(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort) \
    <(ldd "$elf" | awk '$2 == "=>" {print $1, $3}' | sort) -a 1
done | sort -u)

# The program itself maps none of what its modules hold: they are loaded
# when first needed, so start-up does not pay for them.
for lib in libcurl libzip libsqlite3 libQt6PrintSupport; do
  if readelf -d "$unpacked/usr/bin/pricora" | grep -q "(NEEDED).*\[$lib"; then
    fail "bin/pricora links $lib, which belongs in a module"
  fi
done

# Only files below /usr, the program among them, and no test or build tool.
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
grep -qx './usr/bin/pricora' <<<"$contents" || fail "no ./usr/bin/pricora in the package"
grep -qx './usr/bin/pricora-cli' <<<"$contents" || fail "no ./usr/bin/pricora-cli in the package"
grep -qx './usr/share/applications/com.zorvane.pricora.desktop' <<<"$contents" ||
  fail "no desktop entry in the package"
if stray=$(grep -Ev '^\./(usr(/.*)?)?$' <<<"$contents"); then fail "files outside /usr: $stray"; fi
if tests=$(grep -E 'test|render_icon|gtest' <<<"$contents"); then fail "build-only files: $tests"; fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed in $deb"
  exit 1
fi
echo "$deb passes"
