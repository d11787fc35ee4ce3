#!/usr/bin/env python3
"""Writes every generated source under assets-src/: the pictures, the palette, the UI art, the
promotion icons, the menu tutorial frames and the sound recipes. Its output is committed, so the
build needs only the baker; rerun this after changing the generator:

    python3 tools/art/make.py            # from the repository root
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import catalogue  # noqa: E402
import sounds  # noqa: E402
import svgkit  # noqa: E402
import tutorial  # noqa: E402
import ui  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SRC = os.path.join(ROOT, "assets-src")


def slug(title):
    return "".join(ch if ch.isalnum() else "-" for ch in title.lower()).strip("-").replace("--", "-")


WRITTEN = set()


def write(path, text):
    """Writes only what changed, so that the build re-bakes only the sources that changed."""
    WRITTEN.add(os.path.abspath(path))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def remove_stale(folder, ext):
    """Removes generated files of a kind that this run did not write (a renamed picture)."""
    for name in os.listdir(folder):
        path = os.path.abspath(os.path.join(folder, name))
        if name.endswith(ext) and path not in WRITTEN:
            os.remove(path)


def main():
    pics = catalogue.pictures()
    folder = os.path.join(SRC, "pictures")
    lines = []
    for (n, title, level, p) in pics:
        write(os.path.join(folder, "%03d-%s.svg" % (n, slug(title))), p.svg())
        lines.append("%d\t%d\t%s" % (n, level, title))
    write(os.path.join(folder, "index.tsv"), "number\tlevel\ttitle\n" + "\n".join(lines) + "\n")

    palette = {
        "palette": [list(svgkit.PALETTE[k]) for k in svgkit.PALETTE],
        "names": list(svgkit.PALETTE.keys()),
        "buttons": [list(v) for v in svgkit.BUTTONS.values()],
        "droppers": [list(v) for v in svgkit.DROPPERS.values()],
        "mixes": {k: list(v) for k, v in svgkit.MIXES.items()},
    }
    write(os.path.join(SRC, "palette.json"), json.dumps(palette, indent=1) + "\n")

    for name, text in ui.all_ui().items():
        write(os.path.join(SRC, "ui", name + ".svg"), text)
    write(os.path.join(SRC, "ui", "slices.json"), json.dumps(ui.SLICES) + "\n")
    for k, text in enumerate(ui.promos()):
        write(os.path.join(SRC, "promos", "%d.svg" % k), text)

    frames = tutorial.frames()
    for i, text in enumerate(frames):
        write(os.path.join(SRC, "tutorial", "%03d.svg" % i), text)
    write(os.path.join(SRC, "tutorial", "frames.json"), json.dumps({"fps": tutorial.FPS}) + "\n")

    for name, recipe in sounds.recipes().items():
        write(os.path.join(SRC, "sounds", name + ".json"), json.dumps(recipe, separators=(",", ":")) + "\n")
    for sub in ("pictures", "ui", "promos", "tutorial"):
        remove_stale(os.path.join(SRC, sub), ".svg")
    print("wrote %d pictures, %d UI images, %d tutorial frames" % (len(pics), len(ui.all_ui()), len(frames)))


if __name__ == "__main__":
    main()
