#!/usr/bin/env bash
# /calc through nginx (the shipped example site, tests/deploy/front.sh) in front of one
# torvane-headless and in front of four on the same folder, then straight to one server, in one
# run: wrk with CONNECTIONS keep-alive clients, every answer checked (link-load.lua: no answer
# lost, duplicated or given to another request). Prints each run's right answers per second and
# the ratios. The link's timer is 0, as in bench/link-load.sh.
# Usage: bench/nginx-load.sh [BUILD_DIR]   (DURATION=20 CONNECTIONS=64 THREADS=4 NGINX_WORKERS=4)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
source "$root/tests/deploy/front.sh"
duration="${DURATION:-20}"
connections="${CONNECTIONS:-64}"
threads="${THREADS:-4}"
export FRONT_NGINX_WORKERS="${NGINX_WORKERS:-4}"

scratch="$(mktemp -d)"
chmod 755 "$scratch"
trap 'front_stop; rm -rf "$scratch"' EXIT
home="$scratch/home"
mkdir -p "$home"
front_home "$home" check
front_servers "$home" 4

# load NAME URL: one wrk run; prints its summary and sets rate to its right answers per second.
load() {
  echo "== $1: CALC through /calc, $connections clients, ${duration}s"
  wrk -t"$threads" -c"$connections" -d"${duration}s" --timeout 10s --latency \
    -s "$root/bench/link-load.lua" "$2" | tee "$scratch/wrk.log"
  grep -q "answers checked: [0-9]* right, 0 wrong, 0 failed" "$scratch/wrk.log" ||
    { echo "wrong or failed answers in $1" >&2; exit 1; }
  rate="$(sed -n 's/^right answers per second: //p' "$scratch/wrk.log")"
  echo
}

front_nginx "$scratch/nginx-1" "$home/web" "${front_server_ports[0]}"
load "nginx, 1 server" "http://127.0.0.1:$front_nginx_port"
one="$rate"
front_nginx_stop
front_nginx "$scratch/nginx-4" "$home/web" "${front_server_ports[@]}"
load "nginx, 4 servers" "http://127.0.0.1:$front_nginx_port"
four="$rate"
front_nginx_stop
load "direct, 1 server" "http://127.0.0.1:${front_server_ports[0]}"
direct="$rate"

echo "right answers per second: nginx with 1 server $one, with 4 servers $four, direct $direct"
awk -v one="$one" -v four="$four" -v direct="$direct" 'BEGIN {
  printf "4 servers / 1 server through nginx: %.2f; nginx with 1 server / direct: %.2f\n",
         four / one, one / direct }'
