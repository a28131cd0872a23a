#!/usr/bin/env bash
# Every program and module the build makes looks for libraries only where the
# build put them: each element of its run path is absolute or relative to the
# file itself ($ORIGIN). An empty element, or a relative one, is the folder a
# program is started from, and any library placed there would be run.
#   run_paths.sh BUILD_DIR
set -euo pipefail
build=$1
checked=0
failures=0
while IFS= read -r -d '' file; do
  head -c 4 "$file" 2>/dev/null | grep -q $'\x7fELF' || continue
  checked=$((checked + 1))
  path=$(readelf -d "$file" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p')
  [ -n "$path" ] || continue
  # A trailing or doubled ":" is an empty element too.
  IFS=: read -r -a elements <<<"$path:x"
  unset 'elements[${#elements[@]}-1]'
  for element in "${elements[@]}"; do
    case "$element" in
      /* | '$ORIGIN' | '$ORIGIN/'*) ;;
      *) echo "FAIL: ${file#"$build"/} has run path \"$path\" (element \"$element\")"
         failures=$((failures + 1)); break ;;
    esac
  done
done < <(find "$build" -path "$build/CMakeFiles" -prune -o -path '*/CMakeFiles/*' -prune -o \
  -type f \( -perm -u+x -o -name '*.so' \) -print0)
if [ "$checked" -eq 0 ]; then echo "FAIL: no program found in $build"; exit 1; fi
if [ "$failures" -ne 0 ]; then exit 1; fi
echo "$checked programs and modules: every run path element absolute or beside the file"
