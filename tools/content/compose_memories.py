#!/usr/bin/env python3
"""Composes the Origin and Dark memory photos from their recipes over the art's kit of parts.

Each row of content/tables/memory_pictures.csv (planet, backdrop, time of day, landmark, pose,
companion, framing, event) becomes a 1280x720 SVG picture, Memory_NNN.svg, in OUT/memories/photos,
and the same picture at a fifth of the size, Memory_NNN_Sml.svg, in the icon atlas folder of its
id range under OUT/memories/icons. The Earth photos are drawn by hand in art/memories/earth: each
gets an icon here too. Files are written only when they change, and nothing is done at all when no
input changed since the last run, so a bake with nothing new stays quick.

    compose_memories.py --content content --out build/release/packages/.bake/composed

Standard library only. Exits with 1, naming the row, on a recipe the kit cannot draw.
"""

import argparse
import csv
import hashlib
import math
import random
import re
import sys
from pathlib import Path

W, H = 1280, 720
ICON_SCALE = 0.2  # 256x144 icons for the memory grid

# The icon atlases by id range; each bound is the last id it holds.
ATLASES = [
    (1, 100, "MemoryPhotoSML_to_100"),
    (101, 215, "MemoryPhotoSML_to_215"),
    (501, 600, "MemoryPhotoSML_to_600"),
    (601, 686, "MemoryPhotoSML_to_686"),
    (801, 829, "MemoryPhotoSML_to_829"),
]

PLANETS = {f"Planet_{n:02d}": f"p{n:02d}" for n in range(1, 14)}
DARK_PLANETS = {"Planet_07", "Planet_12"}
WATER_PLANETS = {"Planet_02", "Planet_08"}  # their ground is water, which mirrors the sky

# Times of day: the sky gradient of kit/lights.svg, the light's colour over the scene, and what
# hangs in the sky.
LIGHTS = {
    "dawn": dict(grade="#ffb8a8", grade_opacity=0.14, body="sun", low=True, stars=18, cloud="cloud-dawn"),
    "morning": dict(grade="#fff0c0", grade_opacity=0.08, body="sun", low=False, stars=0, cloud="cloud-white"),
    "noon": dict(grade="#fffaf0", grade_opacity=0.04, body="sun", low=False, stars=0, cloud="cloud-white"),
    "afternoon": dict(grade="#ffd890", grade_opacity=0.12, body="sun", low=False, stars=0, cloud="cloud-peach"),
    "dusk": dict(grade="#f07860", grade_opacity=0.16, body="sun", low=True, stars=30, cloud="cloud-dusk"),
    "night": dict(grade="#28306c", grade_opacity=0.26, body="moon", low=False, stars=90, cloud="cloud-night"),
}

# Framings as camera placements: where the horizon lies, how large things stand, how the camera
# turns, where Veyla stands (a third of the width in), and the zoom about her.
FRAMINGS = {
    "wide shot": dict(horizon=430, veyla=0.72, landmark=1.1, zoom=1.0, turn=0),
    "medium shot": dict(horizon=470, veyla=0.95, landmark=1.1, zoom=1.18, turn=0),
    "close-up": dict(horizon=500, veyla=1.15, landmark=1.25, zoom=1.5, turn=0),
    "low angle": dict(horizon=590, veyla=1.0, landmark=1.35, zoom=1.0, turn=0),
    "high angle": dict(horizon=250, veyla=0.7, landmark=0.8, zoom=1.0, turn=0),
    "tilted": dict(horizon=450, veyla=0.9, landmark=1.05, zoom=1.14, turn=6),
    "silhouette": dict(horizon=520, veyla=0.95, landmark=1.15, zoom=1.0, turn=0),
    "over the shoulder": dict(horizon=440, veyla=2.3, landmark=0.95, zoom=1.0, turn=0),
}

POSES = {
    "standing": "pose-standing", "walking": "pose-walking", "running": "pose-running",
    "crouching": "pose-crouching", "hiding": "pose-hiding", "sitting": "pose-sitting",
    "reading": "pose-reading", "eating": "pose-eating", "lying down": "pose-lying-down",
    "reaching up": "pose-reaching-up", "holding something": "pose-holding", "waving": "pose-waving",
    "laughing": "pose-laughing", "looking back": "pose-looking-back", "jumping": "pose-jumping",
    "climbing": "pose-climbing", "swimming": "pose-swimming", "dancing": "pose-dancing",
}
HAND = {"pose-holding": (54, -80), "pose-reaching-up": (40, -150), "pose-waving": (26, -160)}

# Companions: the friends' and creatures' own art, put together from their cut-out parts.
COMPANIONS = {
    "Mossa": ["friends/mossa.svg"], "Pip": ["friends/pip.svg"], "Dabble": ["friends/dabble.svg"],
    "Pebble": ["friends/pebble.svg"], "Kindle": ["friends/kindle.svg"], "Echo": ["friends/echo.svg"],
    "Umbra": ["friends/umbra.svg"], "Mr. Parcel": ["friends/parcel.svg"],
    "grass balls": ["creatures/grassball.svg"],
    "cloud creatures": ["creatures/cloud-deer.svg", "creatures/cloud-fish.svg"],
}
FLYERS = {"friends/echo.svg", "creatures/cloud-fish.svg"}
COMPANION_SCALE = {"creatures/cloud-deer.svg": 0.7, "creatures/cloud-fish.svg": 0.55, "friends/parcel.svg": 0.8}

# Events told by props: the first pattern that matches the event names the prop and where it goes
# (ground: beside her; hand: in her hand; sky: above; many: a scatter around her).
PROPS = [
    (r"snowman", "prop-snowman", "ground"), (r"acorn door|door", "prop-door", "ground"),
    (r"kite", "prop-kite", "sky"), (r"letter|message|note|postcard|envelope", "prop-letter", "hand"),
    (r"book|reading|library|story", "prop-book", "ground"), (r"tea|cup|soup|drink", "prop-teacup", "ground"),
    (r"noodle|bowl|eating|dumpling|candy|bun\b|cake|picnic", "prop-bowl", "ground"),
    (r"umbrella|rain", "prop-umbrella", "hand"), (r"lantern|lamp|candle|light", "prop-lantern", "hand"),
    (r"bell|chim", "prop-bell", "sky"), (r"fish|whale", "prop-fish", "many"),
    (r"firefl|spark|ember|star", "prop-spark", "many"), (r"bubble|breath|spout", "prop-bubble", "many"),
    (r"flower|bloom|blossom|petal", "prop-flower", "many"), (r"leaf|leaves|autumn", "prop-leaf", "many"),
    (r"seed|down|dandelion|tuft", "prop-seed", "many"), (r"apple|fruit|orchard", "prop-apple", "ground"),
    (r"clock|hourglass|time", "prop-clock", "sky"), (r"mask", "prop-mask", "hand"),
    (r"firework", "prop-firework", "sky"), (r"shell|pebble|stone", "prop-shell", "ground"),
    (r"paint|colour|crayon|chalk|dust", "prop-paint", "ground"), (r"music|song|sing|whistl|listen|hear|echo",
                                                                   "prop-notes", "many"),
    (r"footprint|track|path|walk", "prop-footprints", "ground"), (r"key|lock|vault", "prop-key", "hand"),
    (r"map|compass", "prop-compass", "hand"), (r"glove|sock|scarf|hat|wear", "prop-socks", "ground"),
    (r"boat|raft|jetty|row", "prop-boat", "ground"), (r"sleep|nap|dream|rest", "prop-zzz", "many"),
    (r"cloud|sky|fog|mist", "prop-cloudlet", "sky"), (r"rope|bridge|stair|step|climb", "prop-rope", "ground"),
    (r"mirror|reflect|pool|two skies|shadow", "prop-ripple", "ground"), (r"feather|bird|owl", "prop-feather", "many"),
    (r"gift|parcel|carry|hold|find|finding|found", "prop-parcel", "hand"),
]


def read_defs(path):
    text = path.read_text(encoding="utf-8")
    m = re.search(r"<defs>(.*)</defs>", text, re.S)
    if not m:
        raise ValueError(f"{path}: has no <defs>")
    return m.group(1)


def namespaced(text, prefix, keep=lambda name: False):
    """Gives the ids of another file a prefix of their own, so that files can share a picture."""
    ids = set(re.findall(r'\bid="([^"]+)"', text))

    def rename(name):
        return name if keep(name) or name not in ids else f"{prefix}-{name}"

    text = re.sub(r'\bid="([^"]+)"', lambda m: f'id="{rename(m.group(1))}"', text)
    text = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{rename(m.group(1))})", text)
    return re.sub(r'href="#([^"]+)"', lambda m: f'href="#{rename(m.group(1))}"', text)


def figure_of(path, prefix):
    """A friend's parts in draw order (open eyes, no shadow) as one group, and the file's defs."""
    text = namespaced(path.read_text(encoding="utf-8"), prefix)
    defs = re.search(r"<defs>(.*)</defs>", text, re.S).group(1)
    parts = []
    for m in re.finditer(r'<g data-sprite="([^"]+)"[^>]*>', text):
        name = m.group(1)
        if name.endswith(("-blink", "-happy", "-shadow")):
            continue
        # The element runs to its matching </g>.
        depth, i = 0, m.start()
        for t in re.finditer(r"<g\b|</g>", text[m.start():]):
            depth += 1 if t.group(0) != "</g>" else -1
            if depth == 0:
                i = m.start() + t.end()
                break
        element = text[m.start():i]
        element = re.sub(r'\s(data-sprite|data-pivot)="[^"]*"', "", element)
        parts.append(element)
    return defs, f'<g id="{prefix}-figure">' + "".join(parts) + "</g>"


class Kit:
    def __init__(self, content):
        art = content / "art"
        self.kit = art / "memories" / "kit"
        keep_v = lambda name: name.startswith("v-")
        self.common = read_defs(self.kit / "common.svg") + read_defs(self.kit / "lights.svg")
        self.common += read_defs(self.kit / "props.svg")
        self.veyla = namespaced(read_defs(art / "veyla" / "parts.svg"), "vy", keep_v)
        self.veyla += read_defs(self.kit / "veyla.svg")
        self.planets = {}
        for planet, key in PLANETS.items():
            if (self.kit / f"{key}.svg").exists():
                self.planets[planet] = read_defs(self.kit / f"{key}.svg")
        self.figures = {}
        for files in COMPANIONS.values():
            for file in files:
                prefix = "c-" + Path(file).stem
                self.figures[file] = figure_of(art / file, prefix)
        self.ids = set(re.findall(r'\bid="([^"]+)"', self.common + self.veyla + "".join(self.planets.values())))
        # Landmarks that lie flat on the ground (pools, dunes, stones) are placed nearer the camera.
        self.near = set(re.findall(r'<g id="([^"]+)" data-near="1"', "".join(self.planets.values())))

    def has(self, name):
        return name in self.ids


def slug(text):
    return re.sub(r"[^a-z0-9]+", "-", text.lower().replace("'", "")).strip("-")


def f(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


class Photo:
    """One memory's picture, layer by layer: sky, sky light, far shapes, landmark, ground, Veyla and
    companion, props, foreground, particles, light, vignette."""

    def __init__(self, kit, row):
        self.kit, self.row = kit, row
        self.id = row["id"]
        self.rng = random.Random(self.id)
        self.planet = row["planet"]
        self.key = PLANETS[self.planet]
        if self.planet not in kit.planets:
            raise ValueError(f"{self.id}: the kit has no {self.key}.svg for {self.planet}")
        self.dark = self.planet in DARK_PLANETS
        for column, choices in (("time of day", LIGHTS), ("framing", FRAMINGS), ("pose", POSES)):
            if row[column] not in choices:
                raise ValueError(f"{self.id}: no {column} '{row[column]}' (one of: {', '.join(choices)})")
        if row["companion"] != "none" and row["companion"] not in COMPANIONS:
            raise ValueError(f"{self.id}: no companion '{row['companion']}' (none, or one of: {', '.join(COMPANIONS)})")
        self.light = LIGHTS[row["time of day"]]
        self.time = row["time of day"]
        self.frame = FRAMINGS[row["framing"]]
        self.out = []
        self.extra_defs = []

    def need(self, name):
        if not self.kit.has(name):
            raise ValueError(f"{self.id}: the kit has no '{name}'")
        return name

    def add(self, s):
        self.out.append(s)

    def filtered(self, content):
        return f'<g filter="url(#{self.figure_filter})">{content}</g>' if self.figure_filter else f"<g>{content}</g>"

    def sky(self):
        rng, key = self.rng, self.key
        name = f"{key}-sky-{self.time}" if self.kit.has(f"{key}-sky-{self.time}") else f"sky-{self.time}"
        self.add(f'<rect x="-40" y="-40" width="{W + 80}" height="{H + 80}" fill="url(#{self.need(name)})"/>')
        if self.kit.has(f"{key}-sky-extra"):
            self.add(f'<use href="#{key}-sky-extra"/>')
        for _ in range(self.light["stars"]):
            x, y = rng.uniform(0, W), rng.uniform(0, self.frame["horizon"] * 0.8)
            r = rng.choice([1.2, 1.6, 2.2, 3])
            if r > 2.5:
                self.add(f'<use href="#star4" transform="translate({f(x)} {f(y)})scale(.7)" fill="#fff6dc" opacity=".8"/>')
            else:
                self.add(f'<circle cx="{f(x)}" cy="{f(y)}" r="{r}" fill="#fffaf0" opacity="{rng.uniform(.4, .9):.2f}"/>')
        side = rng.choice([0.16, 0.84]) if not self.silhouette else 0.5
        self.body_x = W * (side + rng.uniform(-0.06, 0.06))
        self.body_y = self.frame["horizon"] * (0.8 if self.light["low"] else 0.28) + rng.uniform(-20, 20)
        if self.silhouette:
            self.body_y = self.frame["horizon"] - 60
        bx, by = f(self.body_x), f(self.body_y)
        if self.light["body"] == "sun":
            glow = 420 if self.silhouette else 260
            self.add(f'<circle cx="{bx}" cy="{by}" r="{glow}" fill="url(#glow-warm)" opacity=".9"/>')
            self.add(f'<circle cx="{bx}" cy="{by}" r="{46 if self.light["low"] else 38}" fill="url(#sun-disc)"/>')
        else:
            self.add(f'<circle cx="{bx}" cy="{by}" r="160" fill="url(#glow-pale)" opacity=".5"/>')
            self.add(f'<use href="#moon" transform="translate({bx} {by})scale({rng.uniform(.8, 1.2):.2f})"/>')
        cloud = self.light["cloud"]
        if self.time in ("morning", "noon", "afternoon") and rng.random() < 0.6:
            bx, by = rng.uniform(200, W - 200), rng.uniform(60, 200)
            for k in range(rng.randint(3, 5)):
                self.add(f'<use href="#bird" transform="translate({f(bx + rng.uniform(-60, 60))} {f(by + rng.uniform(-30, 30))})scale({rng.uniform(.5, 1):.2f})" fill="#fffaf0" opacity=".9"/>')
        for _ in range(rng.randint(5, 9)):
            x = rng.uniform(-60, W + 60)
            y = rng.uniform(40, self.frame["horizon"] * 0.75)
            s = rng.uniform(0.45, 1.1)
            puff = rng.choice(["puff-a", "puff-b"])
            flip = rng.choice([1, -1])
            self.add(f'<use href="#{puff}" transform="translate({f(x)} {f(y)})scale({f(s * flip)} {f(s)})" '
                     f'fill="url(#{cloud})" opacity="{rng.uniform(.6, .95):.2f}"/>')
        for _ in range(rng.randint(2, 4)):
            x, y = rng.uniform(0, W), rng.uniform(60, self.frame["horizon"] * 0.9)
            self.add(f'<use href="#cloud-streak" transform="translate({f(x)} {f(y)})scale({rng.uniform(.6, 1.6):.2f} .6)" '
                     f'fill="url(#{cloud})" opacity=".5"/>')

    def weather(self):
        """A memory let go keeps one mood of its own; consecutive ids never share one."""
        rng = self.rng
        mood = ("rain", "ash", "big moon", "aurora", "mist")[int(self.id.split("_")[1]) % 5]
        # Each mood tints the whole picture after it is let go: a wet teal, a dusty brown, a moonlit
        # silver, a green shimmer, a pale haze.
        self.tint = {"rain": ("#1c3a58", .22), "ash": ("#7a6458", .22), "big moon": ("#e8ecf8", .12),
                     "aurora": ("#2c7c78", .18), "mist": ("#f0f2f8", .22)}[mood]
        hz = self.frame["horizon"]
        if mood == "rain":
            d = "".join(f"M{f(rng.uniform(-100, W))} {f(rng.uniform(-40, H))}l-14 46" for _ in range(220))
            self.add(f'<path d="{d}" fill="none" stroke="#dfe8f8" stroke-width="1.6" opacity=".32"/>')
            rings = "".join(f'<ellipse cx="{f(rng.uniform(0, W))}" cy="{f(rng.uniform(hz + 20, H))}" rx="{f(rng.uniform(10, 26))}" ry="4"/>' for _ in range(18))
            self.add(f'<g fill="none" stroke="#dfe8f8" stroke-width="1.4" opacity=".35">{rings}</g>')
        elif mood == "ash":
            flakes = "".join(f'<use href="#leaf" transform="translate({f(rng.uniform(0, W))} {f(rng.uniform(0, H))})rotate({rng.randint(0, 360)})scale({rng.uniform(.25, .6):.2f})"/>' for _ in range(70))
            self.add(f'<g fill="#c8ccd8" opacity=".5">{flakes}</g>')
        elif mood == "big moon":
            x, y = rng.uniform(W * .2, W * .8), rng.uniform(90, 170)
            self.add(f'<circle cx="{f(x)}" cy="{f(y)}" r="320" fill="url(#glow-pale)" opacity=".6"/>'
                     f'<use href="#moon" transform="translate({f(x)} {f(y)})scale(3.2)"/>')
        elif mood == "aurora":
            for k in range(3):
                y = rng.uniform(60, hz * .7)
                self.add(f'<path d="M-80 {f(y)}Q{f(W * .3)} {f(y - 90)} {f(W * .55)} {f(y - 10)}T{W + 80} {f(y - 40)}" fill="none" '
                         f'stroke="{("#8fe8e0", "#b8a4f0", "#d9fff6")[k]}" stroke-width="{rng.randint(26, 50)}" opacity=".22"/>')
        else:
            for k in range(4):
                y = hz - 60 + k * (H - hz + 60) / 4 + rng.uniform(-20, 20)
                self.add(f'<use href="#dark-wisp" transform="translate({f(rng.uniform(0, W))} {f(y)})scale({rng.uniform(4, 7):.2f} {rng.uniform(1.2, 2):.2f})" fill="#dfe4f0" opacity=".2"/>')

    def world_open(self):
        fr = self.frame
        turn = fr["turn"] * self.rng.choice([1, -1])
        z = fr["zoom"]
        cx, cy = self.veyla_x, fr["horizon"] + 120
        parts = []
        if z != 1:
            parts.append(f"translate({f(cx)} {f(cy)})scale({z})translate({f(-cx)} {f(-cy)})")
        if turn:
            parts.append(f"rotate({turn} {W / 2} {H / 2})")
        self.add(f'<g transform="{"".join(parts)}">' if parts else "<g>")

    def backdrop(self):
        rng, key, hz = self.rng, self.key, self.frame["horizon"]
        flip = rng.choice([True, False])
        t = f"translate({W} {hz})scale(-1 1)" if flip else f"translate(0 {hz})"
        dx = rng.uniform(-120, 120)
        # A paler copy further off gives the distance a second layer.
        self.add(f'<g transform="translate({f(-dx * 2)} {hz - 40})scale(1 .8)" opacity=".45"><use href="#{key}-far" '
                 f'transform="{"translate(1280 0)scale(-1 1)" if not flip else ""}"/></g>')
        self.add(f'<g transform="translate({f(dx)} 0)"><use href="#{self.need(key + "-far")}" transform="{t}"/></g>')
        if self.kit.has(key + "-mid"):
            s = rng.uniform(.85, 1.15)
            t2 = f"translate({f(W / 2 + rng.uniform(-200, 200))} {hz + 6})scale({f(s * rng.choice([1, -1]))} {f(s)})"
            self.add(f'<use href="#{key}-mid" transform="{t2}"/>')

    def landmark(self):
        rng, key, fr = self.rng, self.key, self.frame
        name = self.need(f"{key}-lm-{slug(self.row['landmark'])}")
        # A landmark that many memories share has more than one look.
        variants = [name] + [f"{name}-{n}" for n in range(2, 5) if self.kit.has(f"{name}-{n}")]
        name = rng.choice(variants)
        x = W - self.veyla_x + rng.uniform(-60, 60)
        if self.row["framing"] == "over the shoulder":
            x = W * 0.62 + rng.uniform(-40, 40)
        y = fr["horizon"] + 12 + rng.uniform(0, 24)
        s = fr["landmark"] * rng.uniform(0.92, 1.08) * (1.45 if self.dark else 1) * (0.85 if self.silhouette else 1)
        high = self.row["framing"] == "high angle"
        if high:
            y = fr["horizon"] + (H - fr["horizon"]) * 0.3
            s *= 1.25
        if name in self.kit.near:
            y = fr["horizon"] + (H - fr["horizon"]) * (0.42 if high else 0.3)
            s *= 1.5
        flip = -1 if (x < W / 2 and rng.random() < 0.5) else 1
        self.landmark_at = (x, y, s)
        if self.dark:
            # A cold halo sets the landmark off the dim hollow behind it.
            self.add(f'<ellipse cx="{f(x)}" cy="{f(y - 150 * s)}" rx="{f(300 * s)}" ry="{f(220 * s)}" fill="url(#glow-cool)" opacity=".35"/>')
        self.add(f'<use href="#{name}" transform="translate({f(x)} {f(y)})scale({f(s * flip)} {f(s)})"/>')

    def ground(self):
        rng, key, hz = self.rng, self.key, self.frame["horizon"]
        flip = rng.choice([True, False])
        t = f"translate({W} {hz})scale(-1 1)" if flip else f"translate(0 {hz})"
        self.add(f'<use href="#{self.need(key + "-ground")}" transform="{t}"/>')
        if self.planet in WATER_PLANETS:
            bx, depth = self.body_x, hz + (hz - self.body_y) * 0.6
            self.add(f'<ellipse cx="{f(bx)}" cy="{f(depth)}" rx="70" ry="{f(min(160, H - hz))}" fill="url(#glow-pale)" opacity=".55"/>')
            glints = "".join(f"M{f(bx + rng.uniform(-90, 90))} {f(hz + rng.uniform(8, H - hz))}h{f(rng.uniform(14, 50))}"
                             for _ in range(26))
            self.add(f'<path d="{glints}" fill="none" stroke="#fffaf0" stroke-width="2.4" opacity=".6"/>')
        # A band of the planet's small things along the horizon, far off and faded.
        far_details = [d for d in (f"{key}-d{n}" for n in range(1, 7)) if self.kit.has(d)]
        band = []
        for _ in range(16):
            x, s = rng.uniform(-40, W + 40), rng.uniform(.3, .6)
            band.append(f'<use href="#{rng.choice(far_details)}" transform="translate({f(x)} {f(hz + rng.uniform(2, 14))})scale({f(s)})"/>')
        self.add('<g opacity=".7">' + "".join(band) + "</g>")
        # Texture over the whole ground, so that no stretch of it is flat: short strokes of light
        # and shade, closer together towards the horizon.
        light, shade = [], []
        for _ in range(240 if self.row["framing"] == "high angle" else 150):
            y = hz + 6 + (H + 40 - hz) * rng.random() ** 1.3
            x = rng.uniform(-60, W + 60)
            depth = 0.3 + 1.4 * (y - hz) / max(1.0, H - hz)
            w = rng.uniform(8, 26) * depth
            stroke = f"M{f(x)} {f(y)}q{f(w / 2)} {f(-3 * depth)} {f(w)} 0"
            (light if rng.random() < 0.5 else shade).append(stroke)
        self.add(f'<path d="{"".join(light)}" fill="none" stroke="#fffaf0" stroke-width="2.2" opacity=".22"/>')
        self.add(f'<path d="{"".join(shade)}" fill="none" stroke="#2c2868" stroke-width="2.4" opacity=".14"/>')

    def ground_details(self):
        rng, key, hz = self.rng, self.key, self.frame["horizon"]
        details = [d for d in (f"{key}-d{n}" for n in range(1, 7)) if self.kit.has(d)]
        count = 80 if self.row["framing"] == "high angle" else 56
        items = []
        for _ in range(count):
            y = hz + 14 + (H + 60 - hz) * rng.random() ** 0.8
            x = rng.uniform(-40, W + 40)
            depth = (y - hz) / max(1.0, H - hz)
            s = 0.35 + 1.1 * depth
            items.append((y, f'<use href="#{rng.choice(details)}" transform="translate({f(x)} {f(y)})scale({f(s * rng.choice([1, -1]))} {f(s)})"/>'))
        for _, item in sorted(items):
            self.add(item)

    def figures(self):
        rng, fr, row = self.rng, self.frame, self.row
        pose = POSES.get(row["pose"])
        if not pose:
            raise ValueError(f"{self.id}: no pose '{row['pose']}'")
        s = fr["veyla"] * rng.uniform(0.95, 1.05)
        x = self.veyla_x
        y = fr["horizon"] + min(130.0, (H - fr["horizon"]) * 0.45) + rng.uniform(0, 30)
        if row["framing"] == "over the shoulder":
            x, y = (W * 0.16, H + 170)
        if row["framing"] == "high angle":
            y = fr["horizon"] + 220
        face = 1 if x < W / 2 else -1
        if row["pose"] == "swimming":
            self.add(f'<ellipse cx="{f(x)}" cy="{f(y - 10)}" rx="{f(130 * s)}" ry="{f(18 * s)}" fill="#d9fff6" opacity=".45"/>')
        self.add(f'<ellipse cx="{f(x)}" cy="{f(y + 2)}" rx="{f(70 * s)}" ry="{f(12 * s)}" fill="url(#shadow)"/>')
        if self.silhouette and (self.dark or self.time == "night"):
            # A dark shape is lost against the night or the mist of a memory let go: a pale break
            # in the fog, or the moonlit haze, behind her keeps her outline readable.
            for rx, ry in ((260, 200), (170, 150), (110, 120)):
                self.add(f'<ellipse cx="{f(x)}" cy="{f(y - 95 * s)}" rx="{f(rx * s)}" ry="{f(ry * s)}" fill="url(#glow-pale)"/>')
        self.veyla_at = (x, y, s, face)
        companion = []
        for file in COMPANIONS.get(row["companion"], []):
            cs = s * COMPANION_SCALE.get(file, 0.85) * rng.uniform(.9, 1.1)
            cx = x + face * (95 + 50 * len(companion)) * s + rng.uniform(-10, 10)
            cy = y + rng.uniform(-6, 10)
            if file in FLYERS:
                cy -= 150 * s
            elif row["framing"] == "over the shoulder":
                cx, cy, cs = W * 0.45 + rng.uniform(-40, 40), fr["horizon"] + 150, 0.8
            prefix = "c-" + Path(file).stem
            look = -face if rng.random() < 0.7 else face
            if file not in FLYERS:
                companion.append(f'<ellipse cx="{f(cx)}" cy="{f(cy + 2)}" rx="{f(40 * cs)}" ry="{f(7 * cs)}" fill="url(#shadow)"/>')
            companion.append(f'<use href="#{prefix}-figure" transform="translate({f(cx)} {f(cy)})scale({f(cs * look)} {f(cs)})"/>')
            if row["companion"] == "grass balls":
                for k in range(2):
                    gx = cx + face * (60 + 50 * k) * s
                    g = cs * rng.uniform(.6, .85)
                    companion.append(f'<use href="#{prefix}-figure" transform="translate({f(gx)} {f(cy + 8)})scale({f(g)})"/>')
        self.add(self.filtered("".join(companion)))
        self.add(self.filtered(f'<use href="#{pose}" transform="translate({f(x)} {f(y)})scale({f(s * face)} {f(s)})" filter="url(#vy-rim)"/>'))

    def props(self):
        rng, row = self.rng, self.row
        x, y, s, face = self.veyla_at
        if row["framing"] == "over the shoulder":
            x, y, s = W * 0.5, self.frame["horizon"] + 140, 0.9
        event = row["event"].lower()
        chosen = []
        for pattern, prop, place in PROPS:
            if re.search(pattern, event) and prop not in [c[0] for c in chosen]:
                chosen.append((prop, place))
            if len(chosen) == 2:
                break
        if not chosen:
            chosen = [("prop-spark", "many")]
        out = []
        for prop, place in chosen:
            self.need(prop)
            if place == "hand" and POSES[row["pose"]] in HAND and row["framing"] != "over the shoulder":
                hx, hy = HAND[POSES[row["pose"]]]
                out.append(f'<use href="#{prop}" transform="translate({f(x + face * hx * s)} {f(y + hy * s)})scale({f(s)})"/>')
            elif place in ("ground", "hand"):
                gx = x + face * rng.choice([-1, 1]) * rng.uniform(100, 150) * s
                out.append(f'<use href="#{prop}" transform="translate({f(gx)} {f(y + 6)})scale({f(s * 1.4)})"/>')
            elif place == "sky":
                sx = x + face * rng.uniform(60, 200) * s
                out.append(f'<use href="#{prop}" transform="translate({f(sx)} {f(y - 260 * s)})scale({f(s * 1.3)})"/>')
            else:
                for _ in range(rng.randint(5, 9)):
                    px = x + rng.uniform(-260, 260) * s
                    py = y - rng.uniform(20, 300) * s
                    ps = s * rng.uniform(.5, 1.1)
                    out.append(f'<use href="#{prop}" transform="translate({f(px)} {f(py)})rotate({rng.randint(-30, 30)})scale({f(ps)})"/>')
        self.add(self.filtered("".join(out)))

    def foreground(self):
        rng, key = self.rng, self.key
        if not self.kit.has(key + "-fg"):
            return
        flip = rng.choice([True, False])
        t = f"translate({W} {H})scale(-1 1)" if flip else f"translate(0 {H})"
        self.add(f'<use href="#{key}-fg" transform="{t}"/>')

    def particles(self):
        rng, key = self.rng, self.key
        mote = key + "-mote" if self.kit.has(key + "-mote") else "seed"
        for _ in range(rng.randint(10, 18)):
            x, y = rng.uniform(0, W), rng.uniform(20, H - 40)
            s = rng.uniform(.35, .9)
            self.add(f'<use href="#{mote}" transform="translate({f(x)} {f(y)})rotate({rng.randint(-40, 40)})scale({f(s)})" opacity="{rng.uniform(.5, .95):.2f}"/>')

    def grade(self):
        light = self.light
        self.add(f'<rect width="{W}" height="{H}" fill="{light["grade"]}" opacity="{light["grade_opacity"]}"/>')
        self.add(f'<rect width="{W}" height="{H}" fill="url(#light-{self.time})"/>')

    def build(self):
        row, fr = self.row, self.frame
        self.silhouette = row["framing"] == "silhouette"
        self.figure_filter = "silhouette" if self.silhouette else None
        self.veyla_x = W * self.rng.choice([0.33, 0.38, 0.62, 0.67])
        self.sky()
        self.world_open()
        self.backdrop()
        self.ground()
        if self.silhouette:
            # The landmark stands further back than the figures: its shade is lighter, so that
            # its colours and shapes still show against the light.
            self.add('<g filter="url(#silhouette-far)">')
        self.landmark()
        if self.silhouette:
            self.add("</g>")
        self.ground_details()
        self.figures()
        self.props()
        if self.silhouette:
            self.add('<g filter="url(#silhouette)">')
        self.foreground()
        if self.silhouette:
            self.add("</g>")
        self.add("</g>")
        if self.dark:
            self.weather()
        self.particles()
        self.grade()
        self.add(f'<rect width="{W}" height="{H}" fill="url(#vignette)"/>')
        scene = "\n".join(self.out)
        if self.dark:
            # A memory let go: cooler and dimmer throughout, one warm light left in it.
            rng = self.rng
            ax, ay = (self.veyla_at[0] + self.veyla_at[3] * 70 * self.veyla_at[2], self.veyla_at[1] - 40 * self.veyla_at[2])
            if row["framing"] == "over the shoulder":
                ax, ay = W * 0.5, fr["horizon"] + 100
            motifs = []
            for _ in range(rng.randint(3, 5)):
                motifs.append(f'<use href="#dark-wisp" transform="translate({f(rng.uniform(0, W))} {f(rng.uniform(H * .25, H * .9))})'
                              f'scale({rng.uniform(1.2, 2.6):.2f} {rng.uniform(.6, 1.2):.2f})" fill="#dfe4f0" opacity="{rng.uniform(.08, .18):.2f}"/>')
            # Memories let go drift away as grey seeds, and a few torn scraps of pictures.
            for _ in range(rng.randint(6, 10)):
                motifs.append(f'<use href="#dark-seed" transform="translate({f(rng.uniform(0, W))} {f(rng.uniform(20, H * .8))})'
                              f'rotate({rng.randint(-25, 25)})scale({rng.uniform(.8, 1.8):.2f})"/>')
            for _ in range(rng.randint(1, 3)):
                motifs.append(f'<use href="#dark-scrap" transform="translate({f(rng.uniform(0, W))} {f(rng.uniform(30, H - 30))})'
                              f'rotate({rng.randint(-50, 50)})scale({rng.uniform(1, 2):.2f})"/>')
            scene = (f'<g filter="url(#let-go-{self.key})">\n{scene}\n</g>\n'
                     f'<rect width="{W}" height="{H}" fill="{self.tint[0]}" opacity="{self.tint[1]}"/>\n'
                     f'<rect width="{W}" height="{H}" fill="url(#dark-fog)"/>\n' + "\n".join(motifs) + "\n"
                     + f'<circle cx="{f(ax)}" cy="{f(ay)}" r="70" fill="url(#glow-warm)" opacity=".8"/>\n'
                     f'<use href="#{rng.choice(["warm-seed", "warm-seed", "prop-lantern", "prop-spark"])}" transform="translate({f(ax)} {f(ay)})scale({rng.uniform(1, 1.4):.2f})"/>')
        defs = self.kit.common + self.kit.veyla + self.kit.planets[self.planet]
        for file in COMPANIONS.get(row["companion"], []):
            figure_defs, figure = self.kit.figures[file]
            defs += figure_defs + figure
        title = f"Aerivale: {self.id}, {row['event']} ({row['backdrop']}, {row['time of day']}, {row['landmark']}, {row['pose']}, {row['companion']}, {row['framing']})"
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}" '
                f'stroke-linecap="round" stroke-linejoin="round"{{scale}}>\n<title>{escape(title)}</title>\n'
                f"<defs>{defs}</defs>\n{scene}\n</svg>\n")


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def atlas_of(memory_id):
    n = int(memory_id.split("_")[1])
    for low, high, name in ATLASES:
        if low <= n <= high:
            return name
    raise ValueError(f"{memory_id}: no icon atlas holds this id")


def write_if_changed(path, text, written):
    path.parent.mkdir(parents=True, exist_ok=True)
    if path.exists() and path.read_text(encoding="utf-8") == text:
        return
    path.write_text(text, encoding="utf-8")
    written.append(path)


def inputs_key(content, script):
    digest = hashlib.sha256()
    files = [script, content / "tables" / "memory_pictures.csv", content / "art" / "veyla" / "parts.svg"]
    files += sorted((content / "art" / "memories" / "kit").glob("*.svg"))
    files += sorted((content / "art" / "memories" / "earth").glob("*.svg"))
    for files_of in COMPANIONS.values():
        files += [content / "art" / file for file in files_of]
    for file in files:
        digest.update(str(file.relative_to(content.parent) if file.is_relative_to(content.parent) else file).encode())
        digest.update(file.read_bytes())
    return digest.hexdigest()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", default="content", type=Path)
    parser.add_argument("--out", required=True, type=Path)
    parser.add_argument("--only", help="compose only these ids (comma-separated), for checking by eye")
    args = parser.parse_args()
    content = args.content.resolve()
    out = args.out.resolve()
    stamp = out / "memories" / "inputs.sha256"
    key = inputs_key(content, Path(__file__).resolve())
    # The stamp holds the inputs' key and how many pictures they made; a picture removed by hand
    # is made again.
    if not args.only and stamp.exists():
        made = len(list((out / "memories").rglob("*.svg")))
        if stamp.read_text() == f"{key} {made}":
            return 0
    kit = Kit(content)
    rows = list(csv.DictReader(open(content / "tables" / "memory_pictures.csv", encoding="utf-8")))
    only = set(args.only.split(",")) if args.only else None
    written, expected, faults = [], set(), []
    for row in rows:
        if row["planet"] not in PLANETS or (only and row["id"] not in only):
            continue
        try:
            svg = Photo(kit, row).build()
        except ValueError as e:
            faults.append(str(e))
            continue
        photo = out / "memories" / "photos" / f"{row['id']}.svg"
        icon = out / "memories" / "icons" / atlas_of(row["id"]) / f"{row['id']}_Sml.svg"
        write_if_changed(photo, svg.replace("{scale}", ""), written)
        write_if_changed(icon, svg.replace("{scale}", f' data-scale="{ICON_SCALE}"'), written)
        expected.update([photo, icon])
    # The Earth photos are drawn by hand; their icons are the same pictures at icon size.
    for earth in sorted((content / "art" / "memories" / "earth").glob("Memory_*.svg")):
        text = earth.read_text(encoding="utf-8")
        text = re.sub(r'\sdata-scale="[^"]*"', "", text, count=1)
        text = re.sub(r"<svg\b", f'<svg data-scale="{ICON_SCALE}"', text, count=1)
        icon = out / "memories" / "icons" / atlas_of(earth.stem) / f"{earth.stem}_Sml.svg"
        write_if_changed(icon, text, written)
        expected.add(icon)
    for fault in faults:
        print(f"error: {content / 'tables' / 'memory_pictures.csv'}: {fault}", file=sys.stderr)
    if faults:
        return 1
    if not only:
        # Pictures of memories that are gone must not linger in the packages.
        for old in list((out / "memories").rglob("*.svg")):
            if old not in expected:
                old.unlink()
        for _, _, name in ATLASES:
            (out / "memories" / "icons" / name).mkdir(parents=True, exist_ok=True)
        (out / "memories" / "photos").mkdir(parents=True, exist_ok=True)
        stamp.write_text(f"{key} {len(expected)}")
    print(f"compose_memories: {len(expected)} pictures, {len(written)} written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
