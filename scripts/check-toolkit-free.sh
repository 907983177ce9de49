#!/usr/bin/env bash
# The toolkit check: no file outside src/ui/ includes a Qt header, and the torvane executable
# links no Qt library (its one-shot path must not pay for the window).
# Usage: check-toolkit-free.sh SRC_DIR TORVANE_EXECUTABLE
set -euo pipefail
src="$1"
executable="$2"
status=0
if grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q[A-Za-z]' "$src" --include='*.h' \
  --include='*.cpp' | grep -v "^$src/ui/"; then
  echo "Qt is included outside src/ui/" >&2
  status=1
fi
if ldd "$executable" | grep -i 'libQt'; then
  echo "$executable links Qt" >&2
  status=1
fi
[ "$status" -eq 0 ] && echo "toolkit-free: no Qt outside src/ui/, and $(basename "$executable") links none"
exit "$status"
