#!/usr/bin/env bash
# Builds every libFuzzer target with clang (scripts/fuzz-build.sh, into
# build-fuzz/) and replays each one's seeds and past findings
# (tests/fuzz/<target>/) under AddressSanitizer and UndefinedBehaviorSanitizer,
# without fuzzing further. A crash, a failed property, a sanitizer report, a
# leak or an input that hangs fails the run. The normal test build replays the
# same inputs with gcc; this one keeps the fuzz build itself building.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/fuzz-build.sh

failed=()
while read -r target; do
  findings="build-fuzz/findings/replay/$target"
  mkdir -p "$findings"
  log="$findings/replay.log"
  if build-fuzz/tests/fuzz/"fuzz_$target" -runs=0 -timeout=60 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/" "tests/fuzz/$target" >"$log" 2>&1; then
    echo "fuzz_$target: $(find "tests/fuzz/$target" -type f | wc -l) inputs replayed"
  else
    echo "fuzz_$target: FAILED (log and input in $findings/)"
    tail -n 40 "$log"
    failed+=("$target")
  fi
done < build-fuzz/tests/fuzz/targets.txt

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz replay failed: ${failed[*]}" >&2
  exit 1
fi
