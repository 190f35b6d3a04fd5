// SPDX-License-Identifier: MIT
// A Unix socket that takes every connection and never says a word: a session bus that hangs.
// Usage: silent-listener PATH. Prints "ready" once it listens, then runs until killed.
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 2 || strlen(argv[1]) >= sizeof(((struct sockaddr_un *)0)->sun_path)) {
        fprintf(stderr, "usage: silent-listener PATH\n");
        return 2;
    }
    struct sockaddr_un address = {.sun_family = AF_UNIX};
    strcpy(address.sun_path, argv[1]);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    if (listener < 0 || bind(listener, (struct sockaddr *)&address, sizeof address) != 0 || listen(listener, 16) != 0) {
        perror("silent-listener");
        return 1;
    }
    printf("ready\n");
    fflush(stdout);
    // Connections are taken and kept open, unread.
    for (;;) {
        if (accept(listener, NULL, NULL) < 0)
            sleep(1);
    }
}
