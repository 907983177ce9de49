# Sourced by the link's benchmarks: a program folder of its own with the link's options, a
# headless server on it, and the flood's registered users. The caller sets root, build and port.

# The answer template that link-load.lua checks every CALC answer against.
link_answer_template='<html><body><p>%%%%scalc%%%%</p>%%%%err%%%%x=%%%%x%%%% %%%%e%%%% nsig=%%%%nsig%%%%\r\n%%%%smem%%%%</body></html>\r\n'

# link_home HOME TIMER TEMPLATE: the shipped database and templates in HOME, [Options] with
# Link Port=$port (and Link Timer Interval=TIMER unless it is ""); TEMPLATE=check replaces the
# answer template with the checked one.
link_home() {
  local home="$1" timer="$2" template="$3" options="[Options]\nLink Port=$port"
  [ -n "$timer" ] && options="$options\nLink Timer Interval=$timer"
  cp "$build"/*.ht_ "$home/"
  sed "s/^\[Options\]\r\?$/$options/" "$build/TORVANE.INI" >"$home/TORVANE.INI"
  if [ "$template" = check ]; then
    # shellcheck disable=SC2059  # the template is the format
    printf "$link_answer_template" >"$home/torvane.ht_"
  fi
}

# link_scratch [PID_VARIABLE...]: a scratch program folder in home and server_pid cleared; at the
# script's exit the processes whose ids server_pid and the named variables hold are stopped and
# the folder removed (KEEP=1 keeps it and prints its path).
link_scratch() {
  home="$(mktemp -d)"
  [ -n "${KEEP:-}" ] && echo "home $home"
  server_pid=""
  link_stopped_at_exit=("$@" server_pid)
  local name
  for name in "$@"; do printf -v "$name" ''; done
  trap link_cleanup EXIT
}
link_cleanup() {
  local name
  for name in "${link_stopped_at_exit[@]}"; do
    [ -n "${!name:-}" ] && kill "${!name}" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  [ -n "${KEEP:-}" ] || rm -rf "$home"
}
# link_start HOME: starts the headless server on HOME (torvane execs torvane-headless: the same
# process) and sets server_pid once it serves.
link_start() {
  local home="$1"
  TORVANE_HOME="$home" TORVANE_HEADLESS=1 "$build/torvane" DDE </dev/null 2>"$home/server.log" &
  server_pid=$!
  for _ in $(seq 100); do
    grep -q "serving the request link" "$home/server.log" 2>/dev/null && return 0
    sleep 0.1
  done
  cat "$home/server.log" >&2
  exit 1
}

# link_register_users URL COUNT: users flood1@bench.example ... each with one value in the
# category Flood (the first one creates it), as modify-flood.lua expects.
link_register_users() {
  local url="$1" count="$2"
  for i in $(seq "$count"); do
    curl -fsS "$url/calc" --data-urlencode "user=flood$i@bench.example" \
      --data-urlencode "name=Flood Bench" --data-urlencode "pass=right-password" \
      --data-urlencode "type=Flood" --data-urlencode "pre=none" --data-urlencode "MODIFY=V$i=0" \
      --data-urlencode "GO=Store Values" | grep -q "SUCCESS!" ||
      { echo "cannot register flood$i" >&2; exit 1; }
  done
}
