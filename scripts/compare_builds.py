#!/usr/bin/env python3
"""Runs two builds of torvane on the same random input and keeps every case on which what they
show differs, byte for byte: the one-shot program, the request link, the web gateway and the
main window.

    scripts/compare_builds.py OLD_DIR NEW_DIR [--mode MODES] [--seed N] [--cases N]
                              [--first N] [--jobs N] [--out DIR] [--terminal]
                              [--restart-servers none|old|new|both]

OLD_DIR and NEW_DIR are build folders: torvane, torvane-headless, torvane_session_replay and the
database files (TORVANE.INI, the *.ht_ templates, web/) side by side (for a build of a commit
that lacks the replay, scripts/replay/build-for-checkout.sh adds it). MODES is "all" (the
default) or a comma-separated list of:
  oneshot  `torvane LINE` for a random entry line: its stdout, stderr and exit status. With
           --terminal about one run in ten sends several lines through the terminal mode, so
           memories carry over; only for builds whose torvane reads standard input when started
           without a calculation.
  link     each build's torvane-headless in a program folder of its own (a copy of its
           TORVANE.INI, templates and web/ with a free "Link Port"): POST /link/execute with
           "N GET /calc?QUERY HTTP/1.1", then GET /link/item/N?changed-from=OLD&wait=5000 for
           the reply; compared: the execute's status, the reply without its time field and the
           answer page it names. QUERY holds a random CALC line, x, nsig, ID and memories (NM,
           M i, N i); never a contribution (MODIFY), and no x too large for a number, since that
           leaves the link's X as the previous request set it. A server answers a worker's
           cases one after the other; with --restart-servers old, new or both, that build's
           server is started afresh for each case instead (slower): a build compared with
           itself so shows which answers depend on the requests before, and a build that
           answers each request in a state of its own is compared with fresh servers of the
           other.
  calc     servers started in the same way, GET /calc?QUERY and POST /calc (form body), a few
           with another method or content type: status, content type and body.
  window   a random session (5 to 200 entry lines and clicks, see scripts/replay/
           SessionReplay.cpp) replayed on each build's torvane_session_replay: its output, error
           output and exit status.
Cases run in parallel, --jobs workers (one per core by default), each link or calc worker with a
server of each build. A case is made from the seed, the mode and its index alone, so
`--first I --cases 1` runs case I again. The build folders' paths (and the servers' program
folders) are written as <BUILD> (<HOME>) before comparing. Each differing case is kept in
--out (default: the current folder) as mismatch_MODE_SEED_INDEX.txt with the case, a diff and
both outputs; a case on which a build failed to run (a crash, a server that stopped, a replay
that did not end with status 0) counts as broken and is kept as broken_MODE_SEED_INDEX.txt.
Prints per mode the cases run, differing and broken, and what the old build showed (exit
statuses, answer pages, HTTP statuses), so that a comparison of failures only stands out. Exits
1 when any case differs or broke, 2 when a mode cannot run (a program missing, a server that
does not start).

The older form `scripts/compare_builds.py OLD_BINARY NEW_BINARY [--lines N]` compares two
one-shot programs (each with its TORVANE.INI beside it).
"""
import argparse
import collections
import difflib
import multiprocessing
import os
import queue
import random
import signal
import subprocess
import sys
import time
import traceback
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare_link import HeadlessServer  # noqa: E402

FORMULAS = ['H2O', 'CO2', 'CH4', 'NaCl', 'CuSO4.5H2O', 'CuSO4(.)5H2O', 'Fe0.95O', '(NH4)2SO4',
            'Ca3(PO4)2', 'EtOAc', 'PhMe', 'Me3COH', 'C6H12O6', 'H2O+NaCl', '2H2O', 'Heee', 'Ac2O',
            'TsCl', 'K4Fe(CN)6', 'Xy', 'co', 'H2.O', '', 'Cp2Fe', 'C2H5OH', 'BzOEt', 'H0', '0.5H2O',
            'Fe.95O(.)H2O', 'O2', 'N2']
ELEMENTS = ['O', 'H', 'C', 'Na', 'na', 'NA', 'N', 'Cl', 'S', 'Fe', 'o', 'Xx']
CONSTANTS = ['<NA>', '<PI>', '<R>', '<K>', '<C>', '<na>', '<Pi>', '<ZZ>', '<CTOK(X)>', '<NMTOJ(X)>',
             '<EV>', '<KW>']
OPERATORS = ['+', '-', '*', '/', '^', '+', '*']
# Pieces that fail a line; a "clean" line leaves them out, so that long lines get far.
FAILING = {'Xy', 'co', '<ZZ>', 'MW(H2O', ')', '<<NA>>', 'Xx', 'o', 'Heee', ''}
REPEATED_UNITS = ['MW(H2O)+', 'WT%(O,H2O)+', '%(O,H2O)+', 'MOL%(C,CH4)+', '<NA>+', 'M1+', 'EtOAc+',
                  'H2O+', 'MW(H2O)*2;', 'H2O;', '<NA>;', 'M1;', '1+1;', 'MOL%(CH4);', 'EtOAc;',
                  '(1+2)*(3-1)/', 'wt%(C,CH4)+', '<PI>*<NA>;', '1 + ', 'WT%(H2O);']


class LineMaker:
    def __init__(self, rng, clean):
        self.rng = rng
        self.clean = clean

    def pick(self, choices):
        if self.clean:
            choices = [c for c in choices if c not in FAILING]
        return self.rng.choice(choices)

    def term(self):
        r = self.rng
        k = r.random()
        f = self.pick(FORMULAS)
        if k < 0.15:
            return r.choice(['MW(', 'mw(', 'Mw(']) + f + ')'
        if k < 0.27:
            prefix = r.choice(['WT%(', 'wt%(', '%(', 'Wt%(', 'WTWT%(', 'wtWT%('])
            return prefix + self.pick(ELEMENTS) + ',' + f + ')'
        if k < 0.33:
            return r.choice(['MOL%(', 'mol%(']) + self.pick(ELEMENTS) + ',' + f + ')'
        if k < 0.36:
            return r.choice(['MOL%(', 'WT%(']) + f + ')'
        if k < 0.48:
            return self.pick(CONSTANTS)
        if k < 0.56:
            return 'M' + str(r.randint(0, 30 if self.clean else 1200)) if r.random() < 0.9 else 'M'
        if k < 0.72:
            return r.choice(['1', '2', '3.5', '1E3', '2.5E-3', '0', '7', '100', '12'])
        if k < 0.76:
            return r.choice(['LOG(', 'log(', 'LN(', 'SQRT(', 'EXP(', 'pH(']) + str(r.randint(1, 99)) + ')'
        if k < 0.80:
            return '(' + self.term() + r.choice(OPERATORS) + self.term() + ')'
        if k < 0.83:
            return 'X'
        if k < 0.85:
            return str(r.randint(0, 9)) + '!'
        return self.pick(['[2+3]', '{4}', '2**3', ' 1 ', '\t|x', '((1))', 'MW(H2O', ')', '<<NA>>',
                          'M1x', 'MW(H' + 'e' * r.randint(1, 300) + ')',
                          'MW(' + 'H2O+' * r.randint(1, 200) + 'CO2)', 'WTwt%(O,H2O)',
                          'wtWTWT%(H,H2O)', '\x1f', 'MW(EtOAc+PhMe+Me3C(.)H2O)', '()', '1  +   2',
                          'mol%(' + 'CH4.' * r.randint(1, 5) + 'H2O)', 'MW(Fe0.95O(.)5H2O)'])

    def statement(self):
        r = self.rng
        k = r.random()
        if k < 0.15:
            return self.pick(FORMULAS)
        if k < 0.20:
            return r.choice(['MOL%(', 'WT%(']) + self.pick(FORMULAS) + ')'
        if k < 0.24:
            return 'M' + str(r.randint(0, 30))
        if k < 0.26:
            return r.choice(['X^2=9', '2*X=4', 'X=1'])
        text = self.term()
        for _ in range(r.randint(0, 5)):
            text += r.choice(OPERATORS) + self.term()
        return text

    def mixed(self, target):
        statements = []
        size = 0
        while size < target:
            statements.append(self.statement())
            size += len(statements[-1]) + 1
        text = ';'.join(statements)
        k = self.rng.random()
        if k < 0.05:
            text += " 'comment;x"
        elif k < 0.08:
            text += '#' + str(self.rng.randint(0, 9))
        elif k < 0.09:
            text = '#' + str(self.rng.randint(0, 9)) + text
        return text

    def repeated(self, target):
        unit = self.rng.choice(REPEATED_UNITS)
        start = self.rng.choice(['', '1;', '2*', '<NA>;'])
        text = start + unit * max(1, (target - len(start)) // len(unit))
        return text.rstrip(';+*/ ') if self.rng.random() < 0.5 else text


# (probability, shortest, longest) of the entry lines' lengths, per mode.
ONESHOT_SIZES = ((0.6, 1, 120), (0.25, 120, 4000), (0.15, 4000, 60000))
WEB_SIZES = ((0.7, 1, 120), (0.25, 120, 3000), (0.05, 3000, 30000))  # the longest are refused
WINDOW_SIZES = ((0.75, 1, 120), (0.22, 120, 2000), (0.03, 2000, 20000))
# What the one-shot program takes for a mode of its own rather than a calculation.
ONESHOT_MODES = ('', 'DDE', 'HTML', 'clipboard')


def entry_line(rng, sizes):
    k = rng.random()
    for probability, shortest, longest in sizes:
        if k < probability:
            break
        k -= probability
    target = rng.randint(shortest, longest)
    maker = LineMaker(rng, clean=rng.random() < 0.7)
    return maker.repeated(target) if rng.random() < 0.3 else maker.mixed(target)


def number_text(rng, finite=True):
    """A number as a visitor might send it, with many digits or none, sometimes no number."""
    k = rng.random()
    if k < 0.2:
        return repr(rng.uniform(-1e6, 1e6))
    if k < 0.35:
        return '%.20g' % rng.random()
    if k < 0.5:
        return '%.17e' % (rng.uniform(-10, 10) * 10.0 ** rng.randint(-300, 298))
    if k < 0.65:
        return str(rng.randint(-1000, 1000))
    texts = ['0', '-0', '', 'abc', ' 2.5 ', '1,5', '6.02214076E23', '1e308', '4.9e-324',
             '12345678901234567890123', '0x10', '.5', '5.', '1E', '+7', '3.14159265358979323846']
    if not finite:
        texts += ['1e999', '-2e308']
    return rng.choice(texts)


MEMORY_FORMULAS = ['MW(H2O)', 'H2O', '', 'WT%(O,H2O)', 'MOL%(C,CH4)', '1+1', 'X^2=9',
                   "it's <b>&amp;</b>", 'label with spaces', 'a\tb', '\u00e9t\u00e9', '%%smem%%',
                   'MW(' + 'H2O+' * 50 + 'CO2)', '  padded  ', 'M1', '<NA>', 'a=b&c=d']


def random_query(rng):
    """A request of the calculator's form: CALC, x, nsig, ID and memories, in URL query form."""
    fields = []
    if rng.random() < 0.97:
        fields.append(('CALC', entry_line(rng, WEB_SIZES)))
    if rng.random() < 0.8:
        fields.append(('x', number_text(rng)))
    if rng.random() < 0.7:
        fields.append(('nsig', rng.choice(['', '-1', '99', '3.7', '0', '1', '6', '15', '16',
                                           '30', '2.5', 'abc', '40000', '-0.4', '1e3', ' 8 '])))
    if rng.random() < 0.7:
        fields.append(('ID', rng.choice([str(rng.randint(0, 10 ** 6)), '12.5', 'abc', '-7',
                                         '1e30', '1e999', ''])))
    if rng.random() < 0.6:
        count = rng.choice([0, 1, 2, 3, 5, 8, rng.randint(1, 30)])
        shown = rng.choice([str(count)] * 6 + ['abc', '-3', '2.7', '1200', '', str(count + 2)])
        fields.append(('NM', shown))
        for i in range(1, max(count + rng.randint(-2, 2), 0) + 1):
            if rng.random() < 0.95:
                fields.append(('M%d' % i, number_text(rng, finite=False)))
            if rng.random() < 0.9:
                fields.append(('N%d' % i, rng.choice(MEMORY_FORMULAS)))
    if rng.random() < 0.5:
        rng.shuffle(fields)
    safe = rng.choice(['', '', '()*,;:!'])
    return '&'.join(name + '=' + urllib.parse.quote_plus(value, safe=safe)
                    for name, value in fields)


def session_commands(rng):
    """A person at the window: entry lines, clicks on the memories and the menus."""
    commands = []
    for _ in range(rng.randint(5, 200)):
        k = rng.random()
        line = rng.choice([0, 0, 0, 1, 1, 2, 3, 5, 8, 15, 40])
        if k < 0.68:
            text = entry_line(rng, WINDOW_SIZES)
            commands.append('!' + text if text.startswith('!') else text)
        elif k < 0.76:
            commands.append('!click %d' % line)
        elif k < 0.80:
            commands.append('!dblclick %d' % line)
        elif k < 0.85:
            commands.append('!select %d %d' % (rng.randint(0, 30), rng.randint(0, 30)))
        elif k < 0.88:
            commands.append('!enter')
        elif k < 0.89:
            commands.append('!calculate')
        elif k < 0.90:
            commands.append('!reset')
        elif k < 0.93:
            commands.append(rng.choice(['!quick', '!codes', '!radicals']))
        elif k < 0.96:
            commands.append('!const %d %d' % (rng.randint(0, 7),
                                              rng.choice([0, 1, 2, 3, 5, 8, 12, 22])))
        elif k < 0.99:
            commands.append('!example %d %d' % (rng.randint(0, 7), rng.randint(0, 8)))
        else:
            commands.append(rng.choice(['!contributed 1 0', 'testing']))
    return commands


class Build:
    """A build folder (or, in the older form, a one-shot program with its database beside it)."""

    def __init__(self, path):
        path = os.path.abspath(path)
        if os.path.isfile(path):
            self.dir, self.oneshot = os.path.dirname(path), path
        else:
            self.dir, self.oneshot = path, os.path.join(path, 'torvane')
        self.headless = os.path.join(self.dir, 'torvane-headless')
        self.replay = os.path.join(self.dir, 'torvane_session_replay')

    def normalised(self, data):
        return data.replace(self.dir.encode(), b'<BUILD>')


def program_environment():
    """The one-shot program and the replay read the build folder and leave the desktop's
    clipboard alone."""
    env = dict(os.environ)
    for name in ('TORVANE_HOME', 'DISPLAY', 'WAYLAND_DISPLAY', 'TORVANE_TRACE'):
        env.pop(name, None)
    return env


def shown(stdout, stderr, status):
    return b'exit status: %d\n--- standard output\n%s\n--- standard error\n%s' % (
        status, stdout, stderr)


def first_line(output):
    return output.split(b'\n', 1)[0].decode('utf-8', 'replace')


class Outcome:
    def __init__(self, old, new, problem=None):
        self.old, self.new, self.problem = old, new, problem


class OneShotMode:
    name = 'oneshot'
    needs = ('oneshot',)

    def __init__(self, terminal):
        self.terminal = terminal

    def make_case(self, rng):
        while True:
            text = entry_line(rng, ONESHOT_SIZES)
            if self.terminal and rng.random() < 0.1:
                maker = LineMaker(rng, clean=rng.random() < 0.7)
                lines = [maker.mixed(rng.randint(1, 3000)) for _ in range(rng.randint(2, 8))]
                return ('terminal', lines + [text])
            if text.strip() not in ONESHOT_MODES and not text.startswith('-'):
                return ('line', text)

    @staticmethod
    def describe(case):
        kind, content = case
        return '\n'.join(content) if kind == 'terminal' else content

    tally = staticmethod(first_line)

    def open(self, old, new):
        return OneShotRunner(old, new)


class OneShotRunner:
    def __init__(self, old, new):
        self.builds = (old, new)
        self.env = program_environment()

    def run(self, case):
        kind, content = case
        outputs, problems = [], []
        for build in self.builds:
            if kind == 'terminal':
                command, data = [build.oneshot], ('\n'.join(content) + '\n').encode()
            else:
                command, data = [build.oneshot, content], None
            try:
                done = subprocess.run(command, input=data, capture_output=True, timeout=600,
                                      env=self.env, stdin=None if data else subprocess.DEVNULL)
            except subprocess.TimeoutExpired:
                outputs.append(b'(no end within 600 s)')
                problems.append('%s: no end within 600 s' % build.oneshot)
                continue
            if done.returncode < 0:
                problems.append('%s: ended by signal %d' % (build.oneshot, -done.returncode))
            outputs.append(build.normalised(shown(done.stdout, done.stderr, done.returncode)))
        return Outcome(outputs[0], outputs[1], '; '.join(problems) or None)

    def close(self):
        pass


class WindowMode:
    name = 'window'
    needs = ('replay',)

    def make_case(self, rng):
        return session_commands(rng)

    @staticmethod
    def describe(case):
        return '\n'.join(case)

    @staticmethod
    def tally(output):
        messages = output.count(b'\nmessage ')
        return '%s, %s' % (first_line(output), 'messages' if messages else 'no message')

    def open(self, old, new):
        return WindowRunner(old, new)


class WindowRunner:
    def __init__(self, old, new):
        self.builds = (old, new)
        self.env = program_environment()

    def run(self, case):
        data = ('\n'.join(case) + '\n').encode()
        outputs, problems = [], []
        for build in self.builds:
            try:
                done = subprocess.run([build.replay, build.dir], input=data, capture_output=True,
                                      timeout=600, env=self.env)
            except subprocess.TimeoutExpired:
                outputs.append(b'(no end within 600 s)')
                problems.append('%s: no end within 600 s' % build.replay)
                continue
            if done.returncode != 0 or done.stderr:
                problems.append('%s: exit status %d' % (build.replay, done.returncode))
            outputs.append(build.normalised(shown(done.stdout, done.stderr, done.returncode)))
        return Outcome(outputs[0], outputs[1], '; '.join(problems) or None)

    def close(self):
        pass


class LinkMode:
    name = 'link'
    needs = ('headless',)

    def make_case(self, rng):
        return rng.randint(1, 40), random_query(rng)

    @staticmethod
    def describe(case):
        return '%d GET /calc?%s HTTP/1.1' % case

    @staticmethod
    def tally(output):
        if not output.startswith(b'execute: 204\n'):
            return first_line(output)
        if b'\nreply: (' in output:
            return 'no reply'
        answered = b'\n--- answer page\n(no answer file' not in output
        return 'answer page' if answered else 'no answer file'

    @staticmethod
    def send(server, case):
        return server.link_exchange(*case)

    def __init__(self, restarted):
        self.restarted = restarted

    def open(self, old, new):
        return ServerRunner(old, new, self.send, self.restarted)


class CalcMode:
    name = 'calc'
    needs = ('headless',)
    FORM = 'application/x-www-form-urlencoded'

    def make_case(self, rng):
        k = rng.random()
        if k < 0.5:
            return 'GET', '', random_query(rng)
        if k < 0.97:
            return 'POST', rng.choice([self.FORM] * 4 + [self.FORM + '; charset=UTF-8']), \
                random_query(rng)
        return rng.choice([('POST', 'text/plain', random_query(rng)),
                           ('PUT', self.FORM, random_query(rng))])

    tally = staticmethod(first_line)

    @staticmethod
    def describe(case):
        method, content_type, query = case
        if method == 'GET':
            return 'GET /calc?' + query
        return '%s /calc (Content-Type: %s)\n%s' % (method, content_type, query)

    @staticmethod
    def send(server, case):
        return server.gateway(*case)

    def __init__(self, restarted):
        self.restarted = restarted

    def open(self, old, new):
        return ServerRunner(old, new, self.send, self.restarted)


class ServerRunner:
    """A server of each build, kept for the worker's cases; one that stops is started again."""

    def __init__(self, old, new, send, restarted):
        self.send = send
        self.restarted = restarted  # 'old', 'new' or both: started afresh for each case
        self.servers = []
        try:
            for build in (old, new):
                self.servers.append(HeadlessServer(build.dir, build.headless))
        except BaseException:
            self.close()
            raise

    def run(self, case):
        outputs, problems = [], []
        for server, which in zip(self.servers, ('old', 'new')):
            if which in self.restarted:
                server.restart()
        for server in self.servers:
            try:
                outputs.append(server.normalised(self.send(server, case)))
            except Exception as error:  # a broken connection, most likely a server that ended
                outputs.append(('(%s)' % error).encode())
                problems.append('%s: %r' % (server.headless, error))
            if not server.alive():
                problems.append('%s ended with status %s' % (server.headless, server.stop()))
                server.start()
        return Outcome(outputs[0], outputs[1], '; '.join(problems) or None)

    def close(self):
        for server in self.servers:
            server.close()


MODES = {'oneshot': lambda args: OneShotMode(args.terminal),
         'link': lambda args: LinkMode(args.restart_servers),
         'calc': lambda args: CalcMode(args.restart_servers), 'window': lambda args: WindowMode()}


def case_rng(seed, mode, index):
    return random.Random('%d/%s/%d' % (seed, mode, index))


def keep(out, kind, mode, seed, index, case_text, outcome, old, new):
    path = os.path.join(out, '%s_%s_%d_%d.txt' % (kind, mode.name, seed, index))
    old_lines = outcome.old.decode('utf-8', 'replace').splitlines()
    new_lines = outcome.new.decode('utf-8', 'replace').splitlines()
    diff = difflib.unified_diff(old_lines, new_lines, 'old', 'new', lineterm='', n=2)
    with open(path, 'wb') as kept:
        kept.write(('mode %s, seed %d, case %d\n' % (mode.name, seed, index)).encode())
        if outcome.problem:
            kept.write(('problem: %s\n' % outcome.problem).encode())
        kept.write(b'=== case\n' + case_text.encode('utf-8', 'surrogateescape') + b'\n')
        kept.write(b'=== difference\n' + '\n'.join(diff).encode() + b'\n')
        kept.write(('=== old (%s)\n' % old.dir).encode() + outcome.old + b'\n')
        kept.write(('=== new (%s)\n' % new.dir).encode() + outcome.new + b'\n')
    return path


def interrupted(*_):
    raise KeyboardInterrupt


def worker(mode, old, new, args, tasks, results, stopping):
    # Ctrl-C stops the parent, which tells the workers; they stop their servers themselves, and
    # do so too when the parent ends one that is stuck.
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        runner = mode.open(old, new)
    except Exception:
        results.put(('fatal', traceback.format_exc()))
        return
    try:
        for index in iter(tasks.get, None):
            if stopping.is_set():
                break
            case = mode.make_case(case_rng(args.seed, mode.name, index))
            try:
                outcome = runner.run(case)
            except Exception:
                outcome = Outcome(b'', b'', traceback.format_exc())
            kept = None
            kind = 'broken' if outcome.problem else 'mismatch' if outcome.old != outcome.new \
                else None
            if kind:
                kept = keep(args.out, kind, mode, args.seed, index, mode.describe(case), outcome,
                            old, new)
            results.put(('case', index, kind, kept, mode.tally(outcome.old)))
    finally:
        runner.close()


def stop_workers(workers, stopping, tasks, results):
    """Lets each worker end its case and its servers, reading what they still send so that none
    waits to send it; the cases not begun are dropped."""
    stopping.set()
    tasks.cancel_join_thread()
    deadline = time.monotonic() + 60
    while any(process.is_alive() for process in workers) and time.monotonic() < deadline:
        try:
            results.get(timeout=0.1)
        except queue.Empty:
            pass
    for process in workers:
        if process.is_alive():
            process.terminate()
        process.join()


def run_mode(mode, old, new, args):
    started = time.monotonic()
    tasks, results = multiprocessing.Queue(), multiprocessing.Queue()
    stopping = multiprocessing.Event()
    indexes = range(args.first, args.first + args.cases)
    jobs = max(1, min(args.jobs, len(indexes)))
    for index in indexes:
        tasks.put(index)
    for _ in range(jobs):
        tasks.put(None)
    workers = [multiprocessing.Process(target=worker,
                                       args=(mode, old, new, args, tasks, results, stopping))
               for _ in range(jobs)]
    for process in workers:
        process.start()
    counts = {'mismatch': 0, 'broken': 0}
    seen = collections.Counter()  # what the old build showed, to see that the cases reach far
    done = 0
    try:
        while done < len(indexes):
            try:
                message = results.get(timeout=1)
            except queue.Empty:
                if not any(process.is_alive() for process in workers):
                    raise RuntimeError('the workers ended with %d cases left'
                                       % (len(indexes) - done))
                continue
            if message[0] == 'fatal':
                raise RuntimeError('a worker could not start:\n' + message[1])
            _, index, kind, kept, label = message
            done += 1
            seen[label] += 1
            if kind:
                counts[kind] += 1
                print('%s: case %d %s: %s' % (mode.name, index,
                                              'differs' if kind == 'mismatch' else 'broke', kept),
                      flush=True)
    finally:
        stop_workers(workers, stopping, tasks, results)
    print('%s: %d cases, %d differ, %d broken (%.1f s)' % (
        mode.name, len(indexes), counts['mismatch'], counts['broken'],
        time.monotonic() - started), flush=True)
    print('  old build: ' + ', '.join('%d %s' % (count, label)
                                      for label, count in seen.most_common()), flush=True)
    return counts['mismatch'] + counts['broken']


def parse_arguments(argv):
    summary, details = __doc__.split('\n\n', 1)
    parser = argparse.ArgumentParser(description=summary, epilog=details,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('old', help='the older build folder (or one-shot program)')
    parser.add_argument('new', help='the newer build folder (or one-shot program)')
    parser.add_argument('--mode', default=None,
                        help='all, or a comma-separated list of oneshot, link, calc, window')
    parser.add_argument('--seed', type=int, default=1)
    parser.add_argument('--cases', '--lines', type=int, default=1000, help='cases per mode')
    parser.add_argument('--first', type=int, default=0, help='index of the first case')
    parser.add_argument('--jobs', type=int, default=os.cpu_count() or 1)
    parser.add_argument('--out', default='.', help='folder for the cases that differ')
    parser.add_argument('--terminal', action='store_true')
    parser.add_argument('--restart-servers', choices=('none', 'old', 'new', 'both'),
                        default='none',
                        help='whose servers start afresh for each link or calc case')
    args = parser.parse_args(argv)
    args.restart_servers = {'none': (), 'both': ('old', 'new')}.get(args.restart_servers,
                                                                    (args.restart_servers,))
    if args.mode is None:
        args.mode = 'oneshot' if os.path.isfile(args.old) else 'all'
    names = list(MODES) if args.mode == 'all' else args.mode.split(',')
    unknown = [name for name in names if name not in MODES]
    if unknown:
        parser.error('unknown mode %s' % ', '.join(unknown))
    return args, names


def main(argv=None):
    signal.signal(signal.SIGTERM, interrupted)
    args, names = parse_arguments(argv)
    old, new = Build(args.old), Build(args.new)
    os.makedirs(args.out, exist_ok=True)
    modes = [MODES[name](args) for name in names]
    for mode in modes:
        for build in (old, new):
            missing = [getattr(build, need) for need in mode.needs
                       if not os.access(getattr(build, need), os.X_OK)]
            if missing:
                print('%s mode: no %s' % (mode.name, ', '.join(missing)), file=sys.stderr)
                return 2
    failed = 0
    try:
        for mode in modes:
            failed += run_mode(mode, old, new, args)
    except RuntimeError as error:
        print('%s mode: %s' % (mode.name, error), file=sys.stderr)
        return 2
    except KeyboardInterrupt:
        print('%s mode: interrupted' % mode.name, file=sys.stderr)
        return 130
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
