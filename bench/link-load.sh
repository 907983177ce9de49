#!/usr/bin/env bash
# Load test of the request link through the web gateway: CALC requests on /calc over loopback,
# the link's timer at 0, 64 concurrent keep-alive clients, every answer checked (link-load.lua),
# the server's memory sampled as it runs; then a bare cpp-httplib server answering a fixed page
# under the same load, for comparison.
# Usage: bench/link-load.sh [BUILD_DIR] (DURATION=60 CONNECTIONS=64 THREADS=8 PORT=18642)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
duration="${DURATION:-60}"
connections="${CONNECTIONS:-64}"
threads="${THREADS:-8}"
port="${PORT:-18642}"
bare_port=$((port + 1))

home="$(mktemp -d)"
server_pid=""
bare_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  [ -n "$bare_pid" ] && kill "$bare_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT

# The shipped database with the link's options, and an answer template with every field.
sed "s/^\[Options\]\r\?$/[Options]\nLink Port=$port\nLink Timer Interval=0/" \
  "$root/data/TORVANE.INI" >"$home/TORVANE.INI"
printf '<html><body><p>%%%%scalc%%%%</p>%%%%err%%%%x=%%%%x%%%% %%%%e%%%% nsig=%%%%nsig%%%%\r\n%%%%smem%%%%</body></html>\r\n' \
  >"$home/torvane.ht_"

TORVANE_HOME="$home" TORVANE_HEADLESS=1 "$build/torvane" DDE 2>"$home/server.log" &
server_pid=$!
for _ in $(seq 100); do
  grep -q "serving the request link" "$home/server.log" 2>/dev/null && break
  sleep 0.1
done
grep -q "serving the request link" "$home/server.log" || { cat "$home/server.log" >&2; exit 1; }
# torvane replaced itself with torvane-headless: the same process.
rss() { awk '/VmRSS/ {print $2}' "/proc/$server_pid/status"; }

echo "== torvane: CALC through /calc, timer 0, $connections clients, ${duration}s"
curl -fsS "http://127.0.0.1:$port/calc?CALC=6*7" | grep -q "x=42" || { echo "no answer" >&2; exit 1; }
samples=()
(
  for _ in $(seq $((duration / 5))); do
    sleep 5
    echo "$(rss)"
  done
) >"$home/rss.log" &
sampler=$!
wrk -t"$threads" -c"$connections" -d"${duration}s" --latency -s "$root/bench/link-load.lua" \
  "http://127.0.0.1:$port" | tee "$home/wrk.log"
wait "$sampler" || true
mapfile -t samples <"$home/rss.log"
echo "server memory (VmRSS, KiB) every 5 s: ${samples[*]}"
echo "answer files: $(find "$home/register" -name 'linkr*.htm' | wc -l) (request numbers cycle)"

kill -TERM "$server_pid"
wait "$server_pid" && echo "server ended cleanly on SIGTERM" || echo "server exit status $?"
server_pid=""

echo
echo "== bare cpp-httplib: fixed page, $connections clients, ${duration}s"
"$build/torvane_bare_http" "$bare_port" &
bare_pid=$!
for _ in $(seq 50); do
  curl -fsS "http://127.0.0.1:$bare_port/" >/dev/null 2>&1 && break
  sleep 0.1
done
wrk -t"$threads" -c"$connections" -d"${duration}s" --latency "http://127.0.0.1:$bare_port/"
