#!/usr/bin/env bash
# Sets up the machine, builds Pricora and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# The benchmarks are built as well, never run, so that they keep compiling.
scripts/build.sh -DPRICORA_BUILD_BENCHMARKS=ON
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
ctest --test-dir build --output-on-failure --timeout 300 -j2
