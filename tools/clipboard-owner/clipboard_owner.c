// SPDX-License-Identifier: MIT
// clipboard-owner: holds the X11 CLIPBOARD selection with fixed content and serves it to
// whoever asks, so tests, demos and benchmarks can play an application that copied something.
//
//   clipboard-owner [--text FILE | --fill BYTES] [--html FILE] [--target NAME FILE]...
//                   [--secret] [--hang | --hang-data | --no-property] [--delay-ms M] [--extra-targets N]
//                   [--incr-above BYTES] [--drip-ms M] [--exit-mid-incr] [--log FILE]
//                   [--repeat N --interval-ms M [--stay] [--then-text FILE]] [--refuse-older]
//   clipboard-owner --manager [--refuse-save]
//
// --manager plays a clipboard manager instead: it holds CLIPBOARD_MANAGER and, when the owner
// of CLIPBOARD asks it to SAVE_TARGETS before quitting, copies the text (UTF8_STRING, in one
// piece) and from then on owns CLIPBOARD with it, printing "saved BYTES". It runs until ended.
// With --refuse-save it answers every such request with a failure.
//
// --text serves UTF8_STRING, text/plain;charset=utf-8 and text/plain; --fill makes that text
// BYTES long (a repeating line of ASCII) without a file; --target offers one more target with
// its own content. The rest plays troublesome owners: --hang answers nothing, --hang-data
// answers TARGETS but no data, --no-property says it answered for the data and writes nothing,
// --delay-ms answers each request M ms late, --extra-targets adds
// N more atoms to the TARGETS list, --incr-above sends values larger than BYTES by INCR,
// --drip-ms sends INCR pieces of one byte M ms apart, --exit-mid-incr quits after the first
// INCR piece. --refuse-older refuses requests that name a time older than its latest copy, as
// Qt does; without it, requests from anywhere in an unbroken stretch of ownership are served.
// --then-text serves FILE's text from the last copy of --repeat on.
//
// Prints "ready" once it owns the clipboard, then serves requests until another client takes
// the clipboard (or, with --repeat and without --stay, until the last interval has passed) and
// any INCR transfer or late answer under way is done, and exits 0. SIGTERM and SIGINT end it at once, also with status 0.

#include <xcb/xcb.h>

#include <errno.h>
#include <fcntl.h>
#include <inttypes.h>
#include <poll.h>
#include <signal.h>
#include <stdarg.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

enum atom_id {
    A_CLIPBOARD,
    A_TARGETS,
    A_TIMESTAMP,
    A_MULTIPLE,
    A_ATOM_PAIR,
    A_INCR,
    A_UTF8_STRING,
    A_TEXT_PLAIN_UTF8,
    A_TEXT_PLAIN,
    A_TEXT_HTML,
    A_PASSWORD_HINT,
    A_STAMP,
    A_CLIPBOARD_MANAGER,
    A_SAVE_TARGETS,
    A_SAVED,
    A_COUNT
};

static const char *const atom_names[A_COUNT] = {
    "CLIPBOARD",  "TARGETS",   "TIMESTAMP",  "MULTIPLE",
    "ATOM_PAIR",  "INCR",      "UTF8_STRING", "text/plain;charset=utf-8",
    "text/plain", "text/html", "x-kde-passwordManagerHint",
    "_CLIPBOARD_OWNER_STAMP", "CLIPBOARD_MANAGER", "SAVE_TARGETS", "_CLIPBOARD_OWNER_SAVED",
};

// Requestors that go quiet in the middle of an INCR transfer are given up after this long.
static const int64_t transfer_timeout_ns = 5000000000LL;

struct blob {
    const char *data;
    size_t len;
};

// One INCR transfer in progress: the requestor deletes the property to ask for the next piece.
struct transfer {
    xcb_window_t requestor;
    xcb_atom_t property;
    xcb_atom_t type;
    struct blob blob;
    size_t offset;
    int64_t deadline_ns;
    int64_t piece_due_ns; // with --drip-ms: when the piece asked for goes out; 0 when none is asked
    struct transfer *next;
};

struct extra_target {
    xcb_atom_t atom;
    struct blob blob;
};

// A request answered late (--delay-ms).
struct pending {
    xcb_selection_request_event_t request;
    int64_t due_ns;
    struct pending *next;
};

enum { MAX_EXTRA_TARGETS = 8 };

struct owner {
    xcb_connection_t *conn;
    xcb_window_t window;
    xcb_atom_t atoms[A_COUNT];
    // Start of the current unbroken stretch of ownership (requests from before it are refused)
    // and the latest acquisition (what TIMESTAMP reports).
    xcb_timestamp_t owned_since;
    xcb_timestamp_t acquired_at;
    bool owning;
    bool hang;
    bool manager;
    bool hang_data;
    bool no_property;
    bool exit_mid_incr;
    bool refuse_older;
    bool refuse_save;
    int64_t delay_ns;
    int64_t drip_ns;
    struct blob text;
    struct blob html;
    struct extra_target extra[MAX_EXTRA_TARGETS];
    int extra_count;
    xcb_atom_t *padding; // --extra-targets
    uint32_t padding_count;
    bool secret;
    size_t single_limit;
    size_t chunk;
    FILE *log;
    struct transfer *transfers;
    struct pending *pending;
};

static volatile sig_atomic_t stop_requested;

static void on_stop_signal(int signo)
{
    (void)signo;
    stop_requested = 1;
}

static void die(const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    fputs("clipboard-owner: ", stderr);
    vfprintf(stderr, fmt, args);
    fputc('\n', stderr);
    va_end(args);
    exit(1);
}

static void usage(void)
{
    fputs("usage: clipboard-owner [--text FILE | --fill BYTES] [--html FILE] [--target NAME FILE]...\n"
          "                       [--secret] [--hang | --hang-data | --no-property] [--delay-ms M] [--extra-targets N]\n"
          "                       [--incr-above BYTES] [--drip-ms M] [--exit-mid-incr] [--log FILE]\n"
          "                       [--repeat N --interval-ms M [--stay] [--then-text FILE]] [--refuse-older]\n"
          "       clipboard-owner --manager [--refuse-save]\n",
          stderr);
    exit(2);
}

static int64_t now_ns(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

static struct blob read_file(const char *path)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        die("cannot open %s: %s", path, strerror(errno));
    struct stat st;
    if (fstat(fd, &st) != 0)
        die("cannot stat %s: %s", path, strerror(errno));
    // One spare byte lets the read that sees the end of a regular file go without regrowing.
    size_t cap = (size_t)st.st_size + 1;
    char *data = NULL;
    size_t len = 0;
    for (;;) {
        if (!data || len == cap) {
            cap = data ? cap * 2 : cap;
            data = realloc(data, cap);
            if (!data)
                die("out of memory reading %s", path);
        }
        ssize_t n = read(fd, data + len, cap - len);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            die("cannot read %s: %s", path, strerror(errno));
        if (n == 0)
            break;
        len += (size_t)n;
    }
    close(fd);
    return (struct blob){data, len};
}

// BYTES of printable ASCII in numbered lines, so that a reader's copy can be checked piece by piece.
static struct blob fill_text(size_t bytes)
{
    char *data = malloc(bytes ? bytes : 1);
    if (!data)
        die("out of memory making %zu bytes", bytes);
    for (size_t i = 0; i < bytes; ++i)
        data[i] = (i % 64 == 63) ? '\n' : (char)('a' + (i / 64 + i) % 26);
    return (struct blob){data, bytes};
}

static xcb_atom_t intern(struct owner *o, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(o->conn, xcb_intern_atom(o->conn, 0, (uint16_t)strlen(name), name), NULL);
    if (!reply)
        die("cannot intern atom %s", name);
    xcb_atom_t atom = reply->atom;
    free(reply);
    return atom;
}

// N distinct atoms of no meaning, interned in one go.
static void make_padding(struct owner *o, uint32_t n)
{
    o->padding = calloc(n ? n : 1, sizeof *o->padding);
    xcb_intern_atom_cookie_t *cookies = calloc(n ? n : 1, sizeof *cookies);
    if (!o->padding || !cookies)
        die("out of memory");
    for (uint32_t i = 0; i < n; ++i) {
        char name[48];
        int len = snprintf(name, sizeof name, "CLIPBOARD_OWNER_PADDING_%u", i);
        cookies[i] = xcb_intern_atom(o->conn, 0, (uint16_t)len, name);
    }
    for (uint32_t i = 0; i < n; ++i) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(o->conn, cookies[i], NULL);
        if (!reply)
            die("cannot intern padding atoms");
        o->padding[i] = reply->atom;
        free(reply);
    }
    o->padding_count = n;
    free(cookies);
}

static void log_line(struct owner *o, int64_t ns, const char *what, const char *name)
{
    if (!o->log)
        return;
    if (name)
        fprintf(o->log, "%" PRId64 " %s %s\n", ns, what, name);
    else
        fprintf(o->log, "%" PRId64 " %s\n", ns, what);
    fflush(o->log);
}

static void log_request(struct owner *o, int64_t ns, xcb_atom_t target)
{
    if (!o->log)
        return;
    for (int i = 0; i < A_COUNT; ++i) {
        if (o->atoms[i] == target) {
            log_line(o, ns, "request", atom_names[i]);
            return;
        }
    }
    xcb_get_atom_name_reply_t *reply =
        xcb_get_atom_name_reply(o->conn, xcb_get_atom_name(o->conn, target), NULL);
    if (!reply) {
        log_line(o, ns, "request", "?");
        return;
    }
    char name[256];
    int len = xcb_get_atom_name_name_length(reply);
    snprintf(name, sizeof name, "%.*s", len, xcb_get_atom_name_name(reply));
    free(reply);
    log_line(o, ns, "request", name);
}

static void intern_atoms(struct owner *o)
{
    xcb_intern_atom_cookie_t cookies[A_COUNT];
    for (int i = 0; i < A_COUNT; ++i)
        cookies[i] = xcb_intern_atom(o->conn, 0, (uint16_t)strlen(atom_names[i]), atom_names[i]);
    for (int i = 0; i < A_COUNT; ++i) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(o->conn, cookies[i], NULL);
        if (!reply)
            die("cannot intern atom %s", atom_names[i]);
        o->atoms[i] = reply->atom;
        free(reply);
    }
}

static void watch_requestor(struct owner *o, xcb_window_t window, uint32_t mask)
{
    xcb_change_window_attributes(o->conn, window, XCB_CW_EVENT_MASK, &mask);
}

static void remove_transfer(struct owner *o, struct transfer *t)
{
    struct transfer **link = &o->transfers;
    while (*link != t)
        link = &(*link)->next;
    *link = t->next;
    bool window_still_used = false;
    for (struct transfer *other = o->transfers; other; other = other->next)
        window_still_used |= other->requestor == t->requestor;
    if (!window_still_used)
        watch_requestor(o, t->requestor, XCB_EVENT_MASK_NO_EVENT);
    free(t);
}

static struct transfer *find_transfer(struct owner *o, xcb_window_t requestor, xcb_atom_t property)
{
    for (struct transfer *t = o->transfers; t; t = t->next) {
        if (t->requestor == requestor && t->property == property)
            return t;
    }
    return NULL;
}

static void start_transfer(struct owner *o, xcb_window_t requestor, xcb_atom_t property,
                           xcb_atom_t type, struct blob blob)
{
    struct transfer *old = find_transfer(o, requestor, property);
    if (old)
        remove_transfer(o, old);
    struct transfer *t = calloc(1, sizeof *t);
    if (!t)
        die("out of memory");
    *t = (struct transfer){requestor, property, type, blob, 0, now_ns() + transfer_timeout_ns, 0,
                           o->transfers};
    o->transfers = t;
    // Watch before announcing INCR, or the requestor's first deletion could be missed.
    watch_requestor(o, requestor, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    // The INCR value is a lower bound of the size; it is 32 bits wide.
    uint32_t size = blob.len > UINT32_MAX ? UINT32_MAX : (uint32_t)blob.len;
    xcb_change_property(o->conn, XCB_PROP_MODE_REPLACE, requestor, property, o->atoms[A_INCR],
                        32, 1, &size);
}

static const struct blob *blob_for_target(struct owner *o, xcb_atom_t target)
{
    static const struct blob secret_hint = {"secret", 6};
    if (o->text.data && (target == o->atoms[A_UTF8_STRING] || target == o->atoms[A_TEXT_PLAIN_UTF8]
                         || target == o->atoms[A_TEXT_PLAIN]))
        return &o->text;
    if (o->html.data && target == o->atoms[A_TEXT_HTML])
        return &o->html;
    if (o->secret && target == o->atoms[A_PASSWORD_HINT])
        return &secret_hint;
    for (int i = 0; i < o->extra_count; ++i) {
        if (target == o->extra[i].atom)
            return &o->extra[i].blob;
    }
    return NULL;
}

// Writes the value of TARGET into PROPERTY on REQUESTOR; false when TARGET is not offered.
static bool convert(struct owner *o, xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property)
{
    if (target == o->atoms[A_TARGETS]) {
        xcb_atom_t *list = malloc((A_COUNT + MAX_EXTRA_TARGETS + o->padding_count) * sizeof *list);
        if (!list)
            die("out of memory");
        uint32_t n = 0;
        list[n++] = o->atoms[A_TARGETS];
        list[n++] = o->atoms[A_TIMESTAMP];
        list[n++] = o->atoms[A_MULTIPLE];
        if (o->text.data) {
            list[n++] = o->atoms[A_UTF8_STRING];
            list[n++] = o->atoms[A_TEXT_PLAIN_UTF8];
            list[n++] = o->atoms[A_TEXT_PLAIN];
        }
        if (o->html.data)
            list[n++] = o->atoms[A_TEXT_HTML];
        if (o->secret)
            list[n++] = o->atoms[A_PASSWORD_HINT];
        for (int i = 0; i < o->extra_count; ++i)
            list[n++] = o->extra[i].atom;
        // The padding goes first, so that a reader has to look through all of it.
        xcb_atom_t *ordered = malloc((n + o->padding_count) * sizeof *ordered);
        if (!ordered)
            die("out of memory");
        if (o->padding_count)
            memcpy(ordered, o->padding, o->padding_count * sizeof *ordered);
        memcpy(ordered + o->padding_count, list, n * sizeof *ordered);
        xcb_change_property(o->conn, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32,
                            n + o->padding_count, ordered);
        free(ordered);
        free(list);
        return true;
    }
    if (target == o->atoms[A_TIMESTAMP]) {
        xcb_change_property(o->conn, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_INTEGER,
                            32, 1, &o->acquired_at);
        return true;
    }
    const struct blob *blob = blob_for_target(o, target);
    if (!blob)
        return false;
    if (blob->len > o->single_limit)
        start_transfer(o, requestor, property, target, *blob);
    else
        xcb_change_property(o->conn, XCB_PROP_MODE_REPLACE, requestor, property, target, 8,
                            (uint32_t)blob->len, blob->data);
    return true;
}

// MULTIPLE: PROPERTY holds (target, property) pairs; a pair that cannot be converted gets its
// property replaced by None, as the requestor expects.
static bool convert_multiple(struct owner *o, xcb_window_t requestor, xcb_atom_t property)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        o->conn,
        xcb_get_property(o->conn, 0, requestor, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16),
        NULL);
    if (!reply)
        return false;
    int len = xcb_get_property_value_length(reply);
    if (reply->format != 32 || len == 0 || len % 8 != 0) {
        free(reply);
        return false;
    }
    xcb_atom_t *pairs = xcb_get_property_value(reply);
    uint32_t count = (uint32_t)len / 4;
    for (uint32_t i = 0; i < count; i += 2) {
        if (pairs[i] == o->atoms[A_MULTIPLE] || pairs[i + 1] == XCB_ATOM_NONE
            || !convert(o, requestor, pairs[i], pairs[i + 1]))
            pairs[i + 1] = XCB_ATOM_NONE;
    }
    xcb_change_property(o->conn, XCB_PROP_MODE_REPLACE, requestor, property, o->atoms[A_ATOM_PAIR],
                        32, count, pairs);
    free(reply);
    return true;
}

// Tells the requestor of `req` that the conversion landed in `property`, or failed (None).
static void notify_requestor(struct owner *o, const xcb_selection_request_event_t *req, xcb_atom_t property)
{
    xcb_selection_notify_event_t notify = {
        .response_type = XCB_SELECTION_NOTIFY,
        .time = req->time,
        .requestor = req->requestor,
        .selection = req->selection,
        .target = req->target,
        .property = property,
    };
    xcb_send_event(o->conn, 0, req->requestor, XCB_EVENT_MASK_NO_EVENT, (const char *)&notify);
}

static void answer_request(struct owner *o, const xcb_selection_request_event_t *req)
{
    // Requestors from before ICCCM 2 leave the property None and mean the target's name.
    xcb_atom_t property = req->property != XCB_ATOM_NONE ? req->property : req->target;
    xcb_timestamp_t oldest = o->refuse_older ? o->acquired_at : o->owned_since;
    bool current = req->selection == o->atoms[A_CLIPBOARD] && req->owner == o->window && o->owning
                   && (req->time == XCB_CURRENT_TIME || req->time >= oldest);
    bool ok = false;
    // --no-property: the data targets are announced as answered, with nothing written.
    if (current && o->no_property && req->target != o->atoms[A_TARGETS]) {
        notify_requestor(o, req, property);
        return;
    }
    if (current && req->target == o->atoms[A_MULTIPLE])
        ok = req->property != XCB_ATOM_NONE && convert_multiple(o, req->requestor, property);
    else if (current)
        ok = convert(o, req->requestor, req->target, property);

    notify_requestor(o, req, ok ? property : XCB_ATOM_NONE);
}

static void handle_event(struct owner *o, xcb_generic_event_t *ev);
static void take_ownership(struct owner *o);

// The clipboard manager's part: copy the text of the clipboard's owner, take the clipboard with
// it, and tell the owner it may go.
static void save_clipboard(struct owner *o, const xcb_selection_request_event_t *req)
{
    xcb_convert_selection(o->conn, o->window, o->atoms[A_CLIPBOARD], o->atoms[A_UTF8_STRING],
                          o->atoms[A_SAVED], req->time);
    xcb_flush(o->conn);
    bool converted = false;
    for (;;) {
        xcb_generic_event_t *ev = xcb_wait_for_event(o->conn);
        if (!ev)
            die("lost the X connection");
        if ((ev->response_type & 0x7f) == XCB_SELECTION_NOTIFY
            && ((xcb_selection_notify_event_t *)ev)->selection == o->atoms[A_CLIPBOARD]) {
            converted = ((xcb_selection_notify_event_t *)ev)->property != XCB_ATOM_NONE;
            free(ev);
            break;
        }
        handle_event(o, ev);
        free(ev);
    }
    if (converted) {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            o->conn,
            xcb_get_property(o->conn, 1, o->window, o->atoms[A_SAVED], XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 22),
            NULL);
        if (reply && reply->type == o->atoms[A_UTF8_STRING]) {
            size_t len = (size_t)xcb_get_property_value_length(reply);
            char *data = malloc(len ? len : 1);
            if (!data)
                die("out of memory");
            memcpy(data, xcb_get_property_value(reply), len);
            free((char *)o->text.data);
            o->text = (struct blob){data, len};
            take_ownership(o);
            printf("saved %zu\n", len);
            fflush(stdout);
        } else {
            converted = false;
        }
        free(reply);
    }
    notify_requestor(o, req, converted && req->property != XCB_ATOM_NONE ? req->property : XCB_ATOM_NONE);
    xcb_flush(o->conn);
}

static void handle_selection_request(struct owner *o, const xcb_selection_request_event_t *req)
{
    log_request(o, now_ns(), req->target);
    if (o->manager && req->selection == o->atoms[A_CLIPBOARD_MANAGER]) {
        if (req->target == o->atoms[A_SAVE_TARGETS] && o->refuse_save)
            notify_requestor(o, req, XCB_ATOM_NONE);
        else if (req->target == o->atoms[A_SAVE_TARGETS])
            save_clipboard(o, req);
        return;
    }
    if (o->hang || (o->hang_data && req->target != o->atoms[A_TARGETS]))
        return;
    if (o->delay_ns == 0) {
        answer_request(o, req);
        return;
    }
    struct pending *p = calloc(1, sizeof *p);
    if (!p)
        die("out of memory");
    p->request = *req;
    p->due_ns = now_ns() + o->delay_ns;
    struct pending **tail = &o->pending;
    while (*tail)
        tail = &(*tail)->next;
    *tail = p;
}

// Answers the delayed requests that are due; returns when the next one is.
static int64_t answer_due_requests(struct owner *o, int64_t now)
{
    while (o->pending && o->pending->due_ns <= now) {
        struct pending *p = o->pending;
        o->pending = p->next;
        answer_request(o, &p->request);
        free(p);
    }
    return o->pending ? o->pending->due_ns : INT64_MAX;
}

static void send_piece(struct owner *o, struct transfer *t)
{
    size_t n = t->blob.len - t->offset;
    size_t limit = o->drip_ns ? 1 : o->chunk;
    if (n > limit)
        n = limit;
    // A zero-length piece marks the end of the transfer.
    xcb_change_property(o->conn, XCB_PROP_MODE_REPLACE, t->requestor, t->property, t->type, 8,
                        (uint32_t)n, t->blob.data + t->offset);
    if (n == 0) {
        remove_transfer(o, t);
        return;
    }
    if (o->exit_mid_incr) {
        xcb_flush(o->conn);
        exit(0);
    }
    t->offset += n;
    t->deadline_ns = now_ns() + transfer_timeout_ns;
}

static void handle_property_notify(struct owner *o, const xcb_property_notify_event_t *ev)
{
    if (ev->state != XCB_PROPERTY_DELETE)
        return;
    struct transfer *t = find_transfer(o, ev->window, ev->atom);
    if (!t)
        return;
    if (o->drip_ns) {
        t->piece_due_ns = now_ns() + o->drip_ns;
        t->deadline_ns = t->piece_due_ns + transfer_timeout_ns;
        return;
    }
    send_piece(o, t);
}

static bool still_owner(struct owner *o)
{
    xcb_get_selection_owner_reply_t *reply = xcb_get_selection_owner_reply(
        o->conn, xcb_get_selection_owner(o->conn, o->atoms[A_CLIPBOARD]), NULL);
    if (!reply)
        die("lost the X connection");
    bool ours = reply->owner == o->window;
    free(reply);
    return ours;
}

static void handle_event(struct owner *o, xcb_generic_event_t *ev)
{
    switch (ev->response_type & 0x7f) {
    case XCB_SELECTION_REQUEST:
        handle_selection_request(o, (xcb_selection_request_event_t *)ev);
        break;
    case XCB_SELECTION_CLEAR:
        // Asked again rather than trusted: with --repeat the clipboard may already be ours anew.
        if (((xcb_selection_clear_event_t *)ev)->selection == o->atoms[A_CLIPBOARD])
            o->owning = still_owner(o);
        break;
    case XCB_PROPERTY_NOTIFY:
        handle_property_notify(o, (xcb_property_notify_event_t *)ev);
        break;
    case XCB_DESTROY_NOTIFY: {
        xcb_window_t gone = ((xcb_destroy_notify_event_t *)ev)->window;
        struct transfer *t = o->transfers;
        while (t) {
            struct transfer *next = t->next;
            if (t->requestor == gone)
                remove_transfer(o, t);
            t = next;
        }
        break;
    }
    default:
        // Errors (a requestor window that vanished) and unrelated events need no answer.
        break;
    }
}

// A server timestamp for "now": a zero-length append changes nothing but still reports a
// PropertyNotify carrying the server time.
static xcb_timestamp_t server_time(struct owner *o)
{
    xcb_change_property(o->conn, XCB_PROP_MODE_APPEND, o->window, o->atoms[A_STAMP], XCB_ATOM_STRING,
                        8, 0, NULL);
    xcb_flush(o->conn);
    for (;;) {
        xcb_generic_event_t *ev = xcb_wait_for_event(o->conn);
        if (!ev)
            die("lost the X connection");
        if ((ev->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const xcb_property_notify_event_t *pn = (xcb_property_notify_event_t *)ev;
            if (pn->window == o->window && pn->atom == o->atoms[A_STAMP]) {
                xcb_timestamp_t time = pn->time;
                free(ev);
                return time;
            }
        }
        handle_event(o, ev);
        free(ev);
    }
}

static void take_ownership(struct owner *o)
{
    xcb_timestamp_t time = server_time(o);
    int64_t ns = now_ns();
    xcb_set_selection_owner(o->conn, o->window, o->atoms[A_CLIPBOARD], time);
    if (!still_owner(o))
        die("could not take the CLIPBOARD selection");
    if (!o->owning)
        o->owned_since = time;
    o->acquired_at = time;
    o->owning = true;
    log_line(o, ns, "owned", NULL);
}

static long parse_count(const char *text, const char *option)
{
    char *end;
    errno = 0;
    long value = strtol(text, &end, 10);
    if (errno || *end || end == text || value < 1)
        die("%s needs a positive integer, got '%s'", option, text);
    return value;
}

int main(int argc, char **argv)
{
    struct owner o = {0};
    long repeat = 0;
    long interval_ms = 0;
    long padding = 0;
    bool stay = false;
    long incr_above = 0;
    const char *then_text = NULL;
    const char *extra_names[MAX_EXTRA_TARGETS] = {0};
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        bool has_value = i + 1 < argc;
        if (!strcmp(arg, "--text") && has_value)
            o.text = read_file(argv[++i]);
        else if (!strcmp(arg, "--html") && has_value)
            o.html = read_file(argv[++i]);
        else if (!strcmp(arg, "--log") && has_value) {
            o.log = fopen(argv[++i], "ae");
            if (!o.log)
                die("cannot open log %s: %s", argv[i], strerror(errno));
        } else if (!strcmp(arg, "--repeat") && has_value)
            repeat = parse_count(argv[++i], "--repeat");
        else if (!strcmp(arg, "--interval-ms") && has_value)
            interval_ms = parse_count(argv[++i], "--interval-ms");
        else if (!strcmp(arg, "--fill") && has_value)
            o.text = fill_text((size_t)parse_count(argv[++i], "--fill"));
        else if (!strcmp(arg, "--target") && i + 2 < argc) {
            if (o.extra_count == MAX_EXTRA_TARGETS)
                die("at most %d --target options", MAX_EXTRA_TARGETS);
            extra_names[o.extra_count] = argv[++i];
            o.extra[o.extra_count++].blob = read_file(argv[++i]);
        } else if (!strcmp(arg, "--delay-ms") && has_value)
            o.delay_ns = parse_count(argv[++i], "--delay-ms") * 1000000LL;
        else if (!strcmp(arg, "--drip-ms") && has_value)
            o.drip_ns = parse_count(argv[++i], "--drip-ms") * 1000000LL;
        else if (!strcmp(arg, "--extra-targets") && has_value)
            padding = parse_count(argv[++i], "--extra-targets");
        else if (!strcmp(arg, "--incr-above") && has_value)
            incr_above = parse_count(argv[++i], "--incr-above");
        else if (!strcmp(arg, "--secret"))
            o.secret = true;
        else if (!strcmp(arg, "--hang"))
            o.hang = true;
        else if (!strcmp(arg, "--hang-data"))
            o.hang_data = true;
        else if (!strcmp(arg, "--no-property"))
            o.no_property = true;
        else if (!strcmp(arg, "--exit-mid-incr"))
            o.exit_mid_incr = true;
        else if (!strcmp(arg, "--stay"))
            stay = true;
        else if (!strcmp(arg, "--manager"))
            o.manager = true;
        else if (!strcmp(arg, "--refuse-save"))
            o.refuse_save = true;
        else if (!strcmp(arg, "--refuse-older"))
            o.refuse_older = true;
        else if (!strcmp(arg, "--then-text") && has_value)
            then_text = argv[++i];
        else
            usage();
    }
    if ((repeat > 0) != (interval_ms > 0) || (then_text && repeat < 2))
        usage();

    // Blocked everywhere except inside ppoll, so a stop request can never slip in between the
    // flag check and the wait.
    sigset_t stop_signals;
    sigset_t wait_mask;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGTERM);
    sigaddset(&stop_signals, SIGINT);
    sigprocmask(SIG_BLOCK, &stop_signals, &wait_mask);
    sigdelset(&wait_mask, SIGTERM);
    sigdelset(&wait_mask, SIGINT);
    struct sigaction action = {.sa_handler = on_stop_signal};
    sigaction(SIGTERM, &action, NULL);
    sigaction(SIGINT, &action, NULL);
    signal(SIGPIPE, SIG_IGN);

    o.conn = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(o.conn))
        die("cannot connect to the X server (DISPLAY=%s)", getenv("DISPLAY") ? getenv("DISPLAY") : "");
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(o.conn)).data;
    intern_atoms(&o);
    for (int i = 0; i < o.extra_count; ++i)
        o.extra[i].atom = intern(&o, extra_names[i]);
    if (padding > 0)
        make_padding(&o, (uint32_t)padding);

    // Room for the ChangeProperty header; larger data goes by INCR in pieces well below the limit.
    size_t max_request = (size_t)xcb_get_maximum_request_length(o.conn) * 4;
    o.single_limit = max_request - 64;
    if (incr_above > 0 && (size_t)incr_above < o.single_limit)
        o.single_limit = (size_t)incr_above;
    o.chunk = max_request / 4 < (1u << 20) ? max_request / 4 : (1u << 20);

    o.window = xcb_generate_id(o.conn);
    uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(o.conn, XCB_COPY_FROM_PARENT, o.window, screen->root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);

    if (o.manager) {
        xcb_set_selection_owner(o.conn, o.window, o.atoms[A_CLIPBOARD_MANAGER], server_time(&o));
        // A round trip, so that "ready" comes once the server has made us the manager.
        free(xcb_get_selection_owner_reply(o.conn, xcb_get_selection_owner(o.conn, o.atoms[A_CLIPBOARD_MANAGER]), NULL));
        o.owned_since = XCB_CURRENT_TIME;
    } else {
        take_ownership(&o);
    }
    puts("ready");
    fflush(stdout);

    long taken = 1;
    int64_t next_take_ns = repeat > 0 ? now_ns() + interval_ms * 1000000LL : 0;
    struct pollfd pfd = {.fd = xcb_get_file_descriptor(o.conn), .events = POLLIN};
    for (;;) {
        xcb_generic_event_t *ev;
        while ((ev = xcb_poll_for_event(o.conn))) {
            handle_event(&o, ev);
            free(ev);
        }
        if (xcb_connection_has_error(o.conn))
            die("lost the X connection");
        if (stop_requested)
            break;

        int64_t now = now_ns();
        int64_t wake_ns = answer_due_requests(&o, now);
        struct transfer *t = o.transfers;
        while (t) {
            struct transfer *next = t->next;
            if (t->piece_due_ns && t->piece_due_ns <= now) {
                t->piece_due_ns = 0;
                send_piece(&o, t);
            } else if (t->deadline_ns <= now) {
                remove_transfer(&o, t);
            } else {
                int64_t due = t->piece_due_ns ? t->piece_due_ns : t->deadline_ns;
                if (due < wake_ns)
                    wake_ns = due;
            }
            t = next;
        }
        if (repeat > 0 && taken < repeat && now >= next_take_ns) {
            if (then_text && taken == repeat - 1) {
                // Transfers under way keep serving the first text, which stays allocated.
                o.text = read_file(then_text);
            }
            take_ownership(&o);
            ++taken;
            next_take_ns += interval_ms * 1000000LL;
            continue;
        }
        // A transfer under way is finished first: the requestor would otherwise get a cut-off value.
        bool done = repeat > 0 && !stay ? now >= next_take_ns && taken == repeat
                                        : (repeat == 0 || taken == repeat) && !o.owning;
        if (done && !o.transfers && !o.pending && !o.manager)
            break;
        if (!done && repeat > 0 && now < next_take_ns && next_take_ns < wake_ns)
            wake_ns = next_take_ns;

        xcb_flush(o.conn);
        struct timespec timeout;
        if (wake_ns != INT64_MAX) {
            int64_t wait = wake_ns - now;
            timeout.tv_sec = wait / 1000000000LL;
            timeout.tv_nsec = wait % 1000000000LL;
        }
        if (ppoll(&pfd, 1, wake_ns != INT64_MAX ? &timeout : NULL, &wait_mask) < 0 && errno != EINTR)
            die("poll failed: %s", strerror(errno));
    }
    while (o.transfers)
        remove_transfer(&o, o.transfers);
    xcb_disconnect(o.conn);
    free((char *)o.text.data);
    free((char *)o.html.data);
    if (o.log)
        fclose(o.log);
    return 0;
}
