#!/usr/bin/env python3
"""Checks the picture the draw scenario writes, pixel by pixel: the
colours the control filled at the centres of its shapes, its frame and
line, and the background elsewhere."""
import sys

from PIL import Image

# (x, y, the colour there as RGB): the oval's centre, the frame, the
# line, and the filled background away from every shape.
EXPECTED = [
    (30, 20, (0xCC, 0x33, 0x33)),
    (2, 10, (0x33, 0x66, 0xCC)),
    (60, 39, (0x33, 0x99, 0x33)),
    (100, 10, (0xFF, 0xFF, 0xFF)),
    (60, 25, (0xFF, 0xFF, 0xFF)),
]


def main(path):
    image = Image.open(path).convert("RGBA")
    failures = 0
    if image.size != (120, 40):
        print(f"{path}: {image.size[0]} x {image.size[1]}, not the control's 120 x 40")
        return 1
    for x, y, want in EXPECTED:
        got = image.getpixel((x, y))
        if got[:3] != want or got[3] != 255:
            print(f"{path}: pixel {x},{y} is {got}, not {want} opaque")
            failures += 1
    print(f"{path}: {len(EXPECTED)} pixels checked, {failures} wrong")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
