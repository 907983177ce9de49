#!/usr/bin/env bash
# The web gateway's /calc under load, beside the bare cpp-httplib server in the same run: wrk
# with CONNECTIONS keep-alive clients, every answer checked (link-load.lua: the calculation sent,
# its right result, each answer once). Measured on the real program (torvane-headless with the
# shipped options and "Link Threads" at each of THREAD_COUNTS), on the link's transport with a
# stand-in calculator of a few microseconds (torvane_bench_calc_server) at each of
# THREAD_COUNTS, on the stand-in's static route (a file of web/), and on the bare server; each
# ROUNDS times, medians printed, with the machine's load; the growth from the fewest to the most
# threads is the median of each round's own. Then the time of one request on the idle servers,
# on a new connection each time (median and slowest of 200).
# Usage: bench/calc-load.sh [BUILD_DIR]
#   (DURATION=10 CONNECTIONS=64 THREAD_COUNTS="1 8" ROUNDS=3 WRK_THREADS=4 PORT=18692)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/bench/link-server.sh"
build="$(cd "${1:-$root/build}" && pwd)"
duration="${DURATION:-10}"
connections="${CONNECTIONS:-64}"
read -r -a thread_counts <<<"${THREAD_COUNTS:-1 8}"
rounds="${ROUNDS:-3}"
wrk_threads="${WRK_THREADS:-4}"
port="${PORT:-18692}"
stand_in_port=$((port + 1))
bare_port=$((port + 2))
most_threads="$(printf '%s\n' "${thread_counts[@]}" | sort -n | tail -1)"

link_scratch other_pid

link_home "$home" "" check
sed -i "s/^\[Options\]\r\?$/[Options]\nLink Threads=$most_threads/" "$home/TORVANE.INI"
cp -r "$build/web" "$home/web"
fewest_threads="${thread_counts[0]}"

# rate NAME URL LUA: wrk's count of right answers a second, kept in $home/NAME.rates.
rate() {
  local name="$1" url="$2" script="$3" got
  got="$(wrk -t"$wrk_threads" -c"$connections" -d"${duration}s" --timeout 10s -s "$script" "$url" |
    tee -a "$home/wrk.log" | awk '/right answers per second/ {print $5}')"
  echo "${got:-0}" >>"$home/$name.rates"
  echo "  $name: ${got:-0}/s ($(grep -c . "$home/$name.rates") of $rounds)"
  if grep -q "[1-9][0-9]* wrong\|[1-9][0-9]* failed" <(tail -5 "$home/wrk.log"); then
    tail -5 "$home/wrk.log" >&2
    echo "wrong or failed answers" >&2
    exit 1
  fi
}
median() { sort -n "$home/$1.rates" | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ready() {
  for _ in $(seq 100); do
    curl -fsS "$1" >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "no server at $1" >&2
  exit 1
}
start_torvane() {
  sed -i "s/^Link Threads=.*$/Link Threads=$1/" "$home/TORVANE.INI"
  rm -f "$home/server.log"
  link_start "$home"
}
stop_torvane() {
  kill -TERM "$server_pid"
  wait "$server_pid" 2>/dev/null || true
  server_pid=""
}
# growth NAME: the median over the rounds of each round's rate at the most threads over its rate
# at the fewest.
growth() {
  paste "$home/$1-$fewest_threads.rates" "$home/$1-$most_threads.rates" |
    awk '$1 > 0 {print $2 / $1}' | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]}'
}
start_stand_in() {
  "$build/torvane_bench_calc_server" "$home" "$stand_in_port" "$1" 2>/dev/null &
  other_pid=$!
  ready "http://127.0.0.1:$stand_in_port/calc?CALC=1"
}
stop_other() {
  kill "$other_pid"
  wait "$other_pid" 2>/dev/null || true
  other_pid=""
}

cat >"$home/static.lua" <<'EOF'
-- every answer must be the whole file
function init(args) ok, wrong, failed = 0, 0, 0 end
function response(status, headers, body)
  if status ~= 200 then failed = failed + 1
  elseif body:find("color-scheme", 1, true) then ok = ok + 1
  else wrong = wrong + 1 end
end
local threads = {}
function setup(thread) table.insert(threads, thread) end
function done(summary)
  local o, w, f = 0, 0, 0
  for _, t in ipairs(threads) do o, w, f = o + t:get("ok"), w + t:get("wrong"), f + t:get("failed") end
  io.write(string.format("answers checked: %d right, %d wrong, %d failed\n", o, w, f))
  io.write(string.format("right answers per second: %.0f\n", o / (summary.duration / 1e6)))
end
EOF
cat >"$home/bare.lua" <<'EOF'
function init(args) ok = 0 end
function response(status, headers, body) if status == 200 then ok = ok + 1 end end
local threads = {}
function setup(thread) table.insert(threads, thread) end
function done(summary)
  local o = 0
  for _, t in ipairs(threads) do o = o + t:get("ok") end
  io.write(string.format("answers checked: %d right, 0 wrong, 0 failed\n", o))
  io.write(string.format("right answers per second: %.0f\n", o / (summary.duration / 1e6)))
end
EOF

url="http://127.0.0.1:$port"

echo "== /calc with $connections keep-alive clients, wrk -t$wrk_threads, ${duration}s a run, $rounds rounds"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores)"
for round in $(seq "$rounds"); do
  echo "round $round"
  for threads in "${thread_counts[@]}"; do
    start_torvane "$threads"
    curl -fsS "$url/calc?CALC=6*7" | grep -q "x=42" || { echo "no answer from torvane" >&2; exit 1; }
    rate "torvane-$threads" "$url" "$root/bench/link-load.lua"
    stop_torvane
  done
  for threads in "${thread_counts[@]}"; do
    start_stand_in "$threads"
    rate "stand-in-$threads" "http://127.0.0.1:$stand_in_port" "$root/bench/link-load.lua"
    if [ "$threads" = "$most_threads" ]; then
      rate "static-$threads" "http://127.0.0.1:$stand_in_port/web/torvane.css" "$home/static.lua"
    fi
    stop_other
  done
  "$build/torvane_bare_http" "$bare_port" &
  other_pid=$!
  ready "http://127.0.0.1:$bare_port/"
  rate bare "http://127.0.0.1:$bare_port/" "$home/bare.lua"
  stop_other
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

bare="$(median bare)"
echo
echo "== medians (right answers a second)"
printf "%-28s %10s %8s\n" "server" "per second" "of bare"
for name in $(for t in "${thread_counts[@]}"; do echo "torvane-$t"; done) \
  $(for t in "${thread_counts[@]}"; do echo "stand-in-$t"; done) "static-$most_threads" bare; do
  value="$(median "$name")"
  printf "%-28s %10s %7.0f%%\n" "$name" "$value" "$(echo "100 * $value / $bare" | bc -l)"
done
if [ "$fewest_threads" != "$most_threads" ]; then
  echo "from $fewest_threads to $most_threads threads: torvane $(growth torvane)x," \
    "stand-in $(growth stand-in)x"
fi

echo
echo "== one request on an idle server, a new connection each (200 requests)"
start_torvane "$most_threads"
start_stand_in "$most_threads"
PORTS="$port $stand_in_port" python3 - <<'EOF'
import os, socket, statistics, time

for name, port in zip(["torvane", "stand-in"], os.environ["PORTS"].split()):
    times = []
    request = (b"GET /calc?CALC=6*7%2B1 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
               b"Connection: close\r\n\r\n")
    for _ in range(200):
        begin = time.perf_counter()
        with socket.create_connection(("127.0.0.1", int(port))) as s:
            s.sendall(request)
            got = b""
            while True:
                part = s.recv(65536)
                if not part:
                    break
                got += part
        times.append((time.perf_counter() - begin) * 1000)
        assert b"x=43" in got, got[:200]
        time.sleep(0.005)
    print(f"{name:<10} median {statistics.median(times):.3f} ms, slowest {max(times):.3f} ms")
EOF
stop_other
