#!/usr/bin/env bash
# Sets up the machine (missing Debian packages only), builds, and runs the whole test suite:
# once in the normal build and once under AddressSanitizer and UndefinedBehaviorSanitizer.
# The browser test (label e2e) runs in the normal build only. Exits non-zero on any failure.
# TORVANE_SKIP_SANITIZE=1 skips the sanitizer pass; TORVANE_WERROR=1 (as CI does) makes every
# compiler warning an error in both builds.
set -euo pipefail
TORVANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$TORVANE_ROOT/scripts/setup.sh"

torvane_install_missing_packages

jobs="$(nproc)"
werror="-DTORVANE_WERROR=$([ "${TORVANE_WERROR:-0}" = "1" ] && echo ON || echo OFF)"
torvane_build "$TORVANE_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$werror"
ctest --test-dir "$TORVANE_ROOT/build" --output-on-failure --parallel "$jobs"

if [ "${TORVANE_SKIP_SANITIZE:-0}" != "1" ]; then
  torvane_build "$TORVANE_ROOT/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DTORVANE_SANITIZE=ON \
    -DTORVANE_BUILD_BENCH=OFF "$werror"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$TORVANE_ROOT/build-sanitize" --output-on-failure --parallel "$jobs" \
    --label-exclude e2e
fi
echo "All tests passed."
