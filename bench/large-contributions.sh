#!/usr/bin/env bash
# How long a calculation waits beside large contributions: COUNT (5) contributions of VALUES
# (3500) new values each are posted to /calc one after the other by one registered user; while
# each is being handled a calculation is sent, and the time of its answer is printed. A
# contribution beyond the program's bounds is answered with a refusal: its text is printed too.
# Usage: bench/large-contributions.sh [BUILD_DIR]   (COUNT=5 VALUES=3500 PORT=18653)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/bench/link-server.sh"
build="$(cd "${1:-$root/build}" && pwd)"
count="${COUNT:-5}"
values="${VALUES:-3500}"
port="${PORT:-18653}"
url="http://127.0.0.1:$port"

link_scratch

link_home "$home" "0" ""
link_start "$home"
link_register_users "$url" 1

# The MODIFY text of contribution k: VALUES lines Bk_i=(i mod 10), about 16 bytes each form-encoded: 3500 of them fill most of the 64 KiB a body may hold.
modify_text() {
  awk -v k="$1" -v n="$values" 'BEGIN { for (i = 1; i <= n; i++) printf "B%d_%d=%d\r\n", k, i, i % 10 }'
}

echo "== $count contributions of $values values each; a calculation beside each"
printf '%-14s %10s %18s  %s\n' "contribution" "calc (s)" "store: status (s)" "answer"
for k in $(seq "$count"); do
  modify_text "$k" >"$home/modify-$k.txt"
  curl -sS -o "$home/answer-$k.htm" -w '%{http_code} %{time_total}' "$url/calc" \
    --data-urlencode "user=flood1@bench.example" --data-urlencode "name=Flood Bench" \
    --data-urlencode "pass=right-password" --data-urlencode "type=Flood" \
    --data-urlencode "pre=none" --data-urlencode "MODIFY@$home/modify-$k.txt" \
    --data-urlencode "GO=Store Values" >"$home/store-$k.time" &
  store_pid=$!
  sleep 0.15  # the contribution's password is checked meanwhile
  calc="$(curl -sS -o /dev/null -w '%{time_total}' "$url/calc?CALC=1%2B1")"
  wait "$store_pid"
  answer="$(grep -o 'SUCCESS!\|[A-Z][^<]*\(at most\|too large\|bound\)[^<]*' "$home/answer-$k.htm" | head -1 || true)"
  printf '%-14s %10s %18s  %s\n' "$k" "$calc" "$(cat "$home/store-$k.time")" "$answer"
done
echo "contributed file: $(stat -c %s "$home/TORVANEC.INI") bytes, password file: $(stat -c %s "$home/TORVANEP.INI") bytes"
