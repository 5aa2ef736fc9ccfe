#!/usr/bin/python3
"""Writes the game's asset manifests (assets/manifest/*.json) from what lies in assets/.

"default" holds the pictures, sounds, charts and the font, and is loaded before the game starts;
each music library holds one track and is loaded when its track is chosen. Ids are the paths the
game uses ("assets/images/bg.jpg"); paths are relative to the manifest's "rootPath" "..", the
folder that holds manifest/ and assets/ (the repository's assets/ folder here, the program's
folder once built).

Usage: python3 tools/make_manifests.py [repository root]
"""

import json
import os
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
KINDS = {".png": "IMAGE", ".jpg": "IMAGE", ".wav": "SOUND", ".ogg": "SOUND", ".txt": "TEXT", ".ttf": "FONT"}
MUSIC = {"music_ss": "vuzer_evori.ogg", "music_edm": "vuzer_evori_edm.ogg", "music_metal": "mabbet_mabbet_metal.ogg"}
GAME_FONT = "Permanent Marker"


def entry(folder, name, kind):
    path = "assets/%s/%s" % (folder, name)
    item = {"id": path, "path": path, "type": kind}
    if kind == "FONT":
        item["fontName"] = GAME_FONT
    return item


def write(name, entries):
    folder = os.path.join(ASSETS, "manifest")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".json"), "w", newline="\n") as f:
        json.dump({"rootPath": "..", "assets": entries}, f, indent=2)
        f.write("\n")


def main():
    default = []
    for folder in ("images", "sounds", "data", "fonts"):
        for name in sorted(os.listdir(os.path.join(ASSETS, folder))):
            kind = KINDS.get(os.path.splitext(name)[1])
            if kind:
                default.append(entry(folder, name, kind))
    write("default", default)
    for library, track in MUSIC.items():
        write(library, [entry("music", track, "MUSIC")])


if __name__ == "__main__":
    main()
