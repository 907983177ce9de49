#!/usr/bin/env bash
# Whether requests that hold a worker, or make the server read the same bytes again and again,
# hold up the link's HTTP server: the time of GET / alone, then beside 128 long-polls of a link
# item whose clients close at once, beside 128 heads of each kind that announce a body and never
# send it (chunked; "Expect: 100-continue"; Transfer-Encoding beside Content-Length; a blank
# before the colon of Content-Length), beside 400 long-polls held open, and beside 400 POSTs of a
# wrong password; the server's open descriptors before and after each. First, the CPU the server
# spends on eight clients that each send a form of DRIP_BYTES a byte at a time (the server ends
# those that take longer than its 5 s). Five probes each, one every 0.2 s; a probe not answered
# within 20 s counts as starved.
# Usage: bench/link-hold.sh [BUILD_DIR]
#   (PORT=18682; DRIP_BYTES=60000; DRIP_ONLY=1: the byte-at-a-time clients only)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/bench/link-server.sh"
build="$(cd "${1:-$root/build}" && pwd)"
port="${PORT:-18682}"

link_scratch

link_home "$home" "" keep
link_start "$home"
link_register_users "http://127.0.0.1:$port" 1

PORT="$port" PID="$server_pid" DRIP_ONLY="${DRIP_ONLY:-0}" DRIP_BYTES="${DRIP_BYTES:-60000}" python3 - <<'EOF'
import os, socket, statistics, threading, time

port = int(os.environ["PORT"])
pid = os.environ["PID"]


def descriptors():
    return len(os.listdir(f"/proc/{pid}/fd"))


def cpu_seconds():
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def connect():
    s = socket.create_connection(("127.0.0.1", port))
    s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    return s


def probe():
    begin = time.time()
    try:
        with connect() as s:
            s.settimeout(20)
            s.sendall(b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")
            got = b""
            while True:
                part = s.recv(65536)
                if not part:
                    break
                got += part
        ok = got.startswith(b"HTTP/1.1 200")
    except OSError:
        ok = False
    return (time.time() - begin) * 1000 if ok else None


def probes(label):
    at_start = descriptors()
    times = []
    for _ in range(5):
        times.append(probe())
        time.sleep(0.2)
    shown = " ".join("starved" if t is None else f"{t:.1f}" for t in times)
    answered = [t for t in times if t is not None]
    median = f"{statistics.median(answered):.1f}" if answered else "-"
    print(f"{label:<52} GET / in ms: {shown} (median {median}); "
          f"descriptors {at_start} before, {descriptors()} after",
          flush=True)


def held(requests):
    sockets = []
    for request in requests:
        s = connect()
        s.sendall(request)
        sockets.append(s)
    return sockets


form = b"POST /calc HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
probes("alone")

drip_bytes = int(os.environ["DRIP_BYTES"])
body = b"CALC=1&pad=" + b"a" * (drip_bytes - 11)
head = form + b"Content-Length: " + str(len(body)).encode() + b"\r\n\r\n"


def drip(results):
    s = connect()
    s.sendall(head)
    try:
        for i in range(len(body)):
            s.send(body[i:i + 1])
    except OSError:
        pass  # the server ended the connection: the wait for the request is over
    s.settimeout(20)
    try:
        results.append(s.recv(100).startswith(b"HTTP/1.1 200"))
    except OSError:
        results.append(False)
    s.close()


results = []
cpu_before, wall_before = cpu_seconds(), time.time()
clients = [threading.Thread(target=drip, args=(results,)) for _ in range(8)]
for c in clients:
    c.start()
for c in clients:
    c.join()
wall = time.time() - wall_before
cpu = cpu_seconds() - cpu_before
print(f"8 clients sending {drip_bytes} B a byte at a time: {sum(results)} of 8 answered in {wall:.1f} s, "
      f"server CPU {cpu:.2f} s", flush=True)
if os.environ["DRIP_ONLY"] == "1":
    raise SystemExit(0)
time.sleep(0.5)

poll = b"GET /link/item/5001?changed-from=&wait=60000 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
for s in held([poll] * 128):
    s.close()
time.sleep(0.5)
probes("beside 128 long-polls closed at once")

heads = {
    "chunked": form + b"Transfer-Encoding: chunked\r\n\r\n",
    "Expect: 100-continue": form + b"Content-Length: 1000\r\nExpect: 100-continue\r\n\r\n",
    "Transfer-Encoding beside Content-Length":
        form + b"Transfer-Encoding: chunked\r\nContent-Length: 1000\r\n\r\n",
    "Content-Length :": form + b"Content-Length : 1000\r\n\r\n",
}
for name, head in heads.items():
    sockets = held([head] * 128)
    time.sleep(0.2)
    probes(f"beside 128 heads ({name})")
    for s in sockets:
        s.close()
    time.sleep(0.5)

sockets = held([poll] * 400)
time.sleep(0.2)
probes("beside 400 long-polls held open")
for s in sockets:
    s.close()
time.sleep(0.5)

wrong = (b"user=flood1%40bench.example&name=Flood+Bench&pass=wrong&type=Flood&pre=none&"
         b"MODIFY=V1%3D1&GO=Store+Values")
post = form + b"Content-Length: " + str(len(wrong)).encode() + b"\r\n\r\n" + wrong
sockets = held([post] * 400)
time.sleep(0.2)
probes("beside 400 POSTs of a wrong password")
for s in sockets:
    s.close()
time.sleep(2)

EOF
