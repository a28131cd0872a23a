#!/usr/bin/env bash
# Fails when a file under src/ includes a header of a folder its layer may not
# reach: every include points at its own folder or at one the table allows.
set -euo pipefail
src="${1:-$(dirname "$0")/../../src}"

declare -A allowed=(
  [base]=""
  [platform]="base"
  [pricing]="base platform"
  [online]="base platform pricing"
  [quotes]="base platform pricing"
  [widgets]="base platform"
  [pages]="base widgets pricing"
  [windows]="base platform widgets pricing quotes"
  [cli]="base platform pricing online quotes"
  [app]="base platform pricing online quotes widgets pages windows"
)

status=0
while IFS= read -r file; do
  rel="${file#"$src"/}"
  layer="${rel%%/*}"
  if [ -z "${allowed[$layer]+set}" ]; then
    echo "$rel: folder '$layer' is no layer of the table"
    status=1
    continue
  fi
  while IFS= read -r target; do
    case "$target" in */*) ;; *) continue ;; esac  # generated or moc headers
    to="${target%%/*}"
    [ "$to" = "$layer" ] && continue
    if [[ " ${allowed[$layer]} " != *" $to "* ]]; then
      echo "$rel includes \"$target\": $layer may include ${allowed[$layer]:-nothing of ours}"
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.in' \) | sort)
exit $status
