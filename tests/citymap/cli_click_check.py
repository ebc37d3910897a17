#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""kalvor-cli click on the demo edition beside it, checked against Python's sqlite3 and
kalvor-cli locate.

  cli_click_check.py --cli PATH [--count N] [--seed S]

For N buildings (addresses of organisations sampled from the directory whose building is on
the map) a click at the middle of the building's box must choose that building (branch
"building"), list "Адрес: " + street + ", " + house in the directory's street spelling, give
exactly the organisations that the address statement gives for the building's coded
addresses (one alternative, or two for a corner building), and carry the balloon title that
its purpose line calls for. Exit status 0 when all hold, 1 otherwise.
"""
import argparse
import json
import os
import random
import sqlite3
import subprocess
import sys

# The address statement's join; its LIKE (no wildcards: equal without regard to letter case
# in code page 1251) is applied here, since SQLite's own LIKE reads the bytes as UTF-8.
JOIN = ("SELECT DISTINCT Contacts.ContactID, Streets.StreetName, Addresses.House1 FROM "
        "Contacts, Addresses, Streets WHERE (Contacts.ContactID = Addresses.ContactID) AND "
        "(Addresses.Street1 = Streets.StreetID)")


def run(cli, *args):
    out = subprocess.run([cli, *args], capture_output=True, check=True,
                         env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    return json.loads(out.stdout.decode("utf-8"))


def contacts_at(rows, street, house):
    return {c for c, s, h in rows if s.upper() == street.upper() and h.upper() == house.upper()}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--count", type=int, default=50)
    parser.add_argument("--seed", type=int, default=15)
    args = parser.parse_args()
    folder = os.path.dirname(os.path.abspath(args.cli))
    kmap = [os.path.join(folder, d, "City.kmap") for d in os.listdir(folder)
            if os.path.isfile(os.path.join(folder, d, "City.kmap"))]
    if not kmap:
        print("no edition beside", args.cli)
        return 1
    db = sqlite3.connect(kmap[0])
    db.text_factory = bytes
    spelling = {}
    for (name,) in db.execute("SELECT StreetName FROM Streets"):
        text = name.decode("cp1251")
        spelling.setdefault(text.upper(), text)
    addresses = db.execute(
        "SELECT DISTINCT Streets.StreetName, Addresses.House1 FROM Addresses, Streets "
        "WHERE Addresses.Street1 = Streets.StreetID AND Addresses.House1 <> '' "
        "ORDER BY Streets.StreetName, Addresses.House1").fetchall()
    random.Random(args.seed).shuffle(addresses)
    joined = [(c, s.decode("cp1251"), h.decode("cp1251")) for c, s, h in db.execute(JOIN)]

    failures = []
    checked = 0
    seen = set()
    for street_b, house_b in addresses:
        if checked >= args.count:
            break
        street, house = street_b.decode("cp1251"), house_b.decode("cp1251")
        found = run(args.cli, "locate", "--street", street, "--house", house, "--json")
        if not found.get("found") or found["index"] in seen:
            continue
        seen.add(found["index"])
        checked += 1
        x, y = found["centre"]
        click = run(args.cli, "click", "--x", repr(x), "--y", repr(y), "--json")
        where = f"{street}, {house} (object {found['index']})"
        chosen = click.get("chosen") or {}
        if chosen.get("index") != found["index"] or click.get("branch") != "building":
            failures.append(f"{where}: chose {chosen}, branch {click.get('branch')}")
            continue
        # The building's coded addresses, as locate resolves them (names upper-cased).
        parts = []
        for address in found["address"].split("; "):
            s, _, h = address.rpartition(", ")
            parts.append((spelling.get(s.upper(), s), h))
        expected = set()
        for s, h in parts:
            expected |= contacts_at(joined, s, h)
        search = click.get("search") or {}
        title = f"Адрес: {parts[0][0]}, {parts[0][1]}"
        if search.get("title") != title:
            failures.append(f"{where}: title {search.get('title')!r}, expected {title!r}")
        ids = {r["id"] for r in search.get("rows", [])}
        if ids != expected or search.get("count") != len(expected):
            failures.append(f"{where}: rows {sorted(ids)}, expected {sorted(expected)}")
        if len(parts) == 2 and " OR " not in search.get("statement", ""):
            failures.append(f"{where}: a corner building's statement has one alternative")
        balloon = click.get("balloon")
        if balloon is not None:
            lines = balloon["lines"]
            advertising = "Назначение: Рекламная конструкция" in lines
            monument = any(line.startswith("Название: ") for line in lines)
            wanted = "Реклама" if advertising else "Памятник" if monument else "Строение"
            if balloon["title"] != wanted:
                failures.append(f"{where}: balloon {balloon['title']!r}, expected {wanted!r}")
    if checked < args.count:
        failures.append(f"only {checked} buildings found for {args.count} samples")
    for f in failures:
        print("FAIL:", f)
    print(f"{checked} buildings clicked, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
