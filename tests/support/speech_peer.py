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
  never-begins      answers as a daemon, numbers every text and never begins
                    one; cancels them when asked
  begins-then-dies  answers as a daemon, numbers the first text, begins it
                    and closes 50 ms later
  begins-never-ends answers as a daemon, numbers every text and begins it,
                    never ends one; cancels them when asked
  stalls-after-230  answers as a daemon, but stalls for 5 s once it has
                    replied 230 to the first text; then speaks each text it
                    was sent unless a cancel came with it
  holds-230         answers as a daemon, but holds its 230 to each text until
                    a line "release" comes on its standard input (at most
                    10 s); numbers every text and never begins one
  late-cancel-event answers as a daemon; never begins the first text, and
                    once told to cancel it, tells that only after it has
                    numbered the next text, which it then speaks

Prints "listening" once it takes connections; "received COMMAND" for each
command line; "text" for each text whose words it has whole; "began N" for
each text it begins; "awake" once it has stalled and then answered what came
meanwhile, up to the client's going; and "sent N" for each connection that it
flooded, N the bytes it got out before the client closed. A flood stops by
itself after 20 s or 1 GiB.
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
STALL_SECONDS = 5
HOLD_SECONDS = 10
released = threading.Event()


def say(line):
    print(line, flush=True)


def event(code, message, name):
    return b"%d-%d\r\n%d-1\r\n%d %s\r\n" % (code, message, code, code, name)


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


class Client:
    """One connection, answered as the mode says."""

    def __init__(self, connection, mode):
        self.connection = connection
        self.mode = mode
        self.in_text = False
        self.numbered = 0
        self.unended = []  # numbered texts not yet ended or cancelled
        self.stall = "to come"  # then "due", then "over"
        self.cancelled_untold = []  # cancelled, to be told after the next text

    def send(self, data):
        try:
            self.connection.sendall(data)
        except OSError:
            pass  # the client has gone: a daemon goes on all the same

    # Answers one line; False to close the connection.
    def take(self, line):
        if self.mode == "garbage":
            self.send(b"abc def\r\n")
            return True
        if self.in_text:
            if line != b".":
                return True
            self.in_text = False
            return self.text_ended()
        say("received " + line.decode(errors="replace"))
        if line == b"CANCEL SELF":
            self.send(b"213 OK CANCELED\r\n")
            if self.mode == "late-cancel-event":
                self.cancelled_untold += self.unended
            else:
                for message in self.unended:
                    self.send(event(703, message, b"CANCELED"))
            self.unended = []
            return True
        reply = next((r for c, r in HANDSHAKE.items() if line.startswith(c)), None)
        if reply is None:
            return False
        if line == b"SPEAK" and self.mode == "holds-230":
            released.wait(HOLD_SECONDS)
        self.send(reply)
        if self.mode == "dies-at-name":
            time.sleep(0.05)
            return False
        self.in_text = line == b"SPEAK"
        if self.in_text and self.mode == "stalls-after-230" and self.stall == "to come":
            self.stall = "due"
        return True

    def text_ended(self):
        if self.mode in FLOODS:
            flood(self.connection, *FLOODS[self.mode])
            return False
        say("text")
        self.numbered += 1
        self.send(b"225-%d\r\n225 OK MESSAGE QUEUED\r\n" % self.numbered)
        if self.mode == "late-cancel-event" and self.numbered > 1:
            for message in self.cancelled_untold:
                self.send(event(703, message, b"CANCELED"))
            self.cancelled_untold = []
            self.speak(self.numbered)
            return True
        self.unended.append(self.numbered)
        if self.mode in ("begins-then-dies", "begins-never-ends"):
            self.begin(self.numbered)
        if self.mode == "begins-then-dies":
            time.sleep(0.05)
            return False
        return True

    def begin(self, message):
        self.send(event(701, message, b"BEGIN"))
        say("began %d" % message)

    def speak(self, message):
        self.begin(message)
        self.send(event(702, message, b"END"))

    # Everything read so far has been answered, or the client has gone: a
    # daemon that stalls does so now, and once it has stalled speaks what it
    # was sent and not told to cancel.
    def caught_up(self, client_gone):
        if self.stall == "due":
            self.stall = "over"
            time.sleep(STALL_SECONDS)
            if not client_gone:
                return
        if self.stall != "over":
            return
        for message in self.unended:
            self.speak(message)
        self.unended = []
        if client_gone:
            say("awake")


def serve(connection, mode):
    client = Client(connection, mode)
    with connection:
        buffered = b""
        while True:
            try:
                received = connection.recv(4096)
            except OSError:
                break
            if not received:
                break
            if mode == "silent":
                continue
            buffered += received
            while b"\n" in buffered:
                line, buffered = buffered.split(b"\n", 1)
                if not client.take(line.rstrip(b"\r")):
                    break
            else:
                client.caught_up(False)
                continue
            break
        client.caught_up(True)


def release_on_request():
    for line in sys.stdin:
        if line.strip() == "release":
            released.set()


def main():
    mode, address = sys.argv[1], sys.argv[2]
    threading.Thread(target=release_on_request, daemon=True).start()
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
