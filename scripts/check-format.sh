#!/usr/bin/env bash
# The format check: every C++ file of the repository is as clang-format (with the repository's
# .clang-format) writes it. Lists the files that are not; exits 1 if there is one, 77 (skipped)
# without clang-format. scripts/check-format.sh --fix formats them instead.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root" || exit 1
format="$(command -v clang-format-14 || command -v clang-format || true)"
[ -n "$format" ] || { echo "clang-format is not installed" >&2; exit 77; }
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench fuzz -name '*.cpp' -o -name '*.h')
if [ "${1:-}" = "--fix" ]; then
  "$format" -i "${files[@]}"
  exit 0
fi
status=0
for file in "${files[@]}"; do
  if ! "$format" --dry-run --Werror "$file" >/dev/null 2>&1; then
    echo "not formatted: $file" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "format: every C++ file is formatted"
exit "$status"
