#!/usr/bin/env bash
# Load test of the request link through the web gateway: CALC requests on /calc over loopback,
# the link's timer at 0, keep-alive clients at each count of CONNECTIONS in turn against one
# server, every answer checked (link-load.lua: no answer lost, duplicated or given to another
# request); the server's resident memory and open descriptors at the start and the end of each
# run and every 5 s. Then the bounded queue: a flood of /link/execute commands beyond what the
# link answers fills it, and the commands beyond its limit are refused with 503; once the flood
# stops, the time until /calc answers again. Last, a bare cpp-httplib server answering a fixed
# page under the first load, for comparison.
# Usage: bench/link-load.sh [BUILD_DIR]
#   (DURATION=60 CONNECTIONS="64 256" THREADS=8 PORT=18642 FLOOD_SECONDS=5 BARE=1)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/bench/link-server.sh"
build="$(cd "${1:-$root/build}" && pwd)"
duration="${DURATION:-60}"
read -r -a connection_counts <<<"${CONNECTIONS:-64 256}"
threads="${THREADS:-8}"
port="${PORT:-18642}"
flood_seconds="${FLOOD_SECONDS:-5}"
bare_port=$((port + 1))
url="http://127.0.0.1:$port"

link_scratch bare_pid

link_home "$home" "0" check
link_start "$home"
# torvane replaced itself with torvane-headless: the same process.
rss() { awk '/VmRSS/ {print $2}' "/proc/$server_pid/status"; }
descriptors() { find "/proc/$server_pid/fd" -mindepth 1 | wc -l; }
resources() { echo "$(rss) KiB, $(descriptors) descriptors"; }

curl -fsS "$url/calc?CALC=6*7" | grep -q "x=42" || { echo "no answer" >&2; exit 1; }
for connections in "${connection_counts[@]}"; do
  echo "== torvane: CALC through /calc, timer 0, $connections clients, ${duration}s"
  echo "server at the start: $(resources)"
  (
    for _ in $(seq $((duration / 5))); do
      sleep 5
      echo "$(rss)/$(descriptors)"
    done
  ) >"$home/samples.log" &
  sampler=$!
  wrk -t"$threads" -c"$connections" -d"${duration}s" --timeout 10s --latency \
    -s "$root/bench/link-load.lua" "$url" | tee "$home/wrk.log"
  wait "$sampler" || true
  sleep 1  # the clients' connections close
  echo "server every 5 s (KiB/descriptors): $(tr '\n' ' ' <"$home/samples.log")"
  echo "server at the end: $(resources)"
  echo "answer files: $(find "$home/register" -name 'linkr*.htm' | wc -l) (request numbers cycle)"
  echo
done

echo "== the bounded queue: /link/execute flood, 256 clients, ${flood_seconds}s"
echo "server at the start: $(resources)"
wrk -t4 -c256 -d"${flood_seconds}s" --timeout 10s -s "$root/bench/link-queue.lua" "$url" |
  grep -E "^(commands|queue|socket)"
# Right after the flood: how long until a calculation is answered again.
begin=$(date +%s%N)
for _ in $(seq 1000); do
  status="$(curl -s -o "$home/after.htm" -w '%{http_code}' "$url/calc?CALC=6*7")"
  [ "$status" = 200 ] && grep -q "x=42" "$home/after.htm" && break
done
end=$(date +%s%N)
echo "after the flood: /calc answered ($status) $(((end - begin) / 1000000)) ms after it stopped"
echo "server at the end: $(resources)"

kill -TERM "$server_pid"
wait "$server_pid" && echo "server ended cleanly on SIGTERM" || echo "server exit status $?"
server_pid=""

[ "${BARE:-1}" = 1 ] || exit 0
echo
echo "== bare cpp-httplib: fixed page, ${connection_counts[0]} clients, ${duration}s"
"$build/torvane_bare_http" "$bare_port" &
bare_pid=$!
for _ in $(seq 50); do
  curl -fsS "http://127.0.0.1:$bare_port/" >/dev/null 2>&1 && break
  sleep 0.1
done
wrk -t"$threads" -c"${connection_counts[0]}" -d"${duration}s" --latency \
  "http://127.0.0.1:$bare_port/"
