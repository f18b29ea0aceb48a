#!/usr/bin/env python3
"""Draws the program's artwork and writes its skin files.

  artgen.py --skins DIR --icons DIR     write everything
  artgen.py --list                      print the files it writes, one a line
                                        (relative to "skins/" and "icons/")
"""

import argparse
import pathlib
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import icons  # noqa: E402
import panel  # noqa: E402
import windows  # noqa: E402


def skin_files():
    return windows.main_files() + windows.composite_files() + windows.profile_files() + panel.files()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--skins", type=pathlib.Path)
    parser.add_argument("--icons", type=pathlib.Path)
    parser.add_argument("--list", action="store_true")
    args = parser.parse_args()
    if args.list:
        print("\n".join(["skins/" + n for n in skin_files()] + ["icons/" + n for n in icons.files()]))
        return 0
    if not args.skins or not args.icons:
        parser.error("--skins and --icons are required")
    args.skins.mkdir(parents=True, exist_ok=True)
    args.icons.mkdir(parents=True, exist_ok=True)
    windows.main_window(args.skins)
    windows.composite_dialog(args.skins)
    windows.profile_dialog(args.skins)
    panel.write(args.skins)
    icons.write(args.icons)
    missing = [n for n in skin_files() if not (args.skins / n).is_file()]
    missing += [n for n in icons.files() if not (args.icons / n).is_file()]
    if missing:
        print("artgen: not written: " + ", ".join(missing), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
