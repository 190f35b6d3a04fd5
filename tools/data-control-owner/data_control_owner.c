// SPDX-License-Identifier: MIT
// data-control-owner: holds the Wayland clipboard with fixed content through the data-control
// protocol and serves it to whoever asks, so tests and benchmarks can play an application that
// copied something, with no window and no focus.
//
//   data-control-owner [--text FILE | --fill BYTES] [--html FILE] [--type MIME FILE]...
//                      [--secret] [--hang] [--primary] [--as-handed] [--retake] [--extra-types N]
//
// --text offers text/plain;charset=utf-8, text/plain and UTF8_STRING; --fill makes that text
// BYTES long without a file: byte i is '\n' when i % 64 == 63, else 'a' + i % 26. --html offers
// text/html with its own content, --type any other type. --secret adds the password manager's
// marker (x-kde-passwordManagerHint: secret). --hang accepts every request and never writes or
// closes it. --primary sets the primary selection instead of the clipboard. --as-handed writes to
// each request's descriptor as the reader made it, as programs that never look at its flags do
// (a write that would block ends the transfer), instead of making it blocking first.
// --retake plays a program that puts the clipboard back after every change, as some clipboard
// keepers do: whenever another client takes the clipboard with text, it reads that text and
// takes the clipboard again with it as plain text alone, printing "retook" each time; it runs
// until it is ended. --extra-types offers N more types before the others,
// application/x-extra-type-1 to -N, as a program with a long list of formats does; a request for
// one of them is closed unanswered.
//
// Reads the compositor through Fennory's socket relay; should the compositor still give up on
// the connection while the selection is taken (a long list of types comes back to our own
// device at once), it is made again, up to 20 times.
// Prints "ready" once the compositor has taken the selection, then serves requests until
// another client takes it and exits 0. SIGTERM and SIGINT end it at once, also with status 0.

#include "socket_relay_c.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

struct content
{
    const char *mime_type;
    char *bytes;
    size_t size;
};

enum { MAX_CONTENTS = 16 };
static struct content contents[MAX_CONTENTS];
static int content_count;
static bool hang;
static bool as_handed;
static bool retake;
static bool cancelled;
static unsigned long extra_types;
static struct wl_seat *seat;
static struct zwlr_data_control_manager_v1 *manager;
static struct wl_display *display;
static struct zwlr_data_control_device_v1 *device;

static void die(const char *message)
{
    fprintf(stderr, "data-control-owner: %s\n", message);
    exit(2);
}

static void add_content(const char *mime_type, char *bytes, size_t size)
{
    if (content_count == MAX_CONTENTS)
        die("too many types");
    contents[content_count++] = (struct content){mime_type, bytes, size};
}

static char *read_file(const char *path, size_t *size)
{
    FILE *file = fopen(path, "rb");
    if (!file)
        die("cannot open a content file");
    struct stat info;
    if (fstat(fileno(file), &info) != 0)
        die("cannot stat a content file");
    char *bytes = malloc(info.st_size ? (size_t)info.st_size : 1);
    if (!bytes || fread(bytes, 1, (size_t)info.st_size, file) != (size_t)info.st_size)
        die("cannot read a content file");
    fclose(file);
    *size = (size_t)info.st_size;
    return bytes;
}

static char *fill(size_t size)
{
    char *bytes = malloc(size ? size : 1);
    if (!bytes)
        die("out of memory");
    for (size_t i = 0; i < size; ++i)
        bytes[i] = i % 64 == 63 ? '\n' : (char)('a' + i % 26);
    return bytes;
}

static void add_text(char *bytes, size_t size)
{
    add_content("text/plain;charset=utf-8", bytes, size);
    add_content("text/plain", bytes, size);
    add_content("UTF8_STRING", bytes, size);
}

// Writes the whole value, blocking: a reader that leaves ends the write with EPIPE.
static void serve(int fd, const struct content *content)
{
    if (!as_handed) {
        int flags = fcntl(fd, F_GETFL);
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    size_t written = 0;
    while (written < content->size) {
        ssize_t wrote = write(fd, content->bytes + written, content->size - written);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            break;
        written += (size_t)wrote;
    }
    close(fd);
}

static void on_send(void *data, struct zwlr_data_control_source_v1 *source, const char *mime_type, int32_t fd)
{
    (void)data;
    (void)source;
    if (hang)
        return; // the descriptor stays open and silent until we exit
    for (int i = 0; i < content_count; ++i) {
        if (strcmp(contents[i].mime_type, mime_type) == 0) {
            serve(fd, &contents[i]);
            return;
        }
    }
    close(fd);
}

static void on_cancelled(void *data, struct zwlr_data_control_source_v1 *source)
{
    (void)data;
    if (retake)
        zwlr_data_control_source_v1_destroy(source);
    cancelled = true;
}

static const struct zwlr_data_control_source_v1_listener source_listener = {on_send, on_cancelled};

// Sends everything asked so far, waiting while the compositor's side of the socket is full.
static void flush_all(void)
{
    while (wl_display_flush(display) < 0) {
        if (errno != EAGAIN)
            die("the compositor went away");
        struct pollfd writable = {wl_display_get_fd(display), POLLOUT, 0};
        poll(&writable, 1, -1);
    }
}

static void offer_extra_types(struct zwlr_data_control_source_v1 *source)
{
    char mime_type[64];
    for (unsigned long i = 1; i <= extra_types; ++i) {
        snprintf(mime_type, sizeof mime_type, "application/x-extra-type-%lu", i);
        zwlr_data_control_source_v1_offer(source, mime_type);
        // Sent in small batches: a request that finds the connection's buffer full is fatal.
        if (i % 64 == 0)
            flush_all();
    }
}

static void take_selection(void)
{
    struct zwlr_data_control_source_v1 *source = zwlr_data_control_manager_v1_create_data_source(manager);
    zwlr_data_control_source_v1_add_listener(source, &source_listener, NULL);
    offer_extra_types(source);
    for (int i = 0; i < content_count; ++i)
        zwlr_data_control_source_v1_offer(source, contents[i].mime_type);
    cancelled = false;
    zwlr_data_control_device_v1_set_selection(device, source);
}

// --retake: whether an offer has plain text, learnt from its types.
static void on_offer_type(void *data, struct zwlr_data_control_offer_v1 *offer, const char *mime_type)
{
    (void)offer;
    if (strcmp(mime_type, "text/plain;charset=utf-8") == 0)
        *(bool *)data = true;
}

static const struct zwlr_data_control_offer_v1_listener offer_listener = {on_offer_type};

static void on_data_offer(void *data, struct zwlr_data_control_device_v1 *device, struct zwlr_data_control_offer_v1 *offer)
{
    (void)data;
    (void)device;
    zwlr_data_control_offer_v1_add_listener(offer, &offer_listener, calloc(1, sizeof(bool)));
}

// Reads the offer's text, blocking; the program that copied serves it from its own loop.
static char *receive_text(struct zwlr_data_control_offer_v1 *offer, size_t *size)
{
    int fds[2];
    if (pipe(fds) != 0)
        die("cannot make a pipe");
    zwlr_data_control_offer_v1_receive(offer, "text/plain;charset=utf-8", fds[1]);
    wl_display_flush(display);
    close(fds[1]);
    size_t capacity = 4096;
    char *bytes = malloc(capacity);
    *size = 0;
    for (;;) {
        if (*size == capacity && !(bytes = realloc(bytes, capacity *= 2)))
            die("out of memory");
        const ssize_t got = read(fds[0], bytes + *size, capacity - *size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        *size += (size_t)got;
    }
    close(fds[0]);
    return bytes;
}

static void on_selection(void *data, struct zwlr_data_control_device_v1 *device, struct zwlr_data_control_offer_v1 *offer)
{
    (void)data;
    (void)device;
    if (!offer)
        return;
    bool *has_text = zwlr_data_control_offer_v1_get_user_data(offer);
    // While our source is live, the selection is our own.
    if (cancelled && *has_text) {
        size_t size;
        char *bytes = receive_text(offer, &size);
        for (int i = 0; i < content_count; ++i)
            if (i == 0 || contents[i].bytes != contents[0].bytes)
                free(contents[i].bytes);
        content_count = 0;
        add_text(bytes, size);
        take_selection();
        printf("retook\n");
        fflush(stdout);
    }
    free(has_text);
    zwlr_data_control_offer_v1_destroy(offer);
}

static void on_primary_selection(void *data, struct zwlr_data_control_device_v1 *device,
                                 struct zwlr_data_control_offer_v1 *offer)
{
    (void)data;
    (void)device;
    if (offer) {
        free(zwlr_data_control_offer_v1_get_user_data(offer));
        zwlr_data_control_offer_v1_destroy(offer);
    }
}

static void on_finished(void *data, struct zwlr_data_control_device_v1 *device)
{
    (void)data;
    (void)device;
    exit(0);
}

static const struct zwlr_data_control_device_v1_listener device_listener = {on_data_offer, on_selection, on_finished,
                                                                             on_primary_selection};

static void on_global(void *data, struct wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    (void)data;
    if (strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0 && version >= 2 && !manager)
        manager = wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 2);
    else if (strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
}

static void on_global_removed(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {on_global, on_global_removed};

static void on_signal(int signal)
{
    (void)signal;
    _exit(0);
}

// Connects and takes the selection; false when the compositor ended the connection meanwhile.
static bool take_clipboard(bool primary)
{
    // Through a relay that takes in at once what the compositor sends, as Fennory reads it.
    const int fd = socket_relay_connect_for_process();
    display = fd >= 0 ? wl_display_connect_to_fd(fd) : NULL;
    if (!display)
        die("no Wayland display");
    manager = NULL;
    seat = NULL;
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!manager || !seat)
        die("the compositor offers no data-control");

    device = zwlr_data_control_manager_v1_get_data_device(manager, seat);
    if (retake)
        zwlr_data_control_device_v1_add_listener(device, &device_listener, NULL);
    if (primary) {
        struct zwlr_data_control_source_v1 *source = zwlr_data_control_manager_v1_create_data_source(manager);
        zwlr_data_control_source_v1_add_listener(source, &source_listener, NULL);
        offer_extra_types(source);
        for (int i = 0; i < content_count; ++i)
            zwlr_data_control_source_v1_offer(source, contents[i].mime_type);
        zwlr_data_control_device_v1_set_primary_selection(device, source);
    } else {
        take_selection();
    }
    if (wl_display_roundtrip(display) >= 0)
        return true;
    wl_display_disconnect(display);
    return false;
}

int main(int argc, char **argv)
{
    bool primary = false;
    bool secret = false;
    for (int i = 1; i < argc; ++i) {
        const char *option = argv[i];
        const bool has_value = i + 1 < argc;
        if (strcmp(option, "--text") == 0 && has_value) {
            size_t size;
            char *bytes = read_file(argv[++i], &size);
            add_text(bytes, size);
        } else if (strcmp(option, "--fill") == 0 && has_value) {
            const size_t size = strtoull(argv[++i], NULL, 10);
            add_text(fill(size), size);
        } else if (strcmp(option, "--html") == 0 && has_value) {
            size_t size;
            char *bytes = read_file(argv[++i], &size);
            add_content("text/html", bytes, size);
        } else if (strcmp(option, "--type") == 0 && i + 2 < argc) {
            const char *mime_type = argv[++i];
            size_t size;
            char *bytes = read_file(argv[++i], &size);
            add_content(mime_type, bytes, size);
        } else if (strcmp(option, "--secret") == 0) {
            secret = true;
        } else if (strcmp(option, "--hang") == 0) {
            hang = true;
        } else if (strcmp(option, "--primary") == 0) {
            primary = true;
        } else if (strcmp(option, "--as-handed") == 0) {
            as_handed = true;
        } else if (strcmp(option, "--retake") == 0) {
            retake = true;
        } else if (strcmp(option, "--extra-types") == 0 && has_value) {
            extra_types = strtoul(argv[++i], NULL, 10);
        } else {
            die("usage: data-control-owner [--text FILE | --fill BYTES] [--html FILE] [--type MIME FILE]... "
                "[--secret] [--hang] [--primary] [--as-handed] [--retake] [--extra-types N]");
        }
    }
    if (secret)
        add_content("x-kde-passwordManagerHint", strdup("secret"), 6);

    signal(SIGTERM, on_signal);
    signal(SIGINT, on_signal);
    signal(SIGPIPE, SIG_IGN);

    // A long list of types comes back to our own device at once, and the compositor gives up on
    // a connection that falls behind reading it: the copy is then made again on a new one.
    bool taken = false;
    for (int attempt = 0; attempt < 20 && !taken; ++attempt)
        taken = take_clipboard(primary);
    if (!taken)
        die("the compositor went away");
    printf("ready\n");
    fflush(stdout);

    while ((retake || !cancelled) && wl_display_dispatch(display) >= 0) {
    }
    return 0;
}
