#!/usr/bin/env python3
"""Contact sheets of the baked pictures, for checking them by eye.

Each set becomes PNG sheets in OUT named after it (photos-01.png, items-01.png, ...), every
picture labelled with its name:

  photos, icons      the memory photos and their icons (memoryphotos, memoryphotosml), 10 x 6
  items, souvenirs   the item and souvenir icons (resources), on the paper of an equipment slot
  planet-icons       the planets' small icons (resources, Sprites/Planet/*_Sml), on a night slot
  planets            the planet views (resources, Sprites/Planet/Planet_NN), on the night sky
  portraits          the friends' portraits (characters, friends/F*_01)
  reviewtutorial     the tutorial review window's button pictures (reviewtutorial)
  friends            the twelve friends as put together from their parts in art/friends (the
                     open eyes, no shadow), on a ground and beside a 2.2-unit Veyla for size
  veyla-clips        frame strips of every clip of veyla.skel.json, drawn by aerivale-pose-sheet
                     from the unpacked characters package

Sprites are cut from their atlas pages as the game cuts them, so a wrong rectangle shows.

    contact_sheets.py --packages build/release/packages --out /tmp/sheets [--set items --set planets]

Standard library only, plus rsvg-convert to turn each sheet into PNG (and the pose-sheet program
for veyla-clips).
"""

import argparse
import base64
import json
import math
import re
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
sys.path.insert(0, str(HERE))

COLUMNS, ROWS = 10, 6
CELL_W, CELL_H, LABEL, GAP = 256, 144, 22, 8

# The sets cut from packages: package, sprite addresses (a pattern on the whole address), cell
# size, columns, the ground drawn under each cell (None: the sheet's own), and how the picture
# fills its cell ("none" stretches, so that a wrong rectangle shows; "xMidYMid meet" keeps shape).
SPRITE_SETS = {
    "items": ("resources", r"Sprites/Items/.+", (132, 132), 10, "#fbe9d2", "xMidYMid meet"),
    "souvenirs": ("resources", r"Sprites/Souvenir/.+", (132, 132), 10, "#fbe9d2", "xMidYMid meet"),
    "planet-icons": ("resources", r"Sprites/Planet/.+_Sml", (132, 132), 10, "#4a5aa8", "xMidYMid meet"),
    "planets": ("resources", r"Sprites/Planet/Planet_\d+", (264, 264), 5, "#2c3470", "xMidYMid meet"),
    "portraits": ("characters", r"friends/F\d+_01", (200, 200), 6, None, "xMidYMid meet"),
    "reviewtutorial": ("reviewtutorial", r"Review_\d+", (400, 240), 4, None, "xMidYMid meet"),
}
ALL_SETS = ["photos", "icons", *SPRITE_SETS, "friends", "veyla-clips"]



def friends_of(content):
    """The friends in id order, by the key of their art, and which of them fly: the friend table
    of art/README.md (| F1 | `mossa` | who, "(flies" for a flyer | parts |)."""
    table = (content / "art" / "README.md").read_text(encoding="utf-8")
    rows = re.findall(r"^\| F(\d+) \| `([a-z-]+)` \| ([^|]*)\|", table, re.M)
    if not rows:
        raise SystemExit("art/README.md has no friend table")
    rows.sort(key=lambda row: int(row[0]))
    return [(f"F{n}", key, "flies" in who) for n, key, who in rows]


def data_uri(name, data):
    kind = "jpeg" if name.lower().endswith((".jpg", ".jpeg")) else "png"
    return f"data:image/{kind};base64,{base64.b64encode(data).decode()}"


def natural(text):
    return [int(t) if t.isdigit() else t for t in re.split(r"(\d+)", text)]


def sheet(cells, title, defs="", columns=COLUMNS, cell=(CELL_W, CELL_H), ground=None):
    """cells: (label, svg of the picture drawn in a cell-sized box at the origin)."""
    cw, ch = cell
    rows = math.ceil(len(cells) / columns)
    width = columns * (cw + GAP) + GAP
    height = rows * (ch + LABEL + GAP) + GAP + 30
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">',
           f"<defs>{defs}</defs>", f'<rect width="{width}" height="{height}" fill="#3a3870"/>',
           f'<text x="{GAP}" y="22" font-family="sans-serif" font-size="18" fill="#fffaf0">{title}</text>']
    for k, (label, picture) in enumerate(cells):
        x = GAP + (k % columns) * (cw + GAP)
        y = 30 + GAP + (k // columns) * (ch + LABEL + GAP)
        under = f'<rect width="{cw}" height="{ch}" rx="12" fill="{ground}"/>' if ground else ""
        out.append(f'<g transform="translate({x} {y})">{under}{picture}'
                   f'<text x="2" y="{ch + 17}" font-family="sans-serif" font-size="15" fill="#fbe9d2">{label}</text></g>')
    out.append("</svg>")
    return "\n".join(out)


def to_png(svg_text, png):
    svg = png.with_suffix(".svg")
    svg.write_text(svg_text, encoding="utf-8")
    subprocess.run(["rsvg-convert", str(svg), "-o", str(png)], check=True)
    svg.unlink()
    return png


def write_sheets(cells, prefix, out, defs_of=lambda part: "", columns=COLUMNS, rows=ROWS, cell=(CELL_W, CELL_H),
                 ground=None):
    files = []
    for start in range(0, len(cells), columns * rows):
        part = cells[start:start + columns * rows]
        name = f"{prefix}-{start // (columns * rows) + 1:02d}"
        text = sheet(part, f"{prefix}: {part[0][0]} to {part[-1][0]}", defs_of(part), columns, cell, ground)
        files.append(to_png(text, out / f"{name}.png"))
    return files


def memory_key(name):
    return int(re.search(r"Memory_(\d+)", name).group(1))


class Atlas:
    """The sprites of a package, each cut from its page as a nested picture."""

    def __init__(self, package):
        self.zip = zipfile.ZipFile(package)
        self.sprites = json.loads(self.zip.read("sprites.json"))
        self.pages = {}

    def cell(self, address, size, fit):
        sprite = self.sprites[address]
        texture = sprite["texture"]
        if texture not in self.pages:
            self.pages[texture] = (f"page-{len(self.pages)}", data_uri(texture, self.zip.read(texture)))
        x, y, w, h = sprite["rect"]
        return (f'<svg width="{size[0]}" height="{size[1]}" viewBox="{x} {y} {w} {h}" preserveAspectRatio="{fit}">'
                f'<use href="#{self.pages[texture][0]}"/></svg>')

    def defs_of(self, part):
        used = {re.search(r'href="#(page-\d+)"', picture).group(1) for _, picture in part}
        return "".join(f'<image id="{page}" href="{uri}"/>' for page, uri in self.pages.values() if page in used)


def memory_sheets(packages, out):
    with zipfile.ZipFile(packages / "memoryphotos.zip") as photos:
        names = sorted((n for n in photos.namelist() if re.search(r"Memory_\d+\.(jpg|png)$", n)), key=memory_key)
        cells = [(Path(n).stem, f'<image width="{CELL_W}" height="{CELL_H}" preserveAspectRatio="none" '
                               f'href="{data_uri(n, photos.read(n))}"/>') for n in names]
    return write_sheets(cells, "photos", out)


def memory_icon_sheets(packages, out):
    atlas = Atlas(packages / "memoryphotosml.zip")
    cells = [(Path(a).name, atlas.cell(a, (CELL_W, CELL_H), "none")) for a in sorted(atlas.sprites, key=memory_key)]
    return write_sheets(cells, "icons", out, atlas.defs_of)


def sprite_sheets(name, packages, out):
    package, pattern, size, columns, ground, fit = SPRITE_SETS[name]
    atlas = Atlas(packages / f"{package}.zip")
    addresses = sorted((a for a in atlas.sprites if re.fullmatch(pattern, a)), key=natural)
    if not addresses:
        raise SystemExit(f"{package}.zip holds no sprite like {pattern}")
    cells = [(a.rsplit("/", 1)[-1], atlas.cell(a, size, fit)) for a in addresses]
    rows = max(1, min(8, 1700 // (size[1] + LABEL + GAP)))
    return write_sheets(cells, name, out, atlas.defs_of, columns, rows, size, ground)


def friend_sheets(content, out):
    from compose_memories import figure_of, namespaced, read_defs

    veyla = namespaced(read_defs(content / "art" / "veyla" / "parts.svg"), "vy", lambda n: n.startswith("v-"))
    veyla += read_defs(content / "art" / "memories" / "kit" / "veyla.svg")
    # The friends' skeletons draw their parts as they are and Veyla's at 0.5867 (art/README.md,
    # skeletons/README.md), so these are the sizes the island shows them at.
    scale, veyla_scale, ground_y = 1.0, 0.5867, 206
    defs, cells = [veyla], []
    for friend, key, flies in friends_of(content):
        friend_defs, figure = figure_of(content / "art" / "friends" / f"{key}.svg", f"s-{key}")
        defs.append(friend_defs)
        standing = ground_y - (60 if flies else 0)
        picture = (f'<svg width="240" height="240"><rect width="240" height="240" rx="12" fill="#b0e0ec"/>'
                   f'<path d="M0 {ground_y}H240V228Q240 240 228 240H12Q0 240 0 228Z" fill="#8cc774"/>'
                   f'<g opacity=".45"><use href="#pose-standing" transform="translate(68 {ground_y})scale({veyla_scale})"/></g>'
                   f'<g transform="translate(150 {standing})scale({scale})">{figure}</g></svg>')
        cells.append((f"{friend} {key}", picture))
    return write_sheets(cells, "friends", out, lambda part: "".join(defs), 6, 2, (240, 240))


def veyla_clip_sheets(packages, out, pose_sheet):
    if not pose_sheet.exists():
        raise SystemExit(f"{pose_sheet} does not exist: build the project first, or name it with --pose-sheet")
    with tempfile.TemporaryDirectory() as unpacked:
        with zipfile.ZipFile(packages / "characters.zip") as characters:
            characters.extractall(unpacked)
        skeleton = json.loads((Path(unpacked) / "veyla.skel.json").read_text(encoding="utf-8"))
        png = out / "veyla-clips-01.png"
        # The program names each row's clip as it draws it.
        rows = subprocess.run([str(pose_sheet), str(Path(unpacked) / "veyla.skel.json"), unpacked, str(png),
                               "--frames", "8", "--size", "240,260", "--origin", "150,220"],
                              check=True, capture_output=True, text=True).stdout
    print("veyla-clips-01.png, " + "; ".join(rows.split("\n")).strip("; "), file=sys.stderr)
    return [png]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--packages", required=True, type=Path)
    parser.add_argument("--out", required=True, type=Path)
    parser.add_argument("--set", action="append", choices=ALL_SETS, dest="sets",
                        help="a set to draw (again for more); default: photos and icons")
    parser.add_argument("--content", type=Path, default=ROOT / "content", help="the content folder (friends)")
    parser.add_argument("--pose-sheet", type=Path, default=ROOT / "build" / "release" / "bin" / "aerivale-pose-sheet")
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)

    made = []
    for name in args.sets or ["photos", "icons"]:
        if name == "photos":
            made += memory_sheets(args.packages, args.out)
        elif name == "icons":
            made += memory_icon_sheets(args.packages, args.out)
        elif name == "friends":
            made += friend_sheets(args.content, args.out)
        elif name == "veyla-clips":
            made += veyla_clip_sheets(args.packages, args.out, args.pose_sheet)
        else:
            made += sprite_sheets(name, args.packages, args.out)
    for file in made:
        print(file)
    return 0


if __name__ == "__main__":
    sys.exit(main())
