# Sourced by the deployment tests and benchmarks: torvane-headless servers on one shared program
# folder, and Debian's nginx in front of them with the shipped example site
# (packaging/nginx/nginx-torvane.conf), on loopback ports only. The caller sets root (the source
# tree) and build (the build folder), and calls front_stop when done (an EXIT trap).

front_server_pids=()
front_server_ports=()
front_nginx_pid=""
front_nginx_port=""
front_nginx_dir=""

# The answer template that bench/link-load.lua checks every CALC answer against.
front_check_template='<html><body><p>%%%%scalc%%%%</p>%%%%err%%%%x=%%%%x%%%% %%%%e%%%% nsig=%%%%nsig%%%%\r\n%%%%smem%%%%</body></html>\r\n'

front_nginx_binary() { command -v nginx || { [ -x /usr/sbin/nginx ] && echo /usr/sbin/nginx; }; }

# front_home HOME [check]: the build's shipped files in HOME; with "check" the answer template is
# the checked one and the link answers its queue at once ("Link Timer Interval" 0), as the load
# benchmarks run it.
front_home() {
  local home="$1"
  cp "$build/TORVANE.TXT" "$build"/*.ht_ "$home/"
  cp -r "$build/web" "$home/web"
  if [ "${2:-}" = check ]; then
    sed 's/^\[Options\]\r\{0,1\}$/[Options]\nLink Timer Interval=0/' "$build/TORVANE.INI" >"$home/TORVANE.INI"
    grep -q "^Link Timer Interval=0" "$home/TORVANE.INI" || { echo "front: no [Options]" >&2; return 1; }
    # shellcheck disable=SC2059  # the template is the format
    printf "$front_check_template" >"$home/torvane.ht_"
  else
    cp "$build/TORVANE.INI" "$home/"
  fi
}

# front_servers HOME COUNT: COUNT servers on the folder HOME, each on a port of its own (chosen
# by the system) and with an answer directory of its own; adds their pids and ports.
front_servers() {
  local home="$1" count="$2" i log port
  for ((i = ${#front_server_pids[@]}; count > 0; i++, count--)); do
    log="$home/server-$i.log"
    TORVANE_HOME="$home" "$build/torvane-headless" --port 0 --answer-directory "$home/answers-$i" \
      DDE </dev/null >/dev/null 2>"$log" &
    front_server_pids+=($!)
    port=""
    for _ in $(seq 200); do
      port="$(sed -n 's|.*serving the request link at http://127\.0\.0\.1:\([0-9]*\)/.*|\1|p' "$log")"
      [ -n "$port" ] && break
      kill -0 "${front_server_pids[-1]}" 2>/dev/null || break
      sleep 0.05
    done
    if [ -z "$port" ]; then
      echo "front: server $i did not start:" >&2
      cat "$log" >&2
      return 1
    fi
    front_server_ports+=("$port")
  done
}

# front_site PORT WEB UPSTREAM_PORTS...: the shipped site, listening on 127.0.0.1:PORT, its
# static files from WEB, its upstream the given ports (and the balancing method FRONT_BALANCING,
# when set). Fails when the shipped file no longer has the lines it rewrites.
front_site() {
  local port="$1" web="$2" servers="${FRONT_BALANCING:+    $FRONT_BALANCING;\n}" upstream
  shift 2
  for upstream in "$@"; do servers="$servers    server 127.0.0.1:$upstream;\n"; done
  local site
  site="$(sed -e '/^[[:space:]]*#\{0,1\}[[:space:]]*server 127\.0\.0\.1:[0-9]*;/d' \
    -e "s|^upstream torvane {|upstream torvane {\n$servers|" \
    -e "s|^\([[:space:]]*\)listen 80;|\1listen 127.0.0.1:$port;|" \
    -e '/listen \[::\]:80;/d' \
    -e "s|alias /usr/share/torvane/web/;|alias $web/;|" \
    "$root/packaging/nginx/nginx-torvane.conf")"
  local expected
  for expected in "listen 127.0.0.1:$port;" "alias $web/;" "server 127.0.0.1:$1;"; do
    if ! grep -qF "$expected" <<<"$site"; then
      echo "front: the shipped nginx site has no line to become '$expected'" >&2
      return 1
    fi
  done
  printf '%s\n' "$site"
}

# front_nginx_config PORT WEB UPSTREAM_PORTS...: nginx.conf of a private nginx in
# $front_nginx_dir around the shipped site; FRONT_ACCESS_LOG names a file that gets the upstream,
# method and status of every request.
front_nginx_config() {
  local dir="$front_nginx_dir"
  mkdir -p "$dir/temp"
  front_site "$@" >"$dir/site.conf" || return 1
  cat >"$dir/nginx.conf" <<EOF
daemon off;
worker_processes ${FRONT_NGINX_WORKERS:-2};
pid $dir/nginx.pid;
error_log $dir/error.log warn;
$([ "$(id -u)" = 0 ] && echo "user root root;")
events { worker_connections 4096; }
http {
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    log_format upstreams '\$upstream_addr \$request_method \$status';
    access_log ${FRONT_ACCESS_LOG:-off}$([ -n "${FRONT_ACCESS_LOG:-}" ] && echo " upstreams");
    client_body_temp_path $dir/temp/body;
    proxy_temp_path $dir/temp/proxy;
    fastcgi_temp_path $dir/temp/fastcgi;
    uwsgi_temp_path $dir/temp/uwsgi;
    scgi_temp_path $dir/temp/scgi;
    include $dir/site.conf;
}
EOF
}

# front_nginx DIR WEB UPSTREAM_PORTS...: nginx on a free loopback port in front of the ports,
# its files in DIR; sets front_nginx_port and front_nginx_pid. A port taken meanwhile is retried.
front_nginx() {
  front_nginx_dir="$1"
  shift
  local nginx attempt port
  nginx="$(front_nginx_binary)"
  for attempt in 1 2 3 4 5; do
    port=$((20000 + RANDOM % 40000))
    front_nginx_config "$port" "$@" || return 1
    "$nginx" -p "$front_nginx_dir" -c "$front_nginx_dir/nginx.conf" -e "$front_nginx_dir/error.log" &
    front_nginx_pid=$!
    for _ in $(seq 100); do
      if curl -fsS -o /dev/null "http://127.0.0.1:$port/web/torvane.css" 2>/dev/null; then
        front_nginx_port="$port"
        return 0
      fi
      kill -0 "$front_nginx_pid" 2>/dev/null || break
      sleep 0.05
    done
    kill -TERM "$front_nginx_pid" 2>/dev/null || true
    wait "$front_nginx_pid" 2>/dev/null || true
    front_nginx_pid=""
    grep -q "Address already in use" "$front_nginx_dir/error.log" 2>/dev/null || break
  done
  echo "front: nginx did not start:" >&2
  cat "$front_nginx_dir/error.log" >&2
  return 1
}

# Ends nginx alone (the servers go on).
front_nginx_stop() {
  [ -n "$front_nginx_pid" ] || return 0
  kill -TERM "$front_nginx_pid" 2>/dev/null || true
  wait "$front_nginx_pid" 2>/dev/null || true
  front_nginx_pid=""
}

# Ends nginx and every server: SIGTERM, then SIGKILL after 5 s.
front_stop() {
  local pid
  for pid in $front_nginx_pid "${front_server_pids[@]}"; do
    kill -TERM "$pid" 2>/dev/null || true
  done
  for pid in $front_nginx_pid "${front_server_pids[@]}"; do
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  front_nginx_pid=""
  front_server_pids=()
  front_server_ports=()
}
