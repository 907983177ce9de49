#!/usr/bin/env python3
"""Runs two builds of torvane on the same random entry lines and reports every line on which
their stdout, stderr or exit status differ, byte for byte.

    scripts/compare_builds.py OLD_BINARY NEW_BINARY [--seed N] [--lines N]

Each binary needs its TORVANE.INI beside it. Lines mix chains of MW, WT%, MOL%, constants,
memories, radicals, parentheses and formulas typed alone, short and up to 60 KB, with errors too;
with --terminal, about one run in ten sends several lines through the terminal mode, so memories
carry over (and wrap past 1000); only for builds whose torvane reads standard input when started
without a calculation (later builds serve the request link instead). A line that differs is kept in mismatch_SEED_INDEX.txt.
"""
import argparse
import random
import subprocess
import sys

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


def run(binary, line=None, lines=None):
    if line is not None:
        done = subprocess.run([binary, line], capture_output=True, timeout=600)
    else:
        done = subprocess.run([binary], input=lines, capture_output=True, timeout=600)
    return done.stdout, done.stderr, done.returncode


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('old')
    parser.add_argument('new')
    parser.add_argument('--seed', type=int, default=1)
    parser.add_argument('--lines', type=int, default=1000)
    parser.add_argument('--terminal', action='store_true')
    args = parser.parse_args()
    rng = random.Random(args.seed)
    mismatches = 0
    for index in range(args.lines):
        k = rng.random()
        target = (rng.randint(1, 120) if k < 0.6 else
                  rng.randint(120, 4000) if k < 0.85 else rng.randint(4000, 60000))
        maker = LineMaker(rng, clean=rng.random() < 0.7)
        text = maker.repeated(target) if rng.random() < 0.3 else maker.mixed(target)
        if rng.random() < 0.1 and args.terminal:
            lines = [maker.mixed(rng.randint(1, 3000)) for _ in range(rng.randint(2, 8))] + [text]
            data = ('\n'.join(lines) + '\n').encode()
            old, new = run(args.old, lines=data), run(args.new, lines=data)
        else:
            if text.strip() in ('', 'DDE', 'HTML', 'clipboard'):
                continue
            old, new = run(args.old, line=text), run(args.new, line=text)
        if old != new:
            mismatches += 1
            with open('mismatch_%d_%d.txt' % (args.seed, index), 'w') as kept:
                kept.write(text)
            print('differs: line %d (%d characters)' % (index, len(text)), flush=True)
    print('%d lines, %d differ' % (args.lines, mismatches))
    return 1 if mismatches else 0


if __name__ == '__main__':
    sys.exit(main())
