#!/usr/bin/env bash
# Builds the core and window tests with ThreadSanitizer (the "tsan" CMake
# preset, into build-tsan/) and runs them. A data race, a lock-order inversion
# or any other report from our own code fails the test it happens in; reports
# whose stacks run through Qt, glib or libdbus, which are not built with the
# sanitizer, are suppressed by tests/sanitizers/tsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset tsan >/dev/null
cmake --build --preset tsan
# ThreadSanitizer needs the program's memory where it expects it: without
# address-space randomisation it starts on every kernel.
setarch "$(uname -m)" -R ctest --preset tsan
