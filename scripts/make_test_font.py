#!/usr/bin/python3
"""Writes tests/fixtures/vector/fonts/qboxes.ttf: a TrueType font of boxes
on the pixel grid at 8, 16 and 32 pixels (every coordinate a multiple of 128
units of 1024), so its glyphs render to coverage 0 and 255 only and tests
can pin their pixels whatever the FreeType build. "T" is taller than the
line. The file is the same on every run (fixed timestamps).

Needs python3-fonttools (Debian's python3, hence the shebang).
"""
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

UNITS = 1024
PX = 128  # one pixel at 8 px
FIXED_TIME = 3_000_000_000  # seconds since 1904: any fixed value

# name: (code, advance in pixels at 8 px, boxes as (x0, y0, x1, y1) pixels above the baseline)
GLYPHS = {
    "space": (0x20, 4, []),
    "A": (0x41, 6, [(1, 0, 5, 4)]),
    "B": (0x42, 4, [(0, -1, 3, 6)]),
    "C": (0x43, 5, [(1, 0, 2, 7), (3, 0, 4, 2)]),
    "T": (0x54, 6, [(1, -2, 5, 10)]),
}


def box_glyph(boxes):
    pen = TTGlyphPen(None)
    for x0, y0, x1, y1 in boxes:
        pen.moveTo((x0 * PX, y0 * PX))
        pen.lineTo((x0 * PX, y1 * PX))
        pen.lineTo((x1 * PX, y1 * PX))
        pen.lineTo((x1 * PX, y0 * PX))
        pen.closePath()
    return pen.glyph()


def main(path):
    fb = FontBuilder(UNITS, isTTF=True)
    order = [".notdef"] + list(GLYPHS)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({code: name for name, (code, _, _) in GLYPHS.items()})
    glyphs = {".notdef": box_glyph([])}
    metrics = {".notdef": (4 * PX, 0)}
    for name, (_, advance, boxes) in GLYPHS.items():
        glyphs[name] = box_glyph(boxes)
        lsb = min((b[0] for b in boxes), default=0) * PX
        metrics[name] = (advance * PX, lsb)
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=7 * PX, descent=-1 * PX)
    fb.setupNameTable({"familyName": "QBoxes", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=7 * PX, sTypoDescender=-1 * PX, sTypoLineGap=0,
                usWinAscent=7 * PX, usWinDescent=1 * PX)
    fb.setupPost()
    head = fb.font["head"]
    head.created = head.modified = FIXED_TIME
    fb.font.recalcTimestamp = False
    fb.save(path)


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    main(sys.argv[1] if len(sys.argv) > 1 else
         os.path.join(root, "tests/fixtures/vector/fonts/qboxes.ttf"))
