#!/usr/bin/env bash
# The toolkit check: no file outside src/ui/ includes a Qt header, so the core builds and runs
# without the toolkit. Usage: check-toolkit-free.sh SRC_DIR
set -euo pipefail
src="$1"
if grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q[A-Za-z]' "$src" --include='*.h' \
  --include='*.cpp' | grep -v "^$src/ui/"; then
  echo "Qt is included outside src/ui/" >&2
  exit 1
fi
echo "toolkit-free: no Qt include outside src/ui/"
