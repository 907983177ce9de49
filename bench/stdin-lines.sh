#!/usr/bin/env bash
# Time of `torvane -` on LINES generated entry lines (default 10000) read from standard input:
# molar masses, memories, X, constants, percentages, an equation in X and a failing division,
# calculated one after the other in one session. Prints the median of RUNS runs (default 11);
# with hyperfine installed it does the timing (and its own warm-up), else a shell loop does.
# The goal is under 1 s for 10000 lines. No display is passed on, so the clipboard tool that a
# desktop would start at the end stays out of the figure.
#
#   bench/stdin-lines.sh [LINES] [RUNS] [TORVANE_BINARY]
set -euo pipefail

lines=${1:-10000}
runs=${2:-11}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
torvane=${3:-$here/../build/torvane}

if [[ ! -x $torvane ]]; then
  echo "stdin-lines.sh: $torvane not found (build first)" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
input=$work/lines.txt

# One pattern per line in turn, so every run calculates the same input.
patterns=(
  'MW(CuSO4.5H2O); 10/M1'
  'X*2'
  'H2O'
  '2*LOG(100)+3^2'
  '<NA>*X'
  'WT%(Fe,Fe2O3)'
  'X^2/(0.10-X)=1.8E-5; pH(X)'
  'M1*3'
  '1/0'
  '0.250*0.150*MW(NaCl) | grams'
)
awk -v n="$lines" -v list="$(printf '%s\n' "${patterns[@]}")" \
  'BEGIN { k = split(list, p, "\n"); for (i = 0; i < n; i++) print p[i % k + 1] }' >"$input"

run_once() { env -u DISPLAY -u WAYLAND_DISPLAY "$torvane" - <"$input" >/dev/null 2>&1 || true; }

# What one run prints, as a check that the input was calculated and not refused.
env -u DISPLAY -u WAYLAND_DISPLAY "$torvane" - <"$input" >"$work/out" 2>"$work/err" || true
echo "$lines lines: $(wc -l <"$work/out") memory lines on stdout, $(wc -l <"$work/err") messages"

if command -v hyperfine >/dev/null; then
  # The redirection needs a shell; hyperfine subtracts the shell's own start.
  hyperfine --runs "$runs" --warmup 2 --export-json "$work/h.json" --ignore-failure \
    "env -u DISPLAY -u WAYLAND_DISPLAY '$torvane' - <'$input' >/dev/null 2>&1" \
    >/dev/null 2>"$work/hyperfine.err" || { cat "$work/hyperfine.err" >&2; exit 1; }
  median_ms=$(python3 -c 'import json,sys; print(round(json.load(open(sys.argv[1]))["results"][0]["median"]*1000, 1))' "$work/h.json")
  echo "median of $runs runs (hyperfine): $median_ms ms (goal: under 1000 ms)"
  exit 0
fi

# Milliseconds since the epoch, with a fraction, without starting a process.
now_ms() { local t=${EPOCHREALTIME/[.,]/}; echo $((10#$t / 1000)); }
run_once  # warm the page cache
samples=()
for ((i = 0; i < runs; i++)); do
  start=$(now_ms)
  run_once
  samples+=($(($(now_ms) - start)))
done
median=$(printf '%s\n' "${samples[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
echo "median of $runs runs (shell loop): $median ms (goal: under 1000 ms); runs: ${samples[*]}"
