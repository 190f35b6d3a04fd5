#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# accessible_texts.py [--places | --tree] APPLICATION, or --press APPLICATION NAME: the names of
# the running APPLICATION's accessible objects (a label's name is its text), one a line, as a
# screen reader finds them over AT-SPI.
# With --places, the objects that take room on the screen, named or not, each as
# "ROLE<tab>NAME<tab>X Y WIDTH HEIGHT" in screen coordinates (X11), so that a test can point at
# a button or a menu entry where the program drew it.
# With --tree, every object, as "ROLE<tab>NAME<tab>DESCRIPTION<tab>STATES<tab>X Y WIDTH HEIGHT",
# STATES the ones of showing, focused, selected and checked it has, joined by commas; a screen
# reader's view.
# With --press NAME, does the press action ("press", "click" or the first) of the first object
# named NAME that offers actions, and prints nothing.
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


TOLD_STATES = [("showing", Atspi.StateType.SHOWING), ("focused", Atspi.StateType.FOCUSED),
               ("selected", Atspi.StateType.SELECTED), ("checked", Atspi.StateType.CHECKED)]


def line(node, name, places):
    if places == "tree":
        states = node.get_state_set()
        told = ",".join(word for word, state in TOLD_STATES if states.contains(state))
        place = node.get_extents(Atspi.CoordType.SCREEN)
        return (f"{node.get_role_name()}\t{name}\t{node.get_description() or ''}\t{told}"
                f"\t{place.x} {place.y} {place.width} {place.height}")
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


def press(node, wanted, depth=0):
    if node is None or depth > 50:
        return False
    try:
        if node.get_name() == wanted:
            action = node.get_action_iface()
            if action is not None and action.get_n_actions() > 0:
                actions = [action.get_action_name(i) for i in range(action.get_n_actions())]
                chosen = next((actions.index(a) for a in ("press", "click") if a in actions), 0)
                action.do_action(chosen)
                return True
        count = node.get_child_count()
    except GLib.Error:
        return False
    return any(press(node.get_child_at_index(i), wanted, depth + 1) for i in range(count))


mode = sys.argv[1] if sys.argv[1].startswith("--") else None
places = {"--places": True, "--tree": "tree"}.get(mode, False)
wanted = sys.argv[-1] if mode != "--press" else sys.argv[-2]
desktop = Atspi.get_desktop(0)
for index in range(desktop.get_child_count()):
    application = desktop.get_child_at_index(index)
    if application is not None and application.get_name() == wanted:
        if mode == "--press":
            sys.exit(0 if press(application, sys.argv[-1]) else 1)
        names(application, places)
