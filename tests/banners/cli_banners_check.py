#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""kalvor-cli banners on a tiny demo edition, checked by means that share no code with the
program: Python's sqlite3 for the Banners rows, Pillow for the pictures and a reader of
Banners.kban written from docs/banners-file.md alone.

  cli_banners_check.py --make-edition PATH --cli PATH

Checks:
  1. `banners --json`: the rows are the table's rows in type and position order with their
     contacts; every width and height is Pillow's for the cut-out picture; the splash zones
     are the first four splash rows, each once; top is every top row in order; block is the
     block rows in some order; no messages for the demo edition.
  2. the logos are the file's records in the documented load order.
  3. `banners decode`: a row's blob decodes to Pillow's size and --out writes those pixels;
     a blob without its end marker is refused with the banner message (exit 1).
  4. `banners rotate --passes 1,0,1`: 0, 2, 0, 2.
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

START, END = b"\x89PNG", b"END\xae\x42\x60\x82"
BAD = "Некорректный формат баннера в базе!"
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def cut(blob):
    start = blob.find(START)
    end = blob.find(END, start + len(START))
    return blob[start:end + len(END)]


def text(record, offset, kept):
    return record[offset + 1:offset + 1 + min(record[offset], kept)].decode("cp1251")


def read_logos(data, front, back):
    count = struct.unpack_from("<i", data, 0)[0]
    front_list, middle, held = [], [], []
    for k in range(count):
        r = data[4 + 832 * k:4 + 832 * (k + 1)]
        logo = {
            "name": text(r, 0, 255), "address": text(r, 256, 255), "icon": text(r, 512, 30),
            "x": struct.unpack_from("<f", r, 544)[0], "y": struct.unpack_from("<f", r, 548)[0],
            "organisation": struct.unpack_from("<i", r, 552)[0], "placed": r[556] != 0,
            "rubrics": text(r, 564, 255), "withOrganisation": r[820] != 0,
            "minScale": struct.unpack_from("<i", r, 824)[0],
        }
        if back and back in logo["name"]:
            held.append(logo)
        elif front and front in logo["name"]:
            front_list.insert(0, logo)
        else:
            middle.append(logo)
    return front_list + middle + held


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--make-edition", required=True)
    parser.add_argument("--cli", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([args.make_edition, "--preset", "tiny", "--out", tmp], check=True,
                       stdout=subprocess.DEVNULL)
        data_set = os.path.join(tmp, "Zarechinsk")
        out = json.loads(subprocess.run([args.cli, "banners", "--edition", tmp, "--json"],
                                        check=True, capture_output=True).stdout)
        db = sqlite3.connect(os.path.join(data_set, "City.kmap"))
        rows = db.execute("SELECT BannerType, BannerPos, ContactID, BannerContent FROM Banners "
                          "ORDER BY BannerType, BannerPos").fetchall()
        check(len(out["rows"]) == len(rows), "row count")
        for got, (kind, pos, contact, blob) in zip(out["rows"], rows):
            size = Image.open(io.BytesIO(cut(blob))).size
            want = {"type": kind, "pos": pos, "contactId": contact, "width": size[0],
                    "height": size[1], "error": None}
            check(got == want, f"row {got} != {want}")
        of = lambda t: [c for k, _, c, _ in rows if k == t]
        check(sorted(out["splash"]) == sorted(of(1)[:4]), "splash zones")
        check(out["top"] == of(2), "top order")
        check(sorted(out["block"]) == sorted(of(3)), "block rows")
        check(out["messages"] == [], f"messages {out['messages']}")

        with open(os.path.join(data_set, "Banners.kban"), "rb") as f:
            logos = read_logos(f.read(), out["fragments"]["front"], out["fragments"]["back"])
        check(len(out["logos"]) == len(logos), "logo count")
        for got, want in zip(out["logos"], logos):
            for key in want:
                same = abs(got[key] - want[key]) < 1e-3 if key in ("x", "y") else got[key] == want[key]
                check(same, f"logo {want['name']}: {key} {got[key]} != {want[key]}")
        check(any(l["name"].find(out["fragments"]["front"]) >= 0 for l in logos[:1]),
              "a front-fragment logo first")
        check(all(out["fragments"]["back"] in l["name"] for l in logos[-2:]),
              "two back-fragment logos last")

        blob = rows[0][3]
        blob_file, picture = os.path.join(tmp, "blob"), os.path.join(tmp, "out.png")
        with open(blob_file, "wb") as f:
            f.write(blob)
        done = subprocess.run([args.cli, "banners", "decode", blob_file, "--out", picture,
                               "--json"], capture_output=True)
        want = Image.open(io.BytesIO(cut(blob))).convert("RGBA")
        check(done.returncode == 0 and json.loads(done.stdout) ==
              {"width": want.size[0], "height": want.size[1]}, "decode size")
        check(Image.open(picture).convert("RGBA").tobytes() == want.tobytes(), "decoded pixels")
        with open(blob_file, "wb") as f:
            f.write(cut(blob)[:-7])
        done = subprocess.run([args.cli, "banners", "decode", blob_file, "--json"],
                              capture_output=True)
        check(done.returncode == 1 and json.loads(done.stdout)["error"].startswith(BAD),
              "a blob without its end marker is refused")

        done = json.loads(subprocess.run([args.cli, "banners", "rotate", "--passes", "1,0,1",
                                          "--steps", "4", "--json"], check=True,
                                         capture_output=True).stdout)
        check([s["index"] for s in done["shown"]] == [0, 2, 0, 2], f"rotate {done}")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
