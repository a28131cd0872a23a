#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer
# (the "sanitize" CMake preset, into build-sanitize/) and runs it. A memory
# error, a leak of our own or any undefined behaviour fails the test it
# happens in.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize
