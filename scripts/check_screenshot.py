#!/usr/bin/env python3
"""Looks at a screenshot of the program for white paper with a dark stroke on
it: the bounding box of the near-white pixels (the paper) must be mostly
white, and hold at least MIN_DARK dark pixels (the stroke).

With points X,Y (pixels of the PNG) after MIN_DARK, each of them must also
have a dark pixel within NEAR pixels: a stroke drawn through them.

With "nostroke", the paper must hold no dark pixel at all: only inside its
bounding box, so the panel's dark outline around it does not count.

With "landscape", the paper must be wider than tall (and mostly white); with
MAX_WIDTH after it, also at most that many pixels wide.

With "dark", at least PERCENT % of all the PNG's pixels must be dark: an area
filled with a dark colour.

With "colour" RRGGBB and points X,Y, each point must have a pixel within
NEAR pixels whose channels all lie within 48 of that colour: a stroke of
that colour drawn through them.

With "wider" and two boxes X0,Y0,X1,Y1 (inclusive, each holding one line that
runs more across than up or down), the line in the second box must be at
least twice as thick as the one in the first. A line's thickness is the
median, over the columns of its box that hold a dark pixel, of their count
of dark pixels.

Usage: check_screenshot.py PNG [MIN_DARK [X,Y ...]]   (standard-library Python)
       check_screenshot.py PNG nostroke
       check_screenshot.py PNG landscape [MAX_WIDTH]
       check_screenshot.py PNG dark PERCENT
       check_screenshot.py PNG wider BOX BOX
       check_screenshot.py PNG colour RRGGBB X,Y ...
Prints what it found; exit code 0 when all is there, 1 otherwise.
"""

import struct
import sys
import zlib


def read_png(path):
    """Width, height and rows of (r, g, b) tuples of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, color, _, _, interlace = header
    if depth != 8 or color not in (2, 6) or interlace:
        raise ValueError("only 8-bit RGB or RGBA, not interlaced")
    channels = 3 if color == 2 else 4
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + pred) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


NEAR = 2


def white(p):
    return min(p) >= 250


def dark(p):
    return max(p) <= 80


def paper_box(rows):
    """Bounding box (x0, y0, x1, y1) of the near-white pixels, or None."""
    xs, ys = [], []
    for y, row in enumerate(rows):
        for x, p in enumerate(row):
            if white(p):
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys), max(xs), max(ys)) if xs else None


def found_paper(width, height, rows):
    """The paper's box, or None after saying that there is none."""
    paper = paper_box(rows)
    if not paper:
        print("no paper: no white pixel in %dx%d" % (width, height))
    return paper


def check_no_stroke(width, height, rows):
    paper = found_paper(width, height, rows)
    if not paper:
        return 1
    x0, y0, x1, y1 = paper
    area = (x1 - x0 + 1) * (y1 - y0 + 1)
    whites = sum(1 for y in range(y0, y1 + 1) for x in range(x0, x1 + 1) if white(rows[y][x]))
    darks = [(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1) if dark(rows[y][x])]
    print("paper %dx%d at (%d, %d), %d%% white, %d dark pixels on it%s"
          % (x1 - x0 + 1, y1 - y0 + 1, x0, y0, 100 * whites // area, len(darks),
             " (first at %d,%d)" % darks[0] if darks else ""))
    return 0 if area >= 10000 and whites * 10 >= area * 9 and not darks else 1


def check_landscape(width, height, rows, max_width):
    paper = found_paper(width, height, rows)
    if not paper:
        return 1
    x0, y0, x1, y1 = paper
    w, h = x1 - x0 + 1, y1 - y0 + 1
    whites = sum(1 for y in range(y0, y1 + 1) for x in range(x0, x1 + 1) if white(rows[y][x]))
    print("paper %dx%d at (%d, %d), %d%% white" % (w, h, x0, y0, 100 * whites // (w * h)))
    return 0 if w * h >= 10000 and whites * 10 >= w * h * 9 and h < w <= max_width else 1


def check_dark(rows, percent):
    total = sum(len(row) for row in rows)
    darks = sum(1 for row in rows for p in row if dark(p))
    print("%d%% of %d pixels dark" % (100 * darks // max(total, 1), total))
    return 0 if total and darks * 100 >= total * percent else 1


def thickness(rows, box):
    """Median count of dark pixels of the box's columns holding any."""
    x0, y0, x1, y1 = box
    counts = sorted(c for c in (sum(1 for y in range(y0, y1 + 1) if dark(rows[y][x]))
                                for x in range(x0, x1 + 1)) if c)
    return counts[len(counts) // 2] if counts else 0


def check_wider(rows, thin_box, wide_box):
    thin, wide = thickness(rows, thin_box), thickness(rows, wide_box)
    print("lines %d and %d pixels thick" % (thin, wide))
    return 0 if thin >= 1 and wide >= 2 * thin else 1


def check_colour(width, height, rows, rgb, points):
    want = tuple(int(rgb[i:i + 2], 16) for i in (0, 2, 4))

    def near(p):
        return all(abs(a - b) <= 48 for a, b in zip(p, want))

    missed = [(px, py) for px, py in points
              if not any(near(rows[y][x])
                         for y in range(max(0, py - NEAR), min(height, py + NEAR + 1))
                         for x in range(max(0, px - NEAR), min(width, px + NEAR + 1)))]
    if missed:
        print("no #%s at %s" % (rgb, " ".join("%d,%d" % p for p in missed)))
        return 1
    print("#%s at all %d points" % (rgb, len(points)))
    return 0


def box(arg):
    return tuple(int(v) for v in arg.split(","))


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    if len(argv) == 3 and argv[2] == "nostroke":
        return check_no_stroke(*read_png(argv[1]))
    if len(argv) in (3, 4) and argv[2] == "landscape":
        return check_landscape(*read_png(argv[1]), int(argv[3]) if len(argv) == 4 else 1 << 30)
    if len(argv) == 4 and argv[2] == "dark":
        return check_dark(read_png(argv[1])[2], int(argv[3]))
    if len(argv) >= 5 and argv[2] == "colour":
        width, height, rows = read_png(argv[1])
        return check_colour(width, height, rows, argv[3],
                            [tuple(int(v) for v in arg.split(",")) for arg in argv[4:]])
    if len(argv) == 5 and argv[2] == "wider":
        return check_wider(read_png(argv[1])[2], box(argv[3]), box(argv[4]))
    min_dark = int(argv[2]) if len(argv) >= 3 else 20
    points = [tuple(int(v) for v in arg.split(",")) for arg in argv[3:]]
    width, height, rows = read_png(argv[1])
    missed = [(px, py) for px, py in points
              if not any(dark(rows[y][x])
                         for y in range(max(0, py - NEAR), min(height, py + NEAR + 1))
                         for x in range(max(0, px - NEAR), min(width, px + NEAR + 1)))]
    if missed:
        print("nothing dark at %s" % " ".join("%d,%d" % p for p in missed))
        return 1
    paper = found_paper(width, height, rows)
    if not paper:
        return 1
    x0, y0, x1, y1 = paper
    area = (x1 - x0 + 1) * (y1 - y0 + 1)
    whites = sum(1 for row in rows for p in row if white(p))
    darks = sum(1 for y in range(y0, y1 + 1) for x in range(x0, x1 + 1) if dark(rows[y][x]))
    print("paper %dx%d at (%d, %d), %d%% white, %d dark pixels on it"
          % (x1 - x0 + 1, y1 - y0 + 1, x0, y0, 100 * whites // area, darks))
    return 0 if area >= 10000 and whites * 10 >= area * 7 and darks >= min_dark else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
