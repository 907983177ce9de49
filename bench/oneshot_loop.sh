#!/usr/bin/env bash
# Cost of one start of the one-shot calculator, as a shell loop sees it (process creation and
# teardown included), against the floor of a process start (/usr/bin/true) and against qalc.
#
#   bench/oneshot_loop.sh [RUNS_PER_ROUND] [ROUNDS] [TORVANE_BINARY]
#
# Each round runs every command RUNS_PER_ROUND times in a row (qalc, a hundred times slower,
# a tenth as often); the rounds interleave the commands so that a slow moment of the machine
# hits them all alike. Prints the median time per run over the rounds and the ratios
# torvane / true and qalc / torvane; on a busy machine the ratio of the fastest rounds, printed
# too, is the steadier one. NO_QALC=1 leaves qalc out; TORVANE_LINE times another entry line
# (a failing one such as '1/0' takes the error path).
set -euo pipefail

runs=${1:-200}
rounds=${2:-11}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
torvane=${3:-$here/../build/torvane}

if [[ ! -x $torvane ]]; then
  echo "oneshot_loop.sh: $torvane not found (build first)" >&2
  exit 2
fi

names=(torvane true)
line=${TORVANE_LINE:-MW(CuSO4.5H2O)}
commands=("$torvane '$line'" "/usr/bin/true")
counts=("$runs" "$runs")
if [[ ${NO_QALC:-0} != 1 ]] && command -v qalc >/dev/null; then
  names+=(qalc)
  commands+=("qalc -t '2*log(100)+3^2'")
  counts+=($(((runs + 9) / 10)))
elif [[ ${NO_QALC:-0} != 1 ]]; then
  echo "(qalc not installed: its row is left out)" >&2
fi

# Microseconds since the epoch, without starting a process.
now_us() { local t=${EPOCHREALTIME/[.,]/}; echo $((10#$t)); }

# Microseconds per run for $2 runs of the command line in $1.
per_run_us() {
  local line=$1 count=$2 start end i
  eval "run_once() { $line >/dev/null 2>&1 || true; }"
  run_once  # warm the page cache
  start=$(now_us)
  for ((i = 0; i < count; i++)); do run_once; done
  end=$(now_us)
  echo $(((end - start) / count))
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
minimum() { printf '%s\n' "$@" | sort -n | head -n 1; }

declare -A samples
for ((round = 0; round < rounds; round++)); do
  for i in "${!names[@]}"; do
    samples[${names[$i]}]+=" $(per_run_us "${commands[$i]}" "${counts[$i]}")"
  done
done

declare -A med fastest
echo "per run, median (fastest) of $rounds rounds of $runs runs (qalc: $(((runs + 9) / 10))):"
for i in "${!names[@]}"; do
  name=${names[$i]}
  # shellcheck disable=SC2086
  med[$name]=$(median ${samples[$name]})
  # shellcheck disable=SC2086
  fastest[$name]=$(minimum ${samples[$name]})
  printf '  %-8s %8d us (%d)   %s\n' "$name" "${med[$name]}" "${fastest[$name]}" "${commands[$i]}"
  printf '           rounds:%s\n' "${samples[$name]}"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
echo "torvane / true: $(ratio "${med[torvane]}" "${med[true]}")" \
  "(fastest rounds: $(ratio "${fastest[torvane]}" "${fastest[true]}"); goal: at most 1.5)"
if [[ -n ${med[qalc]:-} ]]; then
  echo "qalc / torvane: $(ratio "${med[qalc]}" "${med[torvane]}")" \
    "(fastest rounds: $(ratio "${fastest[qalc]}" "${fastest[torvane]}"); goal: at least 50)"
fi
