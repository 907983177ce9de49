#!/usr/bin/env bash
# The systemd units as installed: systemd-analyze verify finds nothing to say about them (their
# program in a scratch root), they keep the sandbox the web version is meant to run in, and
# their command lines, run as systemd would run them (%S a scratch state folder, %i a port),
# serve from a state folder made at the first start.
# Usage: tests/deploy/systemd-units.sh BUILD_DIR
# Exits 77 (skipped) when systemd-analyze or curl is missing, unless TORVANE_DEPLOY_REQUIRED=1.
set -euo pipefail
build="$(cd "$1" && pwd)"
skip() {
  echo "systemd-units: skipped: $*" >&2
  [ "${TORVANE_DEPLOY_REQUIRED:-0}" = "1" ] && exit 1
  exit 77
}
fail() {
  echo "systemd-units: $*" >&2
  exit 1
}
command -v systemd-analyze >/dev/null || skip "no systemd-analyze (Debian package systemd)"
command -v curl >/dev/null || skip "no curl"

scratch="$(mktemp -d)"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill -KILL "$server_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >/dev/null
units="$scratch/root/usr/lib/systemd/system"
bin="$scratch/root/usr/bin"

mkdir "$scratch/units"
for unit in torvane-headless.service torvane-headless@.service; do
  grep -q "^ExecStart=/usr/bin/torvane-headless " "$units/$unit" ||
    fail "$unit: ExecStart is not /usr/bin/torvane-headless"
  sed "s|^ExecStart=/usr/bin/|ExecStart=$bin/|" "$units/$unit" >"$scratch/units/$unit"
  for setting in DynamicUser=yes StateDirectory=torvane 'Environment=TORVANE_HOME=%S/torvane' \
    ProtectSystem=strict ProtectHome=yes PrivateTmp=yes NoNewPrivileges=yes \
    'RestrictAddressFamilies=AF_INET AF_INET6 AF_UNIX' SystemCallFilter=@system-service \
    StandardError=journal; do
    grep -qxF "$setting" "$units/$unit" || fail "$unit lacks $setting"
  done
done
cd "$scratch/units"
for unit in torvane-headless.service torvane-headless@8643.service; do
  # verify exits 0 after warnings it could not act on: anything it says is a fault.
  said="$(systemd-analyze verify --man=no "./$unit" 2>&1)" || fail "verify $unit: $said"
  [ -z "$said" ] || fail "systemd-analyze verify $unit: $said"
  security="$(systemd-analyze security --offline=yes --man=no --threshold=20 "./$unit" 2>&1)" ||
    fail "$unit is exposed beyond 2.0: $(tail -1 <<<"$security")"
  echo "$unit: $(tail -1 <<<"$security")"
done

# The instance's command line as systemd runs it: the first start fills the state folder.
state="$scratch/state"
mkdir -p "$state/torvane"
exec_start="$(sed -n 's/^ExecStart=//p' "$scratch/units/torvane-headless@.service")"
exec_start="${exec_start//%i/0}"
exec_start="${exec_start//%S/$state}"
environment="$(sed -n 's/^Environment=//p' "$scratch/units/torvane-headless@.service")"
read -r -a command <<<"$exec_start"
env -i PATH=/usr/bin:/bin "${environment//%S/$state}" "${command[@]}" </dev/null >/dev/null \
  2>"$scratch/server.log" &
server_pid=$!
port=""
for _ in $(seq 100); do
  port="$(sed -n 's|.*serving the request link at http://127\.0\.0\.1:\([0-9]*\)/.*|\1|p' \
    "$scratch/server.log")"
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || fail "the unit's command did not serve: $(cat "$scratch/server.log")"
grep -q "(files in $state/torvane)" "$scratch/server.log" || fail "not in the state folder"
[ -f "$state/torvane/TORVANE.INI" ] || fail "the state folder was not made from the shipped one"
# The whole answer first: grep -q would stop reading it, and curl would fail on the closed pipe.
answer="$(curl -fsS "http://127.0.0.1:$port/calc?CALC=MW(H2O)")" || fail "no answer"
grep -q "18.0" <<<"$answer" || fail "no calculation in the answer"
curl -fsS -o /dev/null -X POST "http://127.0.0.1:$port/link/execute" \
  --data '1 GET /calc?CALC=1%2B1 HTTP/1.1' || fail "the request link refused a command"
for _ in $(seq 100); do
  [ -f "$state/torvane/answers-0/linkr1.htm" ] && break
  sleep 0.05
done
[ -f "$state/torvane/answers-0/linkr1.htm" ] || fail "no answer page in the instance's directory"
kill -TERM "$server_pid"
wait "$server_pid" || fail "the server ended with status $? on SIGTERM"
server_pid=""
echo "systemd-units: passed"
