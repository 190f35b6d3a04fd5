// SPDX-License-Identifier: MIT
// Lets the tests' private session evaluate code in the shell (org.gnome.Shell.Eval), which
// GNOME Shell answers only in its unsafe mode; the tests use it to open and click the panel's
// menus as a person would, and to leave the overview the shell starts in.
'use strict';

class Extension {
    enable() {
        global.context.unsafe_mode = true;
    }

    disable() {
        global.context.unsafe_mode = false;
    }
}

function init() {
    return new Extension();
}
