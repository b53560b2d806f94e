#!/usr/bin/env python3
"""Draws the interface images under data/graphics/ (icon strips, pointers,
ruler markers, splash and about pictures).

Only the Python standard library is used: shapes are described as geometry,
rasterised with 4x4 supersampling and written as RGBA PNG files with zlib.
Rerun after changing a glyph:  python3 scripts/make_graphics.py [outdir]
"""

import math
import os
import struct
import sys
import zlib

# ---------------------------------------------------------------- palette
INK = (52, 58, 66)          # glyph strokes
MID = (128, 136, 146)       # secondary strokes and fills
LIGHT = (200, 206, 214)     # light fills
PALE = (232, 236, 241)      # very light fills
WHITE = (255, 255, 255)
BLACK = (20, 22, 26)
ACCENT = (36, 124, 228)     # the one accent colour
ACCENT_PALE = (206, 225, 250)
DANGER = (206, 52, 52)      # only for "delete" and "not allowed" marks

SS = 4  # supersampling per axis


# ---------------------------------------------------------------- shapes
class Shape:
    """A region of the plane: a bounding box and an inside test."""

    def bbox(self):
        raise NotImplementedError

    def inside(self, x, y):
        raise NotImplementedError

    def grow(self, d):
        raise NotImplementedError

    def __or__(self, other):
        return Union([self, other])

    def __sub__(self, other):
        return Diff(self, other)


class Union(Shape):
    def __init__(self, parts):
        self.parts = [p for p in parts if p is not None]

    def bbox(self):
        bs = [p.bbox() for p in self.parts]
        return (min(b[0] for b in bs), min(b[1] for b in bs),
                max(b[2] for b in bs), max(b[3] for b in bs))

    def inside(self, x, y):
        for p in self.parts:
            b = p._bb
            if b[0] <= x <= b[2] and b[1] <= y <= b[3] and p.inside(x, y):
                return True
        return False

    def prepare(self):
        for p in self.parts:
            p._bb = p.bbox()
            if hasattr(p, 'prepare'):
                p.prepare()

    def grow(self, d):
        return Union([p.grow(d) for p in self.parts])


class Diff(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b

    def bbox(self):
        return self.a.bbox()

    def prepare(self):
        for p in (self.a, self.b):
            p._bb = p.bbox()
            if hasattr(p, 'prepare'):
                p.prepare()

    def inside(self, x, y):
        return self.a.inside(x, y) and not self.b.inside(x, y)

    def grow(self, d):
        return Diff(self.a.grow(d), self.b.grow(-d))


class Capsule(Shape):
    """A stroke from (x1, y1) to (x2, y2) of width w with round caps."""

    def __init__(self, x1, y1, x2, y2, w):
        self.x1, self.y1, self.x2, self.y2, self.w = x1, y1, x2, y2, w
        dx, dy = x2 - x1, y2 - y1
        self.dx, self.dy = dx, dy
        self.ll = dx * dx + dy * dy
        self.r2 = (w / 2) ** 2

    def bbox(self):
        r = self.w / 2
        return (min(self.x1, self.x2) - r, min(self.y1, self.y2) - r,
                max(self.x1, self.x2) + r, max(self.y1, self.y2) + r)

    def inside(self, x, y):
        px, py = x - self.x1, y - self.y1
        t = 0.0 if self.ll == 0 else max(0.0, min(1.0, (px * self.dx + py * self.dy) / self.ll))
        ex, ey = px - t * self.dx, py - t * self.dy
        return ex * ex + ey * ey <= self.r2

    def grow(self, d):
        return Capsule(self.x1, self.y1, self.x2, self.y2, max(0.0, self.w + 2 * d))


class Polygon(Shape):
    """A filled polygon (non-zero winding)."""

    def __init__(self, pts):
        self.pts = list(pts)

    def bbox(self):
        xs = [p[0] for p in self.pts]
        ys = [p[1] for p in self.pts]
        return (min(xs), min(ys), max(xs), max(ys))

    def inside(self, x, y):
        wn = 0
        pts = self.pts
        n = len(pts)
        for i in range(n):
            x1, y1 = pts[i]
            x2, y2 = pts[(i + 1) % n]
            if y1 <= y:
                if y2 > y and (x2 - x1) * (y - y1) - (x - x1) * (y2 - y1) > 0:
                    wn += 1
            elif y2 <= y and (x2 - x1) * (y - y1) - (x - x1) * (y2 - y1) < 0:
                wn -= 1
        return wn != 0

    def grow(self, d):
        if d <= 0:
            return self
        n = len(self.pts)
        edges = [Capsule(*self.pts[i], *self.pts[(i + 1) % n], 2 * d) for i in range(n)]
        return Union([self] + edges)


class Circle(Shape):
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r

    def bbox(self):
        return (self.cx - self.r, self.cy - self.r, self.cx + self.r, self.cy + self.r)

    def inside(self, x, y):
        return (x - self.cx) ** 2 + (y - self.cy) ** 2 <= self.r * self.r

    def grow(self, d):
        return Circle(self.cx, self.cy, max(0.0, self.r + d))


class Ellipse(Shape):
    def __init__(self, cx, cy, rx, ry):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry

    def bbox(self):
        return (self.cx - self.rx, self.cy - self.ry, self.cx + self.rx, self.cy + self.ry)

    def inside(self, x, y):
        if self.rx <= 0 or self.ry <= 0:
            return False
        return ((x - self.cx) / self.rx) ** 2 + ((y - self.cy) / self.ry) ** 2 <= 1.0

    def grow(self, d):
        return Ellipse(self.cx, self.cy, self.rx + d, self.ry + d)


class Arc(Shape):
    """A stroke of width w along a circle of radius r, from angle a0 to a1
    counter-clockwise as seen on screen (degrees, 0 = right, 90 = up)."""

    def __init__(self, cx, cy, r, a0, a1, w):
        self.cx, self.cy, self.r, self.a0, self.a1, self.w = cx, cy, r, a0, a1, w
        self.span = (a1 - a0) % 360 or 360
        self.ends = [(cx + r * math.cos(math.radians(a)), cy - r * math.sin(math.radians(a)))
                     for a in (a0, a1)]

    def bbox(self):
        e = self.r + self.w / 2
        return (self.cx - e, self.cy - e, self.cx + e, self.cy + e)

    def inside(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        a = math.degrees(math.atan2(-dy, dx))
        h = self.w / 2
        if (a - self.a0) % 360 <= self.span:
            return abs(math.hypot(dx, dy) - self.r) <= h
        for ex, ey in self.ends:
            if (x - ex) ** 2 + (y - ey) ** 2 <= h * h:
                return True
        return False

    def end(self, which):
        return self.ends[which]

    def grow(self, d):
        return Arc(self.cx, self.cy, self.r, self.a0, self.a1, max(0.0, self.w + 2 * d))


class Rect(Shape):
    def __init__(self, x0, y0, x1, y1, r=0.0):
        self.x0, self.y0, self.x1, self.y1, self.r = x0, y0, x1, y1, r

    def bbox(self):
        return (self.x0, self.y0, self.x1, self.y1)

    def inside(self, x, y):
        if not (self.x0 <= x <= self.x1 and self.y0 <= y <= self.y1):
            return False
        r = self.r
        if r <= 0:
            return True
        cx = min(max(x, self.x0 + r), self.x1 - r)
        cy = min(max(y, self.y0 + r), self.y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    def grow(self, d):
        return Rect(self.x0 - d, self.y0 - d, self.x1 + d, self.y1 + d, max(0.0, self.r + d))


class Transformed(Shape):
    """A shape rotated by `angle` degrees (counter-clockwise on screen) about (ox, oy)."""

    def __init__(self, shape, angle, ox, oy):
        self.shape, self.angle, self.ox, self.oy = shape, angle, ox, oy
        a = math.radians(angle)
        self.c, self.s = math.cos(a), math.sin(a)

    def prepare(self):
        self.shape._bb = self.shape.bbox()
        if hasattr(self.shape, 'prepare'):
            self.shape.prepare()

    def bbox(self):
        x0, y0, x1, y1 = self.shape.bbox()
        pts = [self._fwd(x, y) for x, y in ((x0, y0), (x1, y0), (x0, y1), (x1, y1))]
        return (min(p[0] for p in pts), min(p[1] for p in pts),
                max(p[0] for p in pts), max(p[1] for p in pts))

    def _fwd(self, x, y):
        dx, dy = x - self.ox, y - self.oy
        return (self.ox + dx * self.c + dy * self.s, self.oy - dx * self.s + dy * self.c)

    def inside(self, x, y):
        dx, dy = x - self.ox, y - self.oy
        return self.shape.inside(self.ox + dx * self.c - dy * self.s, self.oy + dx * self.s + dy * self.c)

    def grow(self, d):
        return Transformed(self.shape.grow(d), self.angle, self.ox, self.oy)


class Offset(Shape):
    def __init__(self, shape, dx, dy):
        self.shape, self.dx, self.dy = shape, dx, dy

    def prepare(self):
        self.shape._bb = self.shape.bbox()
        if hasattr(self.shape, 'prepare'):
            self.shape.prepare()

    def bbox(self):
        x0, y0, x1, y1 = self.shape.bbox()
        return (x0 + self.dx, y0 + self.dy, x1 + self.dx, y1 + self.dy)

    def inside(self, x, y):
        return self.shape.inside(x - self.dx, y - self.dy)

    def grow(self, d):
        return Offset(self.shape.grow(d), self.dx, self.dy)


def at(shape, dx, dy):
    return Offset(shape, dx, dy)


# ---------------------------------------------------------------- shape helpers
def line(x1, y1, x2, y2, w):
    return Capsule(x1, y1, x2, y2, w)


def polyline(pts, w, closed=False):
    n = len(pts)
    segs = [Capsule(*pts[i], *pts[i + 1], w) for i in range(n - 1)]
    if closed:
        segs.append(Capsule(*pts[-1], *pts[0], w))
    return Union(segs)


def bar(x1, y1, x2, y2, w):
    """A stroke with square (butt) ends."""
    dx, dy = x2 - x1, y2 - y1
    ll = math.hypot(dx, dy)
    nx, ny = -dy / ll * w / 2, dx / ll * w / 2
    return Polygon([(x1 + nx, y1 + ny), (x2 + nx, y2 + ny), (x2 - nx, y2 - ny), (x1 - nx, y1 - ny)])


def ring(cx, cy, r, w):
    return Circle(cx, cy, r + w / 2) - Circle(cx, cy, r - w / 2)


def frame(x0, y0, x1, y1, w, r=0.0):
    """Outline of a rectangle; (x0, y0, x1, y1) is the centre line of the stroke."""
    h = w / 2
    inner = Rect(x0 + h, y0 + h, x1 - h, y1 - h, max(0.0, r - h)) if x1 - x0 > w and y1 - y0 > w else None
    outer = Rect(x0 - h, y0 - h, x1 + h, y1 + h, r + h if r > 0 else 0.0)
    return outer - inner if inner else outer


def head(tx, ty, angle, length, width):
    """A filled arrow head with its tip at (tx, ty), pointing at `angle` degrees
    (screen counter-clockwise, 0 = right)."""
    a = math.radians(angle)
    ux, uy = math.cos(a), -math.sin(a)
    bx, by = tx - ux * length, ty - uy * length
    nx, ny = -uy * width / 2, ux * width / 2
    return Polygon([(tx, ty), (bx + nx, by + ny), (bx - nx, by - ny)])


def arrow(x1, y1, x2, y2, w, hl, hw):
    """A stroke from (x1, y1) with an arrow head at (x2, y2)."""
    a = math.degrees(math.atan2(-(y2 - y1), x2 - x1))
    ll = math.hypot(x2 - x1, y2 - y1)
    t = max(0.0, (ll - hl * 0.6) / ll)
    return line(x1, y1, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, w) | head(x2, y2, a, hl, hw)


def arc_arrow(cx, cy, r, a0, a1, w, hl, hw, at_end=True):
    """An arc from a0 to a1 (counter-clockwise) with a head at a1 (or at a0)."""
    shorten = math.degrees(hl * 0.6 / r)
    if at_end:
        body = Arc(cx, cy, r, a0, a1 - shorten, w)
        a = a1
        direction = a1 + 90
    else:
        body = Arc(cx, cy, r, a0 + shorten, a1, w)
        a = a0
        direction = a0 - 90
    tx = cx + r * math.cos(math.radians(a))
    ty = cy - r * math.sin(math.radians(a))
    return body | head(tx, ty, direction, hl, hw)


def rotate(shape, angle, ox, oy):
    return Transformed(shape, angle, ox, oy)


# ---------------------------------------------------------------- canvas
class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [0.0] * (w * h * 4)  # premultiplied RGBA, 0..1
        self.origin = (0, 0)
        self.clip = (0, 0, w, h)

    def draw(self, shape, color, alpha=1.0):
        """Composites `shape` (in cell coordinates) filled with `color`."""
        if shape is None:
            return
        if self.origin != (0, 0):
            shape = Offset(shape, *self.origin)
        if hasattr(shape, 'prepare'):
            shape.prepare()
        shape._bb = shape.bbox()
        x0, y0, x1, y1 = shape._bb
        cx0, cy0, cx1, cy1 = self.clip
        ix0 = max(int(math.floor(x0)), cx0, 0)
        iy0 = max(int(math.floor(y0)), cy0, 0)
        ix1 = min(int(math.ceil(x1)) + 1, cx1, self.w)
        iy1 = min(int(math.ceil(y1)) + 1, cy1, self.h)
        r, g, b = (c / 255.0 for c in color[:3])
        offs = [(i + 0.5) / SS for i in range(SS)]
        n = SS * SS
        px = self.px
        inside = shape.inside
        for y in range(iy0, iy1):
            for x in range(ix0, ix1):
                cov = 0
                for oy in offs:
                    for ox in offs:
                        if inside(x + ox, y + oy):
                            cov += 1
                if cov:
                    a = alpha * cov / n
                    i = (y * self.w + x) * 4
                    k = 1.0 - a
                    px[i] = r * a + px[i] * k
                    px[i + 1] = g * a + px[i + 1] * k
                    px[i + 2] = b * a + px[i + 2] * k
                    px[i + 3] = a + px[i + 3] * k

    def put(self, x, y, color, alpha=1.0):
        """Sets one pixel (no blending); used for pixel patterns."""
        x += self.origin[0]
        y += self.origin[1]
        i = (y * self.w + x) * 4
        self.px[i:i + 4] = [color[0] / 255.0 * alpha, color[1] / 255.0 * alpha,
                            color[2] / 255.0 * alpha, alpha]

    def gradient(self, x0, y0, x1, y1, stops, vertical=True):
        """Fills a rectangle with a linear gradient (opaque)."""
        for y in range(y0, y1):
            for x in range(x0, x1):
                t = (y - y0) / max(1, y1 - y0 - 1) if vertical else (x - x0) / max(1, x1 - x0 - 1)
                c = lerp_stops(stops, t)
                self.put(x, y, c)

    def blit(self, other, dx, dy):
        for y in range(other.h):
            for x in range(other.w):
                j = (y * other.w + x) * 4
                a = other.px[j + 3]
                if a <= 0:
                    continue
                tx, ty = x + dx, y + dy
                if 0 <= tx < self.w and 0 <= ty < self.h:
                    i = (ty * self.w + tx) * 4
                    k = 1.0 - a
                    for c in range(4):
                        self.px[i + c] = other.px[j + c] + self.px[i + c] * k

    def png(self):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                i = (y * self.w + x) * 4
                a = self.px[i + 3]
                if a <= 0.0:
                    raw += b'\0\0\0\0'
                    continue
                a = min(a, 1.0)
                raw += bytes(min(255, int(self.px[i + c] / a * 255 + 0.5)) for c in range(3))
                raw.append(int(a * 255 + 0.5))
        def chunk(tag, data):
            c = struct.pack('>I', len(data)) + tag + data
            return c + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff)
        return (b'\x89PNG\r\n\x1a\n'
                + chunk(b'IHDR', struct.pack('>IIBBBBB', self.w, self.h, 8, 6, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(bytes(raw), 9))
                + chunk(b'IEND', b''))


def lerp_stops(stops, t):
    t = max(0.0, min(1.0, t))
    for i in range(len(stops) - 1):
        t0, c0 = stops[i]
        t1, c1 = stops[i + 1]
        if t <= t1:
            u = 0 if t1 == t0 else (t - t0) / (t1 - t0)
            return tuple(int(c0[k] + (c1[k] - c0[k]) * u + 0.5) for k in range(3))
    return stops[-1][1]


def strip(cell_w, cell_h, cells):
    """Draws a horizontal strip: `cells` is a list of functions f(canvas, ox, oy)."""
    c = Canvas(cell_w * len(cells), cell_h)
    for k, f in enumerate(cells):
        if f:
            c.origin = (k * cell_w, 0)
            c.clip = (k * cell_w, 0, (k + 1) * cell_w, cell_h)
            f(c)
    c.origin = (0, 0)
    c.clip = (0, 0, c.w, c.h)
    return c


class Inter(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b

    def prepare(self):
        for p in (self.a, self.b):
            p._bb = p.bbox()
            if hasattr(p, 'prepare'):
                p.prepare()

    def bbox(self):
        a, b = self.a.bbox(), self.b.bbox()
        return (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))

    def inside(self, x, y):
        return self.a.inside(x, y) and self.b.inside(x, y)

    def grow(self, d):
        return Inter(self.a.grow(d), self.b.grow(d))


def bezier(p0, p1, p2, p3, n=24):
    pts = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        pts.append((u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
                    u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1]))
    return pts


def dashed(x1, y1, x2, y2, w, dash, gap):
    ll = math.hypot(x2 - x1, y2 - y1)
    ux, uy = (x2 - x1) / ll, (y2 - y1) / ll
    parts = []
    t = 0.0
    while t < ll:
        e = min(ll, t + dash)
        parts.append(bar(x1 + ux * t, y1 + uy * t, x1 + ux * e, y1 + uy * e, w))
        t = e + gap
    return Union(parts)


def ellipse_ring(cx, cy, rx, ry, w):
    return Ellipse(cx, cy, rx + w / 2, ry + w / 2) - Ellipse(cx, cy, rx - w / 2, ry - w / 2)


def scaled_pts(pts, s, dx, dy):
    return [(x * s + dx, y * s + dy) for x, y in pts]


class Scaled(Shape):
    def __init__(self, shape, s, dx, dy):
        self.shape, self.s, self.dx, self.dy = shape, s, dx, dy

    def prepare(self):
        self.shape._bb = self.shape.bbox()
        if hasattr(self.shape, 'prepare'):
            self.shape.prepare()

    def bbox(self):
        x0, y0, x1, y1 = self.shape.bbox()
        s = self.s
        return (x0 * s + self.dx, y0 * s + self.dy, x1 * s + self.dx, y1 * s + self.dy)

    def inside(self, x, y):
        return self.shape.inside((x - self.dx) / self.s, (y - self.dy) / self.s)

    def grow(self, d):
        return Scaled(self.shape.grow(d / self.s), self.s, self.dx, self.dy)


def place(parts, s=1.0, dx=0.0, dy=0.0):
    """Scales and moves a glyph (a list of (shape, colour) pairs drawn on a 24 grid)."""
    return [(Scaled(sh, s, dx, dy), col) for sh, col in parts]


def paint(c, parts):
    for sh, col in parts:
        c.draw(sh, col)


def paint_haloed(c, parts, halo=1.3, halo_colour=WHITE):
    """Draws a glyph with a light halo around it so it reads on any background."""
    c.draw(Union([sh for sh, _ in parts]).grow(halo), halo_colour)
    paint(c, parts)


def rot(parts, angle, ox=12, oy=12):
    return [(Transformed(sh, angle, ox, oy), col) for sh, col in parts]


# ---------------------------------------------------------------- glyphs (24 grid)
W = 2.0  # stroke weight of 24-pixel icons


def g_move(col=INK):
    s = Union([arrow(12, 12, 12, 2.5, W, 5, 7), arrow(12, 12, 12, 21.5, W, 5, 7),
               arrow(12, 12, 2.5, 12, W, 5, 7), arrow(12, 12, 21.5, 12, W, 5, 7)])
    return [(s, col)]


def g_scale():
    return [(frame(4, 11, 13, 20, W), INK),
            (dashed(4, 7, 4, 4, 1, 2, 2) | dashed(4, 4, 20, 4, 1, 2, 2) | dashed(20, 4, 20, 20, 1, 2, 2)
             | dashed(20, 20, 17, 20, 1, 2, 2), MID),
            (arrow(9, 15, 19.5, 4.5, W, 5.5, 6.5), INK)]


def g_rotate(col=INK):
    return [(arc_arrow(12, 12, 8, 30, 160, W, 5.5, 7) | arc_arrow(12, 12, 8, 210, 340, W, 5.5, 7), col)]


def g_pointer(col=INK):
    pts = [(0, 0), (0, 15.5), (4, 11.8), (6.8, 18), (9.3, 16.9), (6.6, 10.9), (11.3, 10.9)]
    return [(Polygon(scaled_pts(pts, 1.0, 7, 3)), col)]


def g_shear_x():
    body = polyline([(9, 10), (21, 10), (15, 20), (3, 20)], W, closed=True)
    return [(Polygon([(9, 10), (21, 10), (15, 20), (3, 20)]), PALE), (body, INK),
            (arrow(6, 4.5, 20.5, 4.5, W, 5, 6), INK)]


def g_shear_y():
    return rot(g_shear_x(), 90)


def g_mirror_h():
    return [(dashed(12, 2, 12, 23, W, 2.5, 2), MID),
            (Polygon([(9, 5), (9, 19), (2.5, 19)]), INK),
            (polyline([(15, 5), (15, 19), (21.5, 19)], W, closed=True), INK)]


def g_mirror_v():
    return rot(g_mirror_h(), -90)


def g_reset_rotation():
    upright = (dashed(6, 6, 18, 6, 1, 2, 1.5) | dashed(18, 6, 18, 18, 1, 2, 1.5)
               | dashed(18, 18, 6, 18, 1, 2, 1.5) | dashed(6, 18, 6, 6, 1, 2, 1.5))
    tilted = rotate(polyline([(7, 7), (17, 7), (17, 17), (7, 17)], W, closed=True), 28, 12, 12)
    return [(upright, MID), (tilted, INK), (arc_arrow(12, 12, 10.5, 8, 70, 1.8, 4.5, 5.5, at_end=False), ACCENT)]


def g_brush():
    handle = line(12, 1.5, 12, 9, 3)
    ferrule = Rect(9.5, 9, 14.5, 12.5, 0.5)
    tip = Polygon(bezier((9.5, 12.5), (9, 17), (11, 19), (12, 22.5), 8)
                  + bezier((12, 22.5), (13, 19), (15, 17), (14.5, 12.5), 8))
    return rot([(handle, INK), (ferrule, MID), (tip, ACCENT)], -45)


def g_eraser():
    body = Rect(3, 8.5, 21, 15.5, 2)
    right = Rect(10, 8.5, 21, 15.5, 2) | Rect(10, 8.5, 14, 15.5)
    parts = rot([(body, WHITE), (right, INK), (frame(4, 9.5, 20, 14.5, W, 1.5), INK)], 35)
    return parts + [(line(3, 21, 21, 21, 1.5), MID)]


def g_bucket():
    pail = rot([(Polygon([(6, 8), (16, 8), (15, 19), (7, 19)]), WHITE),
                (polyline([(6, 8), (16, 8), (15, 19), (7, 19)], W, closed=True), INK),
                (Arc(11, 8, 5, 0, 180, 1.5), INK)], -40, 11, 13)
    drop = Circle(19.5, 17.5, 2.5) | Polygon([(17.1, 16.8), (21.9, 16.8), (19.5, 11)])
    return pail + [(drop, ACCENT)]


def g_gradient():
    parts = []
    for i in range(16):
        t = i / 15
        col = tuple(int(INK[k] + (WHITE[k] - INK[k]) * t) for k in range(3))
        parts.append((Rect(4 + i, 5, 5 + i, 19), col))
    parts.append((frame(4, 5, 20, 19, W, 1), INK))
    return parts


def g_eyedropper():
    return [(line(7.5, 16.5, 3.5, 20.5, 1.8), INK),
            (line(14.5, 9.5, 7.5, 16.5, 3.6), INK),
            (line(11.5, 6.5, 17.5, 12.5, 2.2), INK),
            (Circle(17.8, 6.2, 3.6), INK),
            (Circle(3.5, 20.5, 1.5), ACCENT)]


def g_lasso():
    return [(ellipse_ring(12.5, 9, 8, 5, W), INK),
            (polyline(bezier((7, 13), (11, 16), (3, 17), (7, 21.5), 10), W), INK)]


def g_wand():
    star = Polygon([(17, 2.5), (18.3, 5.7), (21.5, 7), (18.3, 8.3), (17, 11.5),
                    (15.7, 8.3), (12.5, 7), (15.7, 5.7)])
    return [(line(3.5, 20.5, 13, 11, 2.6), INK), (star, ACCENT),
            (Circle(21, 13, 1.1) | Circle(11, 3.5, 1.1), ACCENT)]


def g_transform_box():
    parts = [(Rect(5, 5, 19, 19), PALE), (frame(5, 5, 19, 19, 1.5), INK)]
    for x, y in ((5, 5), (19, 5), (5, 19), (19, 19)):
        parts.append((Rect(x - 3, y - 3, x + 3, y + 3), INK))
    parts.append((g_move(ACCENT)[0][0].__class__([Scaled(g_move()[0][0], 0.45, 6.6, 6.6)]), ACCENT))
    return parts


def g_spline():
    curve = polyline(bezier((4, 19), (4, 6), (20, 18), (20, 5), 30), W)
    return [(line(4, 19, 4, 9, 1), MID), (line(20, 5, 20, 15, 1), MID),
            (Circle(4, 9, 1.8) | Circle(20, 15, 1.8), MID),
            (curve, INK),
            (Rect(1.5, 16.5, 6.5, 21.5), ACCENT), (Rect(17.5, 2.5, 22.5, 7.5), ACCENT)]


def g_quick_wand():
    circ = Union([Arc(14, 10, 7, a, a + 24, 1.5) for a in range(0, 360, 40)])
    return [(circ, MID), (line(3.5, 20.5, 11, 13, 2.6), INK), (Circle(14, 10, 2.2), ACCENT)]


def g_padlock(locked=True, body_col=INK):
    if locked:
        shackle = Arc(12, 9, 4.5, 0, 180, W) | line(7.5, 9, 7.5, 12, W) | line(16.5, 9, 16.5, 12, W)
    else:
        shackle = Arc(12, 6, 4.5, 0, 180, W) | line(7.5, 6, 7.5, 8, W) | line(16.5, 6, 16.5, 12, W)
    body = Rect(5, 11, 19, 21, 1.5)
    hole = Circle(12, 15, 1.6) | line(12, 15, 12, 18, 1.4)
    return [(shackle, INK), (body, body_col), (hole, WHITE)]


def g_lock_transparent():
    parts = []
    for j in range(4):
        for i in range(4):
            parts.append((Rect(2 + i * 4, 3 + j * 4, 6 + i * 4, 7 + j * 4), WHITE if (i + j) % 2 == 0 else LIGHT))
    parts.append((frame(2, 3, 18, 19, 1.0), MID))
    return parts + place(g_padlock(True), 0.6, 10, 9.5)


def g_clip():
    return [(Rect(3, 12, 21, 21, 1), PALE), (frame(3, 12, 21, 21, W, 1), INK),
            (polyline([(6, 2.5), (6, 7.5), (13, 7.5)], W), INK), (arrow(13, 7.5, 13, 17.5, W, 5, 6.5), ACCENT)]


def g_reset_tool():
    return [(arc_arrow(12, 12, 7.5, 110, 410, W, 6, 7), INK), (Circle(12, 12, 2), ACCENT)]


def g_tri_left(x):
    return Polygon([(x + 6, 6), (x + 6, 18), (x, 12)])


def g_arrows(kind):
    if kind == 0:
        return [(g_tri_left(4) | g_tri_left(11), INK)]
    if kind == 1:
        return [(g_tri_left(8), INK)]
    if kind == 2:
        return rot([(g_tri_left(8), INK)], 180)
    return rot([(g_tri_left(4) | g_tri_left(11), INK)], 180)


def rhombus(cy, hw=9, hh=4.5, cx=12):
    return [(cx, cy - hh), (cx + hw, cy), (cx, cy + hh), (cx - hw, cy)]


def g_layers(n=3, top_fill=ACCENT_PALE):
    parts = []
    ys = [17, 12.5, 8][:n] if n == 3 else [15, 9]
    for k, cy in enumerate(ys):
        last = k == len(ys) - 1
        parts.append((Polygon(rhombus(cy)), top_fill if last else WHITE))
        parts.append((polyline(rhombus(cy), 1.6, closed=True), INK if last else MID))
    return parts


def g_source_layer():
    return [(Polygon(rhombus(17)), WHITE), (polyline(rhombus(17), 1.6, True), MID),
            (Polygon(rhombus(11.5)), ACCENT_PALE), (polyline(rhombus(11.5), 1.6, True), INK),
            (ring(18.5, 4.5, 2.6, 1.4), ACCENT), (Circle(18.5, 4.5, 1), ACCENT)]


def g_hand():
    palm = Rect(6.5, 10.5, 18.5, 21, 4) | Polygon([(6.5, 15), (18.5, 15), (17, 22), (8, 22)])
    fingers = Union([line(8, 13, 8, 6.5, 2.7), line(11, 12, 11, 4, 2.7), line(14, 12, 14, 4.5, 2.7),
                     line(17, 13, 17, 6.8, 2.7), line(7, 17, 3.5, 12.5, 2.8)])
    sh = palm | fingers
    seps = Union([line(9.5, 6.5, 9.5, 12, 0.7), line(12.5, 5, 12.5, 12, 0.7), line(15.5, 6.5, 15.5, 12.5, 0.7)])
    return [(sh - seps, INK)]


def g_magnifier(plus):
    parts = [(ring(10, 10, 6, W), INK), (line(14.5, 14.5, 20.5, 20.5, 3.2), INK),
             (line(7, 10, 13, 10, W), ACCENT)]
    if plus:
        parts.append((line(10, 7, 10, 13, W), ACCENT))
    return parts


def g_reset_view_rotation():
    return [(arc_arrow(12, 12, 8, 110, 410, W, 5.5, 7), INK), (line(12, 12, 12, 6, W), ACCENT),
            (Circle(12, 12, 2), ACCENT)]


def g_board_frames():
    return [(frame(4, 3, 20, 21, W), INK),
            (dashed(8, 7, 16, 7, 1, 2, 1.5) | dashed(16, 7, 16, 17, 1, 2, 1.5)
             | dashed(16, 17, 8, 17, 1, 2, 1.5) | dashed(8, 17, 8, 7, 1, 2, 1.5), ACCENT)]


def g_board_guides():
    return [(frame(4, 3, 20, 21, 1.0), MID),
            (line(12, 1, 12, 23, 1.5), ACCENT), (line(2, 9, 22, 9, 1.5), ACCENT), (line(2, 15, 22, 15, 1.5), ACCENT)]


def g_panel_guides():
    return [(frame(3, 3, 21, 21, W), INK),
            (dashed(9, 4, 9, 20, 1, 2, 2) | dashed(15, 4, 15, 20, 1, 2, 2)
             | dashed(4, 9, 20, 9, 1, 2, 2) | dashed(4, 15, 20, 15, 1, 2, 2), ACCENT)]


def g_panels(fill=PALE):
    parts = []
    for r in ((3, 3, 11, 21), (13, 3, 21, 11), (13, 13, 21, 21)):
        parts.append((Rect(*r), fill))
        parts.append((frame(*r, W), INK))
    return parts


def g_grid():
    parts = [(frame(4, 4, 20, 20, 1.5), INK)]
    for v in (9.5, 14.5):
        parts.append((line(v, 4, v, 20, 1), MID))
        parts.append((line(4, v, 20, v, 1), MID))
    return parts


def g_magnet():
    body = Arc(12, 12, 6, 180, 360, 4) | bar(6, 12, 6, 6, 4) | bar(18, 12, 18, 6, 4)
    tips = bar(6, 6, 6, 3, 4) | bar(18, 6, 18, 3, 4)
    return [(body, INK), (tips, ACCENT)]


def g_straight():
    return [(line(5, 19, 19, 5, W), INK), (Rect(2, 16, 8, 22), ACCENT), (Rect(16, 2, 22, 8), ACCENT)]


def g_angle():
    return [(line(4, 20, 21, 20, W) | line(4, 20, 16, 5, W), INK), (Arc(4, 20, 10, 0, 51, 1.5), ACCENT)]


def g_perspective():
    parts = [(line(2, 6, 22, 6, 1), MID)]
    for x in (2, 8, 16, 22):
        parts.append((line(12, 6, x, 21, 1.5), INK))
    parts.append((Circle(12, 6, 2), ACCENT))
    return parts


def g_ruler_line():
    parts = [(Rect(2, 8.5, 22, 15.5, 1), WHITE), (frame(2, 8.5, 22, 15.5, 1.5, 1), INK)]
    for i, x in enumerate(range(5, 21, 3)):
        parts.append((line(x, 9, x, 11.5 if i % 2 else 13, 1), INK))
    return rot(parts, 45)


def g_ruler_bezier():
    return [(polyline(bezier((3, 19), (6, 4), (18, 20), (21, 5), 24), W), INK),
            (line(3, 19, 6, 4, 1) | line(21, 5, 18, 20, 1), MID),
            (Circle(6, 4, 2) | Circle(18, 20, 2), ACCENT)]


def g_ruler_ellipse():
    return [(ellipse_ring(12, 12, 9, 6, W), INK), (line(12, 9, 12, 15, 1) | line(9, 12, 15, 12, 1), MID),
            (Circle(21, 12, 2) | Circle(12, 6, 2), ACCENT)]


def g_ruler_mirror():
    return [(dashed(12, 2, 12, 22, 1.5, 2.5, 2), ACCENT),
            (polyline(bezier((3, 6), (9, 8), (3, 16), (9, 19), 12), W), INK),
            (polyline(bezier((21, 6), (15, 8), (21, 16), (15, 19), 12), W), MID)]


def g_line_blocking():
    return [(polyline(bezier((2.5, 18), (7, 5), (10, 20), (15, 9), 20), W), INK),
            (bar(19, 3, 19, 21, 3), ACCENT)]


def g_palette():
    body = Ellipse(12, 12, 10, 8.5) - Circle(15.5, 16, 2.4)
    return [(body, PALE), (body - (Ellipse(12, 12, 8.6, 7.1) - Circle(15.5, 16, 3.8)), INK),
            (Circle(7.5, 10.5, 1.9), DANGER), (Circle(11, 7.3, 1.9), (232, 180, 36)),
            (Circle(15.5, 8, 1.9), (58, 160, 92)), (Circle(8.5, 15, 1.9), ACCENT)]


def g_brush_list():
    return place(g_brush(), 0.8, -1, 3.5) + [(line(14, 6, 21, 6, W) | line(14, 12, 21, 12, W) | line(14, 18, 21, 18, W), INK)]


def g_toolbox():
    return [(Rect(3, 9, 21, 20, 1.5), PALE), (frame(3, 9, 21, 20, W, 1.5), INK),
            (polyline([(8.5, 9), (8.5, 5), (15.5, 5), (15.5, 9)], W), INK),
            (line(3, 13.5, 21, 13.5, 1.5), INK), (Rect(10.5, 12, 13.5, 16), ACCENT)]


def g_layer_move(up):
    if up:
        return [(Polygon(rhombus(17)), PALE), (polyline(rhombus(17), 1.6, True), INK),
                (arrow(12, 13, 12, 2, W, 5.5, 7), ACCENT)]
    return [(Polygon(rhombus(7)), PALE), (polyline(rhombus(7), 1.6, True), INK),
            (arrow(12, 11, 12, 22, W, 5.5, 7), ACCENT)]


def g_copy():
    return [(frame(4, 3, 14, 15, 1.5, 1), MID), (Rect(9, 8, 20, 21, 1), WHITE), (frame(9, 8, 20, 21, W, 1), INK)]


def g_cut():
    return [(line(9.5, 14.5, 16.5, 2.5, W) | line(14.5, 14.5, 7.5, 2.5, W), INK),
            (ring(7.5, 18, 2.8, W) | ring(16.5, 18, 2.8, W), ACCENT)]


def g_paste():
    return [(Rect(5, 5, 19, 21, 1.5), PALE), (frame(5, 5, 19, 21, W, 1.5), INK), (Rect(9, 2.5, 15, 7.5, 1), INK),
            (line(8.5, 12, 15.5, 12, 1.5) | line(8.5, 16, 13.5, 16, 1.5), MID)]


def g_merge():
    return [(polyline([(4, 2.5), (12, 9)], W) | polyline([(20, 2.5), (12, 9)], W), MID),
            (arrow(12, 9, 12, 15, W, 4.5, 6), INK),
            (Polygon(rhombus(18.5, 9, 3.5)), ACCENT_PALE), (polyline(rhombus(18.5, 9, 3.5), 1.6, True), INK)]


def g_trash():
    return [(line(4, 6, 20, 6, W), INK), (polyline([(9.5, 6), (9.5, 3), (14.5, 3), (14.5, 6)], 1.6), INK),
            (polyline([(6, 8), (7.2, 21), (16.8, 21), (18, 8)], W), INK),
            (line(10, 10.5, 10.3, 18, 1.4) | line(14, 10.5, 13.7, 18, 1.4), MID)]


def g_eye(col=INK, iris=True, closed=False):
    top = bezier((2, 12), (7, 4), (17, 4), (22, 12), 16)
    bot = bezier((22, 12), (17, 20), (7, 20), (2, 12), 16)
    if closed:
        lid = polyline(bezier((2.5, 10), (7, 16), (17, 16), (21.5, 10), 16), W)
        lashes = line(6, 13, 4.5, 16, 1.6) | line(12, 14.6, 12, 18, 1.6) | line(18, 13, 19.5, 16, 1.6)
        return [(lid | lashes, col)]
    parts = [(polyline(top + bot, W, closed=True), col)]
    if iris:
        parts.append((Circle(12, 12, 3.6), col))
    return parts


# ---------------------------------------------------------------- images
def cells(*glyphs):
    return [(lambda c, g=g: paint(c, g)) if g is not None else None for g in glyphs]


def button_background(size, fill, edge):
    c = Canvas(size, size)
    c.draw(Rect(0.5, 0.5, size - 0.5, size - 0.5, 3), edge)
    c.draw(Rect(1.5, 1.5, size - 1.5, size - 1.5, 2), fill)
    return c


def build_24():
    out = {}
    out['i_mouse_over.png'] = button_background(24, (226, 232, 240), (178, 190, 206))
    out['i_active.png'] = button_background(24, ACCENT_PALE, ACCENT)
    out['i_mouse_overB.png'] = button_background(18, (226, 232, 240), (178, 190, 206))
    out['i_activeB.png'] = button_background(18, ACCENT_PALE, ACCENT)
    out['i_transform_tools.png'] = strip(24, 24, cells(
        g_move(), g_scale(), g_rotate(), g_pointer(), g_shear_x(), g_shear_y(), g_mirror_h(), g_mirror_v(),
        g_reset_rotation()))
    out['i_tools.png'] = strip(24, 24, cells(
        g_brush(), g_eraser(), g_bucket(), g_gradient(), g_eyedropper(), g_lasso(), g_wand(), g_transform_box(),
        g_spline(), g_quick_wand()))
    out['i_lock.png'] = strip(24, 24, cells(g_padlock(False, MID), g_padlock(True), g_lock_transparent(), g_clip()))
    out['i_reset_tool.png'] = strip(24, 24, cells(g_reset_tool()))
    out['i_arrows.png'] = strip(24, 24, cells(g_arrows(0), g_arrows(1), g_arrows(2), g_arrows(3)))
    out['i_source_layer.png'] = strip(24, 24, cells(g_source_layer()))
    out['i_view.png'] = strip(24, 24, cells(
        g_hand(), g_magnifier(True), g_magnifier(False), g_mirror_h(), g_mirror_v(), g_reset_view_rotation(),
        g_board_frames(), g_board_guides(), g_panel_guides(), g_panels(), g_grid(), g_magnet(),
        g_straight(), g_angle(), g_perspective(), g_ruler_line(), g_ruler_bezier(), g_ruler_ellipse(),
        g_ruler_mirror(), g_line_blocking()))
    out['i_reset_rotation.png'] = strip(24, 24, cells(g_reset_view_rotation()))
    out['i_show_color_pallete.png'] = strip(24, 24, cells(g_palette()))
    out['i_show_brush_presets_window.png'] = strip(24, 24, cells(g_brush_list()))
    out['i_show_layers_window.png'] = strip(24, 24, cells(g_layers()))
    out['i_show_tools_window.png'] = strip(24, 24, cells(g_toolbox()))
    out['i_layer_manipulation.png'] = strip(24, 24, cells(
        g_layer_move(True), g_layer_move(False), g_copy(), g_cut(), g_paste(), g_merge(), g_trash()))
    return out


def build_small():
    out = {}
    # 18-pixel swatch buttons: save, swap, delete
    out['i_swatches.png'] = strip(18, 18, cells(
        place([(Rect(3, 3, 15, 15, 1), ACCENT), (frame(3, 3, 15, 15, 1.5, 1), INK),
               (Rect(13, 13, 23, 23, 1), WHITE), (line(18, 14.5, 18, 21.5, 2) | line(14.5, 18, 21.5, 18, 2), INK)], 0.75),
        place([(arrow(4, 8, 20, 8, 2, 5, 6.5), INK), (arrow(20, 16, 4, 16, 2, 5, 6.5), INK)], 0.75),
        place([(Rect(3, 3, 15, 15, 1), LIGHT), (frame(3, 3, 15, 15, 1.5, 1), INK),
               (line(14, 14, 22, 22, 2.2) | line(22, 14, 14, 22, 2.2), DANGER)], 0.75)))
    # 16-pixel eye buttons: visible, hidden, greyed (hidden through a parent)
    out['i_eye.png'] = strip(16, 16, cells(
        place(g_eye(INK), 2 / 3, 0, 0), place(g_eye(MID, closed=True), 2 / 3, 0, 0), place(g_eye(LIGHT), 2 / 3, 0, 0)))
    lock = place(g_padlock(True), 0.42, 9.2, 6.6)
    out['i_eye_lock.png'] = strip(16, 16, cells(
        place(g_eye(INK), 0.58, -1, -1) + lock, place(g_eye(MID, closed=True), 0.58, -1, -1) + lock,
        place(g_eye(LIGHT), 0.58, -1, -1) + lock))
    # Element tree kind icons, 12 x 12 cells, drawn on a 1-pixel grid
    t = 1.0
    folder = Polygon([(1, 3), (4.5, 3), (5.5, 4.2), (11, 4.2), (11, 10.5), (1, 10.5)])
    tree = [
        [(frame(2, 2, 10, 10, 2), INK)],                                                   # 0 panel
        [(folder, PALE), (polyline([(1.5, 3.5), (4.3, 3.5), (5.3, 4.7), (10.5, 4.7), (10.5, 10), (1.5, 10)], t, True), INK)],
        [(folder, ACCENT_PALE), (polyline([(1.5, 3.5), (4.3, 3.5), (5.3, 4.7), (10.5, 4.7), (10.5, 10), (1.5, 10)], t, True), INK),
         (Circle(6, 7.5, 1.5), ACCENT)],                                                  # 2 group (spare)
        [(line(1, 2.5, 11, 2.5, t), MID)] + [(line(6, 2.5, x, 11, t), INK) for x in (0.5, 4, 8, 11.5)],  # 3 perspective
        [(Circle(6, 2.4, 1.7), INK), (line(6, 4, 6, 7.5, 1.3) | line(2.5, 5.5, 9.5, 5.5, 1.3)
                                      | line(6, 7.5, 3.3, 11, 1.3) | line(6, 7.5, 8.7, 11, 1.3), INK)],  # 4 pose
        [(Rect(1, 2, 11, 10), WHITE), (frame(1.5, 2.5, 10.5, 9.5, t), INK),
         (Polygon([(2, 9), (5, 5), (7, 7.5), (8.3, 6.3), (10, 9)]), INK), (Circle(8.3, 4.6, 1.1), ACCENT)],  # 5 bitmap layer
        [(polyline(bezier((1.5, 10), (2, 2), (10, 10), (10.5, 2), 16), 1.3), INK),
         (Rect(0, 8.5, 3, 11.5), ACCENT), (Rect(9, 0.5, 12, 3.5), ACCENT)],               # 6 splines layer
        [(frame(1.5, 1.5, 10.5, 10.5, t), INK), (frame(3.5, 3.5, 8.5, 8.5, t), INK)],       # 7 border
        [(bar(1.5, 2.5, 10.5, 2.5, 2), INK), (bar(6, 2, 6, 11, 2), INK)],                   # 8 text
        [(Rect(1, 1, 11, 11), INK), (Circle(6, 6, 3.2), WHITE)],                           # 9 mask
    ]
    out['i_tree_view.png'] = strip(12, 12, cells(*tree))
    # 9-pixel pivot buttons (normal, chosen) and the panel they sit on
    out['i_select_pivot.png'] = strip(9, 9, cells(
        [(Circle(4.5, 4.5, 3.6), WHITE), (ring(4.5, 4.5, 3, 1.3), INK)],
        [(Circle(4.5, 4.5, 4), INK), (Circle(4.5, 4.5, 2.8), ACCENT)]))
    c = Canvas(40, 36)
    c.draw(Rect(4.5, 4.5, 34.5, 30.5), PALE)
    c.draw(frame(4.5, 4.5, 34.5, 30.5, 1.0), MID)
    c.draw(dashed(4.5, 17.5, 34.5, 17.5, 1, 2, 2) | dashed(19.5, 4.5, 19.5, 30.5, 1, 2, 2), LIGHT)
    out['p_select_pivot.png'] = c
    # Clipping mark of tree rows: one colour, the label tints it with its text colour
    out['i_clipping.png'] = strip(12, 12, cells([(polyline([(3, 1.5), (3, 7), (8, 7)], 1.5), BLACK), (head(11, 7, 0, 4, 5.5), BLACK)]))
    # Swatches fold button: up when the swatches show, down when folded
    out['i_close.png'] = strip(12, 11, cells([(polyline([(2.5, 7.5), (6, 4), (9.5, 7.5)], 1.8), INK)]))
    out['i_arrow_downA.png'] = strip(12, 11, cells([(polyline([(2.5, 4), (6, 7.5), (9.5, 4)], 1.8), INK)]))
    # Black and transparent colour buttons (17 x 17)
    for name, inner in (('i_color_black.png', None), ('i_color_transparent.png', 'checker')):
        c = Canvas(17, 17)
        c.draw(Rect(0, 0, 17, 17), (96, 100, 108))
        c.draw(Rect(1, 1, 16, 16), WHITE)
        if inner:
            for y in range(2, 15):
                for x in range(2, 15):
                    if ((x - 2) * 3 // 13 + (y - 2) * 3 // 13) % 2:
                        c.put(x, y, (204, 204, 204))
        else:
            c.draw(Rect(2, 2, 15, 15), BLACK)
        out[name] = c
    # Colour picker markers: a triangle under the strips, a ring on the square areas
    c = Canvas(11, 7)
    c.draw(Polygon([(0, 7), (11, 7), (5.5, 0)]), WHITE)
    c.draw(Polygon([(1.6, 6.2), (9.4, 6.2), (5.5, 1.4)]), INK)
    out['i_color_marker.png'] = c
    c = Canvas(11, 11)
    c.draw(ring(5.5, 5.5, 4, 2.6), WHITE)
    c.draw(ring(5.5, 5.5, 4, 1.2), BLACK)
    out['i_color_markerB.png'] = c
    c = Canvas(11, 11)
    c.draw(Arc(1.5, 9.5, 6.5, 4, 86, 1.5), INK)
    c.draw(head(8, 11, -90, 4, 5) | head(0, 3, 180, 4, 5), INK)
    out['i_color_marker_swap.png'] = c
    # Toolbar section spacer: an etched line
    c = Canvas(2, 26)
    for y in range(1, 25):
        c.put(0, y, (168, 174, 182))
        c.put(1, y, WHITE)
    out['i_vertical_spacer.png'] = c
    c = Canvas(12, 12)
    for k in range(3):
        for j in range(k + 1):
            c.draw(Rect(9 - 3 * (k - j), 9 - 3 * j, 11 - 3 * (k - j), 11 - 3 * j), MID)
    out['i_resize_window.png'] = c
    out['i_expanded.png'] = strip(11, 11, cells([(polyline([(2, 4), (5.5, 7.5), (9, 4)], 1.6), INK)]))
    out['i_collapsed.png'] = strip(11, 11, cells([(polyline([(4, 2), (7.5, 5.5), (4, 9)], 1.6), INK)]))
    # Layer thumbnails sit on this: the usual transparency checker
    c = Canvas(512, 512)
    for y in range(512):
        for x in range(512):
            c.put(x, y, WHITE if (x // 8 + y // 8) % 2 == 0 else (204, 204, 204))
    out['thumbnail_background.png'] = c
    return out


def build_rulers():
    out = {}
    c = Canvas(66, 11)
    c.origin, c.clip = (0, 0), (0, 0, 11, 11)
    c.draw(Circle(5.5, 5.5, 4.6), WHITE)
    c.draw(ring(5.5, 5.5, 3.9, 1.4), INK)
    c.origin, c.clip = (55, 0), (55, 0, 66, 11)
    c.draw(Circle(5.5, 5.5, 4.6), ACCENT)
    c.draw(ring(5.5, 5.5, 3.9, 1.4), INK)
    out['i_rulers_markers.png'] = c
    glyphs = [g_move(), place([(arrow(12, 12, 20, 4, 2.4, 6, 7) | arrow(12, 12, 4, 20, 2.4, 6, 7), INK)]),
              [(arc_arrow(12, 12, 7, 110, 400, 2.4, 6, 7.5), INK)],
              [(line(6, 6, 18, 18, 2.6) | line(18, 6, 6, 18, 2.6), INK)], g_eye(INK, closed=True)]
    c = Canvas(150, 15)
    for k, g in enumerate(glyphs):
        for hover in (0, 1):
            x0 = (k + 5 * hover) * 15
            c.origin, c.clip = (x0, 0), (x0, 0, x0 + 15, 15)
            c.draw(Circle(7.5, 7.5, 7), INK)
            c.draw(Circle(7.5, 7.5, 5.8), ACCENT if hover else WHITE)
            paint(c, [(sh, WHITE if hover else INK) for sh, _ in place(g, 0.42, 2.46, 2.46)])
    out['i_rulers_markersB.png'] = c
    return out


# ---------------------------------------------------------------- canvas pointers
def p_arrow(s=0.92):
    pts = [(0, 0), (0, 16), (4, 12.3), (6.9, 18.4), (9.5, 17.2), (6.7, 11.3), (11.5, 11.3)]
    return [(Polygon(scaled_pts(pts, s, 18, 18)), BLACK)]


def p_cross():
    sh = Union([line(18, 9, 18, 14.5, 1.6), line(18, 21.5, 18, 27, 1.6), line(9, 18, 14.5, 18, 1.6),
                line(21.5, 18, 27, 18, 1.6), Circle(18, 18, 1)])
    return [(sh, BLACK)]


def badge(glyph, s=0.55, x=22, y=1.5):
    """A tool glyph beside the hot spot, in the upper right quadrant."""
    return place(glyph, s, x, y)


def plus_minus(sign):
    sh = line(25, 29, 33, 29, 2)
    if sign > 0:
        sh = sh | line(29, 25, 29, 33, 2)
    return [(sh, BLACK)]


def build_pointers():
    black = lambda g: [(sh, WHITE if col in (WHITE, PALE) else BLACK) for sh, col in g]
    frames = [None] * 32
    frames[0] = p_arrow()
    frames[1] = [(Scaled(g_move()[0][0], 0.95, 6.6, 6.6), BLACK)]
    frames[2] = [(Scaled(g_rotate()[0][0], 0.95, 6.6, 6.6), BLACK), (Circle(18, 18, 1.5), BLACK)]
    frames[3] = [(arrow(18, 18, 27, 9, 2, 6, 7) | arrow(18, 18, 9, 27, 2, 6, 7), BLACK)]
    frames[4] = place(g_hand(), 0.95, 6.6, 6.6)
    frames[7] = p_arrow() + badge(black(g_panels()), 0.5, 22, 2)
    frames[8] = p_cross()
    frames[9] = p_cross() + badge(g_eraser())
    frames[10] = p_cross() + badge(g_bucket())
    frames[11] = place(g_eyedropper(), 0.95, 18 - 3.5 * 0.95, 18 - 20.5 * 0.95)
    frames[12] = p_cross() + badge(black(g_lasso()))
    frames[13] = frames[12] + plus_minus(1)
    frames[14] = frames[12] + plus_minus(-1)
    frames[15] = p_arrow() + badge(g_padlock(True), 0.62, 20.5, 0)
    frames[16] = p_arrow() + badge(g_eye(BLACK, closed=True), 0.62, 20.5, 0)
    frames[17] = [(arrow(10, 13, 27, 13, 2, 5.5, 7) | arrow(26, 23, 9, 23, 2, 5.5, 7), BLACK)]
    frames[18] = rot(frames[17], 90, 18, 18)
    frames[20] = p_cross() + badge(black(g_wand()))
    frames[21] = frames[20] + plus_minus(1)
    frames[22] = frames[20] + plus_minus(-1)
    frames[23] = p_arrow() + [(dashed(24, 3, 34, 3, 1.5, 2, 1.5) | dashed(34, 3, 34, 13, 1.5, 2, 1.5)
                               | dashed(34, 13, 24, 13, 1.5, 2, 1.5) | dashed(24, 13, 24, 3, 1.5, 2, 1.5), BLACK)]
    frames[24] = p_cross() + badge(g_gradient())
    c = strip(36, 36, [(lambda cv, g=g: paint_haloed(cv, g, 1.3)) if g else None for g in frames])

    hint = [None] * 16
    x_mark = [(line(21, 21, 27, 27, 2) | line(27, 21, 21, 27, 2), DANGER)]
    node = lambda x, y: Rect(x - 2.5, y - 2.5, x + 2.5, y + 2.5)
    small = lambda g: place(g, 0.75, 9, 9)
    hint[0] = [(node(14, 14), BLACK)] + x_mark
    hint[1] = [(line(10, 15, 24, 15, 2), BLACK), (node(9, 15) | node(25, 15), BLACK)] + [
        (line(14, 18, 20, 24, 2) | line(20, 18, 14, 24, 2), DANGER)]
    hint[2] = [(polyline(bezier((9, 22), (10, 10), (22, 22), (23, 10), 16), 2), BLACK)] + x_mark
    hint[3] = small(g_bucket())
    hint[4] = [(line(10, 18, 26, 18, 4), BLACK), (arrow(18, 15, 18, 9, 1.5, 3.5, 4.5) | arrow(18, 21, 18, 27, 1.5, 3.5, 4.5), BLACK)]
    hint[5] = [(ring(18, 18, 4, 1.8), BLACK), (arrow(21, 15, 27, 9, 1.5, 3.5, 4.5) | arrow(15, 21, 9, 27, 1.5, 3.5, 4.5), BLACK)]
    hint[6] = [(Circle(18, 18, 6.5) - Rect(18, 10, 26, 26), BLACK), (ring(18, 18, 6, 1.4), BLACK)]
    hint[7] = [(arrow(9, 12, 16, 18, 1.8, 4, 5) | arrow(27, 12, 20, 18, 1.8, 4, 5), BLACK), (Circle(18, 22, 2.2), BLACK)]
    hint[8] = [(polyline(bezier((9, 24), (10, 14), (16, 20), (19, 13), 12), 2), BLACK), (node(19, 13), BLACK),
               (line(21, 23, 28, 23, 2) | line(24.5, 19.5, 24.5, 26.5, 2), BLACK)]
    hint[9] = small(black(g_move()))
    hint[10] = [(arrow(18, 18, 25, 11, 1.8, 4.5, 5.5) | arrow(18, 18, 11, 25, 1.8, 4.5, 5.5), BLACK)]
    hint[11] = small(black(g_rotate()))
    hint[12] = [(frame(11, 11, 20, 20, 1.6), BLACK), (Rect(15, 15, 25, 25), WHITE), (frame(16, 16, 25, 25, 1.6), BLACK)]
    hint[13] = [(Rect(11, 11, 25, 25, 1.5), BLACK), (Rect(13, 13, 23, 23, 1), ACCENT)]
    hint[14] = [(polyline(bezier((9, 25), (12, 12), (20, 12), (27, 25), 16), 2), BLACK),
                (line(10, 14, 26, 14, 1.2), BLACK), (Circle(10, 14, 2) | Circle(26, 14, 2), BLACK)]
    h = strip(36, 36, [(lambda cv, g=g: paint_haloed(cv, g, 1.3)) if g else None for g in hint])
    return {'i_pointers.png': c, 'i_spline_helpers.png': h}


# ---------------------------------------------------------------- word marks
# A geometric monoline alphabet for the few words the pictures carry. Letters
# are drawn in units of the x-height with y growing upwards from the baseline.
def _letter(ch, w):
    L = []
    if ch == 'o':
        L.append(ring(0.5, -0.5, 0.5, w))
        return L, 1.0
    if ch == 'a':
        L += [ring(0.5, -0.5, 0.5, w), line(1.0, -1.0, 1.0, 0, w)]
        return L, 1.0
    if ch == 'u':
        L += [line(0, -1, 0, -0.5, w), Arc(0.5, -0.5, 0.5, 180, 360, w), line(1, -1, 1, 0, w)]
        return L, 1.0
    if ch == 'n':
        L += [line(0, -1, 0, 0, w), Arc(0.5, -0.5, 0.5, 0, 180, w), line(1, -0.5, 1, 0, w)]
        return L, 1.0
    if ch == 'r':
        L += [line(0, -1, 0, 0, w), Arc(0.5, -0.5, 0.5, 80, 180, w)]
        return L, 0.6
    if ch == 'i':
        L += [line(0, -1, 0, 0, w), Circle(0, -1.38, w * 0.62)]
        return L, 0.0
    if ch == 'l':
        L.append(line(0, -1.45, 0, 0, w))
        return L, 0.0
    if ch == 't':
        L += [line(0.2, -1.35, 0.2, -0.25, w), Arc(0.5, -0.25, 0.3, 180, 300, w), line(-0.1, -1, 0.6, -1, w)]
        return L, 0.6
    if ch == 'e':
        L += [Arc(0.5, -0.5, 0.5, 0, 320, w), line(0.02, -0.5, 1.0, -0.5, w)]
        return L, 1.0
    if ch == 'k':
        L += [line(0, -1.45, 0, 0, w), line(0.85, -1, 0.05, -0.38, w), line(0.3, -0.55, 0.9, 0, w)]
        return L, 0.9
    if ch == 'Q':
        L += [ring(0.72, -0.72, 0.72, w), line(1.0, -0.3, 1.5, 0.1, w)]
        return L, 1.44
    if ch == 'B':
        L += [line(0, -1.45, 0, 0, w), line(0, -1.45, 0.45, -1.45, w), Arc(0.45, -1.1, 0.35, 270, 450, w),
              line(0, -0.75, 0.5, -0.75, w), Arc(0.5, -0.375, 0.375, 270, 450, w), line(0, 0, 0.5, 0, w)]
        return L, 0.88
    if ch == ' ':
        return L, 0.4
    raise ValueError(ch)


def word(text, x, baseline, xh, weight, spacing=0.42):
    """The shapes of `text` with its left edge at x; returns (shape, right edge)."""
    w = weight / xh
    parts = []
    pen = 0.0
    for ch in text:
        shapes, adv = _letter(ch, w)
        for sh in shapes:
            parts.append(Scaled(sh, xh, x + pen * xh, baseline))
        pen += adv + spacing
    return Union(parts), x + (pen - spacing) * xh


def logo(cx, cy, r):
    """The program's mark: a white quill on a round accent badge."""
    s = r / 27.0
    # The feather is drawn lying along +x (nib left, tip right) and turned 45 degrees.
    upper = bezier((-14, 0), (-8, -13), (12, -15), (27, -1), 20)
    lower = bezier((27, -1), (16, 6), (-4, 8), (-14, 0), 20)
    vane = Polygon(upper + lower)
    notches = Union([Polygon([(x, -16), (x + 5, -16), (x + 1.5, -6)]) for x in (-2, 9)]
                    + [Polygon([(4, 9), (8, 9), (3, 3)])])
    shaft = line(-14, 0, 22, -1, 1.7)
    nib = Polygon([(-27, 3), (-13, -1.6), (-13, 1.6)])

    def place_(shape):
        return Offset(rotate(Scaled(shape, s, 0, 0), 45, 0, 0), cx + 2 * s, cy - 1 * s)
    return [(Circle(cx, cy, r), ACCENT), (place_(vane - notches), WHITE), (place_(shaft), ACCENT),
            (place_(nib), WHITE)]


def build_pictures():
    out = {}
    c = Canvas(450, 145)
    c.gradient(0, 0, 450, 145, [(0.0, (252, 253, 255)), (1.0, (226, 233, 242))])
    c.draw(frame(0.5, 0.5, 449.5, 144.5, 1.0), (170, 182, 198))
    c.draw(Rect(0, 0, 450, 5), ACCENT)
    paint(c, logo(78, 62, 40))
    title, right = word('Quillora', 140, 78, 34, 6.5)
    c.draw(title, INK)
    c.draw(line(142, 92, right, 92, 2), ACCENT)
    out['splash.png'] = c

    c = Canvas(240, 72)
    c.gradient(0, 0, 240, 72, [(0.0, (252, 253, 255)), (1.0, (230, 236, 244))])
    c.draw(frame(0.5, 0.5, 239.5, 71.5, 1.0), (170, 182, 198))
    paint(c, logo(40, 36, 24))
    title, right = word('Quillora', 74, 46, 18, 3.6)
    c.draw(title, INK)
    c.draw(line(80, 56, right, 56, 1.5), ACCENT)
    out['about.png'] = c

    c = Canvas(200, 48)
    c.draw(Rect(6, 10, 34, 38, 4), INK)
    c.draw(Rect(13, 17, 27, 31, 2), ACCENT)
    mark, _ = word('Brantek', 46, 34, 16, 3.2)
    c.draw(mark, INK)
    out['about_brantek.png'] = c
    return out


def preview(images, path, scale=4, width=1400):
    """A contact sheet of every image, enlarged, on a checker ground (not committed)."""
    pad = 6
    pieces = []
    for name, img in sorted(images.items()):
        s = scale if img.h * scale <= 200 else 1
        step = img.w if img.w * s <= width - 2 * pad else max(img.h, (width - 2 * pad) // s // img.h * img.h)
        for x0 in range(0, img.w, step):
            pieces.append((img, s, x0, min(img.w, x0 + step)))
    y = pad
    placed = []
    for img, s, x0, x1 in pieces:
        placed.append((img, s, x0, x1, y))
        y += img.h * s + pad
    sheet = Canvas(width, y)
    for yy in range(y):
        for xx in range(width):
            g = 239 if (yy // 8 + xx // 8) % 2 else 225
            sheet.put(xx, yy, (g, g, g))
    for img, s, x0, x1, top in placed:
        for yy in range(img.h * s):
            for xx in range((x1 - x0) * s):
                j = ((yy // s) * img.w + x0 + xx // s) * 4
                a = img.px[j + 3]
                if a > 0:
                    i = ((top + yy) * width + pad + xx) * 4
                    for k in range(3):
                        sheet.px[i + k] = img.px[j + k] + sheet.px[i + k] * (1 - a)
    with open(path, 'wb') as f:
        f.write(sheet.png())


def main():
    outdir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'data', 'graphics')
    os.makedirs(outdir, exist_ok=True)
    images = {}
    only = os.environ.get('ONLY')
    for build in BUILDERS:
        if only and build.__name__ != only:
            continue
        images.update(build())
    for name, img in sorted(images.items()):
        with open(os.path.join(outdir, name), 'wb') as f:
            f.write(img.png())
    if os.environ.get('PREVIEW'):
        preview(images, os.environ['PREVIEW'])
    print('wrote %d images to %s' % (len(images), outdir))


BUILDERS = [build_24, build_small, build_rulers, build_pointers, build_pictures]

if __name__ == '__main__':
    main()
