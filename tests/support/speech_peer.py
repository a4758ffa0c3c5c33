#!/usr/bin/python3
"""A peer at speech-dispatcher's address that misbehaves in one way.

Usage: speech_peer.py MODE unix:PATH | tcp:PORT

Modes:
  silent            takes connections and never replies
  garbage           replies "abc def" to every line
  dies-at-name      takes the client's name, replies, and closes 50 ms later
  flood-line        answers as a daemon until a text comes, then sends one
                    endless line
  flood-events      answers as a daemon until a text comes, numbers it, then
                    sends endless events on it

Prints "listening" once it takes connections, and "sent N" for each
connection that it flooded, N the bytes it got out before the client closed.
A flood stops by itself after 20 s or 1 GiB.
"""
import os
import socket
import sys
import threading
import time

HANDSHAKE = {
    b"SET SELF CLIENT_NAME": b"208 OK CLIENT NAME SET\r\n",
    b"SET SELF PRIORITY": b"202 OK PRIORITY SET\r\n",
    b"SET SELF NOTIFICATION": b"220 OK NOTIFICATION SET\r\n",
    b"SPEAK": b"230 OK RECEIVING DATA\r\n",
}
FLOODS = {
    "flood-line": (b"", b"7" * 65536),
    "flood-events": (b"225-1\r\n225 OK MESSAGE QUEUED\r\n", b"702-1\r\n702-1\r\n702 END\r\n" * 2048),
}
FLOOD_SECONDS = 20
FLOOD_BYTES = 1 << 30


def say(line):
    print(line, flush=True)


def flood(connection, first, chunk):
    sent = 0
    deadline = time.monotonic() + FLOOD_SECONDS
    try:
        connection.sendall(first)
        while sent < FLOOD_BYTES and time.monotonic() < deadline:
            sent += connection.send(chunk)
    except OSError:
        pass
    say("sent %d" % sent)


def serve(connection, mode):
    with connection:
        buffered = b""
        in_text = False
        while True:
            try:
                received = connection.recv(4096)
            except OSError:
                return
            if not received:
                return
            if mode == "silent":
                continue
            buffered += received
            while b"\n" in buffered:
                line, buffered = buffered.split(b"\n", 1)
                line = line.rstrip(b"\r")
                if mode == "garbage":
                    connection.sendall(b"abc def\r\n")
                    continue
                if in_text:
                    if line == b".":
                        flood(connection, *FLOODS[mode])
                        return
                    continue
                reply = next((r for c, r in HANDSHAKE.items() if line.startswith(c)), None)
                if reply is None:
                    return
                connection.sendall(reply)
                if mode == "dies-at-name":
                    time.sleep(0.05)
                    return
                in_text = line == b"SPEAK"


def main():
    mode, address = sys.argv[1], sys.argv[2]
    kind, where = address.split(":", 1)
    if kind == "unix":
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        if os.path.exists(where):
            os.unlink(where)
        server.bind(where)
    else:
        server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        server.bind(("127.0.0.1", int(where)))
    server.listen(8)
    say("listening")
    while True:
        connection, _ = server.accept()
        threading.Thread(target=serve, args=(connection, mode), daemon=True).start()


if __name__ == "__main__":
    main()
