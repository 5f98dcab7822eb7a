#!/usr/bin/env python3
"""Contact sheets of the baked memory photos and icons, for checking them by eye.

Reads memoryphotos.zip and memoryphotosml.zip from the package folder and writes PNG sheets of
10 x 6 pictures, each labelled with its memory id, into OUT: photos-01.png ... and icons-01.png ...
The icons are cut from their atlas pages as the game cuts them, so a wrong rectangle shows.

    contact_sheets.py --packages build/release/packages --out /tmp/sheets

Standard library only, plus rsvg-convert to turn each sheet into PNG.
"""

import argparse
import base64
import json
import re
import subprocess
import sys
import zipfile
from pathlib import Path

COLUMNS, ROWS = 10, 6
CELL_W, CELL_H, LABEL, GAP = 256, 144, 22, 8


def data_uri(name, data):
    kind = "jpeg" if name.lower().endswith((".jpg", ".jpeg")) else "png"
    return f"data:image/{kind};base64,{base64.b64encode(data).decode()}"


def sheet(cells, title, defs=""):
    """cells: (label, svg of the picture drawn in a CELL_W x CELL_H box at the origin)."""
    width = COLUMNS * (CELL_W + GAP) + GAP
    height = ROWS * (CELL_H + LABEL + GAP) + GAP + 30
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">',
           f"<defs>{defs}</defs>", f'<rect width="{width}" height="{height}" fill="#3a3870"/>',
           f'<text x="{GAP}" y="22" font-family="sans-serif" font-size="18" fill="#fffaf0">{title}</text>']
    for k, (label, picture) in enumerate(cells):
        x = GAP + (k % COLUMNS) * (CELL_W + GAP)
        y = 30 + GAP + (k // COLUMNS) * (CELL_H + LABEL + GAP)
        out.append(f'<g transform="translate({x} {y})">{picture}'
                   f'<text x="2" y="{CELL_H + 17}" font-family="sans-serif" font-size="15" fill="#fbe9d2">{label}</text></g>')
    out.append("</svg>")
    return "\n".join(out)


def write_sheets(cells, prefix, out, defs_of=lambda part: ""):
    files = []
    for start in range(0, len(cells), COLUMNS * ROWS):
        part = cells[start:start + COLUMNS * ROWS]
        name = f"{prefix}-{start // (COLUMNS * ROWS) + 1:02d}"
        svg = out / f"{name}.svg"
        svg.write_text(sheet(part, f"{prefix}: {part[0][0]} to {part[-1][0]}", defs_of(part)), encoding="utf-8")
        png = out / f"{name}.png"
        subprocess.run(["rsvg-convert", str(svg), "-o", str(png)], check=True)
        svg.unlink()
        files.append(png)
    return files


def memory_key(name):
    return int(re.search(r"Memory_(\d+)", name).group(1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--packages", required=True, type=Path)
    parser.add_argument("--out", required=True, type=Path)
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)

    with zipfile.ZipFile(args.packages / "memoryphotos.zip") as photos:
        names = sorted((n for n in photos.namelist() if re.search(r"Memory_\d+\.(jpg|png)$", n)), key=memory_key)
        cells = [(Path(n).stem, f'<image width="{CELL_W}" height="{CELL_H}" preserveAspectRatio="none" '
                               f'href="{data_uri(n, photos.read(n))}"/>') for n in names]
    made = write_sheets(cells, "photos", args.out)

    with zipfile.ZipFile(args.packages / "memoryphotosml.zip") as icons:
        sprites = json.loads(icons.read("sprites.json"))
        pages = {}
        cells = []
        for address in sorted(sprites, key=memory_key):
            sprite = sprites[address]
            texture = sprite["texture"]
            if texture not in pages:
                pages[texture] = (f"page-{len(pages)}", data_uri(texture, icons.read(texture)))
            x, y, w, h = sprite["rect"]
            page = pages[texture][0]
            cells.append((Path(address).name, f'<svg width="{CELL_W}" height="{CELL_H}" viewBox="{x} {y} {w} {h}" '
                                             f'preserveAspectRatio="none"><use href="#{page}"/></svg>'))

        def defs_of(part):
            used = {re.search(r'href="#(page-\d+)"', picture).group(1) for _, picture in part}
            return "".join(f'<image id="{page}" href="{uri}"/>' for page, uri in pages.values() if page in used)

    made += write_sheets(cells, "icons", args.out, defs_of)
    for file in made:
        print(file)
    return 0


if __name__ == "__main__":
    sys.exit(main())
