#!/usr/bin/python3
"""Makes the page's own files in the site folder, beside the linked lexitorn.js and .wasm:

  index.html        the page (the template with its font rules and preloads filled in)

and its web fonts from the DejaVu TrueType files, as WOFF2 (fontTools):

  NAME-core.woff2   the characters of the game's own texts (Latin, the arrows, stars and
                    marks it draws): small, preloaded, needed before the first frame
  NAME-rest.woff2   every other character of the font, for players' names; the page loads
                    it only when a text needs one of them

Each face's @font-face rule declares the characters it holds (unicode-range), so the
browser fetches the rest only for a text that needs it.

  make-site.py SOURCE_DIR FONT_DIR SITE_DIR PYFTSUBSET
"""
import os
import subprocess
import sys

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
    """The WOFF2 files; their @font-face rules and preload links."""
    rules, preloads = [], []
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
                preloads.append('<link rel="preload" href="%s" as="font" type="font/woff2" '
                                'crossorigin>' % file)
    return rules, preloads


def fill(text, marker, value):
    if marker not in text:
        raise SystemExit("make-site: the page has no " + marker)
    return text.replace(marker, value)


def main():
    source_dir, font_dir, site, pyftsubset = sys.argv[1:5]
    os.makedirs(site, exist_ok=True)
    rules, preloads = make_fonts(font_dir, site, pyftsubset)
    with open(os.path.join(source_dir, "index.html"), encoding="utf-8") as f:
        page = f.read()
    page = fill(page, "<!-- font preloads -->", "\n".join(preloads))
    page = fill(page, "/* font faces */", "\n  ".join(rules))
    with open(os.path.join(site, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
