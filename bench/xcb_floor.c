// SPDX-License-Identifier: MIT
// xcb_floor: the least a program can do to follow the X11 clipboard. On each XFixes report of a
// new CLIPBOARD owner it asks for TARGETS at once and, when the answer comes, prints
// "<CLOCK_MONOTONIC ns> read <bytes>". Prints "ready" once it listens. The floor that any
// clipboard watcher's first read is compared with.
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static int64_t now_ns(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

static xcb_atom_t intern(xcb_connection_t *c, const char *name)
{
    // The 0 means the atom is created if no client has interned the name yet, so a null reply is a
    // failure and not an unknown name. Each call waits for a round trip to the server.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(name), name), NULL);
    if (!reply) {
        fprintf(stderr, "xcb_floor: cannot intern %s\n", name);
        exit(1);
    }
    xcb_atom_t atom = reply->atom;
    free(reply);
    return atom;
}

int main(void)
{
    xcb_connection_t *c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fputs("xcb_floor: cannot connect to the X server\n", stderr);
        return 1;
    }
    // xcb owns this cached reply, so it must not be freed; its first_event is still needed in the
    // event loop.
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present) {
        fputs("xcb_floor: no XFixes\n", stderr);
        return 1;
    }
    // XFixes expects a client to negotiate a version before its other requests. The answer itself
    // is not examined.
    free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), NULL));
    xcb_atom_t clipboard = intern(c, "CLIPBOARD");
    xcb_atom_t targets = intern(c, "TARGETS");
    xcb_atom_t property = intern(c, "XCB_FLOOR");
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_window_t window = xcb_generate_id(c);
    // Never mapped: the window only receives the events and holds the property in which the owner
    // leaves its answer.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, NULL);
    xcb_xfixes_select_selection_input(c, window, clipboard, XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
    xcb_flush(c);
    puts("ready");
    fflush(stdout);

    xcb_generic_event_t *event;
    while ((event = xcb_wait_for_event(c))) {
        // The top bit marks events sent by another client, as a selection owner's SelectionNotify
        // is; unmasked, 31 would arrive as 159 and match nothing.
        uint8_t type = event->response_type & 0x7f;
        // The server assigns extension event numbers at run time, so the base has to be added.
        if (type == xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY) {
            const xcb_xfixes_selection_notify_event_t *notify = (const xcb_xfixes_selection_notify_event_t *)event;
            // Without an owner there is nobody to answer a conversion.
            if (notify->owner != XCB_NONE) {
                xcb_convert_selection(c, window, clipboard, targets, property, notify->selection_timestamp);
                xcb_flush(c);
            }
        } else if (type == XCB_SELECTION_NOTIFY) {
            const xcb_selection_notify_event_t *notify = (const xcb_selection_notify_event_t *)event;
            int length = 0;
            // A refused conversion carries no property and is printed as 0 bytes.
            if (notify->property != XCB_NONE) {
                // The limit counts 4-byte units, so up to 262144 bytes are read; the 1 deletes the
                // property once it has been read to its end. The length is in bytes: five target
                // atoms give 20.
                xcb_get_property_reply_t *reply =
                    xcb_get_property_reply(c, xcb_get_property(c, 1, window, property, XCB_ATOM_ANY, 0, 1 << 16), NULL);
                if (reply)
                    length = xcb_get_property_value_length(reply);
                free(reply);
            }
            // The time is taken after the property fetch, so it includes that round trip.
            printf("%" PRId64 " read %d\n", now_ns(), length);
            fflush(stdout);
        }
        free(event);
    }
    // Reached when the connection breaks, since the wait then returns null.
    return 0;
}
