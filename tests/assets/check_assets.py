#!/usr/bin/env python3
"""Checks the run-time files against what the program asks of them, so that no
user ever sees "#Error" for a text or a disabled 1 x 1 button for a missing
skin key.

  check_assets.py --source SOURCE_TREE --bin RUNTIME_FOLDER

1. Every key the code names exists: string literals of the program's sources
   that look like keys are looked up in the language files (both) or in the
   skin file of the window the source belongs to; the calls LoadText,
   LoadLightText and the skin routines decide which file a key must be in.
2. Both language files hold the same keys, start with the UTF-16LE byte-order
   mark, keep "%d"/"%s" in step, and cover the keys every window shows.
3. Every picture a skin file or the code names exists and decodes; whole-window
   pictures have the window's size; skin rectangles parse as four integers
   with a positive size and lie inside the window.
Prints every problem and exits 1 when there is one.
"""

import argparse
import pathlib
import re
import sys

from PIL import Image

import assets_reference as ref

SOURCE_DIRS = ["model", "device", "shell", "skinui", "mainwnd", "assign", "macro", "profile"]
# The window whose skin file holds the keys named by the code of a folder.
SKIN_OF_FOLDER = {"mainwnd": "Main.ini", "assign": "Composite.ini", "macro": "Composite.ini",
                  "profile": "Profile.ini"}
SKIN_SECTIONS = {"SCREEN", "BUTTONINFO", "BUTTONINFO2"}
SKIN_CALLS = ("ReadSkinRect", "PlaceSkinnedButton", "PlaceSkinnedControl", "MoveSkinnedControl",
              "PlaceArrowIndicator")

LITERAL = re.compile(r'(?:\bu8|\bu|\bL)?"((?:[^"\\\n]|\\.)*)"')
KEY_LIKE = re.compile(r"^[A-Z][A-Za-z0-9_%]*_[A-Za-z0-9_%]*$")
CALL = re.compile(r"\b(LoadText|LoadLightText|LoadModeText|%s)\s*\(" % "|".join(SKIN_CALLS))
FORMAT_SPEC = re.compile(r"%[-+ #0]*\d*(?:\.\d+)?[diouxXsScCfgeEp%]")


# ------------------------------------------------------------ ini reading
def decode_profile_text(data):
    """Text of a private-profile file as the platform's reader sees it."""
    if data.startswith(b"\xff\xfe"):
        return data[2:].decode("utf-16-le")
    if data.startswith(b"\xef\xbb\xbf"):
        return data[3:].decode("utf-8")
    return data.decode("cp1252")


def parse_profile(text):
    """{section: {key: value}} with upper-case names (lookups ignore case);
    values trimmed and freed of one pair of enclosing quotes, as the reader does."""
    sections, current = {}, None
    for raw in text.splitlines():
        line = raw.strip()
        if not line or line.startswith(";"):
            continue
        if line.startswith("[") and "]" in line:
            current = sections.setdefault(line[1:line.index("]")].strip().upper(), {})
            continue
        if current is None or "=" not in line:
            continue
        key, value = line.split("=", 1)
        value = value.strip()
        if len(value) >= 2 and value[0] in "\"'" and value[-1] == value[0]:
            value = value[1:-1]
        current.setdefault(key.strip().upper(), value)
    return sections


def read_profile(path):
    return parse_profile(decode_profile_text(path.read_bytes()))


# -------------------------------------------------------- source scanning
def _call_arguments(text, open_paren):
    """The text between a call's parentheses (string literals respected)."""
    depth, i = 1, open_paren
    while i < len(text) and depth:
        ch = text[i]
        if ch == '"':
            i += 1
            while i < len(text) and text[i] != '"':
                i += 2 if text[i] == "\\" else 1
        elif ch == "(":
            depth += 1
        elif ch == ")":
            depth -= 1
        i += 1
    return text[open_paren:i - 1]


def scan_source(text):
    """(literal keys, {call name: literals inside that call}) of one source."""
    body = re.sub(r"//[^\n]*|/\*.*?\*/", "", text, flags=re.S)
    keys = {m.group(1) for m in LITERAL.finditer(body) if KEY_LIKE.match(m.group(1))}
    calls = {}
    for m in CALL.finditer(body):
        args = _call_arguments(body, m.end())
        calls.setdefault(m.group(1), set()).update(x.group(1) for x in LITERAL.finditer(args))
    return keys, calls


def expand(literal):
    """Keys a format literal stands for; None when the format is not known."""
    if "%" not in literal:
        return [literal]
    return ref.FORMAT_EXPANSIONS.get(literal)


# --------------------------------------------------------------- checking
class Checker:
    def __init__(self, source, runtime):
        self.source, self.runtime = source, runtime
        self.problems = []
        self.lang = {}
        self.skins = {}
        self.skin_size = {}

    def fail(self, message):
        self.problems.append(message)

    # language files
    def check_languages(self):
        for name in ref.LANGUAGE_FILES:
            path = self.runtime / name
            if not path.is_file():
                self.fail("%s is missing" % name)
                continue
            data = path.read_bytes()
            if not data.startswith(b"\xff\xfe"):
                self.fail("%s does not start with the UTF-16LE byte-order mark" % name)
            self.lang[name] = parse_profile(decode_profile_text(data))
        if len(self.lang) != len(ref.LANGUAGE_FILES):
            return
        first, *others = ref.LANGUAGE_FILES
        for section in ("TEXT", "LIGHT", "MODE"):
            base = self.lang[first].get(section, {})
            for other in others:
                theirs = self.lang[other].get(section, {})
                for key in sorted(set(base) ^ set(theirs)):
                    where = first if key in base else other
                    self.fail("[%s] %s is only in %s" % (section, key, where))
                for key in sorted(set(base) & set(theirs)):
                    if sorted(FORMAT_SPEC.findall(base[key])) != sorted(FORMAT_SPEC.findall(theirs[key])):
                        self.fail("[%s] %s: %s and %s format differently" % (section, key, first, other))
        for name, sections in self.lang.items():
            for section, entries in sections.items():
                for key, value in entries.items():
                    if not value:
                        self.fail("%s [%s] %s is empty" % (name, section, key))
                    if len(value) > ref.MAX_TEXT:
                        self.fail("%s [%s] %s is longer than %d characters" % (name, section, key, ref.MAX_TEXT))
            for key, spec in ref.FORMAT_TEXTS.items():
                if FORMAT_SPEC.findall(sections.get("TEXT", {}).get(key, "")) != [spec]:
                    self.fail("%s [TEXT] %s must use %s exactly once" % (name, key, spec))
        for section, keys in ref.LANGUAGE_KEYS.items():
            for key in keys:
                self.require_text(section, key, "required")

    def require_text(self, section, key, why):
        for name, sections in self.lang.items():
            if key.upper() not in sections.get(section, {}):
                self.fail("%s [%s] lacks %s (%s)" % (name, section, key, why))

    def has_text(self, key):
        return all(key.upper() in s.get("TEXT", {}) for s in self.lang.values()) and bool(self.lang)

    # skin files and pictures
    def check_skins(self):
        skins = self.runtime / "Skins"
        for name, required in ref.SKIN_KEYS.items():
            path = skins / name
            if not path.is_file():
                self.fail("Skins/%s is missing" % name)
                continue
            sections = read_profile(path)
            self.skins[name] = sections
            screen = sections.get("SCREEN", {})
            main = self.picture(skins / screen.get("MAIN", ""), "%s SCREEN/Main" % name)
            mask = self.picture(skins / screen.get("MASK", screen.get("MAIN", "")), "%s SCREEN/Mask" % name)
            if main is None:
                continue
            self.skin_size[name] = main.size
            if mask is not None:
                self.check_mask(name, main, mask)
            for key in required:
                if key.upper() not in sections.get("BUTTONINFO", {}):
                    self.fail("Skins/%s [BUTTONINFO] lacks %s" % (name, key))
            for key, value in sections.get("BUTTONINFO", {}).items():
                self.check_rect(name, key, value, main.size)
            for picture in ref.WINDOW_PICTURES.get(name, []):
                image = self.picture(skins / picture, "%s picture" % name)
                if image is not None and image.size != main.size:
                    self.fail("Skins/%s is %dx%d, its window %dx%d" % ((picture,) + image.size + main.size))
        self.check_arrows(skins)
        for picture in ref.PANEL_PICTURES:
            self.picture(skins / picture, "lighting panel")
        for key, picture in ref.PANEL_PICTURE_CONTROLS.items():
            self.check_fits(skins / picture, key)

    def picture(self, path, why):
        if not path.is_file():
            self.fail("%s: %s is missing" % (why, path.name or "(no name)"))
            return None
        try:
            with Image.open(path) as image:
                image.load()
                return image.convert("RGB")
        except OSError as error:
            self.fail("%s: %s does not decode (%s)" % (why, path.name, error))
            return None

    def check_mask(self, name, main, mask):
        if mask.size != main.size:
            self.fail("Skins/%s: mask is %dx%d, background %dx%d" % ((name,) + mask.size + main.size))
            return
        w, h = mask.size
        if mask.getpixel((w // 2, h // 2)) == (255, 255, 255):
            self.fail("Skins/%s: the mask cuts away the middle of the window" % name)

    def check_rect(self, name, key, value, size):
        m = re.match(r"^\s*(-?\d+)\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*,\s*(-?\d+)", value)
        if not m:
            self.fail("Skins/%s %s=%s is not x,y,w,h" % (name, key, value))
            return
        x, y, w, h = map(int, m.groups())
        if w <= 0 or h <= 0:
            self.fail("Skins/%s %s has no size" % (name, key))
        # (1, 1) is the program's "not placed" position: the button would be disabled.
        if (x, y) == (1, 1) or x < 1 or y < 1 or x + w > size[0] or y + h > size[1]:
            self.fail("Skins/%s %s=%s lies outside the %dx%d window" % ((name, key, value) + size))

    def check_arrows(self, skins):
        sections = self.skins.get("Main.ini")
        sheet = self.picture(skins / "Arrow.jpg", "arrow indicators")
        if not sections or sheet is None:
            return
        origins = sections.get("BUTTONINFO2", {})
        for side in ("LEFT", "RIGHT"):
            place = sections.get("BUTTONINFO", {}).get(side + "_ARROW", "0,0,0,0")
            w, h = (int(v) for v in place.split(",")[2:4])
            for direction in ("UP", "DOWN"):
                key = "%s_ARROW_%s1" % (direction, side)
                if key not in origins:
                    self.fail("Skins/Main.ini [BUTTONINFO2] lacks %s" % key)
                    continue
                x, y = (int(v) for v in origins[key].split(",")[:2])
                if x < 1 or y < 1 or x - 1 + w > sheet.width or y - 1 + h > sheet.height:
                    self.fail("Skins/Main.ini %s: the %dx%d arrow does not fit Arrow.jpg" % (key, w, h))

    def check_fits(self, path, key):
        """A panel bitmap must fill the control it is shown in."""
        main = self.skins.get("Main.ini", {}).get("BUTTONINFO", {})
        if key.upper() not in main or not path.is_file():
            return
        w, h = (int(v) for v in main[key.upper()].split(",")[2:4])
        with Image.open(path) as image:
            if image.size != (w, h):
                self.fail("Skins/%s is %dx%d, control %s %dx%d" % ((path.name,) + image.size + (key, w, h)))

    # keys named by the code
    def check_code(self):
        for folder in SOURCE_DIRS:
            root = self.source / folder
            for path in sorted(list(root.rglob("*.cpp")) + list(root.rglob("*.h"))):
                keys, calls = scan_source(path.read_text(encoding="utf-8", errors="replace"))
                self.check_file_keys(path.relative_to(self.source), folder, keys, calls)

    def check_file_keys(self, where, folder, keys, calls):
        skin_name = SKIN_OF_FOLDER.get(folder)
        skin_literals = set().union(*(calls.get(c, set()) for c in SKIN_CALLS)) - SKIN_SECTIONS
        for literal in calls.get("LoadLightText", set()):
            self.require_text("LIGHT", literal, "asked by %s" % where)
        for literal in calls.get("LoadText", set()):
            for key in self.expanded(literal, where):
                self.require_text("TEXT", key, "asked by %s" % where)
        for literal in sorted(keys | skin_literals):
            if literal.endswith("_") or literal in ref.NOT_KEYS \
                    or any(literal.startswith(p) for p in ref.NOT_KEY_PREFIXES):
                continue
            if literal in calls.get("LoadText", set()):
                continue
            for key in self.expanded(literal, where):
                in_skin = self.skin_has(skin_name, key)
                if literal in skin_literals and not in_skin:
                    self.fail("%s places %s, which %s lacks" % (where, key, skin_name or "every skin file"))
                elif not in_skin and not self.has_text(key):
                    self.fail("%s names %s, which is in neither the language files nor %s"
                              % (where, key, skin_name or "a skin file"))

    def expanded(self, literal, where):
        keys = expand(literal)
        if keys is None:
            self.fail("%s uses the key format %s, which this check cannot expand" % (where, literal))
            return []
        return keys

    def skin_has(self, skin_name, key):
        names = [skin_name] if skin_name else list(self.skins)
        return any(key.upper() in section
                   for n in names for section in self.skins.get(n, {}).values())

    def check_help(self):
        # One manual per language: English in Help, Portuguese beside it.
        for folder in ("Help", "Help0416"):
            page = self.runtime / folder / "index.html"
            if not page.is_file():
                self.fail("%s/index.html is missing" % folder)
                continue
            text = page.read_text(encoding="utf-8")
            for ref_match in re.finditer(r'(?:src|href)="([^"#:]+)"', text):
                if not (page.parent / ref_match.group(1)).is_file():
                    self.fail("%s/index.html refers to %s, which is missing" % (folder, ref_match.group(1)))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--source", type=pathlib.Path, required=True)
    parser.add_argument("--bin", type=pathlib.Path, required=True)
    args = parser.parse_args()
    checker = Checker(args.source, args.bin)
    checker.check_languages()
    checker.check_skins()
    checker.check_code()
    checker.check_help()
    for problem in checker.problems:
        print(problem)
    print("%d problem(s)" % len(checker.problems))
    return 1 if checker.problems else 0


if __name__ == "__main__":
    sys.exit(main())
