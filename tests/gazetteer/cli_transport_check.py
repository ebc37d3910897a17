#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""kalvor-cli crossings, nearest-stop and transport on the demo edition beside it, checked
against the edition's files read here from docs/map-file.md and docs/gazetteer-files.md.

  cli_transport_check.py --cli PATH [--count N] [--seed S]

- crossings --all: for every street of Segments.kdb, the crossings computed here in single
  precision (every arithmetic step rounded to a 32-bit float), in the search's order.
- nearest-stop: for N sampled buildings, the nearest stop point (centre to centre, single
  precision, the earlier among equals), its stop and the routes through it.
- transport: for every stop and route name (and a few partial texts), the page's lists,
  labels and buttons.
Exit status 0 when all agree, 1 otherwise.
"""
import argparse
import json
import math
import os
import random
import re
import struct
import subprocess
import sys

KEY = 0xA7


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


# --- gazetteer files -------------------------------------------------------------------------

def text_list(data):
    text = data.decode("cp1251")
    if not text:
        return []
    lines = re.split(r"\r\n|\r|\n", text)
    if re.search(r"(\r\n|\r|\n)$", text):
        lines.pop()
    return lines


def int_list(data):
    if len(data) < 2:
        return []
    count = struct.unpack_from("<H", data, 0)[0]
    return list(struct.unpack_from("<%di" % count, data, 2))


def keyed(path, parse):
    data = open(path, "rb").read()
    count = struct.unpack_from("<i", data, 0)[0]
    at, records, seen = 4, [], set()
    for _ in range(count):
        length = data[at]
        key = data[at + 1:at + 1 + length].decode("cp1251")
        size = struct.unpack_from("<i", data, at + 256)[0]
        payload = data[at + 260:at + 260 + size]
        at += 260 + size
        if key.upper() in seen:
            continue
        seen.add(key.upper())
        records.append((key, parse(payload)))
    return records


def name_key(name):
    out = []
    for byte in name.upper().encode("cp1251"):
        out.append(0xC5 * 2 + 1 if byte == 0xA8 else byte * 2)
    return out


# --- map file ------------------------------------------------------------------------------

def read_map(path):
    data = bytes(b ^ KEY for b in open(path, "rb").read())
    assert struct.unpack_from("<i", data, 41)[0] == 14
    count = struct.unpack_from("<i", data, 574)[0]
    streets = struct.unpack_from("<i", data, 598)[0]
    towns = struct.unpack_from("<i", data, 606)[0]
    dictionary = {}
    at = 615
    for _ in range(streets):
        code = struct.unpack_from("<h", data, at)[0]
        dictionary[code] = data[at + 3:at + 3 + data[at + 2]].decode("cp1251")
        at += 43
    at += 43 * towns
    objects = []

    def record():
        nonlocal at
        (oid, cx, cy, cls, otype, n, has_address, has_extra) = (
            struct.unpack_from("<I", data, at)[0], *struct.unpack_from("<ff", data, at + 9),
            struct.unpack_from("<i", data, at + 21)[0], data[at + 26],
            struct.unpack_from("<i", data, at + 27)[0], data[at + 50], data[at + 51])
        at += 56
        obj = {"id": oid, "cx": cx, "cy": cy, "class": cls, "points": [], "extra": None,
               "address": None}
        if has_address == 1:
            street, = struct.unpack_from("<h", data, at + 2)
            house = data[at + 5:at + 5 + data[at + 4]].decode("cp1251")
            street2, = struct.unpack_from("<h", data, at + 17)
            house2 = data[at + 20:at + 20 + data[at + 19]].decode("cp1251")
            obj["address"] = (dictionary.get(street, ""), house, dictionary.get(street2, ""),
                              house2)
            at += 32
        if has_extra == 1:
            obj["extra"] = data[at:at + 51]
            at += 51
        if otype in (0, 1, 2, 5, 6, 9):
            obj["points"] = [struct.unpack_from("<ff", data, at + 8 * k) for k in range(n)]
            at += 8 * n
        elif otype in (3, 7):
            at += n
        elif otype == 4:
            at += 42 + struct.unpack_from("<i", data, at + 38)[0]
        elif otype == 8:
            for _ in range(n):
                record()
        return obj

    for _ in range(count):
        objects.append(record())
    return objects


# --- crossings ----------------------------------------------------------------------------

def in_range(v, d):
    return 0 <= v <= d if d > 0 else d <= v <= 0


def within(p, a, b):
    return min(a[0], b[0]) <= p[0] <= max(a[0], b[0]) and min(a[1], b[1]) <= p[1] <= max(a[1], b[1])


def intersect(p1, p2, p3, p4):
    if max(p1[0], p2[0]) < min(p3[0], p4[0]) or max(p3[0], p4[0]) < min(p1[0], p2[0]):
        return None
    if max(p1[1], p2[1]) < min(p3[1], p4[1]) or max(p3[1], p4[1]) < min(p1[1], p2[1]):
        return None
    ax, ay = f32(p2[0] - p1[0]), f32(p2[1] - p1[1])
    bx, by = f32(p3[0] - p4[0]), f32(p3[1] - p4[1])
    cx, cy = f32(p1[0] - p3[0]), f32(p1[1] - p3[1])
    d = f32(f32(ay * bx) - f32(ax * by))
    a = f32(f32(by * cx) - f32(bx * cy))
    if not in_range(a, d):
        return None
    b = f32(f32(ax * cy) - f32(ay * cx))
    if not in_range(b, d):
        return None
    if abs(d) > 2.0 ** -23:
        if a == 0:
            return p1
        if a == d:
            return p2
        if b == 0:
            return p3
        if b == d:
            return p4
        t = f32(a / d)
        return (f32(p1[0] + f32(ax * t)), f32(p1[1] + f32(ay * t)))
    if within(p3, p1, p2):
        return p3
    if within(p4, p1, p2):
        return p4
    return p1


class Segments:
    """Every street piece of Segments.kdb bucketed by a coarse grid of its box, so that a
    piece meets only the pieces near it (a piece whose box misses another's cannot cross it)."""
    CELL = 64.0

    def __init__(self, segments, objects):
        self.segments = segments
        self.grid = {}
        for other, (_, indices) in enumerate(segments):
            for position, t in enumerate(indices):
                if t < 0 or t >= len(objects):
                    continue
                pts = objects[t]["points"]
                for m, (p3, p4) in enumerate(zip(pts, pts[1:])):
                    entry = (other, position, m, p3, p4)
                    for cell in self.cells(p3, p4):
                        self.grid.setdefault(cell, []).append(entry)

    def cells(self, a, b):
        x0, x1 = sorted((a[0], b[0]))
        y0, y1 = sorted((a[1], b[1]))
        for i in range(math.floor(x0 / self.CELL), math.floor(x1 / self.CELL) + 1):
            for j in range(math.floor(y0 / self.CELL), math.floor(y1 / self.CELL) + 1):
                yield (i, j)

    def near(self, a, b):
        out = set()
        for cell in self.cells(a, b):
            out.update(self.grid.get(cell, ()))
        return sorted(out)  # the search's order: street, object, piece


def crossings(streets, objects, own):
    found = []
    for s in streets.segments[own][1]:
        if s < 0 or s >= len(objects):
            continue
        pts = objects[s]["points"]
        for p1, p2 in zip(pts, pts[1:]):
            for other, _, _, p3, p4 in streets.near(p1, p2):
                if other == own:
                    continue
                x = intersect(p1, p2, p3, p4)
                name = streets.segments[other][0]
                if x is not None and (name, x) not in found:
                    found.append((name, x))
    return found


# --- checks -------------------------------------------------------------------------------

def run(cli, *args):
    out = subprocess.run([cli, *args], capture_output=True, check=True,
                         env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    return json.loads(out.stdout.decode("utf-8"))


def route_lines(routes):
    text = ""
    for k, r in enumerate(routes):
        if k % 10 == 0:
            text += "\n"
        text += r + ", "
    return text[:-2] if text else text


def expected_page(box, text, stops_sorted, routes, stations_st):
    def filtered(full):
        up = text.upper()
        kept = [e for e in full if up in e.upper()]
        chosen = next((k for k, e in enumerate(kept) if e.upper().startswith(up)), 0)
        return kept, (chosen if kept else -1)

    def routes_of(stop):
        return next((r for s, r in stations_st if s.upper() == stop.upper()), [])

    def stops_of(route):
        out = []
        for s, rs in stations_st:
            if any(r.upper() == route.upper() for r in rs) and \
                    not any(o.upper() == s.upper() for o in out):
                out.append(s)
        return out

    if box == "stop":
        stops, row = filtered(stops_sorted)
        if row < 0:
            return {"stops": [], "routes": [], "stopLabel": "Все остановки:",
                    "routeLabel": "Маршруты отсутствуют", "showStop": False, "showRoute": False,
                    "allStops": False, "allRoutes": True}
        return {"stops": stops, "routes": routes_of(stops[row]), "stopLabel": "Все остановки:",
                "routeLabel": 'Маршруты (ост. "%s"):' % stops[row], "showStop": True,
                "showRoute": False, "allStops": False, "allRoutes": True}
    names = [r for r, _ in routes]
    shown, row = filtered(names)
    if row < 0:
        return {"stops": [], "routes": [], "stopLabel": "Остановки отсутствуют",
                "routeLabel": "Все маршруты:", "showStop": False, "showRoute": False,
                "allStops": True, "allRoutes": False}
    return {"stops": stops_of(shown[row]), "routes": shown,
            "stopLabel": "Остановки (маршрут №%s):" % shown[row], "routeLabel": "Все маршруты:",
            "showStop": False, "showRoute": True, "allStops": True, "allRoutes": False}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--count", type=int, default=40)
    parser.add_argument("--seed", type=int, default=20)
    args = parser.parse_args()
    folder = os.path.dirname(os.path.abspath(args.cli))
    sets = [os.path.join(folder, d) for d in os.listdir(folder)
            if os.path.isfile(os.path.join(folder, d, "City.kmap"))]
    if not sets:
        print("no edition beside", args.cli)
        return 1
    db = os.path.join(sets[0], "Database")
    objects = read_map(os.path.join(db, "Data.kdb"))
    segments = keyed(os.path.join(db, "Segments.kdb"), int_list)
    routes = keyed(os.path.join(db, "Routes.kdb"), int_list)
    stations_st = keyed(os.path.join(db, "StationsSt.kdb"), text_list)
    stations = text_list(open(os.path.join(db, "Stations.kdb"), "rb").read())
    failures = 0

    def fail(message):
        nonlocal failures
        failures += 1
        if failures <= 20:
            print("FAIL", message)

    # crossings of every street
    listed = run(args.cli, "crossings", "--all", "--json")
    if [s["street"] for s in listed] != [name for name, _ in segments]:
        fail("crossings --all: the streets differ from Segments.kdb")
    total = 0
    streets = Segments(segments, objects)
    for own, entry in enumerate(listed):
        got = [(c["street"], (f32(c["x"]), f32(c["y"]))) for c in entry["crossings"]]
        want = crossings(streets, objects, own)
        total += len(want)
        if got != want:
            fail("crossings of %s: %s, expected %s" % (entry["street"], got[:4], want[:4]))
    single = run(args.cli, "crossings", listed[0]["street"].upper(), "--json")
    if single != listed[0]:
        fail("crossings of one street differs from --all")

    # nearest stops of sampled buildings with a unique first address
    seen = {}
    for i, o in enumerate(objects):
        if o["class"] == 1 and o["address"] and o["address"][1]:
            key = (o["address"][0].upper(), o["address"][1].upper())
            seen[key] = -1 if key in seen else i
    seconds = {(o["address"][2].upper(), o["address"][3].upper()) for o in objects
               if o["class"] == 1 and o["address"]}
    candidates = sorted(i for key, i in seen.items() if i >= 0 and key not in seconds)
    rng = random.Random(args.seed)
    for b in rng.sample(candidates, min(args.count, len(candidates))):
        street, house = objects[b]["address"][0], objects[b]["address"][1]
        got = run(args.cli, "nearest-stop", "--street", street, "--house", house, "--json")
        bx, by = objects[b]["cx"], objects[b]["cy"]
        best, nearest = -1, f32(3.4028234663852886e38)
        for i, o in enumerate(objects):
            if o["class"] != 2:
                continue
            dx, dy = f32(o["cx"] - bx), f32(o["cy"] - by)
            distance = f32(math.sqrt(f32(f32(dx * dx) + f32(dy * dy))))
            if distance < nearest:
                best, nearest = i, distance
        extra = objects[best]["extra"]
        number = extra[2] | (extra[3] << 8)
        name = stations[number]
        serving = next((r for s, r in stations_st if s.upper() == name.upper()), [])
        through = [r for r in serving
                   if any(k.upper() == r.upper() and best in v for k, v in routes)]
        lines = [name, "---------------------"] + ("Маршруты: " + route_lines(through)).split("\n")
        want = {"building": b, "object": best, "stop": number, "routes": through, "lines": lines,
                "message": None}
        if got != want:
            fail("nearest-stop %s, %s: %s, expected %s" % (street, house, got, want))
    missing = run(args.cli, "nearest-stop", "--street", "Нет такой", "--house", "1", "--json")
    if missing["building"] != -1 or not missing["message"].startswith(
            "Не удалось найти ближайшую остановку для адреса:"):
        fail("nearest-stop of an unknown address: %s" % missing)

    # the transport page for every stop and route and a few partial texts
    stops_sorted = sorted(stations, key=name_key)
    texts = [("stop", s) for s in stations] + [("route", r) for r, _ in routes]
    texts += [("stop", t) for t in ("ул", "а", "ЖЖЖ")] + [("route", t) for t in ("№ 1", "трам", "я")]
    for box, text in texts:
        got = run(args.cli, "transport", "--" + box, text, "--json")
        want = expected_page(box, text, stops_sorted, routes, stations_st)
        if got != want:
            fail("transport --%s %s: %s, expected %s" % (box, text, got, want))

    print("%d streets (%d crossings), %d nearest stops, %d page texts: %d failures" % (
        len(listed), total, min(args.count, len(candidates)), len(texts), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
