#!/usr/bin/env bash
# Soak of the headless link: CALC requests (link-load.lua) and contributions (modify-flood.lua:
# stores of one and of LINES values, listings and wrong passwords, mixed) through /calc at the
# same time for SECONDS, every answer checked. Every 30 s the server's resident memory, its open
# descriptors, the answer pages in register/, the entries of the program folder (a temporary left
# behind would show) and the sizes of the contributed and password files are sampled; none may
# grow once the first minute has passed.
# Usage: bench/link-soak.sh [BUILD_DIR]
#   (SECONDS_TOTAL=600 CALC_CONNECTIONS=16 MODIFY_CONNECTIONS=8 USERS=4 LINES=10 PORT=18662)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/bench/link-server.sh"
build="$(cd "${1:-$root/build}" && pwd)"
seconds="${SECONDS_TOTAL:-600}"
calc_connections="${CALC_CONNECTIONS:-16}"
modify_connections="${MODIFY_CONNECTIONS:-8}"
users="${USERS:-4}"
port="${PORT:-18662}"
url="http://127.0.0.1:$port"

home="$(mktemp -d)"
server_pid=""
load_pids=()
cleanup() {
  for pid in "${load_pids[@]}" "$server_pid"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT

link_home "$home" "0" check
link_start "$home"

link_register_users "$url" "$users"

sample() {
  printf '%6s %9s %6s %8s %8s %12s %12s\n' "$1" \
    "$(awk '/VmRSS/ {print $2}' "/proc/$server_pid/status")" \
    "$(find "/proc/$server_pid/fd" -mindepth 1 | wc -l)" \
    "$(find "$home/register" -type f | wc -l)" \
    "$(find "$home" -maxdepth 1 | wc -l)" \
    "$(stat -c %s "$home/TORVANEC.INI")" "$(stat -c %s "$home/TORVANEP.INI")"
}

echo "== soak: ${seconds}s, CALC $calc_connections clients, MODIFY $modify_connections clients" \
  "(store, bulk, list, wrong)"
wrk -t2 -c"$calc_connections" -d"${seconds}s" --timeout 10s -s "$root/bench/link-load.lua" \
  "$url" >"$home/calc.log" &
load_pids+=($!)
KINDS="store,bulk,list,wrong" USERS="$users" LINES="${LINES:-10}" \
  wrk -t1 -c"$modify_connections" -d"${seconds}s" --timeout 30s -s "$root/bench/modify-flood.lua" \
  "$url" >"$home/modify.log" &
load_pids+=($!)

printf '%6s %9s %6s %8s %8s %12s %12s\n' "second" "RSS KiB" "fds" "answers" "entries" \
  "TORVANEC.INI" "TORVANEP.INI"
sample 0 | tee "$home/samples.log"
for t in $(seq 30 30 "$seconds"); do
  sleep 30
  sample "$t" | tee -a "$home/samples.log"
done
wait "${load_pids[@]}"
load_pids=()
sleep 1
sample end | tee -a "$home/samples.log"

echo
echo "== CALC"
grep -E "answers checked|right answers per second|requests sent|socket errors" "$home/calc.log"
echo "== MODIFY"
grep -E "^modify|socket errors" "$home/modify.log"
# Growth after the first minute, when every cache and every answer number is in use.
awk '$1 == 60 {rss = $2; fds = $3; answers = $4; entries = $5; c = $6; p = $7}
     $1 == "end" {printf "growth from second 60 to the end: RSS %+d KiB, descriptors %+d, " \
                  "answer pages %+d, folder entries %+d, TORVANEC.INI %+d B, TORVANEP.INI %+d B\n",
                  $2 - rss, $3 - fds, $4 - answers, $5 - entries, $6 - c, $7 - p}' \
  "$home/samples.log"

kill -TERM "$server_pid"
wait "$server_pid" && echo "server ended cleanly on SIGTERM" || echo "server exit status $?"
server_pid=""
