#!/usr/bin/env python3
"""make-screensaver-icon.py OUT.ico [OUT.png]

Draws the screensaver's icon: the launcher's moor at dusk seen through a
strip of film, with a band of sprocket holes along the top and the bottom,
as one 256 x 256 RGBA image written as a PNG-compressed .ico with a single
entry. The optional second file gets the same picture as a plain PNG.

The scene, the tile and the file formats come from make-launcher-icon.py, so
the two icons stay of one family; the output is the same on every run.
"""
import importlib.util
import os
import sys

_here = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location(
    "launcher_icon", os.path.join(_here, "make-launcher-icon.py")
)
launcher = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(launcher)

SIZE = launcher.SIZE
BAND = 40  # height of each film band, from the tile's edge
FILM = launcher.hex_colour("#17151d")
HOLE = launcher.hex_colour("#e9dcc0")
HOLE_WIDTH, HOLE_HEIGHT, HOLE_RADIUS = 18.0, 14.0, 3.5
HOLE_PITCH = 34.0
FIRST_HOLE = 25.0  # centre x of the first hole


def rounded_box_coverage(x, y, cx, cy, half_w, half_h, radius):
    """How much of the pixel at (x, y) lies inside a rounded box centred on (cx, cy)."""
    dx = max(abs(x - cx) - (half_w - radius), 0.0)
    dy = max(abs(y - cy) - (half_h - radius), 0.0)
    distance = (dx * dx + dy * dy) ** 0.5 - radius
    return launcher.clamp01(0.5 - distance)


def film(x, y, band_centre):
    colour = FILM
    column = round((x - FIRST_HOLE) / HOLE_PITCH)
    cx = FIRST_HOLE + column * HOLE_PITCH
    hole = rounded_box_coverage(
        x, y, cx, band_centre, HOLE_WIDTH / 2, HOLE_HEIGHT / 2, HOLE_RADIUS
    )
    return launcher.over(colour, HOLE, hole)


def pixel(px, py):
    scene = launcher.pixel(px, py)
    x, y = px + 0.5, py + 0.5
    top = launcher.MARGIN + BAND
    bottom = SIZE - launcher.MARGIN - BAND
    if y < top:
        colour = film(x, y, launcher.MARGIN + BAND / 2)
    elif y >= bottom:
        colour = film(x, y, SIZE - launcher.MARGIN - BAND / 2)
    else:
        return scene
    return tuple(int(round(c)) for c in colour) + (scene[3],)


def render():
    rows = []
    for py in range(SIZE):
        row = bytearray([0])  # PNG filter type: none
        for px in range(SIZE):
            row.extend(pixel(px, py))
        rows.append(bytes(row))
    return b"".join(rows)


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    image = launcher.png(render())
    with open(argv[1], "wb") as out:
        out.write(launcher.ico(image))
    if len(argv) == 3:
        with open(argv[2], "wb") as out:
            out.write(image)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
