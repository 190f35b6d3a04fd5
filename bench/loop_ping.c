// SPDX-License-Identifier: MIT
// loop_ping SOCKET SECONDS: measures how late a program's event loop answers. Every 10 ms it
// connects to the program's local socket, sends one line and waits for the program to close the
// connection, which it does from its event loop. Prints "<ns sent> <ms answered after>" per ping,
// then "max <ms>".
#include <errno.h>
#include <inttypes.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

static int64_t now_ns(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// ms until the program closed the connection, or -1 when it could not be reached.
static double ping(const char *path)
{
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    struct sockaddr_un address = {.sun_family = AF_UNIX};
    strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    int64_t sent = now_ns();
    if (fd < 0 || connect(fd, (struct sockaddr *)&address, sizeof address) != 0 || write(fd, "ping\n", 5) != 5) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    char buffer[64];
    for (;;) {
        struct pollfd pfd = {.fd = fd, .events = POLLIN};
        if (poll(&pfd, 1, 60000) <= 0)
            break;
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0 && !(n < 0 && errno == EINTR))
            break;
    }
    close(fd);
    return (now_ns() - sent) / 1e6;
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fputs("usage: loop_ping SOCKET SECONDS\n", stderr);
        return 2;
    }
    int64_t end = now_ns() + (int64_t)(atof(argv[2]) * 1e9);
    double worst = 0;
    while (now_ns() < end) {
        int64_t sent = now_ns();
        double ms = ping(argv[1]);
        if (ms >= 0) {
            printf("%" PRId64 " %.3f\n", sent, ms);
            if (ms > worst)
                worst = ms;
        }
        int64_t next = sent + 10000000LL;
        int64_t wait = next - now_ns();
        if (wait > 0) {
            struct timespec ts = {wait / 1000000000LL, wait % 1000000000LL};
            nanosleep(&ts, NULL);
        }
    }
    printf("max %.3f\n", worst);
    return 0;
}
