#!/usr/bin/env python3
"""Writes a language file as the program reads it: UTF-16LE with a byte-order
mark and CR LF line ends (the private-profile reader takes that as Unicode on
every Windows; UTF-8 would be read as the ANSI code page).

  langconv.py SOURCE.ini TARGET.ini
"""

import sys


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8-sig") as f:
        text = f.read()
    lines = text.splitlines()
    with open(sys.argv[2], "wb") as f:
        f.write(b"\xff\xfe" + "\r\n".join(lines + [""]).encode("utf-16-le"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
