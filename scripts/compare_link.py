"""The headless server of one build in a program folder of its own, and the requests that
scripts/compare_builds.py sends it: the request link's (execute, then the reply and its answer
file) and the web gateway's (/calc).
"""
import http.client
import os
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import urllib.parse

START_TIMEOUT = 15  # seconds for a server to say that it serves
REPLY_WAIT_MS = 5000  # the longest wait for a link item to change
IDLE_RECONNECT = 2.0  # seconds; the server closes a connection idle for 5 s
HOME_MARK = b'<HOME>'


def free_port():
    with socket.socket() as probe:
        probe.bind(('127.0.0.1', 0))
        return probe.getsockname()[1]


def with_link_port(ini, port):
    """The INI text (bytes) with "Link Port=port" in its own [Options] section, replacing one
    already there and keeping the file's line ending; a section is added when there is none."""
    lines = ini.split(b'\n')
    eol = b'\r' if lines and lines[0].endswith(b'\r') else b''
    setting = b'Link Port=%d' % port + eol
    out, in_options, done = [], False, False
    for line in lines:
        bare = line.rstrip(b'\r').strip()
        if bare.startswith(b'['):
            if in_options and not done:
                out.append(setting)
                done = True
            in_options = bare.lower() == b'[options]'
        elif in_options and re.match(rb'(?i)link port[ \t]*=', bare):
            if not done:
                out.append(setting)
                done = True
            continue
        out.append(line)
    if not done:
        if in_options:
            out.insert(len(out) - 1 if out and out[-1] == b'' else len(out), setting)
        else:
            out[:0] = [b'[Options]' + eol, setting]
    return b'\n'.join(out)


class HttpClient:
    """One keep-alive connection to a server, opened afresh before it could have been closed."""

    def __init__(self, port):
        self.port = port
        self.connection = None
        self.last_use = 0.0

    def request(self, method, path, body=None, headers=None, retry=True):
        """(status, content type, body bytes). Only a request that may be sent twice is retried
        on a broken connection."""
        if self.connection is None or time.monotonic() - self.last_use > IDLE_RECONNECT:
            self.close()
            self.connection = http.client.HTTPConnection('127.0.0.1', self.port, timeout=60)
        try:
            self.connection.request(method, path, body=body, headers=headers or {})
            response = self.connection.getresponse()
            data = response.read()
        except (http.client.HTTPException, OSError):
            self.close()
            if not retry:
                raise
            return self.request(method, path, body, headers, retry=False)
        self.last_use = time.monotonic()
        if response.will_close:
            self.close()
        return response.status, response.getheader('Content-Type', ''), data

    def close(self):
        if self.connection is not None:
            self.connection.close()
            self.connection = None


class HeadlessServer:
    """torvane-headless of one build, serving on a free port from a copy of the build's database,
    templates and web/ folder."""

    def __init__(self, build_dir, headless):
        self.headless = os.path.abspath(headless)
        self.home = tempfile.mkdtemp(prefix='torvane-compare-')
        for name in os.listdir(build_dir):
            if name in ('TORVANE.INI', 'TORVANE.TXT') or name.endswith('.ht_'):
                shutil.copy(os.path.join(build_dir, name), self.home)
        shutil.copytree(os.path.join(build_dir, 'web'), os.path.join(self.home, 'web'))
        with open(os.path.join(build_dir, 'TORVANE.INI'), 'rb') as ini:
            self.ini = ini.read()
        self.process = None
        self.client = None
        try:
            self.start()
        except BaseException:
            self.close()
            raise

    def start(self):
        for _ in range(3):  # the port may be taken between choosing and binding it
            port = free_port()
            with open(os.path.join(self.home, 'TORVANE.INI'), 'wb') as ini:
                ini.write(with_link_port(self.ini, port))
            log_path = os.path.join(self.home, 'server.log')
            with open(log_path, 'wb') as log:
                env = dict(os.environ, TORVANE_HOME=self.home, TORVANE_HEADLESS='1')
                # A session of its own: Ctrl-C reaches the script, which stops the server.
                self.process = subprocess.Popen([self.headless, 'DDE'], cwd=self.home, env=env,
                                                stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                                start_new_session=True)
            ready = ('serving the request link at http://127.0.0.1:%d/' % port).encode()
            deadline = time.monotonic() + START_TIMEOUT
            while time.monotonic() < deadline and self.process.poll() is None:
                with open(log_path, 'rb') as log:
                    if ready in log.read():
                        self.client = HttpClient(port)
                        return
                time.sleep(0.02)
            self.stop()
        raise RuntimeError('%s did not start in %s' % (self.headless, self.home))

    def alive(self):
        return self.process is not None and self.process.poll() is None

    def restart(self):
        self.stop()
        self.start()

    def stop(self):
        if self.client is not None:
            self.client.close()
            self.client = None
        if self.process is None:
            return None
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        status, self.process = self.process.returncode, None
        return status

    def close(self):
        self.stop()
        shutil.rmtree(self.home, ignore_errors=True)

    def normalised(self, data):
        return data.replace(self.home.encode(), HOME_MARK)

    def link_exchange(self, n, query):
        """Sends request n through the request link: its item before, the execute, the changed
        item (the reply), then the answer file the reply names. The text compared: the execute's
        status, the reply without its time, and the answer page."""
        _, _, before = self.client.request('GET', '/link/item/%d' % n)
        command = ('%d GET /calc?%s HTTP/1.1' % (n, query)).encode()
        status, _, body = self.client.request('POST', '/link/execute', body=command, retry=False)
        if status != 204:
            return b'execute: %d\n%s' % (status, body)
        reply = self.await_reply(n, before)
        if reply is None:
            return b'execute: 204\nreply: (none within %d ms)\n' % REPLY_WAIT_MS
        answer_file, _, _ = reply.rpartition(b',')  # the time goes
        page = self.answer_page(answer_file.rpartition(b',')[0])
        return b'execute: 204\nreply: %s\n--- answer page\n%s' % (self.normalised(answer_file),
                                                                 page)

    def await_reply(self, n, before):
        """The advise loop: waits for item n to change from what was last seen until it holds a
        reply (answer file, ID, time) other than the one before; a new item shows its first
        caption in between. None when no reply comes in time."""
        seen = before
        deadline = time.monotonic() + REPLY_WAIT_MS / 1000
        while time.monotonic() < deadline:
            path = '/link/item/%d?changed-from=%s&wait=%d' % (
                n, urllib.parse.quote(seen, safe=''), REPLY_WAIT_MS)
            _, _, seen = self.client.request('GET', path)
            if seen != before and seen.count(b',') >= 2:
                return seen
        return None

    def answer_page(self, path):
        try:
            with open(path.decode('utf-8', 'surrogateescape'), 'rb') as page:
                return page.read()
        except OSError as error:
            return b'(no answer file: %s)' % error.strerror.encode()

    def gateway(self, method, content_type, query):
        """A /calc request: its status, content type and body."""
        if method == 'GET':
            status, kind, body = self.client.request('GET', '/calc?' + query)
        else:
            status, kind, body = self.client.request(method, '/calc', body=query.encode(),
                                                     headers={'Content-Type': content_type})
        return b'status: %d\ncontent type: %s\n--- body\n%s' % (status, kind.encode(), body)
