#!/usr/bin/env bash
# Builds the core, command-line and window tests with ThreadSanitizer (the
# "tsan" CMake preset, into build-tsan/) and runs them. A data race, a
# lock-order inversion or any other report fails the test it happens in. Qt is
# not built with the sanitizer; tests/sanitizers/tsan.supp says what of it is
# passed over and why, and names nothing of ours.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset tsan >/dev/null
cmake --build --preset tsan
# ThreadSanitizer needs the program's memory where it expects it: without
# address-space randomisation it starts on every kernel.
setarch "$(uname -m)" -R ctest --preset tsan
