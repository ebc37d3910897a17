#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""kalvor-cli icons and render --rubric / --light on a tiny demo edition, checked by means
that share no code with the program: an icon library reader written from
docs/icon-library.md alone, Pillow for the pictures, Python's sqlite3 for a rubric's marker
addresses and kalvor-cli locate for the buildings.

  cli_markers_check.py --make-edition PATH --cli PATH

Checks:
  1. `icons Data/Markers.kimg --json` lists what the reader finds (names, sizes, bits,
     transparency), every picture opens in Pillow, and the edition's marker and note icons
     are there.
  2. `icons --builtin --json`: "0" … "61", 32 × 32, 8 bits, transparent clAqua.
  3. `render --rubric NAME --json` (the rubric with the most addresses): one marker per row of the rubric's marker statement
     whose street and house are set and whose building is on the map, keyed "Marker" + row,
     carrying the row's organisation, each inside its building's box; no icon missing.
  4. `render --street S --house H --light --3d --json`: one light, on that building, its
     star visible at its anchor.
Exit status 0 when all hold, 1 otherwise, 77 when Pillow is missing.
"""
import argparse
import io
import json
import os
import sqlite3
import struct
import subprocess
import sys
import tempfile

try:
    from PIL import Image
except ImportError:  # pragma: no cover
    print("Pillow is not installed")
    sys.exit(77)

CL_AQUA = 0xFFFF00
# The rubric name is bound as CP1251 bytes, cast to text as the stored names are.
MARKER_STATEMENT = (
    "SELECT DISTINCT Addresses.AddressID, Contacts.ContactID, Streets.StreetName, "
    "Addresses.House1 FROM Addresses, Rubrics, RubricTree, Streets, Contacts WHERE "
    "(RubricTree.RubricName = CAST(? AS TEXT)) AND (Rubrics.Rubric = RubricTree.RubricID) AND "
    "(Contacts.ContactID = Rubrics.ContactID)AND (Addresses.ContactID = Contacts.ContactID) "
    "AND (Streets.StreetID = Addresses.Street1)")

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def short_string(data, size):
    n = min(data[0], size - 1)
    return data[1:1 + n].decode("cp1251")


def read_library(path):
    """The library name, flag and icons of a .kimg file, as docs/icon-library.md says."""
    b = open(path, "rb").read()
    if len(b) < 181:
        raise ValueError("shorter than the header")
    flag, = struct.unpack_from("<i", b, 71)
    name = short_string(b[75:177], 102)[:30]
    count, = struct.unpack_from("<i", b, 177)
    icons = []
    pos = 181
    if flag != 1:
        return name, flag, icons
    for _ in range(count):
        if pos + 40 > len(b):
            raise ValueError(f"entry cut at {pos}")
        icon = short_string(b[pos:pos + 31], 31)
        colour, = struct.unpack_from("<I", b, pos + 31)
        transparent = b[pos + 35] == 1
        size, = struct.unpack_from("<i", b, pos + 36)
        picture = b[pos + 40:pos + 40 + size]
        if size < 0 or len(picture) != size:
            raise ValueError(f"picture cut at {pos}")
        icons.append((icon, colour, transparent, picture))
        pos += 40 + size
    check(pos == len(b), f"{path}: {len(b) - pos} bytes after the last icon")
    return name, flag, icons


def run(cli, *args):
    out = subprocess.run([cli, *args], capture_output=True, check=True,
                         env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    return json.loads(out.stdout.decode("utf-8"))


def check_library_listing(cli, path):
    name, flag, icons = read_library(path)
    listed = run(cli, "icons", path, "--json")
    check(listed["library"] == name and listed["flag"] == flag,
          f"library {listed['library']!r}/{listed['flag']} listed, {name!r}/{flag} read")
    check(len(listed["icons"]) == len(icons),
          f"{len(listed['icons'])} icons listed, {len(icons)} read")
    for entry, (icon, colour, transparent, picture) in zip(listed["icons"], icons):
        image = Image.open(io.BytesIO(picture))
        image.load()
        bits, = struct.unpack_from("<H", picture, 28)
        want = {"name": icon, "width": image.width, "height": image.height, "bits": bits,
                "transparent": transparent, "transparentColor": colour}
        check(entry == want, f"{icon}: listed {entry}, read {want}")
    names = {icon for icon, *_ in icons}
    for wanted in ("RMARKER", "RMARKER_SEL", "GPSMARKER", "DEFAULT", "ADMIN", "STADIUM",
                   "STATION", "BEACH", "BOAT"):
        check(wanted in names, f"{path} lacks {wanted}")


def check_builtin(cli):
    listed = run(cli, "icons", "--builtin", "--json")
    check(listed["library"] == "Default", f"built-in library {listed['library']!r}")
    check([i["name"] for i in listed["icons"]] == [str(n) for n in range(62)],
          "built-in icons are not 0 … 61")
    for i in listed["icons"]:
        check((i["width"], i["height"], i["bits"], i["transparent"], i["transparentColor"]) ==
              (32, 32, 8, True, CL_AQUA), f"built-in icon {i}")


def inside(point, quad):
    xs = [p[0] for p in quad]
    ys = [p[1] for p in quad]
    return min(xs) <= point[0] <= max(xs) and min(ys) <= point[1] <= max(ys)


def check_markers(cli, edition, data_set):
    db = sqlite3.connect(f"file:{os.path.join(data_set, 'City.kmap')}?mode=ro", uri=True)
    db.text_factory = bytes
    rubrics = [r[0] for r in db.execute("SELECT RubricName FROM RubricTree ORDER BY RubricID")]
    # The rubric with the most marked addresses (the first of equals).
    def marked(rubric):
        return sum(1 for r in db.execute(MARKER_STATEMENT, (rubric,)) if r[2] and r[3])
    rubric = max(rubrics, key=marked)
    rows = db.execute(MARKER_STATEMENT, (rubric,)).fetchall()
    if not check(marked(rubric) >= 2, "no rubric has two addresses"):
        return
    name = rubric.decode("cp1251")
    with tempfile.TemporaryDirectory() as tmp:
        got = run(cli, "render", "--edition", edition, "--out", os.path.join(tmp, "r.png"),
                  "--width", "800", "--height", "600", "--rubric", name, "--json")
        wanted = {}
        for n, (_, contact, street, house) in enumerate(rows):
            if not street or not house:
                continue
            found = run(cli, "locate", "--edition", edition, "--street",
                        street.decode("cp1251"), "--house", house.decode("cp1251"), "--json")
            if found["found"]:
                wanted[f"Marker{n}"] = (contact, found["quad"])
        check(len(wanted) >= 1, f"{name}: no marked house is on the map")
        markers = {m["key"]: m for m in got["markers"]}
        check(sorted(markers) == sorted(wanted),
              f"{name}: markers {sorted(markers)}, rows with a house {sorted(wanted)}")
        for key, (contact, quad) in wanted.items():
            m = markers.get(key)
            if m is None:
                continue
            check(m["contactId"] == contact, f"{key}: organisation {m['contactId']}, row {contact}")
            check(inside((m["x"], m["y"]), quad), f"{key} at {m['x']},{m['y']} not in {quad}")
        check(got["missingIcons"] == [], f"missing icons {got['missingIcons']}")
        check(got["lights"] == [], "a rubric search placed house lights")

        # A house light on the first marked building.
        street, house = next((r[2], r[3]) for n, r in enumerate(rows) if f"Marker{n}" in wanted)
        street, house = street.decode("cp1251"), house.decode("cp1251")
        picture = os.path.join(tmp, "l.png")
        lit = run(cli, "render", "--edition", edition, "--out", picture, "--width", "400",
                  "--height", "300", "--street", street, "--house", house, "--scale", "150",
                  "--3d", "--light", "--json")
        quad = run(cli, "locate", "--edition", edition, "--street", street, "--house", house,
                   "--json")["quad"]
        check(len(lit["lights"]) == 1, f"--light placed {len(lit['lights'])} lights")
        image = Image.open(picture).convert("RGB")
        for light in lit["lights"]:
            check(inside((light["x"], light["y"]), quad), f"light {light} not in {quad}")
            # The light's star shows at its anchor, over the raised building.
            px = round((light["x"] - lit["centre"][0]) * 1.5 + 200)
            py = round((light["y"] - lit["centre"][1]) * 1.5 + 150)
            star = [image.getpixel((x, y)) for x in range(px - 2, px + 3)
                    for y in range(py - 2, py + 3)]
            check(any(r > 200 and g > 150 and b < 100 for r, g, b in star),
                  f"no star at the light's anchor ({px}, {py}): {star[12]}")
        check(lit["missingIcons"] == [], f"missing icons {lit['missingIcons']}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--make-edition", required=True)
    parser.add_argument("--cli", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as edition:
        subprocess.run([args.make_edition, "--preset", "tiny", "--out", edition], check=True,
                       stdout=subprocess.DEVNULL)
        data_sets = [d for d in os.listdir(edition)
                     if os.path.isfile(os.path.join(edition, d, "City.kmap"))]
        if not check(len(data_sets) == 1, f"data sets in the edition: {data_sets}"):
            return 1
        check_library_listing(args.cli, os.path.join(edition, "Data", "Markers.kimg"))
        check_builtin(args.cli)
        check_markers(args.cli, edition, os.path.join(edition, data_sets[0]))
    for f in failures:
        print("FAIL:", f)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
