#!/usr/bin/env bash
# End-to-end test of the web version: the build's program folder is copied to a temporary home
# with a free port as its "Link Port", the headless server is started there, web.test.mjs drives
# the system's Chromium against it (Playwright, no browser of its own), and SIGTERM must then end
# the server cleanly. Screenshots go to BUILD_DIR/screenshots.
# Usage: e2e/run.sh [BUILD_DIR]
# Exits 77 (skipped) when chromium, node or the npm packages (npm ci in e2e/) are missing, unless
# TORVANE_E2E_REQUIRED=1, which makes that a failure.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"

skip() {
  echo "e2e: skipped: $*" >&2
  [ "${TORVANE_E2E_REQUIRED:-0}" = "1" ] && exit 1
  exit 77
}

chromium="${TORVANE_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}"
[ -n "$chromium" ] || skip "no chromium on PATH"
command -v node >/dev/null || skip "no node on PATH"
[ -f "$here/node_modules/playwright-core/package.json" ] || skip "run 'npm ci' in e2e/ first"

home="$(mktemp -d)"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then
    kill -KILL "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$home"
}
trap cleanup EXIT

cp "$build/TORVANE.INI" "$build/TORVANE.TXT" "$build"/*.ht_ "$home/"
cp -r "$build/web" "$home/web"

free_port() {
  node -e 'const s = require("net").createServer();
    s.listen(0, "127.0.0.1", () => { console.log(s.address().port); s.close(); });'
}

# Sets "Link Port" in the file's own [Options] section (a second section would not be read),
# replacing a port already there; keeps the file's line ending.
set_link_port() {
  local ini="$1" port="$2"
  awk -v port="$port" '
    { cr = sub(/\r$/, ""); eol = cr ? "\r" : "" }
    /^\[/ {
      if (in_options && !done) { print "Link Port=" port eol; done = 1 }
      in_options = (tolower($0) == "[options]")
    }
    in_options && tolower($0) ~ /^link port[ \t]*=/ {
      if (!done) print "Link Port=" port eol
      done = 1
      next
    }
    { print $0 eol }
    END { if (in_options && !done) print "Link Port=" port }
  ' "$ini" >"$ini.new"
  grep -q "^Link Port=$port" "$ini.new" || { echo "e2e: no [Options] section in $ini" >&2; exit 1; }
  mv "$ini.new" "$ini"
}

# The port may be taken between choosing and binding it: then the server ends, and another is
# tried. Sets port and server_pid.
start_server() {
  local attempt
  for attempt in 1 2 3; do
    port="$(free_port)"
    set_link_port "$home/TORVANE.INI" "$port"
    TORVANE_HOME="$home" TORVANE_HEADLESS=1 "$build/torvane" DDE </dev/null >"$home/server.out" \
      2>"$home/server.log" &
    server_pid=$!
    for _ in $(seq 100); do
      grep -q "serving the request link at http://127.0.0.1:$port/" "$home/server.log" && return 0
      kill -0 "$server_pid" 2>/dev/null || break
      sleep 0.1
    done
    cat "$home/server.log" >&2
    kill -KILL "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
  done
  echo "e2e: the server did not start" >&2
  exit 1
}

# Ends the server with SIGTERM; it must exit with status 0 within 5 s.
stop_server() {
  kill -TERM "$server_pid"
  local waited=0
  while kill -0 "$server_pid" 2>/dev/null && [ "$waited" -lt 50 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  if kill -0 "$server_pid" 2>/dev/null; then
    echo "e2e: the server did not end within 5 s of SIGTERM" >&2
    exit 1
  fi
  local status=0
  wait "$server_pid" || status=$?
  server_pid=""
  if [ "$status" -ne 0 ]; then
    echo "e2e: the server ended with status $status on SIGTERM" >&2
    cat "$home/server.log" >&2
    exit 1
  fi
  echo "e2e: the server ended cleanly on SIGTERM"
}

start_server
mkdir -p "$build/screenshots"
status=0
TORVANE_URL="http://127.0.0.1:$port" TORVANE_HOME="$home" TORVANE_EXECUTABLE="$build/torvane" \
  TORVANE_CHROMIUM="$chromium" TORVANE_SCREENSHOTS="$build/screenshots" \
  node --test --test-reporter=spec "$here/web.test.mjs" || status=$?
stop_server
exit "$status"
