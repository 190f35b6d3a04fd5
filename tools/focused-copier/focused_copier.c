// SPDX-License-Identifier: MIT
// focused-copier: a Wayland application with a window that copies through the core protocol,
// the way a focused GTK 4 application does: each copy first destroys the source of the previous
// one, then offers the new one with the serial of the latest input it got.
//
//   focused-copier
//
// Shows a small window and prints "ready" once it has keyboard focus. Then reads commands, one
// a line, from standard input: "copy TEXT" offers TEXT as text/plain;charset=utf-8, text/plain
// and UTF8_STRING and "<b>TEXT</b>" as text/html, and prints "copied" once the compositor has
// taken the request; "quit" (or the end of input) exits while still owning the clipboard.

#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

enum { WIDTH = 64, HEIGHT = 64 };

static struct wl_compositor *compositor;
static struct wl_shm *shm;
static struct xdg_wm_base *wm_base;
static struct wl_seat *seat;
static struct wl_data_device_manager *data_device_manager;
static struct wl_data_source *source;
static uint32_t input_serial;
static bool focused;
static bool configured;
static char *text;
static char *html;

static void die(const char *message)
{
    fprintf(stderr, "focused-copier: %s\n", message);
    exit(2);
}

static void write_all(int fd, const char *bytes)
{
    size_t size = strlen(bytes), written = 0;
    while (written < size) {
        ssize_t wrote = write(fd, bytes + written, size - written);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            break;
        written += (size_t)wrote;
    }
}

static void on_target(void *data, struct wl_data_source *s, const char *mime_type)
{
    (void)data, (void)s, (void)mime_type;
}

static void on_send(void *data, struct wl_data_source *s, const char *mime_type, int32_t fd)
{
    (void)data, (void)s;
    write_all(fd, strcmp(mime_type, "text/html") == 0 ? html : text);
    close(fd);
}

static void on_cancelled(void *data, struct wl_data_source *s)
{
    (void)data;
    if (s == source)
        source = NULL;
    wl_data_source_destroy(s);
}

static const struct wl_data_source_listener source_listener = {on_target, on_send, on_cancelled, NULL, NULL, NULL};

static void keyboard_keymap(void *data, struct wl_keyboard *k, uint32_t format, int32_t fd, uint32_t size)
{
    (void)data, (void)k, (void)format, (void)size;
    close(fd);
}

static void keyboard_enter(void *data, struct wl_keyboard *k, uint32_t serial, struct wl_surface *surface,
                           struct wl_array *keys)
{
    (void)data, (void)k, (void)surface, (void)keys;
    input_serial = serial;
    focused = true;
}

static void keyboard_leave(void *data, struct wl_keyboard *k, uint32_t serial, struct wl_surface *surface)
{
    (void)data, (void)k, (void)serial, (void)surface;
    focused = false;
}

static void keyboard_key(void *data, struct wl_keyboard *k, uint32_t serial, uint32_t time, uint32_t key,
                         uint32_t state)
{
    (void)data, (void)k, (void)time, (void)key, (void)state;
    input_serial = serial;
}

static void keyboard_modifiers(void *data, struct wl_keyboard *k, uint32_t serial, uint32_t depressed,
                               uint32_t latched, uint32_t locked, uint32_t group)
{
    (void)data, (void)k, (void)depressed, (void)latched, (void)locked, (void)group;
    input_serial = serial;
}

static void keyboard_repeat_info(void *data, struct wl_keyboard *k, int32_t rate, int32_t delay)
{
    (void)data, (void)k, (void)rate, (void)delay;
}

static const struct wl_keyboard_listener keyboard_listener = {keyboard_keymap, keyboard_enter, keyboard_leave,
                                                              keyboard_key, keyboard_modifiers, keyboard_repeat_info};

static void wm_base_ping(void *data, struct xdg_wm_base *base, uint32_t serial)
{
    (void)data;
    xdg_wm_base_pong(base, serial);
}

static const struct xdg_wm_base_listener wm_base_listener = {wm_base_ping};

static void surface_configure(void *data, struct xdg_surface *surface, uint32_t serial)
{
    (void)data;
    xdg_surface_ack_configure(surface, serial);
    configured = true;
}

static const struct xdg_surface_listener surface_listener = {surface_configure};

static void on_global(void *data, struct wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    (void)data, (void)version;
    if (strcmp(interface, wl_compositor_interface.name) == 0)
        compositor = wl_registry_bind(registry, name, &wl_compositor_interface, 4);
    else if (strcmp(interface, wl_shm_interface.name) == 0)
        shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
    else if (strcmp(interface, xdg_wm_base_interface.name) == 0)
        wm_base = wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
    else if (strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, wl_data_device_manager_interface.name) == 0)
        data_device_manager = wl_registry_bind(registry, name, &wl_data_device_manager_interface, 3);
}

static void on_global_removed(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data, (void)registry, (void)name;
}

static const struct wl_registry_listener registry_listener = {on_global, on_global_removed};

// A white square in shared memory: a surface is only mapped, and focused, once it has content.
static struct wl_buffer *white_buffer(void)
{
    const int stride = WIDTH * 4, size = stride * HEIGHT;
    int fd = memfd_create("focused-copier", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) != 0)
        die("no shared memory");
    void *pixels = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED)
        die("no shared memory");
    memset(pixels, 0xff, size);
    munmap(pixels, size);
    struct wl_shm_pool *pool = wl_shm_create_pool(shm, fd, size);
    struct wl_buffer *buffer = wl_shm_pool_create_buffer(pool, 0, WIDTH, HEIGHT, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

static void copy(struct wl_display *display, struct wl_data_device *device, const char *line)
{
    // As GTK 4 does: the old offer goes before the new one is made.
    if (source) {
        wl_data_source_destroy(source);
        source = NULL;
    }
    free(text);
    free(html);
    text = strdup(line);
    html = malloc(strlen(line) + 8);
    if (!text || !html)
        die("out of memory");
    sprintf(html, "<b>%s</b>", line);
    source = wl_data_device_manager_create_data_source(data_device_manager);
    wl_data_source_add_listener(source, &source_listener, NULL);
    wl_data_source_offer(source, "text/plain;charset=utf-8");
    wl_data_source_offer(source, "text/plain");
    wl_data_source_offer(source, "UTF8_STRING");
    wl_data_source_offer(source, "text/html");
    wl_data_device_set_selection(device, source, input_serial);
    if (wl_display_roundtrip(display) < 0)
        die("the compositor went away");
    printf("copied\n");
    fflush(stdout);
}

int main(void)
{
    signal(SIGPIPE, SIG_IGN);
    struct wl_display *display = wl_display_connect(NULL);
    if (!display)
        die("no Wayland display");
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!compositor || !shm || !wm_base || !seat || !data_device_manager)
        die("the compositor lacks a global this program needs");
    xdg_wm_base_add_listener(wm_base, &wm_base_listener, NULL);
    struct wl_keyboard *keyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(keyboard, &keyboard_listener, NULL);
    struct wl_data_device *device = wl_data_device_manager_get_data_device(data_device_manager, seat);

    struct wl_surface *surface = wl_compositor_create_surface(compositor);
    struct xdg_surface *xdg = xdg_wm_base_get_xdg_surface(wm_base, surface);
    xdg_surface_add_listener(xdg, &surface_listener, NULL);
    struct xdg_toplevel *toplevel = xdg_surface_get_toplevel(xdg);
    xdg_toplevel_set_title(toplevel, "focused-copier");
    wl_surface_commit(surface);
    while (!configured)
        if (wl_display_dispatch(display) < 0)
            die("the compositor went away");
    wl_surface_attach(surface, white_buffer(), 0, 0);
    wl_surface_commit(surface);
    while (!focused)
        if (wl_display_dispatch(display) < 0)
            die("the compositor went away");
    printf("ready\n");
    fflush(stdout);

    FILE *input = stdin;
    char line[4096];
    struct pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {fileno(input), POLLIN, 0}};
    for (;;) {
        while (wl_display_prepare_read(display) != 0)
            wl_display_dispatch_pending(display);
        wl_display_flush(display);
        if (poll(fds, 2, -1) < 0) {
            wl_display_cancel_read(display);
            if (errno == EINTR)
                continue;
            die("poll failed");
        }
        if (fds[0].revents & POLLIN) {
            if (wl_display_read_events(display) < 0)
                die("the compositor went away");
        } else {
            wl_display_cancel_read(display);
        }
        wl_display_dispatch_pending(display);
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            if (!fgets(line, sizeof line, input) || strncmp(line, "quit", 4) == 0)
                break;
            line[strcspn(line, "\n")] = '\0';
            if (strncmp(line, "copy ", 5) == 0)
                copy(display, device, line + 5);
        }
    }
    wl_display_disconnect(display);
    return 0;
}
