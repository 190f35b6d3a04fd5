// SPDX-License-Identifier: MIT
// close-window WINDOW_ID: asks an X11 window to close the way a window manager's close button
// does, with a WM_DELETE_WINDOW client message. The test servers run no window manager, and
// destroying the window instead would not be a close the program could answer.

#include <xcb/xcb.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static xcb_atom_t intern(xcb_connection_t *conn, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, (uint16_t)strlen(name), name), NULL);
    if (!reply)
        return XCB_NONE;
    const xcb_atom_t atom = reply->atom;
    free(reply);
    return atom;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: close-window WINDOW_ID\n");
        return 2;
    }
    const xcb_window_t window = (xcb_window_t)strtoul(argv[1], NULL, 0);
    xcb_connection_t *conn = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(conn)) {
        fprintf(stderr, "close-window: cannot connect to the X server\n");
        return 1;
    }
    xcb_client_message_event_t message;
    memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = intern(conn, "WM_PROTOCOLS");
    message.data.data32[0] = intern(conn, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    const xcb_void_cookie_t sent =
        xcb_send_event_checked(conn, 0, window, XCB_EVENT_MASK_NO_EVENT, (const char *)&message);
    xcb_generic_error_t *error = xcb_request_check(conn, sent);
    xcb_disconnect(conn);
    if (error) {
        fprintf(stderr, "close-window: no window %s\n", argv[1]);
        free(error);
        return 1;
    }
    return 0;
}
