#!/usr/bin/env bash
# Configures and builds the libFuzzer targets with clang into build-fuzz/: the
# ones named (numbers, csv, ...), or every one when none is named. The one
# place that sets up the fuzz build, for scripts/fuzz.sh and
# scripts/test-fuzz.sh. Needs clang and its sanitizer runtimes, which this
# script installs when missing (the normal build and the tests do not need
# them). The list of targets is written to build-fuzz/tests/fuzz/targets.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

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
if [ $# -eq 0 ]; then
  cmake --build build-fuzz --target fuzzers
else
  cmake --build build-fuzz --target "${@/#/fuzz_}"
fi
