#!/usr/bin/env bash
# The build comparison (scripts/compare_builds.py) on a few cases of every mode: a build compared
# with itself shows no difference, and a copy of it whose database gives hydrogen another atomic
# weight differs in every mode, so the comparison sees what the programs show.
# Usage: scripts/check-compare.sh BUILD_DIR. Exits 77 (skipped) without python3.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "$1" && pwd)"
command -v python3 >/dev/null || { echo "compare: skipped: python3 is not installed" >&2; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cases=40

fail() {
  echo "compare: $*" >&2
  exit 1
}

python3 "$here/compare_builds.py" "$build" "$build" --cases "$cases" --jobs 4 --out "$work/same" ||
  fail "the build differs from itself (cases kept in $work/same, removed at exit)"

changed="$work/changed"
mkdir "$changed"
for program in torvane torvane-headless torvane_session_replay; do
  ln "$build/$program" "$changed/$program" 2>/dev/null || cp "$build/$program" "$changed/"
done
cp "$build"/*.ht_ "$build/TORVANE.TXT" "$changed/"
cp -r "$build/web" "$changed/web"
sed 's/^H=1\.008|/H=1.009|/' "$build/TORVANE.INI" >"$changed/TORVANE.INI"
grep -q '^H=1\.009|' "$changed/TORVANE.INI" || fail "no atomic weight of hydrogen to change"

status=0
python3 "$here/compare_builds.py" "$build" "$changed" --cases "$cases" --jobs 4 \
  --out "$work/changed-out" >"$work/summary" || status=$?
grep -v ' differs: ' "$work/summary" || true
[ "$status" -eq 1 ] || fail "the comparison with the changed build ended with status $status, not 1"
for mode in oneshot link calc window; do
  grep -Eq "^$mode: $cases cases, [1-9][0-9]* differ, 0 broken" "$work/summary" ||
    fail "the $mode mode did not see the changed atomic weight"
done
echo "compare: no difference between the build and itself; the changed database seen in every mode"
