#!/usr/bin/env bash
# /calc through nginx (the shipped example site, tests/deploy/front.sh) in front of one
# torvane-headless and in front of four on the same folder, and straight to one server, in one
# run: wrk with CONNECTIONS keep-alive clients, every answer checked (link-load.lua: no answer
# lost, duplicated or given to another request). The three take turns for ROUNDS rounds, so a
# slow moment of the machine hits them alike; prints the median right answers per second of
# each and the ratios. The link's timer is 0, as in bench/link-load.sh.
# On one machine a server with its default threads answers faster than nginx passes requests
# on, so four servers cannot beat one there; SERVER_THREADS=2 gives each server fewer answer
# threads ("Link Threads"), which makes the servers the limit and shows what more of them add.
# Usage: bench/nginx-load.sh [BUILD_DIR]
#   (DURATION=10 per run, ROUNDS=3, CONNECTIONS=64, THREADS=4, NGINX_WORKERS=4, SERVER_THREADS)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
source "$root/tests/deploy/front.sh"
duration="${DURATION:-10}"
rounds="${ROUNDS:-3}"
connections="${CONNECTIONS:-64}"
threads="${THREADS:-4}"
export FRONT_NGINX_WORKERS="${NGINX_WORKERS:-4}"

scratch="$(mktemp -d)"
chmod 755 "$scratch"
first_nginx=""
trap '[ -n "$first_nginx" ] && kill -TERM "$first_nginx" 2>/dev/null; front_stop; rm -rf "$scratch"' EXIT
home="$scratch/home"
mkdir -p "$home"
front_home "$home" check
if [ -n "${SERVER_THREADS:-}" ]; then
  sed -i "s/^\[Options\]\r\?$/[Options]\nLink Threads=$SERVER_THREADS/" "$home/TORVANE.INI"
fi
front_servers "$home" 4
front_nginx "$scratch/nginx-1" "$home/web" "${front_server_ports[0]}"
first_nginx="$front_nginx_pid"
declare -A url=([nginx-1]="http://127.0.0.1:$front_nginx_port")
front_nginx_pid=""
front_nginx "$scratch/nginx-4" "$home/web" "${front_server_ports[@]}"
url[nginx-4]="http://127.0.0.1:$front_nginx_port"
url[direct]="http://127.0.0.1:${front_server_ports[0]}"
declare -A rates=()

for ((round = 1; round <= rounds; round++)); do
  for name in nginx-1 nginx-4 direct; do
    wrk -t"$threads" -c"$connections" -d"${duration}s" --timeout 10s --latency \
      -s "$root/bench/link-load.lua" "${url[$name]}" >"$scratch/wrk.log"
    grep -q "answers checked: [0-9]* right, 0 wrong, 0 failed" "$scratch/wrk.log" ||
      { cat "$scratch/wrk.log" >&2; echo "wrong or failed answers: $name" >&2; exit 1; }
    rate="$(sed -n 's/^right answers per second: //p' "$scratch/wrk.log")"
    p99="$(awk '$1 == "99%" {print $2}' "$scratch/wrk.log")"
    echo "round $round, $name: $rate right answers per second, 99% within $p99"
    rates[$name]="${rates[$name]:-} $rate"
  done
done
median() { tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
one="$(median "${rates[nginx-1]}")"
four="$(median "${rates[nginx-4]}")"
direct="$(median "${rates[direct]}")"
echo "median right answers per second ($connections clients, ${duration}s runs, $rounds rounds):"
echo "  nginx in front of 1 server $one, of 4 servers $four; 1 server directly $direct"
awk -v one="$one" -v four="$four" -v direct="$direct" 'BEGIN {
  printf "  4 servers / 1 server through nginx: %.2f; 1 server through nginx / directly: %.2f\n",
         four / one, one / direct }'
