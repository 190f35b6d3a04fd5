// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

namespace fennory {

// Stands between libwayland and the compositor's socket. A compositor writes a burst at once (a
// copy's types, thousands of them, in one go), faster than libwayland takes it in, and when our
// side of the socket is full it stops sending to us without a word. A thread of ours takes in
// everything the compositor sends as soon as it comes, holds it (up to `kHeldMost` bytes), and
// hands it on as libwayland reads; requests go the other way. File descriptors travel with the
// bytes they came with. Plain C++, for our C test programs too (socket_relay_c.h).
class SocketRelay
{
public:
    static constexpr size_t kHeldMost = size_t(32) << 20;

    // Connects to the compositor WAYLAND_DISPLAY names; null when it cannot.
    static std::unique_ptr<SocketRelay> connect();
    ~SocketRelay();

    // libwayland's end of the relay: wl_display_connect_to_fd takes it over. Once libwayland
    // closes it, the relay ends; when the compositor goes, the relay passes on what it still
    // holds and then closes this end, which libwayland sees as the compositor gone.
    int takeClientEnd();

private:
    struct Chunk
    {
        std::vector<char> bytes;
        size_t sent = 0;
        std::vector<int> fds; // sent with the chunk's first bytes
    };
    struct Direction
    {
        int from;
        int to;
        std::deque<Chunk> held;
        size_t heldBytes = 0;
        bool fromEnded = false;
    };

    SocketRelay(int compositor, int clientEnd, int relayEnd, int stop);
    void run();
    // Takes in what `direction.from` has; false when it has ended.
    static bool receive(Direction &direction);
    // Hands on what `direction.to` accepts; false when it is gone.
    static bool send(Direction &direction);

    int m_compositor;
    int m_clientEnd; // until taken
    int m_relayEnd;
    int m_stop; // an eventfd
    std::thread m_thread;
};

} // namespace fennory
