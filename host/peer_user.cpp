// SPDX-License-Identifier: MIT
#include "peer_user.h"

#include <sys/socket.h>
#include <unistd.h>

std::optional<uid_t> peerUserId(int socketDescriptor)
{
#if defined(SO_PEERCRED)
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
#else
    uid_t user = 0;
    gid_t group = 0;
    if (::getpeereid(socketDescriptor, &user, &group) != 0)
        return std::nullopt;
    return user;
#endif
}
