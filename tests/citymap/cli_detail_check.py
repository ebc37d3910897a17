#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""kalvor-cli render --detail on a tiny demo edition, checked with Pillow.

  cli_detail_check.py --make-edition PATH --cli PATH

Detail level N leaves out every object whose box is at most N pixels wide and high, so at a
scale where the houses are small, level 1 draws more of the town than level 8: fewer pixels
show the ground's colour (the commonest one). Levels outside 1..8 and fractions are refused with exit 2.
Exit status 0 when all hold, 1 otherwise, 77 when Pillow is missing.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

try:
    from PIL import Image
except ImportError:  # pragma: no cover
    print("Pillow is not installed")
    sys.exit(77)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--make-edition", required=True)
    parser.add_argument("--cli", required=True)
    args = parser.parse_args()
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    failures = []
    with tempfile.TemporaryDirectory() as edition:
        subprocess.run([args.make_edition, "--preset", "tiny", "--out", edition], check=True,
                       stdout=subprocess.DEVNULL)
        info = subprocess.run([args.cli, "info", "--edition", edition], capture_output=True,
                              text=True, check=True, env=env).stdout
        m = re.search(r"map extents: *([-\d.]+), *([-\d.]+) - *([-\d.]+), *([-\d.]+)", info)
        centre = "%d,%d" % ((float(m[1]) + float(m[3])) / 2, (float(m[2]) + float(m[4])) / 2)

        def render(*extra):
            out = os.path.join(edition, "d.png")
            done = subprocess.run([args.cli, "render", "--edition", edition, "--out", out,
                                   "--width", "300", "--height", "300", "--center", centre,
                                   "--scale", "4", *extra], capture_output=True, text=True,
                                  env=env)
            return done, out

        def drawn(level):
            done, out = render("--detail", str(level))
            if done.returncode != 0:
                failures.append("--detail %d failed: %s" % (level, done.stderr))
                return 0
            picture = Image.open(out).convert("RGB")
            colours = picture.getcolors(maxcolors=1 << 20)
            return picture.width * picture.height - max(colours)[0]  # all but the ground

        counts = {level: drawn(level) for level in (1, 4, 8)}
        if not counts[1] >= counts[4] >= counts[8] or counts[1] == counts[8]:
            failures.append("drawn pixels do not fall with the level: %s" % counts)
        for bad in ("0", "9", "2.5", "x"):
            done, _ = render("--detail", bad)
            if done.returncode != 2 or "--detail" not in done.stderr:
                failures.append("--detail %s: exit %d, %r" % (bad, done.returncode, done.stderr))
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
