#!/usr/bin/env python3
"""Draws the UI's sprites into data/images/*.png from vector shapes.

Every picture is a stack of layers: a shape given by its signed distance
(negative inside, in pixels) and a colour; edges are anti-aliased over one
pixel. Only the standard library is used (zlib for the PNG data), so the set
can be redrawn on any machine:  tools/make_images.py [OUTPUT_DIR]

Panels and buttons are white so that an image's colour tints them; icons carry
their own colours and are drawn with a white image colour.
"""
import math
import os
import struct
import sys
import zlib

# ---- shapes: functions (x, y) -> signed distance in pixels; y grows downwards


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def box(x0, y0, x1, y1, radius=0.0):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0), max(qy, 0))
        return outside + min(max(qx, qy), 0) - radius
    return d


def segment(ax, ay, bx, by, width):
    def d(x, y):
        px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - dx * t, py - dy * t) - width / 2
    return d


def polygon(points):
    n = len(points)

    def d(x, y):
        best, inside = float("inf"), False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            dx, dy, px, py = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
            best = min(best, math.hypot(px - dx * t, py - dy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * dx / dy:
                inside = not inside
        return -best if inside else best
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def arc(cx, cy, r, width, start_deg, end_deg):
    """A ring from start to end angle (degrees, clockwise from twelve o'clock)."""
    base = ring(cx, cy, r, width)
    a0, a1 = math.radians(start_deg), math.radians(end_deg)

    def d(x, y):
        a = math.atan2(x - cx, -(y - cy)) % (2 * math.pi)
        if a0 <= a <= a1:
            return base(x, y)
        ends = [(cx + r * math.sin(t), cy - r * math.cos(t)) for t in (a0, a1)]
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - width / 2
    return d


def star(cx, cy, outer, inner, points=5):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.pi * i / points
        pts.append((cx + r * math.sin(a), cy - r * math.cos(a)))
    return polygon(pts)


def regular(cx, cy, r, sides, turn=0.0):
    return polygon([(cx + r * math.sin(turn + 2 * math.pi * i / sides), cy - r * math.cos(turn + 2 * math.pi * i / sides))
                    for i in range(sides)])


# ---- rendering


def render(size, layers, gradient=None):
    """layers: [(shape, (r, g, b, a))]; gradient: (top, bottom) brightness multipliers."""
    w, h = size
    rows = []
    for py in range(h):
        row = bytearray()
        shade = 1.0
        if gradient:
            shade = gradient[0] + (gradient[1] - gradient[0]) * py / max(h - 1, 1)
        for px in range(w):
            x, y = px + 0.5, py + 0.5
            r = g = b = a = 0.0
            for shape, colour in layers:
                cover = max(0.0, min(1.0, 0.5 - shape(x, y)))
                if cover <= 0:
                    continue
                ca = colour[3] * cover
                out_a = ca + a * (1 - ca)
                if out_a > 0:
                    r = (colour[0] * ca + r * a * (1 - ca)) / out_a
                    g = (colour[1] * ca + g * a * (1 - ca)) / out_a
                    b = (colour[2] * ca + b * a * (1 - ca)) / out_a
                a = out_a
            row += bytes((round(min(1, r * shade) * 255), round(min(1, g * shade) * 255),
                          round(min(1, b * shade) * 255), round(a * 255)))
        rows.append(bytes(row))
    return w, h, rows


def write_png(path, picture):
    w, h, rows = picture
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


# ---- the set

WHITE = (1, 1, 1, 1)
SHADE = (0, 0, 0, 0.25)
DARK = (0.1, 0.12, 0.16, 1)
GREY = (0.55, 0.58, 0.62, 1)
LIGHT_GREY = (0.8, 0.82, 0.85, 1)
GOLD = (0.98, 0.78, 0.18, 1)
GOLD_DARK = (0.78, 0.52, 0.05, 1)
BLUE = (0.1, 0.36, 0.78, 1)
WATER = (0.25, 0.65, 1.0, 1)
RED = (0.9, 0.2, 0.18, 1)
GREEN = (0.2, 0.72, 0.3, 1)
GAS = (0.62, 0.8, 0.35, 1)
ORANGE = (1.0, 0.55, 0.1, 1)
PINK = (0.92, 0.4, 0.62, 1)
PURPLE = (0.65, 0.3, 0.85, 1)
S = 128  # icon size
C = S / 2


def disc(colour, r=58):
    """A round icon base with a soft shadow below it."""
    return [(circle(C, C + 3, r), SHADE), (circle(C, C, r), colour)]


def drop(cx, cy, r):
    return union(circle(cx, cy + r * 0.35, r), polygon([(cx, cy - r * 1.55), (cx + r * 0.92, cy), (cx - r * 0.92, cy)]))


def beacon(dome, rays):
    layers = []
    if rays:
        for a in (-60, -30, 0, 30, 60):
            t = math.radians(a)
            layers.append((segment(C + 44 * math.sin(t), 70 - 44 * math.cos(t), C + 58 * math.sin(t), 70 - 58 * math.cos(t), 7), rays))
    layers += [(box(30, 84, 98, 102, 4), DARK), (union(circle(C, 76, 26), box(38, 76, 90, 86)), dome),
               (circle(C - 9, 68, 7), (1, 1, 1, 0.6))]
    return layers


def padlock(colour):
    return [(arc(C, 56, 18, 9, 270, 450), colour), (arc(C, 56, 18, 9, 0, 90), colour),
            (box(C - 26, 56, C + 26, 96, 6), colour), (circle(C, 72, 6), DARK), (box(C - 3, 72, C + 3, 86), DARK)]


def person(colour):
    body = circle(C, 118, 46)
    inside = circle(C, C, 58)
    return [(circle(C, 44, 20), colour), (lambda x, y: max(body(x, y), inside(x, y)), colour)]


def check(colour, width=14):
    return union(segment(36, 66, 56, 86, width), segment(56, 86, 94, 44, width)), colour


def cross(colour, width=14):
    return union(segment(42, 42, 86, 86, width), segment(86, 42, 42, 86, width)), colour


def coin():
    return [(circle(C, C + 3, 56), SHADE), (circle(C, C, 56), GOLD_DARK), (circle(C, C, 47), GOLD),
            (ring(C, C, 38, 4), GOLD_DARK), (star(C, C + 2, 26, 11), GOLD_DARK)]


def gear(colour):
    teeth = union(*[box(C - 9, 12, C + 9, 40, 3)] + [
        polygon([(C + r * math.sin(t + d), C - r * math.cos(t + d)) for r, d in ((54, -0.14), (54, 0.14), (34, 0.28), (34, -0.28))])
        for t in [i * math.pi / 4 for i in range(1, 8)]])
    return [(subtract(union(circle(C, C, 40), teeth), circle(C, C, 16)), colour)]


def arrow(up, colour):
    pts = [(C, 26), (98, 70), (76, 70), (76, 102), (52, 102), (52, 70), (30, 70)]
    if not up:
        pts = [(x, S - y) for x, y in pts]
    return polygon(pts), colour


IMAGES = {
    # UI bases, tinted by the image colour.
    "panel": ((64, 64), [(box(0, 0, 64, 64, 16), WHITE)], None),
    "button": ((64, 64), [(box(0, 2, 64, 64, 16), (0.55, 0.55, 0.55, 1)), (box(0, 0, 64, 61, 16), WHITE)], (1.0, 0.86)),
    "round": ((64, 64), [(circle(32, 32, 31.5), WHITE)], None),
    "frame": ((64, 64), [(subtract(box(0, 0, 64, 64, 16), box(6, 6, 58, 58, 11)), WHITE)], None),
    # Currency and state icons.
    "icon_money": ((S, S), coin(), None),
    "icon_token": ((S, S), [(regular(C, C + 3, 58, 6), SHADE), (regular(C, C, 58, 6), (0.1, 0.3, 0.75, 1)),
                            (regular(C, C, 47, 6), BLUE), (star(C, C + 2, 32, 14), WHITE)], None),
    "icon_loading": ((S, S), [(arc(C, C, 44, 14, 0, 290), WHITE)], None),
    "icon_cross": ((S, S), disc(RED) + [cross(WHITE)], None),
    "icon_check": ((S, S), disc(GREEN) + [check(WHITE)], None),
    # Gameplay buttons.
    "pause": ((S, S), disc((0.15, 0.2, 0.3, 0.9)) + [(box(44, 38, 58, 90, 3), WHITE), (box(70, 38, 84, 90, 3), WHITE)], None),
    "play": ((S, S), disc(GREEN) + [(polygon([(50, 36), (94, C), (50, 92)]), WHITE)], None),
    "shotOff": ((S, S), disc((0.15, 0.2, 0.3, 0.9)) + [(drop(C, 70, 26), LIGHT_GREY)], None),
    "shotOn": ((S, S), disc(BLUE) + [(drop(C, 70, 26), WHITE), (circle(C - 9, 76, 6), (0.7, 0.85, 1, 1))], None),
    "flashingLightsOff": ((S, S), disc((0.15, 0.2, 0.3, 0.9)) + beacon(GREY, None), None),
    "flashingLightsOn": ((S, S), disc((0.15, 0.2, 0.3, 0.9)) + beacon(RED, (0.3, 0.6, 1, 1)), None),
    "water": ((S, S), disc(BLUE) + [(drop(C, 70, 26), WHITE)], None),
    "gas": ((S, S), disc((0.35, 0.45, 0.2, 1)) + [(union(circle(48, 72, 18), circle(68, 60, 22), circle(84, 76, 16),
                                                        box(40, 72, 92, 90, 9)), GAS)], None),
    "settings": ((S, S), disc((0.15, 0.2, 0.3, 0.9)) + gear(WHITE), None),
    "armour_up": ((S, S), disc((0.15, 0.2, 0.3, 0.9)) + [arrow(True, WHITE)], None),
    "armour_down": ((S, S), disc((0.15, 0.2, 0.3, 0.9)) + [arrow(False, WHITE)], None),
    "jump": ((S, S), disc((0.15, 0.2, 0.3, 0.9)) + [arrow(True, WHITE), (box(34, 104, 94, 112, 3), WHITE)], None),
    "grenade": ((S, S), [(circle(C, 72, 34), (0.3, 0.4, 0.2, 1)), (box(50, 26, 78, 44, 4), GREY), (segment(78, 34, 96, 54, 7), GREY),
                         (box(40, 62, 88, 68), (0.2, 0.28, 0.14, 1)), (box(40, 80, 88, 86), (0.2, 0.28, 0.14, 1))], None),
    "arrow_left": ((S, S), disc((0.15, 0.2, 0.3, 0.9)) + [(polygon([(26, C), (70, 30), (70, 52), (102, 52), (102, 76), (70, 76), (70, 98)]), WHITE)], None),
    "arrow_right": ((S, S), disc((0.15, 0.2, 0.3, 0.9)) + [(polygon([(102, C), (58, 30), (58, 52), (26, 52), (26, 76), (58, 76), (58, 98)]), WHITE)], None),
    "speaker": ((S, S), disc((0.15, 0.2, 0.3, 0.9)) + [(polygon([(30, 52), (50, 52), (74, 30), (74, 98), (50, 76), (30, 76)]), WHITE),
                                                     (arc(74, C, 20, 7, 45, 135), WHITE), (arc(74, C, 34, 7, 50, 130), WHITE)], None),
    "door": ((S, S), disc((0.15, 0.2, 0.3, 0.9)) + [(subtract(box(38, 28, 84, 100, 4), box(46, 36, 76, 100)), WHITE),
                                                  (polygon([(60, C), (84, 50), (84, 78)]), GOLD), (box(84, 58, 104, 70), GOLD)], None),
    "home": ((S, S), disc((0.15, 0.2, 0.3, 0.9)) + [(polygon([(C, 28), (100, 62), (28, 62)]), WHITE), (box(38, 60, 90, 98, 3), WHITE),
                                                  (box(56, 74, 72, 98), (0.15, 0.2, 0.3, 1))], None),
    "restart": ((S, S), disc((0.15, 0.2, 0.3, 0.9)) + [(arc(C, C, 32, 11, 40, 330), WHITE), (polygon([(C + 6, 16), (C + 30, 34), (C + 2, 46)]), WHITE)], None),
    "steering": ((S, S), disc((0.15, 0.2, 0.3, 0.9)) + [(ring(C, C, 36, 10), WHITE), (circle(C, C, 9), WHITE),
                                                      (segment(28, C, 100, C, 8), WHITE), (segment(C, C, C, 100, 8), WHITE)], None),
    # On-screen driving and aiming controls.
    "joystick_base": ((S, S), [(circle(C, C, 62), (0.07, 0.09, 0.14, 0.6)), (ring(C, C, 58, 5), (1, 1, 1, 0.5))] +
                      [(polygon([(C + 42 * math.sin(t) + 9 * math.sin(t + d), C - 42 * math.cos(t) - 9 * math.cos(t + d))
                                 for d in (math.pi / 2, -math.pi / 2)] + [(C + 53 * math.sin(t), C - 53 * math.cos(t))]), (1, 1, 1, 0.5))
                       for t in [i * math.pi / 2 for i in range(4)]], None),
    "joystick_knob": ((S, S), [(circle(C, C + 4, 58), SHADE), (circle(C, C, 58), LIGHT_GREY), (circle(C, C, 46), (0.9, 0.92, 0.95, 1)),
                               (ring(C, C, 30, 4), GREY)], (1.05, 0.8)),
    "steering_wheel": ((S, S), [(ring(C, C, 54, 14), DARK), (ring(C, C, 54, 4), GREY), (circle(C, C, 16), DARK),
                                (segment(10, C, 118, C, 12), DARK), (segment(C, C, C, 116, 12), DARK), (circle(C, C, 7), GREY)], None),
    "pedal_gas": ((96, 140), [(box(6, 6, 90, 136, 12), DARK), (box(12, 12, 84, 130, 8), GREY)] +
                  [(box(20, y, 76, y + 8, 3), DARK) for y in range(24, 120, 18)] + [(box(12, 12, 84, 20, 4), GREEN)], None),
    "pedal_brake": ((96, 140), [(box(6, 30, 90, 136, 12), DARK), (box(12, 36, 84, 130, 8), GREY)] +
                    [(box(20, y, 76, y + 8, 3), DARK) for y in range(48, 120, 18)] + [(box(12, 36, 84, 44, 4), RED)], None),
    "handbrake": ((160, 96), [(box(4, 4, 156, 92, 20), DARK), (ring(80, 48, 32, 7), RED), (segment(70, 32, 70, 66, 8), WHITE),
                              (arc(78, 40, 9, 7, 0, 180), WHITE), (segment(70, 31, 78, 31, 7), WHITE), (segment(70, 49, 78, 49, 7), WHITE),
                              (arc(80, 48, 44, 5, 215, 325), RED), (arc(80, 48, 44, 5, 35, 145), RED)], None),
    "v1_aim": ((S, S), [(ring(C, C, 40, 8), (1, 0.35, 0.15, 1)), (circle(C, C, 6), (1, 0.35, 0.15, 1))] +
               [(segment(*pts, 8), (1, 0.35, 0.15, 1)) for pts in ((C, 6, C, 36), (C, 92, C, 122), (6, C, 36, C), (92, C, 122, C))], None),
    "v1_penalty": ((S, S), [(polygon([(C, 14), (120, 112), (8, 112)]), SHADE), (polygon([(C, 10), (118, 106), (10, 106)]), RED),
                            (polygon([(C, 30), (100, 96), (28, 96)]), (1, 0.85, 0.2, 1)), (segment(C, 48, C, 72, 10), DARK),
                            (circle(C, 86, 6), DARK)], None),
    # Level map: locked, open, completed.
    "level_locked": ((S, S), [(box(4, 8, 124, 126, 22), SHADE), (box(4, 4, 124, 122, 22), (0.35, 0.38, 0.44, 1))] +
                     padlock(LIGHT_GREY), None),
    "level_open": ((S, S), [(box(4, 8, 124, 126, 22), SHADE), (box(4, 4, 124, 122, 22), BLUE),
                            (box(10, 10, 118, 60, 16), (1, 1, 1, 0.12))], None),
    "level_completed": ((S, S), [(box(4, 8, 124, 126, 22), SHADE), (box(4, 4, 124, 122, 22), GREEN),
                                 (star(104, 24, 18, 8), GOLD)], None),
    # Version-1 menus and HUD.
    "v1PauseOff": ((S, S), disc((0.12, 0.16, 0.24, 0.9)) + [(box(44, 38, 58, 90, 3), WHITE), (box(70, 38, 84, 90, 3), WHITE)], None),
    "v1PauseOn": ((S, S), disc(GREEN) + [(polygon([(50, 36), (94, C), (50, 92)]), WHITE)], None),
    "v1LightOff": ((S, S), disc((0.15, 0.2, 0.3, 0.9)) + [(circle(C, 56, 24), GREY), (box(52, 78, 76, 96, 4), LIGHT_GREY)], None),
    "v1LightOn": ((S, S), disc((0.15, 0.2, 0.3, 0.9)) +
                  [(segment(C + 40 * math.sin(t), 56 - 40 * math.cos(t), C + 50 * math.sin(t), 56 - 50 * math.cos(t), 6), GOLD)
                   for t in [math.radians(a) for a in (-90, -45, 0, 45, 90)]] +
                  [(circle(C, 56, 24), (1, 0.92, 0.4, 1)), (box(52, 78, 76, 96, 4), LIGHT_GREY)], None),
    "v1PaintOff": ((S, S), disc((0.15, 0.2, 0.3, 0.9)) + [(drop(C, 70, 26), GREY)], None),
    "v1PaintOn": ((S, S), disc((0.15, 0.2, 0.3, 0.9)) + [(drop(C, 70, 26), PURPLE)], None),
    "v1_male": ((S, S), disc(BLUE) + person(WHITE), None),
    "v1_female": ((S, S), disc(PINK) + person(WHITE), None),
    "v1_shadow_off": ((S, S), disc((0.3, 0.32, 0.36, 1)) + [(circle(C, 52, 20), GREY), (box(30, 86, 98, 96, 5), GREY)], None),
    "v1_shadow_on": ((S, S), disc((0.2, 0.3, 0.5, 1)) + [(circle(C, 52, 20), GOLD), (box(30, 86, 98, 96, 5), DARK)], None),
    "v1_level_open": ((S, S), [(box(4, 8, 124, 126, 22), SHADE), (box(4, 4, 124, 122, 22), ORANGE)], None),
    "v1_level_locked": ((S, S), [(box(4, 8, 124, 126, 22), SHADE), (box(4, 4, 124, 122, 22), (0.35, 0.38, 0.44, 1))] +
                        padlock(LIGHT_GREY), None),
    "v1_reward_ready": ((S, S), disc((0.15, 0.2, 0.3, 0.9)) + [(box(30, 54, 98, 100, 5), RED), (box(26, 42, 102, 58, 4), RED),
                                                            (box(58, 42, 70, 100), GOLD)], None),
    "v1_reward_waiting": ((S, S), disc((0.3, 0.32, 0.36, 1)) + [(polygon([(38, 30), (90, 30), (C, C)]), LIGHT_GREY),
                                                             (polygon([(38, 98), (90, 98), (C, C)]), LIGHT_GREY)], None),
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "images")
    os.makedirs(out, exist_ok=True)
    for name, (size, layers, gradient) in sorted(IMAGES.items()):
        write_png(os.path.join(out, name + ".png"), render(size, layers, gradient))
    print("make_images: %d pictures in %s" % (len(IMAGES), os.path.normpath(out)))


if __name__ == "__main__":
    main()
