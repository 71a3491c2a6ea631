#!/usr/bin/python3
"""Reads the program's windows as a screen reader does, over AT-SPI.

Usage: screen_reader.py [TITLE]
Prints a line "role<TAB>name" for every object of the program's window with
that title (every window without one), in the order a reader walks them.
"""
import sys

import pyatspi


def walk(accessible, lines):
    try:
        role = accessible.getRoleName()
        name = accessible.name or ""
    except Exception:  # an object gone while walking
        return
    lines.append(f"{role}\t{name}")
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            walk(child, lines)


def main():
    title = sys.argv[1] if len(sys.argv) > 1 else None
    desktop = pyatspi.Registry.getDesktop(0)
    lines = []
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is None or application.name != "sumbly":
            continue
        for window_index in range(application.childCount):
            window = application.getChildAtIndex(window_index)
            if window is not None and (title is None or window.name == title):
                walk(window, lines)
    print("\n".join(lines))


if __name__ == "__main__":
    main()
