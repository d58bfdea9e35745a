#!/usr/bin/python3
"""Makes the page's own files in the site folder, beside the linked lexitorn.js and .wasm:

  index.html        the page (the template with its font rules and preloads filled in)
  icon-192.png, icon-512.png, icon-maskable-512.png
                    the app icons, drawn by lexitorn-icon (the game's sprite rasteriser)
  manifest.webmanifest
                    what a phone needs to install the page as an app
  sw.js             the service worker, with this build's version and the files it keeps
  NAME.br           Brotli copies of the page, script, wasm, worker and manifest, which the
                    server sends to browsers that take them (the build adds gzip copies)

and its web fonts from the DejaVu TrueType files, as WOFF2 (fontTools):

  NAME-core.woff2   the characters of the game's own texts (Latin, the arrows, stars and
                    marks it draws): small, preloaded, needed before the first frame
  NAME-rest.woff2   every other character of the font, for players' names; the page loads
                    it only when a text needs one of them

Each face's @font-face rule declares the characters it holds (unicode-range), so the
browser fetches the rest only for a text that needs it.

  make-site.py SOURCE_DIR FONT_DIR SITE_DIR PYFTSUBSET ICON_TOOL
"""
import brotli
import hashlib
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

# The characters of the game's own texts.
CORE = [(0x20, 0x7E), (0xA0, 0xFF), (0x2013, 0x2014), (0x2018, 0x201D), (0x2022, 0x2022),
        (0x2026, 0x2026), (0x20AC, 0x20AC), (0x2190, 0x2190), (0x2605, 0x2605),
        (0x2699, 0x2699), (0x2713, 0x2714), (0x2716, 0x2716), (0xFFFD, 0xFFFD)]
FACES = [("DejaVuSans", 400), ("DejaVuSans-Bold", 700)]


def rest_ranges():
    """Every code point not in CORE, as ranges."""
    out, start = [], 0
    for lo, hi in sorted(CORE):
        if lo > start:
            out.append((start, lo - 1))
        start = hi + 1
    out.append((start, 0x10FFFF))
    return out


def css_ranges(ranges):
    return ", ".join("U+%X" % lo if lo == hi else "U+%X-%X" % (lo, hi) for lo, hi in ranges)


def tool_ranges(ranges):
    return ",".join("%X-%X" % (lo, hi) for lo, hi in ranges)


def up_to_date(out, sources):
    return os.path.exists(out) and all(os.path.getmtime(out) >= os.path.getmtime(s)
                                       for s in sources)


def make_fonts(font_dir, site, pyftsubset):
    """The WOFF2 files; their @font-face rules, preload links and the core files."""
    rules, preloads, core = [], [], []
    for name, weight in FACES:
        source = os.path.join(font_dir, name + ".ttf")
        for part, ranges in (("core", CORE), ("rest", rest_ranges())):
            file = "%s-%s.woff2" % (name, part)
            out = os.path.join(site, file)
            if not up_to_date(out, [source, __file__]):
                subprocess.run([pyftsubset, source, "--unicodes=" + tool_ranges(ranges),
                                "--flavor=woff2", "--layout-features=*",
                                "--output-file=" + out], check=True, stderr=subprocess.DEVNULL)
            rules.append('@font-face { font-family: "DejaVu Sans"; font-weight: %d; '
                         'font-display: block; src: url("%s") format("woff2"); '
                         'unicode-range: %s; }' % (weight, file, css_ranges(ranges)))
            if part == "core":
                core.append(file)
                preloads.append('<link rel="preload" href="%s" as="font" type="font/woff2" '
                                'crossorigin>' % file)
    return rules, preloads, core


def png(width, height, argb):
    """A PNG file of 0xAARRGGBB words (little-endian), rows top to bottom."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for (p,) in struct.iter_unpack("<I", argb[y * width * 4:(y + 1) * width * 4]):
            rows += bytes(((p >> 16) & 255, (p >> 8) & 255, p & 255, p >> 24))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


ICONS = [("icon-192.png", 192, False), ("icon-512.png", 512, False),
         ("icon-maskable-512.png", 512, True)]


def make_icons(site, icon_tool):
    for name, size, maskable in ICONS:
        out = os.path.join(site, name)
        if up_to_date(out, [icon_tool, __file__]):
            continue
        with tempfile.TemporaryDirectory() as temp:
            raw = os.path.join(temp, "icon.argb")
            subprocess.run(["node", icon_tool, raw, str(size)] + (["maskable"] if maskable else []),
                           check=True)
            with open(raw, "rb") as f:
                pixels = f.read()
        with open(out, "wb") as f:
            f.write(png(size, size, pixels))


def manifest():
    # Colours of the look guide: the background's top for the bars around the app.
    return {
        "name": "Lexitorn",
        "short_name": "Lexitorn",
        "description": "A word game: build words from six letters against the clock, or "
                       "trace them on a hexagonal board against other players.",
        "lang": "en",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "orientation": "portrait",
        "background_color": "#2B1646",
        "theme_color": "#2B1646",
        "icons": [{"src": name, "sizes": "%dx%d" % (size, size), "type": "image/png",
                   "purpose": "maskable" if maskable else "any"}
                  for name, size, maskable in ICONS],
    }


def fill(text, marker, value):
    if marker not in text:
        raise SystemExit("make-site: the page has no " + marker)
    return text.replace(marker, value)


def main():
    source_dir, font_dir, site, pyftsubset, icon_tool = sys.argv[1:6]
    os.makedirs(site, exist_ok=True)
    rules, preloads, core_fonts = make_fonts(font_dir, site, pyftsubset)
    make_icons(site, icon_tool)
    with open(os.path.join(site, "manifest.webmanifest"), "w", encoding="utf-8") as f:
        json.dump(manifest(), f, indent=1)
        f.write("\n")
    with open(os.path.join(source_dir, "index.html"), encoding="utf-8") as f:
        page = f.read()
    page = fill(page, "<!-- font preloads -->", "\n".join(preloads))
    page = fill(page, "/* font faces */", "\n  ".join(rules))
    with open(os.path.join(site, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)

    # What the worker keeps, and the version: a digest of all of it, so any change of the
    # build is a new version.
    kept = (["index.html", "lexitorn.js", "lexitorn.wasm", "manifest.webmanifest"] +
            [name for name, _, _ in ICONS] + core_fonts)
    digest = hashlib.sha256()
    for name in kept:
        with open(os.path.join(site, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    with open(os.path.join(source_dir, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = fill(worker, "/* version */", digest.hexdigest()[:16])
    worker = fill(worker, "/* files */", json.dumps(kept))
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)

    for name in ["index.html", "lexitorn.js", "lexitorn.wasm", "sw.js", "manifest.webmanifest"]:
        source = os.path.join(site, name)
        if up_to_date(source + ".br", [source]):
            continue
        with open(source, "rb") as f:
            packed = brotli.compress(f.read(), quality=11)
        with open(source + ".br", "wb") as f:
            f.write(packed)


if __name__ == "__main__":
    main()
