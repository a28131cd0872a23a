#!/usr/bin/env bash
# The build gives each layer an include root with its own folder and the
# layers beneath it: a file of a layer that includes a header of a higher
# layer does not compile. Compiled here against the build's roots: a header
# of the layer below compiles, one of the layer above does not.
#   upward_include.sh COMPILER LAYERS_DIR GENERATED_DIR
set -euo pipefail
compiler="$1"
layers="$2"
generated="$3"

compiles() {  # compiles LAYER HEADER
  printf '#include "%s"\nint main() { return 0; }\n' "$2" |
    "$compiler" -std=c++20 -fsyntax-only -I "$layers/$1" -I "$generated" -x c++ - 2>/dev/null
}

status=0
check() {  # check LAYER HEADER WANTED
  if compiles "$1" "$2"; then got=yes; else got=no; fi
  if [ "$got" != "$3" ]; then
    echo "$1 including $2: compiled=$got, expected $3"
    status=1
  fi
}
check pricing base/numbers.h yes
check pricing quotes/quote.h no
check base pricing/vat.h no
check platform widgets/dialogs.h no
check quotes pricing/linesource.h yes
check pages quotes/quote.h no
check cli widgets/dialogs.h no
exit $status
