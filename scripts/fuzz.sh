#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (into build-fuzz/) and runs one of
# them on its seed corpus for a while. Findings land in build-fuzz/findings/.
# Usage: scripts/fuzz.sh TARGET [SECONDS]
#   TARGET: numbers, csv, pricefiles, public_address, archive, pricechanges or icmp_reply
# Needs clang and its sanitizer runtimes, which this script installs when
# missing (the normal build and the tests do not need them).
set -euo pipefail
cd "$(dirname "$0")/.."
TARGET="${1:?usage: scripts/fuzz.sh TARGET [SECONDS]}"
SECONDS_TO_RUN="${2:-600}"
[ -d "tests/fuzz/$TARGET" ] || { echo "no fuzz target $TARGET" >&2; exit 1; }

scripts/setup.sh
SUDO=()
if [ "$(id -u)" -ne 0 ]; then SUDO=(sudo); fi
if ! command -v clang++ >/dev/null || ! dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q "install ok installed"; then
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -qq
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev >/dev/null
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPRICORA_BUILD_FUZZERS=ON -DPRICORA_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz --target "fuzz_$TARGET"

# The seed corpus stays as committed; what the run discovers goes to a work
# corpus of its own.
WORK="build-fuzz/corpus/$TARGET"
FINDINGS="build-fuzz/findings/$TARGET"
mkdir -p "$WORK" "$FINDINGS"
build-fuzz/tests/fuzz/"fuzz_$TARGET" -max_total_time="$SECONDS_TO_RUN" \
  -max_len=16384 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$FINDINGS/" "$WORK" "tests/fuzz/$TARGET"
