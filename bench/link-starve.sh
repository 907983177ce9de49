#!/usr/bin/env bash
# Whether connections that hold back can starve the link's HTTP server: the time of a /calc
# request alone, then beside IDLE connections opened and left alone, then beside SLOW clients
# that send their request one byte a second (half of them a head, half a body after a whole
# head). Five requests each time, one a second; a request not answered within 20 s counts as
# starved.
# Usage: bench/link-starve.sh [BUILD_DIR]   (IDLE=1000 SLOW=200 PORT=18672)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/bench/link-server.sh"
build="$(cd "${1:-$root/build}" && pwd)"
port="${PORT:-18672}"

link_scratch

link_home "$home" "" keep
link_start "$home"

PORT="$port" IDLE="${IDLE:-1000}" SLOW="${SLOW:-200}" python3 - <<'EOF'
import os, socket, threading, time, urllib.request

port = int(os.environ["PORT"])


def probe():
    begin = time.time()
    try:
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/calc?CALC=6*7", timeout=20) as r:
            ok = b"42" in r.read()
    except OSError:
        ok = False
    return (time.time() - begin) * 1000 if ok else None


def probes(label):
    times = []
    for _ in range(5):
        times.append(probe())
        time.sleep(1)
    shown = " ".join("starved" if t is None else f"{t:.0f}" for t in times)
    print(f"{label:<34} /calc in ms: {shown}", flush=True)


probes("alone")
idle = [socket.create_connection(("127.0.0.1", port)) for _ in range(int(os.environ["IDLE"]))]
probes(f"beside {len(idle)} idle connections")
for s in idle:
    s.close()

head = b"GET /calc?CALC=1 HTTP/1.1\r\nHost: x\r\n\r\n"
body_head = (b"POST /calc HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
             b"Content-Length: 1000\r\n\r\n")
slow = [socket.create_connection(("127.0.0.1", port)) for _ in range(int(os.environ["SLOW"]))]
for s in slow[1::2]:
    s.sendall(body_head)
stop = threading.Event()


def drip():
    sent = 0
    while not stop.is_set():
        for i, s in enumerate(slow):
            try:
                s.send(head[sent:sent + 1] if i % 2 == 0 else b"a")
            except OSError:
                pass
        sent += 1
        stop.wait(1)


threading.Thread(target=drip, daemon=True).start()
probes(f"beside {len(slow)} clients sending 1 B/s")
stop.set()
EOF
