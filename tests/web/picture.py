"""Pictures of the page as RGB pixels, and the questions the desktop's end-to-end tests ask of theirs.

The colour classes and the blob arithmetic are the desktop tests' own (tests/e2e/pixels.py), so the web
page is judged by the same measure as the X window.
"""
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import pixels  # noqa: E402


class Picture:
    """An RGB picture read from any file ImageMagick reads (the browser's PNG screenshots, X window dumps)."""

    def __init__(self, path):
        size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True,
                              text=True).stdout.split()
        self.width, self.height = int(size[0]), int(size[1])
        self.pixels = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                                     capture_output=True).stdout
        if len(self.pixels) != self.width * self.height * 3:
            raise ValueError(f"{path}: {len(self.pixels)} bytes for {self.width}x{self.height} pixels")
        self.path = path

    def rows(self, region):
        """(y, x0, reds, greens, blues) for every row of the region, as pixels.py reads a window dump."""
        x0, y0, x1, y1 = pixels.clip(region, self.width, self.height)
        for y in range(y0, y1):
            row = self.pixels[(y * self.width + x0) * 3:(y * self.width + x1) * 3]
            yield y, x0, row[0::3], row[1::3], row[2::3]

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def everything(self):
        return 0, 0, self.width, self.height


def blob(picture, kind, region):
    """(count, centre x, centre y, x0, y0, x1, y1) of the pixels of a colour class in a region."""
    return _numbers(pixels.blob(list(pixels.matches(picture, kind, region))))


def largest(picture, kind, region):
    """The same for the largest touching group of them."""
    return _numbers(pixels.blob(pixels.largest_group(list(pixels.matches(picture, kind, region)))))


def new(before, after, kind, region):
    """The pixels of a colour class in AFTER that were not of it in BEFORE."""
    old = set(pixels.matches(before, kind, region))
    return _numbers(pixels.blob([p for p in pixels.matches(after, kind, region) if p not in old]))


def differ(a, b, region=None):
    """How many pixels differ in colour between two pictures of one size."""
    if (a.width, a.height) != (b.width, b.height):
        raise ValueError("the pictures differ in size")
    if a.pixels == b.pixels:
        return 0
    count = 0
    for (_, _, ra, ga, ba), (_, _, rb, gb, bb) in zip(a.rows(region or a.everything()),
                                                      b.rows(region or b.everything())):
        if ra != rb or ga != gb or ba != bb:
            count += sum(1 for p, q in zip(zip(ra, ga, ba), zip(rb, gb, bb)) if p != q)
    return count


def roughness(picture, region):
    """How much neighbouring pixels differ in brightness across a region: high on a textured surface, low
    on a flat-coloured one. The median of the differences, so that a few pixels of something passing in
    front (a far-off ship, a bolt) do not make a flat surface look rough."""
    x0, y0, x1, y1 = region
    return statistics.median(abs(sum(picture.at(x + 1, y)) - sum(picture.at(x, y)))
                             for y in range(y0, y1) for x in range(x0, x1 - 1))


def _numbers(line):
    count, *rest = line.split()
    return (int(count), *(float(v) for v in rest))
