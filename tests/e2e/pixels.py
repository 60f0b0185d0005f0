#!/usr/bin/env python3
"""Reads screenshots in X window dump format (xwd -root) and answers questions about their pixels.

  pixels.py blob CLASS X0 Y0 X1 Y1 FILE...           count, centre and bounding box of CLASS pixels
  pixels.py largest CLASS X0 Y0 X1 Y1 FILE...        the same for the largest touching group of them
  pixels.py new CLASS X0 Y0 X1 Y1 BEFORE AFTER...    CLASS pixels of AFTER that were not CLASS in BEFORE
  pixels.py differ X0 Y0 X1 Y1 A B                   pixels whose colour differs between A and B

Only the region from (X0, Y0) up to, not including, (X1, Y1) is read. Every answer is one line of numbers
per screenshot asked about, so that the scenario scripts can read it with `read`; a blob that is not there
has a count of 0 and -1 for the rest.
"""
import struct
import sys

# Colour classes of what the game draws, wide enough to take in the lit and the unlit shades.
CLASSES = {
    # the player's bolts: cyan, lit from whichever side faces the light
    "cyan": lambda r, g, b: r <= 90 and g >= 110 and b >= 110,
    # the engine glows of every ship: yellow or orange, drawn without lighting
    "glow": lambda r, g, b: r >= 200 and g >= 100 and b <= 80,
    # text of the HUD and the pause screen
    "white": lambda r, g, b: r >= 220 and g >= 220 and b >= 220,
    # the energy bar of the HUD
    "magenta": lambda r, g, b: r >= 200 and g <= 60 and b >= 200,
    # the HUD's difficulty line: green for easy, red for hard (and the armour bar is green too)
    "green": lambda r, g, b: r <= 60 and g >= 200 and b <= 60,
    "red": lambda r, g, b: r >= 200 and g <= 60 and b <= 60,
}


class Screenshot:
    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        if len(data) < 100:
            raise SystemExit(f"pixels.py: {path} is not a window dump")
        header = struct.unpack(">25I", data[:100])
        header_size, _version, pixmap_format, _depth, width, height = header[:6]
        byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
        red_mask, green_mask, blue_mask = header[14:17]
        colours = header[19]
        # With Wine's windows on it, the X server dumps the screen 3 bytes a pixel instead of 4.
        if pixmap_format != 2 or bits_per_pixel not in (24, 32) or (red_mask, green_mask, blue_mask) != (
            0xFF0000,
            0xFF00,
            0xFF,
        ):
            raise SystemExit(f"pixels.py: {path}: only 24- and 32-bit true-colour dumps are read")
        self.width, self.height = width, height
        self.bytes_per_line = bytes_per_line
        self.pixels = data[header_size + colours * 12:]
        self.step = bits_per_pixel // 8
        # Byte offsets of red, green and blue inside one pixel.
        self.offsets = (2, 1, 0) if byte_order == 0 else (self.step - 3, self.step - 2, self.step - 1)

    def rows(self, region):
        """Yields (y, x0, reds, greens, blues) for every row of the region."""
        x0, y0, x1, y1 = clip(region, self.width, self.height)
        ro, go, bo = self.offsets
        step = self.step
        for y in range(y0, y1):
            row = self.pixels[y * self.bytes_per_line + step * x0:y * self.bytes_per_line + step * x1]
            yield y, x0, row[ro::step], row[go::step], row[bo::step]


def clip(region, width, height):
    x0, y0, x1, y1 = region
    return max(0, x0), max(0, y0), min(width, x1), min(height, y1)


def matches(shot, kind, region):
    test = CLASSES[kind]
    for y, x0, reds, greens, blues in shot.rows(region):
        for i, rgb in enumerate(zip(reds, greens, blues)):
            if test(*rgb):
                yield x0 + i, y


def blob(points):
    """count centre-x centre-y x0 y0 x1 y1, or a count of 0 and -1 for the rest."""
    if not points:
        return "0 -1 -1 -1 -1 -1 -1"
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return "%d %.1f %.1f %d %d %d %d" % (
        len(points), sum(xs) / len(xs), sum(ys) / len(ys), min(xs), min(ys), max(xs) + 1, max(ys) + 1)


def largest_group(points):
    """The largest group of points that touch side by side."""
    left = set(points)
    best = []
    while left:
        seed = left.pop()
        group, todo = [seed], [seed]
        while todo:
            x, y = todo.pop()
            for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if n in left:
                    left.remove(n)
                    group.append(n)
                    todo.append(n)
        if len(group) > len(best):
            best = group
    return best


def region_of(args):
    return tuple(int(a) for a in args)


def main(argv):
    if len(argv) < 2 or argv[1] not in ("blob", "largest", "new", "differ"):
        raise SystemExit(__doc__)
    command, args = argv[1], argv[2:]
    if command == "differ":
        if len(args) != 6:
            raise SystemExit(__doc__)
        region = region_of(args[:4])
        a, b = Screenshot(args[4]), Screenshot(args[5])
        if (a.width, a.height) != (b.width, b.height):
            raise SystemExit("pixels.py: the two screenshots differ in size")
        count = 0
        if a.pixels == b.pixels:
            print(count)
            return
        for (_, _, ra, ga, ba), (_, _, rb, gb, bb) in zip(a.rows(region), b.rows(region)):
            if ra != rb or ga != gb or ba != bb:
                count += sum(1 for p, q in zip(zip(ra, ga, ba), zip(rb, gb, bb)) if p != q)
        print(count)
        return
    if len(args) < 6 or args[0] not in CLASSES:
        raise SystemExit(__doc__)
    kind, region, files = args[0], region_of(args[1:5]), args[5:]
    if command == "new":
        old = set(matches(Screenshot(files[0]), kind, region))
        for path in files[1:]:
            print(blob([p for p in matches(Screenshot(path), kind, region) if p not in old]))
    else:
        for path in files:
            points = list(matches(Screenshot(path), kind, region))
            print(blob(largest_group(points) if command == "largest" else points))


if __name__ == "__main__":
    main(sys.argv)
