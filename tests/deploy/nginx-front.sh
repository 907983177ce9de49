#!/usr/bin/env bash
# The web version behind Debian's nginx with the shipped example site, on loopback ports: the
# browser test (e2e/web.test.mjs) through nginx in front of one server; what nginx itself must
# do (static files with caching and the server's own headers, /link/ never passed on, the body
# limit); then a short /calc load through it, every answer checked (bench/link-load.lua).
# Usage: tests/deploy/nginx-front.sh [BUILD_DIR]
# Exits 77 (skipped) when nginx, wrk, chromium, node or the npm packages of e2e/ are missing,
# unless TORVANE_DEPLOY_REQUIRED=1, which makes that a failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
source "$root/tests/deploy/front.sh"

skip() {
  echo "nginx-front: skipped: $*" >&2
  [ "${TORVANE_DEPLOY_REQUIRED:-0}" = "1" ] && exit 1
  exit 77
}
[ -n "$(front_nginx_binary)" ] || skip "no nginx (Debian package nginx)"
command -v wrk >/dev/null || skip "no wrk"
command -v curl >/dev/null || skip "no curl"
chromium="${TORVANE_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}"
[ -n "$chromium" ] || skip "no chromium on PATH"
command -v node >/dev/null || skip "no node on PATH"
[ -f "$root/e2e/node_modules/playwright-core/package.json" ] || skip "run 'npm ci' in e2e/ first"

scratch="$(mktemp -d)"
chmod 755 "$scratch"  # nginx's workers read the static files
trap 'front_stop; rm -rf "$scratch"' EXIT
fail() {
  echo "nginx-front: $*" >&2
  exit 1
}

# ---- The browser test through nginx ------------------------------------------------------------
home="$scratch/home"
mkdir -p "$home"
front_home "$home"
# nginx serves the shipped files (share/torvane/web), the server those of its folder.
static="$scratch/static"
cp -r "$build/web" "$static"
echo "only in the shipped files" >"$static/shipped-only.txt"
front_servers "$home" 1
front_nginx "$scratch/nginx" "$static" "${front_server_ports[@]}"
front="http://127.0.0.1:$front_nginx_port"
direct="http://127.0.0.1:${front_server_ports[0]}"
echo "nginx on $front in front of $direct"

mkdir -p "$build/screenshots/nginx"
TORVANE_URL="$front" TORVANE_HOME="$home" TORVANE_EXECUTABLE="$build/torvane" \
  TORVANE_CHROMIUM="$chromium" TORVANE_SCREENSHOTS="$build/screenshots/nginx" \
  node --test --test-reporter=spec "$root/e2e/web.test.mjs"

# ---- What nginx does itself ------------------------------------------------------------------
header() { tr -d '\r' <"$1" | sed -n "s/^$2: //Ip" | head -1; }
status() { curl -s -o /dev/null -w '%{http_code}' "$@"; }

curl -fsS -D "$scratch/front.head" -o "$scratch/front.css" "$front/web/torvane.css"
curl -fsS -D "$scratch/direct.head" -o /dev/null "$direct/web/torvane.css"
cmp -s "$scratch/front.css" "$home/web/torvane.css" || fail "/web/torvane.css is not the file"
[ "$(curl -fsS "$front/web/shipped-only.txt")" = "only in the shipped files" ] ||
  fail "/web/ was not answered by nginx from the shipped files"
header "$scratch/front.head" Cache-Control | grep -q "max-age=3600" ||
  fail "/web/ files are sent without caching: $(header "$scratch/front.head" Cache-Control)"
for name in Content-Security-Policy X-Content-Type-Options Content-Type; do
  front_value="$(header "$scratch/front.head" "$name")"
  direct_value="$(header "$scratch/direct.head" "$name")"
  [ "$front_value" = "$direct_value" ] ||
    fail "$name differs: nginx sends '$front_value', the server '$direct_value'"
done
# An unchanged file is not sent again.
etag="$(header "$scratch/front.head" ETag)"
[ "$(status -H "If-None-Match: $etag" "$front/web/torvane.css")" = 304 ] || fail "no 304 for $etag"

[ "$(status "$direct/link/item/1")" = 200 ] || fail "the server's own /link/item/1 does not answer"
[ "$(status "$front/link/item/1")" = 404 ] || fail "/link/item/1 was passed on"
[ "$(status --data '1 GET /calc?CALC=1 HTTP/1.1' "$front/link/execute")" = 404 ] ||
  fail "/link/execute was passed on"
head -c $((64 * 1024 + 1)) /dev/zero | tr '\0' 'x' >"$scratch/big.body"
[ "$(status --data-binary "@$scratch/big.body" "$front/calc")" = 413 ] ||
  fail "a body beyond 64 KiB was passed on"
curl -fsS "$front/" -o "$scratch/front.index"
curl -fsS "$direct/" -o "$scratch/direct.index"
cmp -s "$scratch/front.index" "$scratch/direct.index" || fail "the index differs through nginx"
echo "nginx: static files cached with the server's headers, /link/ and big bodies stopped"
front_stop

# ---- A /calc load through nginx --------------------------------------------------------------
home="$scratch/load"
mkdir -p "$home"
front_home "$home" check
front_servers "$home" 1
front_nginx "$scratch/nginx-load" "$home/web" "${front_server_ports[@]}"
wrk -t2 -c16 -d2s --timeout 10s -s "$root/bench/link-load.lua" "http://127.0.0.1:$front_nginx_port" |
  tee "$scratch/wrk.log"
grep -q "answers checked: [1-9][0-9]* right, 0 wrong, 0 failed" "$scratch/wrk.log" ||
  fail "answers through nginx were wrong or failed"
echo "nginx-front: passed"
