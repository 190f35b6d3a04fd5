// SPDX-License-Identifier: MIT
// virtual-pointer: a pointer device for a wlroots compositor that has none (headless sway), so
// that tests can move and click as a person with a mouse does. It holds the device while it
// runs: the seat offers its clients a pointer only while one exists.
//
//   virtual-pointer WIDTH HEIGHT
//
// WIDTH and HEIGHT are the output layout's size, which absolute positions are relative to.
// Reads commands from standard input, one a line, until it ends:
//   move X Y            the pointer to X, Y
//   click X Y BUTTON    the pointer to X, Y, then BUTTON pressed and released (1 left,
//                       2 middle, 3 right, as xdotool numbers them)
// Prints "ready" once the compositor has made the device, and "done" once it has taken each
// command's events.

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static struct wl_seat *seat;
static struct zwlr_virtual_pointer_manager_v1 *manager;

static void die(const char *message)
{
    fprintf(stderr, "virtual-pointer: %s\n", message);
    exit(2);
}

static void global_added(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
                         uint32_t version)
{
    (void)data;
    (void)version;
    if (strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
}

static void global_removed(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global_added, global_removed};

static uint32_t now_ms(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (uint32_t)(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

static uint32_t linux_button(int number)
{
    switch (number) {
    case 1: return BTN_LEFT;
    case 2: return BTN_MIDDLE;
    case 3: return BTN_RIGHT;
    default: return 0;
    }
}

int main(int argc, char **argv)
{
    if (argc != 3)
        die("usage: virtual-pointer WIDTH HEIGHT");
    const unsigned width = (unsigned)strtoul(argv[1], NULL, 10);
    const unsigned height = (unsigned)strtoul(argv[2], NULL, 10);
    if (width == 0 || height == 0)
        die("the layout's size must be positive");

    struct wl_display *display = wl_display_connect(NULL);
    if (!display)
        die("cannot connect to the compositor");
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!seat)
        die("the compositor offers no seat");
    if (!manager)
        die("the compositor offers no zwlr_virtual_pointer_manager_v1");
    struct zwlr_virtual_pointer_v1 *pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
    if (wl_display_roundtrip(display) < 0)
        die("the compositor refused the pointer");
    printf("ready\n");
    fflush(stdout);

    char line[256];
    while (fgets(line, sizeof line, stdin)) {
        unsigned x = 0, y = 0;
        int number = 0;
        if (sscanf(line, "click %u %u %d", &x, &y, &number) == 3 && linux_button(number)) {
            zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), x, y, width, height);
            zwlr_virtual_pointer_v1_frame(pointer);
            zwlr_virtual_pointer_v1_button(pointer, now_ms(), linux_button(number), WL_POINTER_BUTTON_STATE_PRESSED);
            zwlr_virtual_pointer_v1_frame(pointer);
            zwlr_virtual_pointer_v1_button(pointer, now_ms(), linux_button(number), WL_POINTER_BUTTON_STATE_RELEASED);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (sscanf(line, "move %u %u", &x, &y) == 2) {
            zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), x, y, width, height);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else {
            fprintf(stderr, "virtual-pointer: not a command: %s", line);
            continue;
        }
        if (wl_display_roundtrip(display) < 0)
            die("lost the compositor");
        printf("done\n");
        fflush(stdout);
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
