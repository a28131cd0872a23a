#!/usr/bin/env bash
# Builds a libFuzzer target with clang (scripts/fuzz-build.sh, into
# build-fuzz/) and runs it on its seed corpus for a while. Findings land in
# build-fuzz/findings/.
# Usage: scripts/fuzz.sh TARGET [SECONDS]
#   TARGET: a folder of tests/fuzz/ (numbers, csv, pricefiles, public_address,
#   archive, pricechanges, icmp_reply, quoterows, pricelistbody, ...)
#   SECONDS: how long to run, 600 unless given
set -euo pipefail
cd "$(dirname "$0")/.."
TARGET="${1:?usage: scripts/fuzz.sh TARGET [SECONDS]}"
SECONDS_TO_RUN="${2:-600}"
[ -f "tests/fuzz/fuzz_$TARGET.cpp" ] && [ -d "tests/fuzz/$TARGET" ] ||
  { echo "no fuzz target $TARGET" >&2; exit 1; }

# Runs side by side share the build: one configures and builds while the
# others wait for it.
mkdir -p build-fuzz
flock build-fuzz/build.lock scripts/fuzz-build.sh "$TARGET"

# The seed corpus stays as committed; what the run discovers goes to a work
# corpus of its own.
WORK="build-fuzz/corpus/$TARGET"
FINDINGS="build-fuzz/findings/$TARGET"
mkdir -p "$WORK" "$FINDINGS"
build-fuzz/tests/fuzz/"fuzz_$TARGET" -max_total_time="$SECONDS_TO_RUN" \
  -max_len=16384 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$FINDINGS/" "$WORK" "tests/fuzz/$TARGET"
