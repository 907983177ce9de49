#!/usr/bin/env bash
# Sets up the machine (missing Debian packages only), builds the program and runs it. With an
# entry it calculates it once, prints the results and ends: ./run.sh 'MW(CuSO4.5H2O)'
set -euo pipefail
TORVANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$TORVANE_ROOT/scripts/setup.sh"

torvane_install_missing_packages
torvane_build "$TORVANE_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
exec "$TORVANE_ROOT/build/torvane" "$@"
