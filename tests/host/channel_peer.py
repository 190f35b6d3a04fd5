#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# What other programs do to Fennory's single-instance socket, for single_instance.sh:
#   channel_peer.py hold SOCKET COUNT       opens COUNT connections that never speak, says "held N"
#                                           and keeps them until its standard input closes
#   channel_peer.py endless SOCKET BYTES    sends BYTES without a newline (or until the other end
#                                           stops reading), says "sent N" and keeps the connection
#                                           until its standard input closes
#   channel_peer.py ask SOCKET WORD         sends one request, prints the answer ("none" when the
#                                           connection ends without one)
#   channel_peer.py impostor SOCKET LOCK RECORD
#                                           plants a held lock naming this live process and answers
#                                           "ok" to every request, writing each one to RECORD
import fcntl
import os
import resource
import socket
import sys


def connect(path, timeout=None):
    # Blocking unless told otherwise: a connection to a socket whose queue is full waits for room
    # instead of failing at once.
    connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    connection.settimeout(timeout)
    connection.connect(path)
    return connection


def wait_for_stdin_to_close():
    sys.stdout.flush()
    sys.stdin.read()


def hold(path, count):
    wanted = count + 64
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    if soft < wanted:
        resource.setrlimit(resource.RLIMIT_NOFILE, (wanted, max(hard, wanted)))
    held = []
    for _ in range(count):
        try:
            held.append(connect(path))
        except OSError:
            pass
    print(f"held {len(held)}")
    wait_for_stdin_to_close()


def endless(path, total):
    connection = connect(path, timeout=10.0)
    chunk = b"x" * (1 << 20)
    sent = 0
    try:
        while sent < total:
            sent += connection.send(chunk[: min(len(chunk), total - sent)])
    except OSError:
        pass
    print(f"sent {sent}")
    wait_for_stdin_to_close()


def ask(path, word):
    try:
        connection = connect(path, timeout=5.0)
        connection.sendall(word.encode() + b"\n")
        answer = connection.recv(64)
    except OSError:
        answer = b""
    print(answer.decode(errors="replace").strip() or "none")


def impostor(path, lock, record):
    # What a lock of a live Fennory holds: its process, the program's name, the host, the
    # machine and the boot. The program's name is this process's, so that the lock looks alive.
    name = os.path.basename(os.readlink("/proc/self/exe"))
    with open("/etc/machine-id") as machine, open("/proc/sys/kernel/random/boot_id") as boot:
        contents = f"{os.getpid()}\n{name}\n{socket.gethostname()}\n{machine.read().strip()}\n{boot.read().strip()}\n"
    lock_file = open(lock, "w")
    lock_file.write(contents)
    lock_file.flush()
    fcntl.flock(lock_file, fcntl.LOCK_EX)
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    os.chmod(path, 0o777)
    server.listen(16)
    print("ready", flush=True)
    while True:
        connection, _ = server.accept()
        with connection:
            connection.settimeout(5.0)
            try:
                request = connection.recv(4096)
            except OSError:
                continue
            with open(record, "ab") as out:
                out.write(request)
            try:
                connection.sendall(b"ok\n")
            except OSError:
                pass


def main():
    mode = sys.argv[1]
    if mode == "hold":
        hold(sys.argv[2], int(sys.argv[3]))
    elif mode == "endless":
        endless(sys.argv[2], int(sys.argv[3]))
    elif mode == "ask":
        ask(sys.argv[2], sys.argv[3])
    elif mode == "impostor":
        impostor(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        sys.exit(f"channel_peer.py: unknown mode {mode}")


if __name__ == "__main__":
    main()
