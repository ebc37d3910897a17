#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Independent check of `kalvor-cli find` on an installed edition.

Draws organisations at random from the edition's directory (read here with Python's own
sqlite3, the CP1251 text decoded here) and types each name as a person might get it wrong:
in another letter case, with the keyboard in the other layout, with "ё" and "е" swapped, and
with one slip of a finger in a word of five letters or more. `kalvor-cli find` must list the
organisation among its first ten organisation hits. Each of its phones, typed with and
without separators, must list it among the phone hits. Prints the failures and a closing
line "N passed, N failed"; exits non-zero on any failure.

usage: find_check.py KALVOR_CLI EDITION_PROGRAM_FOLDER [--count 100] [--seed 26]
"""
import argparse
import json
import os
import random
import sqlite3
import subprocess
import sys
import tempfile

# The physical keys: what the Russian layout types and what the Latin one types on the same key.
RUSSIAN = 'йцукенгшщзхъфывапролджэячсмитьбюё' + 'ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮЁ' + '"№;:?.,'
LATIN = "qwertyuiop[]asdfghjkl;'zxcvbnm,.`" + 'QWERTYUIOP{}ASDFGHJKL:"ZXCVBNM<>~' + '@#$^&/?'
TO_LATIN_KEYS = dict(zip(RUSSIAN, LATIN))
LETTERS = 'абвгдежзийклмнопрстуфхцчшщъыьэюя'


def wrong_layout(name):
    return ''.join(TO_LATIN_KEYS.get(c, c) for c in name)


def swap_yo(name):
    table = str.maketrans('еЕёЁ', 'ёЁеЕ')
    return name.translate(table)


def other_case(name, rng):
    return name.upper() if rng.random() < 0.5 else name.swapcase()


def one_slip(name, rng):
    words = name.split(' ')
    core = lambda w: w.strip('"«»().,')
    candidates = [i for i, w in enumerate(words) if len(core(w)) >= 5 and core(w).isalpha()]
    if not candidates:
        return None
    i = rng.choice(candidates)
    w = core(words[i])
    p = rng.randrange(1, len(w) - 1)  # keep the first letter, as most slips do
    kind = rng.choice(['insert', 'delete', 'replace', 'swap'])
    if kind == 'insert':
        slipped = w[:p] + rng.choice(LETTERS) + w[p:]
    elif kind == 'delete':
        slipped = w[:p] + w[p + 1:]
    elif kind == 'replace':
        slipped = w[:p] + rng.choice([c for c in LETTERS if c != w[p].lower()]) + w[p + 1:]
    else:
        slipped = w[:p] + w[p + 1] + w[p] + w[p + 2:]
    words[i] = words[i].replace(w, slipped, 1)
    return ' '.join(words)


def with_separators(digits):
    parts = [digits[max(0, i - 2):i] for i in range(len(digits), 0, -2)][::-1]
    return '-'.join(parts)


def find(cli, edition, settings, query):
    out = subprocess.run([cli, 'find', '--edition', edition, '--settings', settings, '--json',
                          '--limit', '10', query], capture_output=True, text=True, check=True)
    return {g['kind']: g['hits'] for g in json.loads(out.stdout)['groups']}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('cli')
    ap.add_argument('edition')
    ap.add_argument('--count', type=int, default=100)
    ap.add_argument('--seed', type=int, default=26)
    args = ap.parse_args()
    city = None
    for root, _, files in os.walk(args.edition):
        for f in files:
            if f.lower() == 'city.kmap':
                city = os.path.join(root, f)
    if not city:
        sys.exit('no City.kmap under ' + args.edition)
    db = sqlite3.connect(f'file:{city}?mode=ro', uri=True)
    db.text_factory = bytes
    text = lambda b: b.decode('cp1251')
    orgs = [(i, text(n)) for i, n in db.execute('SELECT ContactID, ContactName FROM Contacts')]
    rng = random.Random(args.seed)
    outcome = {'passed': 0, 'failed': 0}
    with tempfile.TemporaryDirectory() as settings:
        def lists(group, what, query, contact, name):
            hits = find(args.cli, args.edition, settings, query).get(group, [])
            ok = any(h['id'] == contact for h in hits)
            outcome['passed' if ok else 'failed'] += 1
            if not ok:
                print(f'FAIL {what}: {query!r} does not list {contact} {name!r} among {group}')

        for contact, name in rng.sample(orgs, min(args.count, len(orgs))):
            variants = [('case', other_case(name, rng)), ('layout', wrong_layout(name)),
                        ('ё/е', swap_yo(name)), ('slip', one_slip(name, rng))]
            for what, query in variants:
                if query is not None and (query != name or what == 'case'):
                    lists('organisations', what, query, contact, name)
            for (phone,) in db.execute('SELECT Phone FROM Phones WHERE ContactID = ?', (contact,)):
                digits = ''.join(c for c in text(phone) if c.isdigit())
                for query in (digits, with_separators(digits), text(phone)):
                    lists('phones', 'phone', query, contact, name)
    passed, failed = outcome['passed'], outcome['failed']
    print(f'{passed} passed, {failed} failed')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
