#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""An edition compiled from an OpenStreetMap extract, checked by means that share no code
with the program: its map file parsed by a reader written from docs/map-file.md alone, the
extract counted with the Python standard library, positions taken back with GeographicLib's
GeoConvert, and addresses found through kalvor-cli locate.

  osm_edition_check.py --make-edition PATH --cli PATH --osm FILE [--area-code DIGITS]

Checks:
  1. Data.kdb parses from its first byte to its last without a problem.
  2. Its class-1 objects with an address number the complete addressed buildings of the
     extract within 5 %.
  3. kalvor-cli locate finds 100 random complete addressed buildings by their OSM street and
     house number, and each quad, taken back through the source's offsets in its UTM zone,
     matches the box of the OSM outline within 2 m.
Exit status 0 when all hold, 1 otherwise, 77 when the extract is missing.
"""
import argparse
import gzip
import json
import math
import os
import random
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SCRAMBLE_KEY = 0xA7


class MapReader:
    """Version-14 map file, from docs/map-file.md."""

    def __init__(self, data):
        self.b = bytes(x ^ SCRAMBLE_KEY for x in data)
        self.pos = 0

    def take(self, n):
        if self.pos + n > len(self.b):
            raise ValueError(f"file ends at {len(self.b)}, need {n} bytes at {self.pos}")
        out = self.b[self.pos:self.pos + n]
        self.pos += n
        return out

    def unpack(self, fmt):
        return struct.unpack("<" + fmt, self.take(struct.calcsize("<" + fmt)))

    def short_string(self, n):
        raw = self.take(n + 1)
        if raw[0] > n:
            raise ValueError(f"short string length {raw[0]} > {n} at {self.pos - n - 1}")
        return raw[1:1 + raw[0]].decode("cp1251")

    def read(self):
        self.short_string(40)
        (version,) = self.unpack("i")
        if version != 14:
            raise ValueError(f"version {version}")
        self.short_string(255)
        self.short_string(255)
        self.take(5)
        mashtab, date, count, next_id, scale, xw, yw, streets, next_street, towns, next_town = \
            self.unpack("idiidffiiii")
        self.take(1)
        self.streets = {}
        for _ in range(streets):
            (code,) = self.unpack("h")
            self.streets[code] = self.short_string(40)
        for _ in range(towns):
            self.unpack("h")
            self.short_string(40)
        self.objects = [self.record() for _ in range(count)]
        if self.pos != len(self.b):
            raise ValueError(f"{len(self.b) - self.pos} bytes after the last object")
        return self

    def record(self):
        (oid, _, _, _, _, plane, cls, _, objtype, count, _, _, _, pen_width, _, _, _,
         has_address, has_extra, _) = self.unpack("IIBffiiBBiBIBfIIBBBf")
        obj = {"class": cls, "type": objtype, "points": [], "address": None, "pen": pen_width}
        if has_address == 1:
            _, street, = self.unpack("hh")
            house = self.short_string(12)
            street2, = self.unpack("h")
            house2 = self.short_string(12)
            obj["address"] = (street, house, street2, house2)
        if has_extra == 1:
            self.take(51)
        if count < 0:
            raise ValueError(f"negative count at {self.pos}")
        if objtype in (0, 1, 2, 5, 6, 9):
            obj["points"] = [self.unpack("ff") for _ in range(count)]
        elif objtype == 3:
            x, y, _, _, _, length = self.unpack("ffiBfi")
            if not 0 <= length <= count - 22:
                raise ValueError("text length")
            self.take(length + 1)
            obj["points"] = [(x, y)]
        elif objtype == 7:
            x, y = self.unpack("ff")
            self.short_string(30)
            self.short_string(30)
            (length,) = self.unpack("i")
            self.take(length + 1)
            obj["points"] = [(x, y)]
        elif objtype == 4:
            self.take(38)
            (size,) = self.unpack("i")
            self.take(size)
        elif objtype == 8:
            obj["children"] = [self.record() for _ in range(count)]
        return obj


def read_osm(path):
    opener = gzip.open if path.endswith(".gz") else open
    root = ET.parse(opener(path, "rb")).getroot()
    nodes, ways, relations = {}, {}, {}
    for e in root:
        tags = {t.get("k"): t.get("v") for t in e.findall("tag")}
        if e.tag == "node":
            nodes[e.get("id")] = (float(e.get("lat")), float(e.get("lon")))
        elif e.tag == "way":
            ways[e.get("id")] = ([n.get("ref") for n in e.findall("nd")], tags)
        elif e.tag == "relation":
            relations[e.get("id")] = ([(m.get("type"), m.get("ref"), m.get("role"))
                                       for m in e.findall("member")], tags)
    return nodes, ways, relations


def complete_addressed_buildings(nodes, ways, relations):
    """(street, housenumber, [(lat, lon)...]) of every building with a house number whose
    outline the extract holds whole."""
    out = []
    def addressed(t):
        return "building" in t and t["building"] != "no" and "addr:housenumber" in t
    for refs, t in ways.values():
        if addressed(t) and len(refs) >= 4 and refs[0] == refs[-1] and all(r in nodes for r in refs):
            out.append((t.get("addr:street", ""), t["addr:housenumber"], [nodes[r] for r in refs]))
    for members, t in relations.values():
        if t.get("type") != "multipolygon" or not addressed(t):
            continue
        outer = [ways.get(ref) for typ, ref, role in members if typ == "way" and role in ("outer", "")]
        if outer and all(w and all(r in nodes for r in w[0]) for w in outer):
            out.append((t.get("addr:street", ""), t["addr:housenumber"],
                        [nodes[r] for w in outer for r in w[0]]))
    return out


def as_coded(house):
    """The documented house-number rule (docs/osm-edition.md), for the first number."""
    first = re.split(r"[;,]", house)[0]
    first = re.sub(r"\s+", " ", first.strip()).lower()
    return re.sub(r"\s*(строение|корпус|корп|стр|к|с)\.?\s*(?=\d)",
                  lambda m: " " + ("с" if m.group(1).startswith("с") else "к"), first)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--make-edition", required=True)
    p.add_argument("--cli", required=True)
    p.add_argument("--osm", required=True)
    p.add_argument("--area-code", default="8442")
    a = p.parse_args()
    if not os.path.exists(a.osm):
        print("the extract is missing:", a.osm)
        return 77
    failures = []
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([a.make_edition, "--from-osm", a.osm, "--area-code", a.area_code,
                        "--out", out], check=True, stdout=subprocess.DEVNULL)
        info = json.loads(subprocess.run([a.cli, "info", "--json", "--edition", out],
                                         check=True, capture_output=True, text=True).stdout)
        source = info["source"]
        data_kdb = os.path.join(info["folders"]["database"], "Data.kdb")
        try:
            m = MapReader(open(data_kdb, "rb").read()).read()
        except ValueError as e:
            print("1. Data.kdb does not parse:", e)
            return 1
        print(f"1. Data.kdb parsed whole: {len(m.objects)} objects, {len(m.streets)} streets")

        nodes, ways, relations = read_osm(a.osm)
        complete = complete_addressed_buildings(nodes, ways, relations)
        on_map = sum(1 for o in m.objects if o["class"] == 1 and o["address"])
        ratio = on_map / len(complete)
        print(f"2. class-1 objects with an address: {on_map}; complete addressed buildings "
              f"of the extract: {len(complete)} (ratio {ratio:.4f})")
        if abs(ratio - 1) > 0.05:
            failures.append("2")

        rng = random.Random(20240614)
        sample = rng.sample(complete, 100)
        zone = source["utmZone"]
        a_off, b_off = source["offsets"]
        worst, missing, as_written = 0.0, [], 0
        corners, boxes = [], []
        for street, house, outline in sample:
            found = None
            for h in (house, as_coded(house)):
                r = subprocess.run([a.cli, "locate", "--street", street, "--house", h, "--json",
                                    "--edition", out], capture_output=True, text=True)
                if r.returncode == 0:
                    found = json.loads(r.stdout)
                    as_written += h == house
                    break
            if not found:
                missing.append(f"{street}, {house}")
                continue
            # The extract holds some addresses twice: every building of the address is a
            # candidate, its quad the box of its points grown by half its outline's pen, in
            # this script's own reading.
            quads = []
            for index in found["candidates"]:
                o = m.objects[index]
                xs = [p[0] for p in o["points"]]
                ys = [p[1] for p in o["points"]]
                h = o["pen"] / 2
                quads.append([(min(xs) - h, min(ys) - h), (max(xs) + h, min(ys) - h),
                              (max(xs) + h, max(ys) + h), (min(xs) - h, max(ys) + h)])
            if any(abs(q[0] - r[0]) > 0.01 or abs(q[1] - r[1]) > 0.01
                   for q, r in zip(found["quad"], quads[0])):
                failures.append(f"3: the quad of {street}, {house} is not its points' box")
            for quad in quads:
                for x, y in quad:
                    corners.append(f"{zone}n {x + a_off:.4f} {b_off - y:.4f}")
            boxes.append((outline, len(quads)))
        back = subprocess.run(["GeoConvert", "-p", "9"], input="\n".join(corners) + "\n",
                              capture_output=True, text=True, check=True).stdout.split("\n")
        line = 0
        for outline, count in boxes:
            my = 111132.0
            mx = 111320.0 * math.cos(math.radians(outline[0][0]))
            osm_box = (min(p[0] for p in outline), min(p[1] for p in outline),
                       max(p[0] for p in outline), max(p[1] for p in outline))
            best = None
            for _ in range(count):
                pts = [tuple(map(float, t.split())) for t in back[line:line + 4]]
                line += 4
                quad_box = (min(p[0] for p in pts), min(p[1] for p in pts),
                            max(p[0] for p in pts), max(p[1] for p in pts))
                difference = max(abs(osm_box[0] - quad_box[0]) * my,
                                 abs(osm_box[2] - quad_box[2]) * my,
                                 abs(osm_box[1] - quad_box[1]) * mx,
                                 abs(osm_box[3] - quad_box[3]) * mx)
                best = difference if best is None else min(best, difference)
            worst = max(worst, best)
        print(f"3. located {len(boxes)} of 100 ({as_written} by the house number as written, "
              f"the others after the house-number rule); worst box difference {worst:.2f} m")
        for miss in missing:
            print("   not found:", miss)
        if missing or worst > 2.0:
            failures.append("3")
    if failures:
        print("failed:", ", ".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
