#!/usr/bin/python3
"""Reads the program's windows as a screen reader does, over AT-SPI.

Usage: screen_reader.py [--states] [TITLE]
Prints a line "role<TAB>name" for every object of the program's window with
that title (every window without one), in the order a reader walks them.
With --states each line goes on with "<TAB>states<TAB>x,y,width,height":
whether the object is visible and showing ("visible,showing", "visible",
or "-"), and its place within its window ("-" for none, as a hidden object
has).
"""
import sys

import pyatspi


def extents(accessible):
    return accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def states_and_place(accessible, origin):
    states = accessible.getState()
    told = [name for name, state in (("visible", pyatspi.STATE_VISIBLE), ("showing", pyatspi.STATE_SHOWING))
            if states.contains(state)]
    box = extents(accessible)
    place = f"{box.x - origin.x},{box.y - origin.y},{box.width},{box.height}" if box.width or box.height else "-"
    return f"\t{','.join(told) or '-'}\t{place}"


def walk(accessible, lines, origin):
    try:
        line = f"{accessible.getRoleName()}\t{accessible.name or ''}"
        if origin is not None:
            line += states_and_place(accessible, origin)
    except Exception:  # an object gone while walking
        return
    lines.append(line)
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            walk(child, lines, origin)


def main():
    args = sys.argv[1:]
    with_states = "--states" in args
    args = [arg for arg in args if arg != "--states"]
    title = args[0] if args else None
    desktop = pyatspi.Registry.getDesktop(0)
    lines = []
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is None or application.name != "sumbly":
            continue
        for window_index in range(application.childCount):
            window = application.getChildAtIndex(window_index)
            if window is not None and (title is None or window.name == title):
                walk(window, lines, extents(window) if with_states else None)
    print("\n".join(lines))


if __name__ == "__main__":
    main()
