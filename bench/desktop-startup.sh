#!/usr/bin/env bash
# Start-up of the desktop window under Xvfb: from the start of the process to the window's first
# frame, the median of RUNS starts (default 20), with the shipped database loaded and the lists
# filled and the request link listening; and the memory in use at that moment (resident and
# proportional set). Measured for
# torvane-desktop started directly, for torvane handing over to it, and for a bare Qt window
# with a list and a text box (the floor).
# Usage: bench/desktop-startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
runs="${2:-20}"
work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# A display of its own: Xvfb picks a free number and writes it to a file.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
# The shipped database in a folder of its own, its link on a port of its own.
home="$work/home"
mkdir -p "$home"
cp -r "$build"/TORVANE.INI "$build"/*.ht_ "$build"/web "$home"/
port=$((20000 + RANDOM % 20000))
sed -i "s/^\[Options\]/[Options]\nLink Port=$port/" "$home/TORVANE.INI"
export TORVANE_HOME="$home"
export TORVANE_REPORT_FIRST_PAINT=1
export XDG_RUNTIME_DIR="$work"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# measure NAME PROGRAM...: RUNS starts of PROGRAM, each until its first frame.
measure() {
  local name="$1"
  shift
  : >"$work/times"
  : >"$work/rss"
  : >"$work/pss"
  "$@" 2>/dev/null >/dev/null || true  # a first start fills the caches
  for _ in $(seq "$runs"); do
    local start="${EPOCHREALTIME/./}"
    "$@" 2>"$work/err" >/dev/null || true
    local report
    report="$(grep '^first-paint-us ' "$work/err" || true)"
    if [ -z "$report" ]; then
      echo "$name: no first frame reported" >&2
      cat "$work/err" >&2
      exit 1
    fi
    read -r _ painted _ rss _ pss <<<"$report"
    echo $(((painted - start))) >>"$work/times"
    echo "$rss" >>"$work/rss"
    echo "$pss" >>"$work/pss"
  done
  printf '%-34s median %6.1f ms   min %6.1f ms   RSS %6.1f MB   PSS %6.1f MB\n' "$name" \
    "$(median <"$work/times" | awk '{ print $1 / 1000 }')" \
    "$(sort -n "$work/times" | head -n1 | awk '{ print $1 / 1000 }')" \
    "$(median <"$work/rss" | awk '{ print $1 / 1024 }')" \
    "$(median <"$work/pss" | awk '{ print $1 / 1024 }')"
}

echo "start to first frame under Xvfb ($DISPLAY), $runs starts each"
measure "torvane-desktop" "$build/torvane-desktop"
measure "torvane (hands over to the window)" "$build/torvane"
measure "bare Qt window (list, text box)" "$build/torvane_bench_bare_window"
