#!/usr/bin/env bash
# CALC latency through /calc while a flood of MODIFY requests runs beside it. Each MODIFY needs a
# password check (Argon2id, tens of milliseconds) on the contribution worker thread, whose result
# is handed back to the link's thread; CALC answers must not wait for it. The link's timer is 0.
# CALC: wrk with link-load.lua (every answer checked); MODIFY: a second wrk with modify-flood.lua
# (every answer checked), one run per kind of flood: wrong passwords only, listings (right
# password), stores of one value (right password: files written, lists and pages rebuilt),
# stores of LINES values per request, and wrong, list and store mixed. TMPDIR=/dev/shm puts the
# program folder on tmpfs, where a file's fsync costs nothing: what changes then is the disk's part.
# Usage: bench/modify-flood.sh [BUILD_DIR]
#   (DURATION=20 CALC_CONNECTIONS=8 MODIFY_CONNECTIONS=8 USERS=4 PORT=18652
#    FLOODS="wrong list store bulk store,list,wrong" LINES=10)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/bench/link-server.sh"
build="$(cd "${1:-$root/build}" && pwd)"
duration="${DURATION:-20}"
calc_connections="${CALC_CONNECTIONS:-8}"
modify_connections="${MODIFY_CONNECTIONS:-8}"
users="${USERS:-4}"
port="${PORT:-18652}"
floods="${FLOODS:-wrong list store bulk store,list,wrong}"
url="http://127.0.0.1:$port"

link_scratch flood_pid

link_home "$home" "0" check
link_start "$home"

# The flood's users, each with one value in category Flood (the first one creates it).
link_register_users "$url" "$users"

# One CALC run of DURATION seconds; prints wrk's report and keeps it in $home/calc-NAME.log.
calc_run() {
  wrk -t2 -c"$calc_connections" -d"${duration}s" --latency -s "$root/bench/link-load.lua" "$url" |
    tee "$home/calc-$1.log"
}

# wrk's latency figure of a report ("50%", "99%", "Max") in milliseconds.
latency_ms() {
  awk -v what="$2" '
    function ms(t) {
      if (t ~ /us$/) return t / 1000
      if (t ~ /ms$/) return t + 0
      if (t ~ /m$/) return t * 60000
      return t * 1000
    }
    what == "Max" && $1 == "Latency" && $2 != "Distribution" { print ms($4) }
    what != "Max" && $1 == what { print ms($2) }
  ' "$1"
}

summary=()
summarise() {
  local name="$1" calc_log="$home/calc-$1.log" flood_log="${2:-}" rate="-"
  local answers
  answers="$(awk '/right answers per second/ {print $5}' "$calc_log")"
  [ -n "$flood_log" ] && rate="$(awk '/modify right answers per second/ {print $6}' "$flood_log")"
  summary+=("$(printf '%-20s %8.2f %8.2f %8.1f %10s %12s' "$name" \
    "$(latency_ms "$calc_log" 50%)" "$(latency_ms "$calc_log" 99%)" \
    "$(latency_ms "$calc_log" Max)" "$answers" "$rate")")
}

echo "== CALC alone: $calc_connections clients, ${duration}s"
calc_run alone
summarise alone

for kinds in $floods; do
  echo
  echo "== CALC beside a MODIFY flood of $kinds: $modify_connections clients"
  KINDS="$kinds" USERS="$users" LINES="${LINES:-10}" wrk -t1 -c"$modify_connections" -d"$((duration + 2))s" --latency \
    --timeout 30s -s "$root/bench/modify-flood.lua" "$url" >"$home/flood-$kinds.log" &
  flood_pid=$!
  sleep 1  # the flood is under way
  calc_run "$kinds"
  wait "$flood_pid"
  flood_pid=""
  cat "$home/flood-$kinds.log"
  summarise "$kinds" "$home/flood-$kinds.log"
done

kill -TERM "$server_pid"
wait "$server_pid" && echo "server ended cleanly on SIGTERM" || echo "server exit status $?"
server_pid=""

echo
echo "== CALC latency (ms) through /calc, $calc_connections clients, timer 0"
printf '%-20s %8s %8s %8s %10s %12s\n' "MODIFY flood" "median" "99%" "max" "CALC/s" "MODIFY/s"
printf '%s\n' "${summary[@]}"
