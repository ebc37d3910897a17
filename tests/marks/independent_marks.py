#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A reader and writer of marks.dat made from docs/marks-file.md alone, checked against
kalvor-cli marks both ways: files written here are listed by kalvor-cli as written, marks
added by kalvor-cli read back here as it reported them, damaged files list the marks before
the damage, and an add after a damaged read keeps the damaged bytes beside the file.

    independent_marks.py KALVOR_CLI EDITION_DIR WORK_DIR
"""
import json
import math
import os
import struct
import subprocess
import sys


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def bmp24(width, height, rgb):
    stride = (width * 3 + 3) & ~3
    row = bytes((rgb[2], rgb[1], rgb[0])) * width + b"\0" * (stride - 3 * width)
    pixels = row * height
    return (b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
            + struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 0, 0, 0, 0)
            + pixels)


def picture_size(data):
    """(width, height) of a 24-bit bitmap file, or None."""
    if len(data) < 54 or data[:2] != b"BM":
        return None
    header, width, height, _, bits = struct.unpack_from("<IiiHH", data, 14)
    stride = (width * 3 + 3) & ~3
    if header < 40 or bits != 24 or width <= 0 or height == 0:
        return None
    if len(data) < 14 + header + stride * abs(height):
        return None
    return width, abs(height)


def encode(marks, count=None):
    out = struct.pack("<i", len(marks) if count is None else count)
    for m in marks:
        out += struct.pack("<ffff", m["x"], m["y"], m["scale"], m["rotation"])
        for field in ("picture", "title", "info1", "info2"):
            value = m[field] if field == "picture" else m[field].encode("cp1251")
            out += struct.pack("<i", len(value)) + value
    return out


def decode(data):
    """{'count', 'marks', 'damaged'}: the whole records before any damage."""
    result = {"count": 0, "marks": [], "damaged": False}
    if len(data) < 4:
        result["damaged"] = True
        return result
    (count,) = struct.unpack_from("<i", data, 0)
    result["count"] = count
    pos = 4
    for _ in range(max(count, 0)):
        if len(data) - pos < 16:
            result["damaged"] = True
            return result
        x, y, scale, rotation = struct.unpack_from("<ffff", data, pos)
        pos += 16
        fields = {}
        for field in ("picture", "title", "info1", "info2"):
            if len(data) - pos < 4:
                result["damaged"] = True
                return result
            (n,) = struct.unpack_from("<i", data, pos)
            pos += 4
            if n < 0 or n > len(data) - pos:
                result["damaged"] = True
                return result
            fields[field] = data[pos:pos + n]
            pos += n
        result["marks"].append({
            "x": x, "y": y, "scale": scale, "rotation": rotation,
            "picture": fields["picture"],
            "title": fields["title"].decode("cp1251"),
            "info1": fields["info1"].decode("cp1251"),
            "info2": fields["info2"].decode("cp1251"),
        })
    result["damaged"] = count < 0
    return result


failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what)


def same_float(printed, stored):
    if printed is None:
        return not math.isfinite(stored)
    return f32(printed) == stored or (math.isnan(f32(printed)) and math.isnan(stored))


def check_listed(listed, mark, what):
    for key in ("x", "y", "scale", "rotation"):
        check(same_float(listed[key], f32(mark[key])), f"{what}: {key} {listed[key]} != {mark[key]}")
    for key in ("title", "info1", "info2"):
        check(listed[key] == mark[key], f"{what}: {key} {listed[key]!r} != {mark[key]!r}")
    size = picture_size(mark["picture"])
    if size is None:
        check(listed["picture"] is None, f"{what}: a broken picture is listed")
    else:
        check(listed["picture"] == {"width": size[0], "height": size[1],
                                    "bytes": len(mark["picture"])},
              f"{what}: picture {listed['picture']} != {size}")


def main():
    cli, edition, work = sys.argv[1:4]

    def run(*args):
        p = subprocess.run([cli, "marks", *args], capture_output=True)
        return p.returncode, p.stdout.decode("utf-8")

    def listed(path):
        code, out = run("list", path, "--json")
        return code, json.loads(out)

    # Written here, listed there.
    path = os.path.join(work, "written.dat")
    marks = [
        {"x": 0.1, "y": -3.4e38, "scale": 250, "rotation": 30, "picture": bmp24(62, 58, (1, 2, 3)),
         "title": "Дом у реки «Ёлочка»", "info1": "Создано: 05.03.2024 9:07:03",
         "info2": "Город: Заречинск"},
        {"x": 1e-40, "y": 12345.678, "scale": 1.86, "rotation": float("nan"),
         "picture": b"not a bitmap", "title": "", "info1": "", "info2": ""},
        {"x": -5, "y": 7.5, "scale": 400, "rotation": 359.5, "picture": b"",
         "title": "№ 5", "info1": "a", "info2": "б"},
    ]
    with open(path, "wb") as f:
        f.write(encode(marks))
    code, got = listed(path)
    check(code == 0, f"list of a whole file exits {code}")
    check(got["count"] == 3 and got["error"] is None, f"whole file: {got['count']} {got['error']}")
    check(len(got["marks"]) == 3, "three marks listed")
    for i, (l, m) in enumerate(zip(got["marks"], marks)):
        check_listed(l, m, f"written mark {i + 1}")

    # Added there, read here.
    path = os.path.join(work, "added.dat")
    code, out = run("add", path, "--center", "1000,800", "--scale", "250", "--rotation", "390",
                    "--title", "Мост", "--json", "--edition", edition)
    added = json.loads(out)
    check(code == 0 and added["error"] is None, f"add exits {code}: {added['error']}")
    check(added["count"] == 1 and added["keptCopy"] is None, "add to a missing file")
    with open(path, "rb") as f:
        read = decode(f.read())
    check(not read["damaged"] and read["count"] == 1, "the added file reads whole")
    mark = read["marks"][0]
    check_listed(added["added"], mark, "added mark")
    check(mark["title"] == "Мост" and f32(250) == mark["scale"] and mark["rotation"] == 30,
          f"added mark as asked: {mark['title']} {mark['scale']} {mark['rotation']}")
    check(mark["x"] == 1000 - 640 * 50 / 250 and mark["y"] == 800 - 480 * 50 / 250,
          f"the origin of a 640 × 480 view: {mark['x']}, {mark['y']}")
    check(mark["info1"].startswith("Создано: ") and mark["info2"] == "Город: Заречинск",
          f"info lines {mark['info1']!r} {mark['info2']!r}")
    check(picture_size(mark["picture"]) == (62, 58) and len(mark["picture"]) == 10958,
          "a 62 × 58 bitmap of 10,958 bytes")
    # Written here on top of it, listed there in that order.
    with open(path, "wb") as f:
        f.write(encode([marks[2]] + read["marks"]))
    code, got = listed(path)
    check(code == 0 and [m["title"] for m in got["marks"]] == ["№ 5", "Мост"], "strip order")

    # Damaged: the marks before the damage, then the kept copy on the next add.
    path = os.path.join(work, "damaged.dat")
    damaged = encode(marks)[:-3]
    with open(path, "wb") as f:
        f.write(damaged)
    code, got = listed(path)
    check(code == 1 and len(got["marks"]) == 2 and "mark 3 of 3" in (got["error"] or ""),
          f"damaged: exit {code}, {len(got['marks'])} marks, {got['error']}")
    code, out = run("add", path, "--center", "0,0", "--scale", "100", "--title", "После",
                    "--json", "--edition", edition)
    added = json.loads(out)
    check(code == 0 and added["count"] == 3, f"add after damage: {code} {added['count']}")
    kept = added["keptCopy"]
    check(kept is not None and open(kept, "rb").read() == damaged, "the kept copy is the damaged file")
    with open(path, "rb") as f:
        read = decode(f.read())
    check([m["title"] for m in read["marks"]] == ["После", marks[0]["title"], ""],
          "the new mark on top of the two that were read")

    for data, marks_before in ((struct.pack("<i", -1), 0),
                               (struct.pack("<i", 2**31 - 1) + encode(marks[:1])[4:], 1)):
        with open(path, "wb") as f:
            f.write(data)
        code, got = listed(path)
        check(code == 1 and len(got["marks"]) == marks_before and got["error"],
              f"count {struct.unpack('<i', data[:4])[0]}: exit {code}")

    code, got = listed(os.path.join(work, "missing.dat"))
    check(code == 0 and got == {"count": 0, "marks": [], "error": None}, "a missing file")
    check(run("list")[0] == 2 and run("add", path, "--scale", "1")[0] == 2, "usage errors exit 2")
    check(run("add", path, "--center", "0,0", "--scale", "100", "--title", "中",
              "--edition", edition)[0] == 2, "a title outside code page 1251 is refused")

    print("failures:", len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
