#!/usr/bin/env bash
# Several servers on one folder behind nginx: 4 torvane-headless processes share one program
# folder behind an upstream of 4 (random balancing); 8 clients at once store 200 contributions
# through it, each client as a registered user of its own. Every contribution must succeed, all
# 200 values and their records must be in the files, and every server must then calculate with
# every one of them.
# Usage: tests/deploy/shared-folder.sh BUILD_DIR CHEAP_PASSWORD_TOOL
# Exits 77 (skipped) when nginx or curl is missing, unless TORVANE_DEPLOY_REQUIRED=1.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
password_tool="${2:-$build/torvane_cheap_password_entry}"
source "$root/tests/deploy/front.sh"

skip() {
  echo "shared-folder: skipped: $*" >&2
  [ "${TORVANE_DEPLOY_REQUIRED:-0}" = "1" ] && exit 1
  exit 77
}
[ -n "$(front_nginx_binary)" ] || skip "no nginx (Debian package nginx)"
command -v curl >/dev/null || skip "no curl"

servers=4
clients=8
per_client=25
scratch="$(mktemp -d)"
chmod 755 "$scratch"
trap 'front_stop; rm -rf "$scratch"' EXIT
fail() {
  echo "shared-folder: $*" >&2
  exit 1
}

home="$scratch/home"
mkdir -p "$home"
front_home "$home" check
# The category exists before the servers start (each keeps the list of categories it read), and
# the users are registered with entries that are cheap to check.
printf '[Contributed]\nFlood=|owner@test.example\n' >"$home/TORVANEC.INI"
{
  echo "[Permissions]"
  for ((k = 1; k <= clients; k++)); do
    echo "client$k@test.example=$("$password_tool" "secret-$k")"
  done
} >"$home/TORVANEP.INI"

front_servers "$home" "$servers"
FRONT_BALANCING=random FRONT_ACCESS_LOG="$scratch/access.log" \
  front_nginx "$scratch/nginx" "$home/web" "${front_server_ports[@]}"
front="http://127.0.0.1:$front_nginx_port"

# Client k stores the values C<k>N1 ... one request at a time; value number n is n.
client() {
  local k="$1" j n answer
  for ((j = 1; j <= per_client; j++)); do
    n=$(((k - 1) * per_client + j))
    answer="$(curl -sS "$front/calc" --data-urlencode "user=client$k@test.example" \
      --data-urlencode "name=Client $k" --data-urlencode "pass=secret-$k" \
      --data-urlencode "type=Flood" --data-urlencode "pre=none" \
      --data-urlencode "MODIFY=C${k}N$j=$n" --data-urlencode "GO=Store Values" 2>&1)" || true
    grep -q "SUCCESS!" <<<"$answer" || echo "C${k}N$j: $answer" >>"$scratch/failures"
  done
}
begin=$(date +%s%N)
client_pids=()
for ((k = 1; k <= clients; k++)); do
  client "$k" &
  client_pids+=($!)
done
wait "${client_pids[@]}"
end=$(date +%s%N)
total=$((clients * per_client))
[ ! -s "$scratch/failures" ] || fail "contributions failed: $(head -c 2000 "$scratch/failures")"
echo "$total contributions from $clients clients in $(((end - begin) / 1000000)) ms"

# nginx spread them over every server.
for port in "${front_server_ports[@]}"; do
  posts="$(grep -c "^127.0.0.1:$port POST 200" "$scratch/access.log" || true)"
  echo "server on $port stored $posts"
  [ "$posts" -gt 0 ] || fail "the server on $port stored none: the test did not spread them"
done

# Every value in the contributed file, every record in the password file.
section() { awk -v s="[$2]" 'tolower($0) == tolower(s) {on = 1; next} /^\[/ {on = 0} on && /=/' "$1"; }
stored="$(section "$home/TORVANEC.INI" Contributed-Flood | tr -d '\r' | sort)"
expected="$(for ((k = 1; k <= clients; k++)); do for ((j = 1; j <= per_client; j++)); do
  echo "C${k}N$j=$(((k - 1) * per_client + j))"; done; done | sort)"
[ "$stored" = "$expected" ] ||
  fail "the contributed file lost values: $(diff <(echo "$expected") <(echo "$stored") | head -20)"
for ((k = 1; k <= clients; k++)); do
  records="$(section "$home/TORVANEP.INI" "client$k@test.example" | grep -c "^Flood:C${k}N" || true)"
  [ "$records" = "$per_client" ] || fail "client$k has $records records of $per_client"
done
ls "$home" | grep -q '\.tmp-' && fail "temporary files were left: $(ls "$home")"

# Every server calculates with every one of them: the sum of each client's values.
for port in "${front_server_ports[@]}"; do
  for ((k = 1; k <= clients; k++)); do
    sum=""
    for ((j = 1; j <= per_client; j++)); do sum="$sum<C${k}N$j>+"; done
    expected=$((per_client * (k - 1) * per_client + per_client * (per_client + 1) / 2))
    answer="$(curl -fsS -G "http://127.0.0.1:$port/calc" --data-urlencode "CALC=${sum%+}")"
    grep -q "</p>x=$expected " <<<"$answer" ||
      fail "the server on $port did not find client$k's values: $(sed 's/.*<\/p>//' <<<"$answer" |
        head -c 300)"
  done
done
echo "shared-folder: $total of $total stored, and every server calculates with every one"
