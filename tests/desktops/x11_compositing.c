// SPDX-License-Identifier: MIT
// x11-compositing: exits 0 while a compositing manager runs on the X display's default screen,
// that is while someone owns the selection _NET_WM_CM_S<screen>; 1 otherwise.
#include <stdio.h>
#include <stdlib.h>
#include <xcb/xcb.h>

int main(void)
{
    int screen = 0;
    xcb_connection_t *connection = xcb_connect(NULL, &screen);
    if (xcb_connection_has_error(connection)) {
        fprintf(stderr, "x11-compositing: no X display\n");
        return 2;
    }
    char name[32];
    const int length = snprintf(name, sizeof name, "_NET_WM_CM_S%d", screen);
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, (uint16_t)length, name), NULL);
    int owned = 0;
    if (atom) {
        xcb_get_selection_owner_reply_t *owner =
            xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), NULL);
        owned = owner && owner->owner != XCB_NONE;
        free(owner);
        free(atom);
    }
    xcb_disconnect(connection);
    return owned ? 0 : 1;
}
