// SPDX-License-Identifier: MIT
// hostile-requestor PAIRS: asks the owner of CLIPBOARD, in one MULTIPLE request, for PAIRS
// conversions to STRING, each into a property of its own, and never takes a piece of what comes
// by INCR. Prints "answered <pairs served>" when the owner answers, "refused" when it answers
// None, then stays until ended, so that transfers it started stay open.
#include <xcb/xcb.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static xcb_atom_t intern(xcb_connection_t *conn, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, (uint16_t)strlen(name), name), NULL);
    if (!reply) {
        fprintf(stderr, "hostile-requestor: cannot intern %s\n", name);
        exit(1);
    }
    xcb_atom_t atom = reply->atom;
    free(reply);
    return atom;
}

int main(int argc, char **argv)
{
    long pairs = argc == 2 ? strtol(argv[1], NULL, 10) : 0;
    if (pairs < 1 || pairs > 32768) {
        fputs("usage: hostile-requestor PAIRS (1 to 32768)\n", stderr);
        return 2;
    }
    xcb_connection_t *conn = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(conn)) {
        fputs("hostile-requestor: cannot connect to the X server\n", stderr);
        return 1;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
    xcb_window_t window = xcb_generate_id(conn);
    xcb_create_window(conn, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, NULL);
    xcb_atom_t *list = calloc((size_t)pairs * 2, sizeof *list);
    xcb_intern_atom_cookie_t *cookies = calloc((size_t)pairs, sizeof *cookies);
    if (!list || !cookies)
        return 1;
    for (long i = 0; i < pairs; ++i) {
        char name[32];
        int len = snprintf(name, sizeof name, "HOSTILE_%ld", i);
        cookies[i] = xcb_intern_atom(conn, 0, (uint16_t)len, name);
    }
    for (long i = 0; i < pairs; ++i) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(conn, cookies[i], NULL);
        if (!reply)
            return 1;
        list[2 * i] = XCB_ATOM_STRING;
        list[2 * i + 1] = reply->atom;
        free(reply);
    }
    const xcb_atom_t property = intern(conn, "HOSTILE_PAIRS");
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, window, property, intern(conn, "ATOM_PAIR"), 32,
                        (uint32_t)pairs * 2, list);
    xcb_convert_selection(conn, window, intern(conn, "CLIPBOARD"), intern(conn, "MULTIPLE"), property, XCB_CURRENT_TIME);
    xcb_flush(conn);
    xcb_generic_event_t *event;
    while ((event = xcb_wait_for_event(conn))) {
        if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY) {
            free(event);
            continue;
        }
        const int answered = ((xcb_selection_notify_event_t *)event)->property != XCB_NONE;
        free(event);
        if (!answered) {
            puts("refused");
            break;
        }
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            conn, xcb_get_property(conn, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, (uint32_t)pairs * 2), NULL);
        long served = 0;
        if (reply) {
            const xcb_atom_t *answer = xcb_get_property_value(reply);
            const int atoms = xcb_get_property_value_length(reply) / 4;
            for (int i = 1; i < atoms; i += 2)
                served += answer[i] != XCB_NONE;
            free(reply);
        }
        printf("answered %ld\n", served);
        break;
    }
    fflush(stdout);
    // Stays, taking nothing, until ended.
    pause();
    return 0;
}
