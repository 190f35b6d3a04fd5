#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# accessible_texts.py APPLICATION: the names of the running APPLICATION's accessible objects (a
# label's name is its text), one a line, as a screen reader finds them over AT-SPI.
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def names(node, depth=0):
    if node is None or depth > 50:
        return
    try:
        name = node.get_name()
        count = node.get_child_count()
    except GLib.Error:
        return
    if name:
        print(name)
    for index in range(count):
        names(node.get_child_at_index(index), depth + 1)


desktop = Atspi.get_desktop(0)
for index in range(desktop.get_child_count()):
    application = desktop.get_child_at_index(index)
    if application is not None and application.get_name() == sys.argv[1]:
        names(application)
