#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""kalvor-cli print on a tiny demo edition, checked with tools that share no code with the
program: poppler's pdfinfo and pdftoppm for the PDF, Pillow for the pictures.

  cli_print_check.py --make-edition PATH --cli PATH

For a wide and a tall view of the map centre:
  1. the PDF has one page, A4 landscape (842 x 595 points);
  2. the printed picture keeps the proportions of the picture and spans the printable width
     (wide view) or height (tall view);
  3. its map part matches `render --picture` of the same view: the page rasterised at 144 dpi
     and the picture resized to the printed size agree in the means of 32 x 32 blocks within
     12 levels (a block across a sharp edge that the printout moves by a fraction of a pixel
     differs by up to 8).
Exit status 0 when all hold, 1 otherwise, 77 when Pillow or poppler-utils is missing.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

try:
    from PIL import Image, ImageStat
except ImportError:  # pragma: no cover
    print("Pillow is not installed")
    sys.exit(77)
if not shutil.which("pdfinfo") or not shutil.which("pdftoppm"):
    print("poppler-utils is not installed")
    sys.exit(77)

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def run(*command):
    out = subprocess.run(command, capture_output=True, check=True,
                         env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    return out.stdout.decode("utf-8")


def worst_block(a, b, block=32):
    worst = 0
    for y in range(0, a.height - block + 1, block):
        for x in range(0, a.width - block + 1, block):
            box = (x, y, x + block, y + block)
            ma = ImageStat.Stat(a.crop(box)).mean
            mb = ImageStat.Stat(b.crop(box)).mean
            worst = max(worst, max(abs(p - q) for p, q in zip(ma, mb)))
    return worst


def check_view(cli, edition, tmp, name, width, height, centre):
    view = ["--edition", edition, "--width", str(width), "--height", str(height),
            "--center", centre, "--scale", "20"]
    picture_file = os.path.join(tmp, name + ".png")
    pdf = os.path.join(tmp, name + ".pdf")
    run(cli, "render", "--out", picture_file, "--picture", *view)
    got = json.loads(run(cli, "print", "--pdf", pdf, "--json", *view))
    info = run("pdfinfo", pdf)
    check("Pages:           1\n" in info, f"{name}: not one page: {info}")
    check("Page size:       842 x 595 pts (A4)" in info, f"{name}: not landscape A4: {info}")
    picture = Image.open(picture_file).convert("RGB")
    check(got["picture"] == list(picture.size), f"{name}: picture {got['picture']}")
    pw, ph = got["printed"]
    page_w, page_h = got["page"]
    check(abs(pw / ph - picture.width / picture.height) < 0.005,
          f"{name}: printed {pw}x{ph} lost the proportions of {picture.size}")
    spans = pw == page_w if width / height > 1.5 else ph == page_h
    check(spans, f"{name}: printed {pw}x{ph} does not span the page {page_w}x{page_h}")
    raster = os.path.join(tmp, name)
    run("pdftoppm", "-r", "144", "-png", "-singlefile", pdf, raster)
    page = Image.open(raster + ".png").convert("RGB")
    k = 144 / got["dpi"]
    x0, y0 = (round(v * 2) for v in got["origin"])  # points at 144 dpi
    printed = page.crop((x0, y0, x0 + int(pw * k), y0 + int(ph * k)))
    expected = picture.resize(printed.size, Image.LANCZOS)
    worst = worst_block(printed, expected)
    check(worst <= 12, f"{name}: a block of the page differs by {worst:.1f} levels")
    print(f"{name}: printed {pw}x{ph} of {page_w}x{page_h}, worst block {worst:.1f}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--make-edition", required=True)
    parser.add_argument("--cli", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        edition = os.path.join(tmp, "edition")
        subprocess.run([args.make_edition, "--preset", "tiny", "--out", edition], check=True,
                       stdout=subprocess.DEVNULL)
        e = json.loads(run(args.cli, "info", "--json", "--edition", edition))["map"]["extents"]
        centre = f"{(e['left'] + e['right']) / 2},{(e['top'] + e['bottom']) / 2}"
        check_view(args.cli, edition, tmp, "wide", 900, 300, centre)
        check_view(args.cli, edition, tmp, "tall", 300, 700, centre)
    for f in failures:
        print("FAIL:", f)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
