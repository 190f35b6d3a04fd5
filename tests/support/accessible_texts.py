#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# accessible_texts.py [--places] APPLICATION: the names of the running APPLICATION's accessible
# objects (a label's name is its text), one a line, as a screen reader finds them over AT-SPI.
# With --places, the objects that take room on the screen, named or not, each as
# "ROLE<tab>NAME<tab>X Y WIDTH HEIGHT" in screen coordinates (X11), so that a test can point at
# a button or a menu entry where the program drew it.
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def line(node, name, places):
    if not places:
        return name
    place = node.get_extents(Atspi.CoordType.SCREEN)
    if place.width <= 0 or place.height <= 0:
        return None
    return f"{node.get_role_name()}\t{name}\t{place.x} {place.y} {place.width} {place.height}"


def names(node, places, depth=0):
    if node is None or depth > 50:
        return
    try:
        name = node.get_name()
        count = node.get_child_count()
        shown = line(node, name, places) if name or places else None
    except GLib.Error:
        return
    if shown:
        print(shown)
    for index in range(count):
        names(node.get_child_at_index(index), places, depth + 1)


places = sys.argv[1] == "--places"
wanted = sys.argv[2] if places else sys.argv[1]
desktop = Atspi.get_desktop(0)
for index in range(desktop.get_child_count()):
    application = desktop.get_child_at_index(index)
    if application is not None and application.get_name() == wanted:
        names(application, places)
