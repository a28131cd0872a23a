#!/usr/bin/env bash
# Fails when a file under src/ includes a header of a folder its layer may not
# reach: every include points at its own folder or at one that src/layers.txt
# allows. Both "…" and <…> includes are read; an include without a folder
# must name a file of the same folder, a header the build generates or a
# moc file.
set -euo pipefail
src="${1:-$(dirname "$0")/../../src}"

declare -A allowed=()
while IFS= read -r line; do
  line="${line%%#*}"
  [ -z "${line// /}" ] && continue
  allowed["${line%%:*}"]="$(echo ${line#*:})"
done < "$src/layers.txt"

# Headers the build writes from src/*/*.in, and files moc makes.
generated="build_settings.h version_record.h"

status=0
while IFS= read -r file; do
  rel="${file#"$src"/}"
  layer="${rel%%/*}"
  if [ -z "${allowed[$layer]+set}" ]; then
    echo "$rel: folder '$layer' is no layer of src/layers.txt"
    status=1
    continue
  fi
  while IFS= read -r target; do
    case "$target" in
      */*)
        to="${target%%/*}"
        # <QWidget>, <nlohmann/json.hpp>: not ours.
        [ -n "${allowed[$to]+set}" ] || continue
        [ "$to" = "$layer" ] && continue
        if [[ " ${allowed[$layer]} " != *" $to "* ]]; then
          echo "$rel includes \"$target\": $layer may include ${allowed[$layer]:-nothing of ours}"
          status=1
        fi
        ;;
      *)
        [ -e "$(dirname "$file")/$target" ] && continue
        [[ " $generated " == *" $target "* ]] && continue
        case "$target" in *.moc | moc_*.cpp) continue ;; esac
        # A system header (<vector>) names no file of ours.
        [ -e "$src/$target" ] || [ -n "$(find "$src" -name "$target" -print -quit)" ] || continue
        echo "$rel includes \"$target\" without its folder"
        status=1
        ;;
    esac
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]\([^">]*\)[">].*/\1/p' "$file")
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.in' \) | sort)
exit $status
